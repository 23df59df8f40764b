#pragma once

#include <QList>
#include <QString>

namespace platform {

// The folders a desktop user starts from: the home folder and the standard folders that the
// user's folder settings name (user-dirs.dirs of the XDG configuration folder), in the order
// file managers list them.

struct UserFolder {
    QString path;
    QString iconName; // the icon theme's name for it
    bool operator==(const UserFolder&) const = default;
};

// The standard folders that `settings`, the text of a user-dirs.dirs file, names, in this
// order: Desktop, Documents, Downloads, Music, Pictures, Videos, Templates, Public. The file
// is a shell fragment that desktops write as XDG_xxx_DIR="$HOME/yyy" or XDG_xxx_DIR="/yyy";
// it is read as text, never run: only those two forms count, with their backslash escapes
// undone. A folder that is not named takes its usual place in the home folder, as the
// toolkits do; one set to the home folder itself is switched off. Paths come cleaned, each
// once, the home folder never among them.
QList<UserFolder> standardFolders(const QString& settings, const QString& home);

// The home folder, then the standard folders of the user's settings that exist as folders.
QList<UserFolder> userFolders();

} // namespace platform
