/*
 * Checks the settings key that supplies the "inDir" value, using real files in a temporary
 * configuration folder. The fixture redirects the user's settings path there, and the tests write
 * the file by hand and read it through one UserRegistry object. A missing value reads as an empty
 * string, while a value of another type raises ERegistryException.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/registry.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Registry : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so key already exists when the paths are
    // redirected. The tests depend on it finding its file later, when it is used.
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    }
    QString file() const { return config.filePath(QStringLiteral("Vorskar/Trellane.conf")); }

    QTemporaryDir config;
    platform::UserRegistry key{QStringLiteral("Vorskar"), QStringLiteral("Trellane")};
};

TEST_F(Registry, MissingKeyIsCreatedEmptyAndReadsEmpty)
{
    EXPECT_EQ(key.location(), file());
    key.openKey();
    EXPECT_TRUE(QFileInfo(file()).isFile());
    EXPECT_EQ(testsupport::readFile(file()), QByteArray());
    EXPECT_EQ(key.readString(QStringLiteral("inDir")), QString());
}

TEST_F(Registry, ValuesByType)
{
    // This test does not call openKey(), which would create the file, so the folder has to be made
    // here before writing.
    QDir().mkpath(QFileInfo(file()).absolutePath());
    // Quotes are stripped and protect the comma inside them. Without quotes QSettings takes a
    // comma as a list separator, which is the first case of the next loop.
    const std::pair<QByteArray, QString> strings[] = {
        {"inDir=/home/u/panel\n", QStringLiteral("/home/u/panel")},
        {"inDir=\"/home/u/a, b\"\n", QStringLiteral("/home/u/a, b")},
        {"inDir=5\n", QStringLiteral("5")},
        {"inDir=$HOME/x\n", QStringLiteral("$HOME/x")}, // taken as stored, nothing expanded
        {"other=1\n", QString()},
    };
    // The same key object reads after each rewrite, so a value remembered from an earlier round
    // would fail.
    for (const auto& [content, value] : strings) {
        testsupport::writeFile(file(), "[General]\n" + content);
        EXPECT_EQ(key.readString(QStringLiteral("inDir")), value) << content.toStdString();
    }
    // A list, a byte array and a rectangle in QSettings' own notation: they must be refused, not
    // turned into text.
    for (const QByteArray content : {"inDir=a, b\n", "inDir=@ByteArray(xyz)\n", "inDir=@Rect(1 2 3 4)\n"}) {
        testsupport::writeFile(file(), "[General]\n" + content);
        try {
            key.readString(QStringLiteral("inDir"));
            ADD_FAILURE() << content.toStdString();
        } catch (const platform::ERegistryException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid data type for 'inDir'"));
        }
    }
}

TEST_F(Registry, OnlyTheUsersOwnKeyNamesTheDataDirectory)
{
    // The organisation's file beside the user's, and the system-wide files for the
    // application and the organisation, are all places QSettings would otherwise fall back on.
    QTemporaryDir system;
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system.path());
    const QString elsewhere[] = {config.filePath(QStringLiteral("Vorskar.conf")),
                                 system.filePath(QStringLiteral("Vorskar/Trellane.conf")),
                                 system.filePath(QStringLiteral("Vorskar.conf"))};
    for (const QString& other : elsewhere) {
        QDir().mkpath(QFileInfo(other).absolutePath());
        testsupport::writeFile(other, "[General]\ninDir=/somebody/else\n");
    }
    key.openKey();
    EXPECT_EQ(key.readString(QStringLiteral("inDir")), QString());
    // The same read now succeeds, so the empty result above came from ignoring the other files.
    testsupport::writeFile(file(), "[General]\ninDir=/home/u/panel\n");
    EXPECT_EQ(key.readString(QStringLiteral("inDir")), QStringLiteral("/home/u/panel"));
}

} // namespace
