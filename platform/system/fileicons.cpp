#include "platform/system/fileicons.h"

#include "platform/system/desktopentry.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kIconSize = 32;

// The folders where an icon that belongs to no theme is looked for, in the order freedesktop
// icon themes use: ~/.icons, then the data folders' icons (and, as GTK does, pixmaps),
// then /usr/share/pixmaps.
QStringList unthemedIconFolders()
{
    QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList dataDirs = qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts);
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    dataDirs.prepend(dataHome);
    for (const QString& dir : std::as_const(dataDirs))
        folders << dir + QStringLiteral("/icons");
    for (const QString& dir : std::as_const(dataDirs))
        folders << dir + QStringLiteral("/pixmaps");
    folders << QStringLiteral("/usr/share/pixmaps");
    folders.removeDuplicates();
    return folders;
}

// What a desktop entry's Icon= leads to: an absolute picture file, an icon of the theme (or
// of the themes it inherits, or hicolor), or a picture of that name in a folder of unthemed
// icons. Empty when none exists.
QString entryIconSource(const QString& icon)
{
    if (QDir::isAbsolutePath(icon))
        return QFileInfo(icon).isFile() ? icon : QString();
    // A theme name has no folder part that could lead elsewhere.
    if (icon.isEmpty() || icon.contains(u'/'))
        return QString();
    // Theme misses cost milliseconds each, and Qt keeps no note of them.
    static QHash<QString, QString> found;
    if (const auto known = found.constFind(icon); known != found.cend())
        return *known;
    QString& source = found[icon];
    QString name = icon;
    // Many entries name the file rather than the icon; file managers forgive it.
    for (const char* extension : {".png", ".svg", ".xpm"})
        if (name.endsWith(QLatin1String(extension)))
            name.chop(4);
    if (QIcon::hasThemeIcon(name))
        return source = name;
    for (const QString& folder : unthemedIconFolders()) {
        for (const char* extension : {".png", ".svg", ".xpm"}) {
            const QString file = folder + u'/' + name + QLatin1String(extension);
            if (QFileInfo(file).isFile())
                return source = file;
        }
    }
    return source;
}

// Folders the desktop shows with icons of their own.
QString specialFolderIcon(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean == QDir::cleanPath(QDir::homePath()))
        return QStringLiteral("user-home");
    const std::pair<QStandardPaths::StandardLocation, const char*> folders[] = {
        {QStandardPaths::DesktopLocation, "user-desktop"},
        {QStandardPaths::DocumentsLocation, "folder-documents"},
        {QStandardPaths::DownloadLocation, "folder-download"},
        {QStandardPaths::MusicLocation, "folder-music"},
        {QStandardPaths::PicturesLocation, "folder-pictures"},
        {QStandardPaths::MoviesLocation, "folder-videos"},
    };
    for (const auto& [location, icon] : folders) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && folder != QDir::homePath() && QDir::cleanPath(folder) == clean)
            return QString::fromLatin1(icon);
    }
    return QString();
}

} // namespace

QImage FileIcons::iconFor(const QByteArray& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0)
        return QImage();
    if (!std::exchange(m_themeChosen, true))
        chooseIconTheme();
    // Qt names files by text: a path that is not valid UTF-8 is read through its bytes, and
    // its decoded name serves only where a name is matched (the extension, special folders).
    const QString name = QFile::decodeName(path);
    const bool nameIsExact = QFile::encodeName(name) == path;

    if (S_ISDIR(st.st_mode)) {
        const QString special = nameIsExact ? specialFolderIcon(name) : QString();
        if (!special.isEmpty())
            return lookUp(QStringLiteral("folder:") + special, special, QStringLiteral("folder"),
                          name);
        return lookUp(QStringLiteral("inode/directory"), QStringLiteral("folder"), QString(), name);
    }

    static const QMimeDatabase mimeTypes;
    QMimeType type;
    if (nameIsExact) {
        type = mimeTypes.mimeTypeForFile(QFileInfo(name));
    } else {
        // Only a regular file's content is read: a FIFO would block the bar for ever.
        QFile content;
        const int fd = S_ISREG(st.st_mode)
                           ? ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)
                           : -1;
        if (fd >= 0 && !content.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            ::close(fd);
        type = content.isOpen() ? mimeTypes.mimeTypeForFileNameAndData(name, &content)
                                : mimeTypes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    }
    if (type.name() == QLatin1String("application/x-desktop")) {
        const QString icon = entryIconSource(readDesktopEntry(path).icon);
        if (!icon.isEmpty())
            return lookUp(QStringLiteral("icon:") + icon, icon, type.iconName(), name);
    }
    return lookUp(type.name(), type.iconName(), type.genericIconName(), name);
}

QImage FileIcons::lookUp(const QString& key, const QString& themeName, const QString& genericName,
                         const QString& path)
{
    if (const auto cached = m_cache.constFind(key); cached != m_cache.cend())
        return *cached;

    QIcon icon = QDir::isAbsolutePath(themeName) ? QIcon(themeName) : QIcon::fromTheme(themeName);
    if (icon.isNull() && !genericName.isEmpty())
        icon = QIcon::fromTheme(genericName);
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileInfo(path));
    // Taken at the screen's pixel ratio, so that it fills its 32 × 32 logical pixels sharply.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QSize pixels = QSize(kIconSize, kIconSize) * ratio;
    QImage image = icon.pixmap(QSize(kIconSize, kIconSize), ratio).toImage();
    if (!image.isNull() && image.size() != pixels)
        image = image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    m_cache.insert(key, image);
    return image;
}

void FileIcons::chooseIconTheme()
{
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor"))
        return;
    if (QFileInfo(QStringLiteral("/usr/share/icons/Adwaita/index.theme")).isFile())
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace platform
