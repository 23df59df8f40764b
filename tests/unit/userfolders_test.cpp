// The user's standard folders, read from the desktop's folder settings without running them.

#include "platform/system/userfolders.h"

#include <gtest/gtest.h>

namespace {

// Passed in as the home folder, so the results do not depend on who runs the tests.
const QString kHome = QStringLiteral("/home/ann");

QStringList pathsOf(const QList<platform::UserFolder>& folders)
{
    QStringList paths;
    for (const platform::UserFolder& folder : folders)
        paths << folder.path;
    return paths;
}

// Every standard folder at its usual place but for the ones named.
QStringList usualBut(std::initializer_list<std::pair<int, const char*>> changed)
{
    // The position is the index used by the cases: 0 Desktop, 1 Documents, 2 Downloads, 3 Music, 4
    // Pictures, 5 Videos, 6 Templates, 7 Public.
    QStringList paths{"/home/ann/Desktop",   "/home/ann/Documents", "/home/ann/Downloads",
                      "/home/ann/Music",     "/home/ann/Pictures",  "/home/ann/Videos",
                      "/home/ann/Templates", "/home/ann/Public"};
    for (const auto& [index, path] : changed)
        paths[index] = QString::fromUtf8(path);
    // An empty path marks a folder that should not be listed. These are dropped only after the
    // loop, since removing one earlier would shift the indexes still to be replaced.
    paths.removeAll(QString());
    return paths;
}

struct SettingsCase {
    const char* what;
    const char* settings;
    QStringList folders;
};

TEST(UserFoldersTest, SettingsAreReadAsTextInTheDesktopsOrder)
{
    // The result keeps its fixed order whatever the order of the settings, and a line that is not
    // accepted leaves the folder at its usual place. $HOME counts only as a whole name, so
    // $HOMEWORK/x is no setting. Dots are resolved in the text: $HOME/../shared/./docs becomes
    // /home/ann/../shared/./docs and then /home/shared/docs. When Desktop and Public both name
    // Shared, the entry at index 0 stays and the one at 7 goes.
    const SettingsCase cases[] = {
        {"no settings", "", usualBut({})},
        {"a desktop's own file, in its order",
         "# This file is written by xdg-user-dirs-update\n"
         "XDG_MUSIC_DIR=\"$HOME/Музыка\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/Загрузки\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n",
         usualBut({{0, "/home/ann/Рабочий стол"},
                   {1, "/home/ann/Документы"},
                   {2, "/home/ann/Загрузки"},
                   {3, "/home/ann/Музыка"}})},
        {"an absolute path, cleaned", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n",
         usualBut({{1, "/srv/docs"}})},
        {"CR LF line ends and blanks around the line", "  XDG_DOWNLOAD_DIR=\"$HOME/In\"\r\n",
         usualBut({{2, "/home/ann/In"}})},
        {"escapes undone", "XDG_MUSIC_DIR=\"$HOME/a \\\"b\\\" \\$c\\\\\"\n",
         usualBut({{3, "/home/ann/a \"b\" $c\\"}})},
        {"switched off by the home folder",
         "XDG_TEMPLATES_DIR=\"$HOME/\"\nXDG_PUBLICSHARE_DIR=\"$HOME\"\n",
         usualBut({{6, ""}, {7, ""}})},
        {"the last setting counts", "XDG_VIDEOS_DIR=\"$HOME/A\"\nXDG_VIDEOS_DIR=\"$HOME/B\"\n",
         usualBut({{5, "/home/ann/B"}})},
        {"two names for one folder, listed once",
         "XDG_DESKTOP_DIR=\"$HOME/Shared\"\nXDG_PUBLICSHARE_DIR=\"$HOME/Shared\"\n",
         usualBut({{0, "/home/ann/Shared"}, {7, ""}})},
        // Nothing is run or looked up: what is not one of the two forms is no setting.
        {"commands and other variables",
         "XDG_DESKTOP_DIR=\"$(rm -rf ~)\"\nXDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n"
         "XDG_DOWNLOAD_DIR=\"${HOME}/x\"\nXDG_MUSIC_DIR=\"`id`\"\nXDG_PICTURES_DIR=relative\n"
         "XDG_VIDEOS_DIR=\"$HOME/V\" ; touch /tmp/x\nXDG_TEMPLATES_DIR=\"$HOME/a\"b\"\n"
         "#XDG_PUBLICSHARE_DIR=\"/commented\"\n",
         usualBut({})},
        {"a relative path after $HOME is taken as written",
         "XDG_DOCUMENTS_DIR=\"$HOME/../shared/./docs\"\n", usualBut({{1, "/home/shared/docs"}})},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing whole lists checks order, omissions and duplicates at once, and the settings
        // are decoded as UTF-8 because some folder names are Cyrillic.
        EXPECT_EQ(pathsOf(platform::standardFolders(QString::fromUtf8(c.settings), kHome)),
                  c.folders);
    }
}

TEST(UserFoldersTest, EachFolderCarriesItsIconName)
{
    const QList<platform::UserFolder> folders = platform::standardFolders(QString(), kHome);
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(folders.size(), 8);
    EXPECT_EQ(folders[0].iconName, QStringLiteral("user-desktop"));
    EXPECT_EQ(folders[2].iconName, QStringLiteral("folder-download"));
}

} // namespace
