#include "platform/system/fileicons.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

class FileIconsTest : public ::testing::Test {
protected:
    // The offscreen platform knows no icon folders; these are the ones X11 sessions get.
    void SetUp() override
    {
        searchPaths = QIcon::themeSearchPaths();
        QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(searchPaths);
        testsupport::removeTree(dir.path());
    }
    // Made through the bytes of its name, which need not be text.
    QByteArray make(const QByteArray& name, bool folder)
    {
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        if (folder)
            ::mkdir(path.constData(), 0700);
        else
            std::fclose(std::fopen(path.constData(), "wb"));
        return path;
    }
    QTemporaryDir dir;
    platform::FileIcons icons;
    QStringList searchPaths;
};

// A path that is no valid UTF-8 gets the icon of its kind, as any other path does.
TEST_F(FileIconsTest, PathsThatAreNoTextGetTheirIcons)
{
    const QImage folder = icons.iconFor(make("plain folder", true));
    ASSERT_FALSE(folder.isNull());
    EXPECT_EQ(icons.iconFor(make("caf\xe9 \xff", true)), folder);
    const QImage text = icons.iconFor(make("notes.txt", false));
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(icons.iconFor(make("not\xff.txt", false)), text);
    EXPECT_TRUE(icons.iconFor(QFile::encodeName(dir.path()) + "/gone\xff").isNull());
}

// xterm's entry names "mini.xterm", which only hicolor's scalable folder holds.
TEST_F(FileIconsTest, DesktopEntryIconFromTheThemeFolders)
{
    const QByteArray entry = "/usr/share/applications/debian-xterm.desktop";
    if (!QFileInfo::exists(QFile::decodeName(entry)))
        GTEST_SKIP() << "xterm is not installed";
    const QImage icon = icons.iconFor(entry);
    const QImage expected = QIcon::fromTheme(QStringLiteral("mini.xterm")).pixmap(32, 32).toImage();
    ASSERT_FALSE(expected.isNull()) << "no SVG icon engine";
    EXPECT_EQ(icon, expected);
}

} // namespace
