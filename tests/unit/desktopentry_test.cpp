/*
 * Checks how locale names become lookup keys, how the user's languages are read from the
 * environment, and how desktop entry files are parsed with both. The first two tests work on
 * strings and environment variables alone. The others write real files into a temporary folder
 * through one fixture and read them back, so that file type, odd file names and text encoding take
 * part in the result.
 */
#include "platform/system/desktopentry.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

TEST(DesktopEntry, LocaleKeysBestFirst)
{
    // The encoding is dropped, then the keys go from the most exact to the least: language with
    // country and modifier, with country, with modifier, alone. So sr_RS.UTF-8@latin gives
    // sr_RS@latin, sr_RS, sr@latin, sr. C and POSIX ask for no translation and give no key, with
    // or without an encoding.
    const struct {
        const char* locale;
        QStringList keys;
    } cases[] = {
        {"sr_RS.UTF-8@latin", {"sr_RS@latin", "sr_RS", "sr@latin", "sr"}},
        {"ru_RU.UTF-8", {"ru_RU", "ru"}},
        {"ru_RU", {"ru_RU", "ru"}},
        {"de@euro", {"de@euro", "de"}},
        {"de.ISO-8859-1", {"de"}},
        {"pt", {"pt"}},
        {"C", {}},
        {"C.UTF-8", {}},
        {"POSIX", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(platform::localeKeys(QString::fromLatin1(c.locale)), c.keys);
    }
}

// As GLib chooses them: the first of these variables that is set, LANGUAGE being a list.
TEST(DesktopEntry, UserLanguagesFromTheFirstVariableSet)
{
    // In order of precedence; the columns of the values below follow the same order.
    const char* const variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The environment belongs to the whole process, so the values are kept here and put back at
    // the end. The checks in between are EXPECTs, which do not leave the function before that.
    QList<QByteArray> saved;
    for (const char* variable : variables)
        saved << qgetenv(variable);
    // An empty variable counts as one that is not set and passes the choice on. Only LANGUAGE is
    // split at colons, and the encoding is still part of the names given back: fr_FR.UTF-8 stays
    // whole here and is reduced later, when keys are made from it.
    const struct {
        const char* values[4];
        QStringList languages;
    } cases[] = {
        {{"ru:de_AT", "fr_FR.UTF-8", "es_ES", "it_IT"}, {"ru", "de_AT"}},
        {{"", "fr_FR.UTF-8", "es_ES", "it_IT"}, {"fr_FR.UTF-8"}},
        {{"", "", "es_ES", "it_IT"}, {"es_ES"}},
        {{"", "", "", "it_IT"}, {"it_IT"}},
        {{"", "", "", ""}, {}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i)
            qputenv(variables[i], c.values[i]);
        EXPECT_EQ(platform::userLanguages(), c.languages) << c.values[0] << " " << c.values[1];
    }
    for (int i = 0; i < 4; ++i)
        qputenv(variables[i], saved[i]);
}

// Gives each test a fresh folder and a way to put files of any name into it.
class DesktopEntryFile : public ::testing::Test {
protected:
    void TearDown() override { testsupport::removeTree(dir.path()); }
    // Written through the bytes of its name, which need not be text.
    QByteArray write(const QByteArray& name, const QByteArray& content)
    {
        // The name is appended as raw bytes and never passes through QString, which could not hold
        // a byte such as E9 on its own and give it back unchanged.
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        FILE* file = std::fopen(path.constData(), "wb");
        std::fwrite(content.constData(), 1, static_cast<size_t>(content.size()), file);
        std::fclose(file);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(DesktopEntryFile, NameInTheUsersLanguageElseThePlainOne)
{
    // Each line has a purpose: the spaces around the icon's name must be trimmed, the two
    // characters \s in the file stand for a space, and the Name of the second group must not
    // replace that of the first.
    const QByteArray path = write("tool.desktop", "[Desktop Entry]\n"
                                                  "Name=Tool\n"
                                                  "Name[de]=Werkzeug\n"
                                                  "Name[sr@latin]=Alat\n"
                                                  "Name[ru_RU]=Инструмент\n"
                                                  "Icon = tool-icon \n"
                                                  "Exec=tool --name=a\\sb\n"
                                                  "[Desktop Action New]\n"
                                                  "Name=Not this one\n");
    // Each language is tried with all its keys before the next one. de_DE.UTF-8 gives de_DE and
    // de, and the second matches; for fr and de, nothing matches fr, so de decides. With no match
    // the plain Name is used.
    const struct {
        QStringList languages;
        const char* name;
    } cases[] = {
        {{}, "Tool"},
        {{"de_DE.UTF-8"}, "Werkzeug"},
        {{"ru_RU.UTF-8"}, "Инструмент"},
        {{"ru"}, "Tool"}, // ru_RU is more than ru asks for
        {{"sr_RS@latin"}, "Alat"},
        {{"fr", "de"}, "Werkzeug"},
        {{"C.UTF-8"}, "Tool"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages.join(u':').toStdString());
        const platform::DesktopEntry entry = platform::readDesktopEntry(path, c.languages);
        EXPECT_TRUE(entry.valid);
        EXPECT_EQ(entry.name, QString::fromUtf8(c.name));
        EXPECT_EQ(entry.icon, QStringLiteral("tool-icon"));
        EXPECT_EQ(entry.exec, QStringLiteral("tool --name=a b"));
    }
}

// What start-up notification needs: whether the program takes part, and its window's class.
TEST_F(DesktopEntryFile, StartupNotificationKeys)
{
    // Only an explicit false turns notification off; a missing key leaves startupNotifyOff false.
    const struct {
        const char* lines;
        bool off;
        const char* wmClass;
    } cases[] = {
        {"", false, ""},
        {"StartupNotify=true\nStartupWMClass=Tool-App\n", false, "Tool-App"},
        {"StartupNotify=false\n", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The same file is written anew for each case; opening it with "wb" drops the lines of the
        // case before.
        const platform::DesktopEntry entry = platform::readDesktopEntry(
            write("tool.desktop", QByteArray("[Desktop Entry]\nName=Tool\n") + c.lines), {});
        EXPECT_EQ(entry.startupNotifyOff, c.off);
        EXPECT_EQ(entry.startupWmClass, QString::fromUtf8(c.wmClass));
    }
}

TEST_F(DesktopEntryFile, OnlyRegularFilesWithTheGroupAreEntries)
{
    // The byte E9 followed by a dot is not valid UTF-8, so this entry can only be reached if the
    // reader takes the path as bytes.
    const QByteArray odd = write("caf\xe9.desktop", "[Desktop Entry]\nName=Odd\n");
    EXPECT_EQ(platform::readDesktopEntry(odd, {}).name, QStringLiteral("Odd"));
    EXPECT_FALSE(platform::readDesktopEntry(write("x.desktop", "Name=No group\n"), {}).valid);
    // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a reader
    // that opened it that way would hang the test instead of failing it.
    const QByteArray fifo = QFile::encodeName(dir.path()) + "/pipe.desktop";
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_FALSE(platform::readDesktopEntry(fifo, {}).valid); // and returns at once
    EXPECT_FALSE(platform::readDesktopEntry("/no/such.desktop", {}).valid);
    EXPECT_TRUE(platform::isDesktopEntryPath("/a/b.desktop"));
    EXPECT_FALSE(platform::isDesktopEntryPath("/a/b.desktop.txt"));
}

} // namespace
