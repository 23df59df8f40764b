#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The keys of a desktop entry's [Desktop Entry] group that the bar uses, escapes undone.
struct DesktopEntry {
    bool valid = false; // the file is a regular file with a [Desktop Entry] group
    QString type;
    QString exec;
    QString path;
    QString url;
    QString name; // Name= in the user's language, else the plain Name=
    QString icon;
    // StartupNotify=false: the program is known to take no part in start-up notification.
    bool startupNotifyOff = false;
    QString startupWmClass;
};

// Whether a path names a desktop entry by its name (".desktop" at its end).
bool isDesktopEntryPath(const QByteArray& path);

// Reads a desktop entry. Only a regular file of sensible size is read (a FIFO would block).
// `languages` are locale names in order of preference, as userLanguages() gives them.
DesktopEntry readDesktopEntry(const QByteArray& path, const QStringList& languages);
DesktopEntry readDesktopEntry(const QByteArray& path);

// The user's languages for localised keys, as GLib and so the file managers choose them: the
// first set of LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES and LANG.
QStringList userLanguages();

// The keys of a locale name to try, best first, in the order desktops match localised keys
// of a .desktop file: "sr_RS.UTF-8@latin" gives sr_RS@latin, sr_RS, sr@latin, sr. "C" and "POSIX" give none.
QStringList localeKeys(const QString& locale);

} // namespace platform
