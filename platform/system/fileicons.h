#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

namespace platform {

// The desktop's icon of a file or folder at 32 × 32. A path that does not exist has no icon
// (a null image). Icons are looked up once per type: theme look-ups cost milliseconds each.
// Paths are the file system's bytes, which need not be valid text.
class FileIcons {
public:
    QImage iconFor(const QByteArray& path);

    // Falls back on a real icon theme when the session names none, so that files and folders
    // still get their own icons in a bare X session. Done before the first look-up.
    static void chooseIconTheme();

private:
    QImage lookUp(const QString& key, const QString& themeName, const QString& genericName,
                  const QString& path);

    QHash<QString, QImage> m_cache;
    bool m_themeChosen = false;
};

} // namespace platform
