/*
 * Checks the files that describe skins: the five that make up a skin folder, and skin.dat and
 * skins.dat, which hold the active skin and the catalogue. Values are found by line number, so a
 * file's meaning rests on the order of its lines. A line that is not there raises
 * EStringListError, and one that cannot be converted raises EConvertError. The tests write small
 * files, read them through the store functions and compare values, messages or the bytes written
 * back.
 */
#include "platform/rtl/errors.h"
#include "store/skinfiles.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::readFile;
using testsupport::writeFile;

class SkinFiles : public ::testing::Test {
protected:
    QString data(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A complete skin folder with the given layout and colour lines.
    QString makeSkin(const QString& name, const QByteArray& layout, const QByteArray& colors)
    {
        const QString folder = dir.filePath(name);
        QDir().mkpath(folder);
        // These are not real images. The completeness check still accepts them, so it does not
        // look at picture contents.
        for (const char* picture : {"left.png", "main.png", "right.png"})
            writeFile(folder + QLatin1Char('/') + QLatin1String(picture), "png");
        writeFile(folder + QStringLiteral("/layot.dat"), layout);
        writeFile(folder + QStringLiteral("/color.dat"), colors);
        return folder;
    }
    QTemporaryDir dir;
};

TEST_F(SkinFiles, CompleteSkinNeedsAllFiveAsFiles)
{
    const QString folder = makeSkin(QStringLiteral("s"), "", "");
    EXPECT_TRUE(store::isCompleteSkin(folder));
    // Each round takes one file away and puts it back at the end, so exactly one is missing
    // whenever the check must fail.
    for (const char* name : {"left.png", "main.png", "right.png", "color.dat", "layot.dat"}) {
        const QString file = folder + QLatin1Char('/') + QLatin1String(name);
        QFile::rename(file, file + QStringLiteral(".off"));
        EXPECT_FALSE(store::isCompleteSkin(folder)) << name;
        QDir().mkdir(file); // a folder of the same name does not count
        EXPECT_FALSE(store::isCompleteSkin(folder)) << name;
        QDir().rmdir(file);
        QFile::rename(file + QStringLiteral(".off"), file);
    }
    // A folder that does not exist is simply incomplete; no exception is expected.
    EXPECT_FALSE(store::isCompleteSkin(dir.filePath(QStringLiteral("none"))));
}

TEST_F(SkinFiles, LayoutValues)
{
    // The lines are, in order, title, stretch flag, icon top, tile step, font size, font colour
    // and font name; an eighth is ignored. Numbers may be hexadecimal with $ or 0x: $3C is 3 × 16
    // + 12 = 60. The spaces around the font name are kept.
    const QString folder = makeSkin(QStringLiteral("s"),
                                    "Dark steel\r\nfalse\r\n20\r\n$3C\r\n8\r\n0xFF\r\n Sans \r\nextra\r\n", "");
    const auto layout = store::SkinLayout::read(folder);
    EXPECT_EQ(layout.skinTitle(), QStringLiteral("Dark steel"));
    EXPECT_FALSE(layout.middleStretch());
    EXPECT_EQ(layout.iconTop(), 20);
    EXPECT_EQ(layout.tileStep(), 60);
    EXPECT_EQ(layout.captionFontSize(), 8);
    EXPECT_EQ(layout.captionFontColor(), 255);
    EXPECT_EQ(layout.captionFontName(), QStringLiteral(" Sans "));
}

TEST_F(SkinFiles, LayoutErrors)
{
    // Six lines: everything but the font name reads; line 6 fails.
    const store::SkinLayout six(platform::StringList({"t", "TRUE", "11", "50", "7", "16777215"}));
    EXPECT_TRUE(six.middleStretch());
    EXPECT_EQ(six.captionFontColor(), 16777215);
    try {
        six.captionFontName();
        ADD_FAILURE();
    } catch (const platform::EStringListError& e) {
        // Indexes count from 0, so the absent seventh line is reported as 6.
        EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (6)"));
    }
    // Building the layout from bad lines does not throw; each getter converts its own line when
    // called. A trailing space is enough to make "11 " invalid, and "yes" is no boolean although
    // "TRUE" is.
    const store::SkinLayout bad(platform::StringList({"t", "yes", "11 ", "", "7", "x", "f"}));
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { bad.middleStretch(); }, QStringLiteral("'yes' is not a valid boolean value")},
        {[&] { bad.iconTop(); }, QStringLiteral("'11 ' is not a valid integer value")},
        {[&] { bad.tileStep(); }, QStringLiteral("'' is not a valid integer value")},
        {[&] { bad.captionFontColor(); }, QStringLiteral("'x' is not a valid integer value")},
    };
    for (const auto& [read, message] : cases) {
        try {
            read();
            ADD_FAILURE() << message.toStdString();
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

TEST_F(SkinFiles, HourColors)
{
    const QString folder = makeSkin(QStringLiteral("s"), "", "0\r\n   255\r\n$FF\r\n0xff\r\n255 \r\n\r\n");
    EXPECT_EQ(store::readHourColor(folder, 0), 0);
    EXPECT_EQ(store::readHourColor(folder, 1), 255);
    EXPECT_EQ(store::readHourColor(folder, 2), 255);
    EXPECT_EQ(store::readHourColor(folder, 3), 255);
    EXPECT_THROW(store::readHourColor(folder, 4), platform::EConvertError);
    EXPECT_THROW(store::readHourColor(folder, 5), platform::EConvertError);
    try {
        // The final line end does not open another line, so index 6 lies outside the list, unlike
        // the blank line before it.
        store::readHourColor(folder, 6);
        ADD_FAILURE();
    } catch (const platform::EStringListError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (6)"));
    }
}

TEST_F(SkinFiles, ActiveSkin)
{
    // Writing needs an existing skin.dat. Without one it fails with the open error and leaves no
    // file behind.
    try {
        store::writeActiveSkin(dir.path(), QStringLiteral("/skins/a"));
        ADD_FAILURE();
    } catch (const platform::EFOpenError&) {
    }
    EXPECT_FALSE(QFile::exists(data("skin.dat"))); // never created

    // An empty file has no lines at all, so even the first is out of bounds.
    writeFile(data("skin.dat"), "");
    try {
        store::readActiveSkin(dir.path());
        ADD_FAILURE();
    } catch (const platform::EStringListError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (0)"));
    }
    writeFile(data("skin.dat"), "/skins/old\n/skins/other\n");
    EXPECT_EQ(store::readActiveSkin(dir.path()), QStringLiteral("/skins/old"));
    store::writeActiveSkin(dir.path(), QStringLiteral("/skins/new"));
    // Both old lines are gone: writing replaces the whole content with one path.
    EXPECT_EQ(readFile(data("skin.dat")), QByteArray("/skins/new\r\n"));
}

TEST_F(SkinFiles, Catalogue)
{
    // Blank and repeated entries are kept, and the last one counts although no line end follows
    // it.
    writeFile(data("skins.dat"), "/a\n\n/a");
    auto catalogue = store::readSkinCatalogue(dir.path());
    EXPECT_EQ(catalogue.lines(), (QList<QByteArray>{"/a", "", "/a"}));
    store::appendToSkinCatalogue(dir.path(), catalogue, QStringLiteral("/b"));
    // The whole list is written again, not just the new entry, so the old LF line ends become CR
    // LF as well.
    EXPECT_EQ(readFile(data("skins.dat")), QByteArray("/a\r\n\r\n/a\r\n/b\r\n"));
}

} // namespace
