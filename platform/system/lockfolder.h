#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Where this user's lock files are kept: folders that no other user can write to, so that
// nobody else can make, replace or hold a lock there. Found from the file system alone, the
// environment aside, so that every start of the user's finds the same one: the user's runtime
// folder (/run/user/UID), else a folder of the user's under /tmp, made when missing (one that
// another user made first is passed over for the next name), else `preferred`. The first
// that is such a folder is taken; empty when none is.
QString privateLockFolder(const QString& preferred);

// The same over these candidates, each made (mode 0700) when missing if `make` names it:
// a folder counts when it is a folder (not a link), owned by this user, writable by this
// user and by no one else.
QString firstPrivateFolder(const QStringList& candidates, const QStringList& make = {});

} // namespace platform
