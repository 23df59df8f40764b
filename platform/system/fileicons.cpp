#include "platform/system/fileicons.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace platform {

namespace {

constexpr int kIconSize = 32;

// The icon a desktop entry names for itself ("Icon=" in its [Desktop Entry] group).
QString desktopEntryIcon(const QString& path)
{
    QFile file(path);
    if (file.size() > 1024 * 1024 || !file.open(QIODevice::ReadOnly))
        return QString();
    bool inEntry = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(64 * 1024).trimmed();
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.startsWith("Icon="))
            return QString::fromUtf8(line.mid(5)).trimmed();
    }
    return QString();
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

QImage FileIcons::iconFor(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QImage();
    if (!std::exchange(m_themeChosen, true))
        chooseIconTheme();

    if (info.isDir()) {
        const QString special = specialFolderIcon(path);
        if (!special.isEmpty())
            return lookUp(QStringLiteral("folder:") + special, special, QStringLiteral("folder"),
                          path);
        return lookUp(QStringLiteral("inode/directory"), QStringLiteral("folder"), QString(), path);
    }

    static const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(info);
    if (type.name() == QLatin1String("application/x-desktop")) {
        // The entry's icon is read as a picture: only a regular file may be (a FIFO would
        // block the bar for ever), and a theme name has no folder part that could lead to one.
        const QString icon = desktopEntryIcon(path);
        if (QDir::isAbsolutePath(icon) && QFileInfo(icon).isFile())
            return lookUp(QStringLiteral("file:") + icon, icon, type.iconName(), path);
        if (!icon.isEmpty() && !QDir::isAbsolutePath(icon) && !icon.contains(QLatin1Char('/')))
            return lookUp(QStringLiteral("icon:") + icon, icon, type.iconName(), path);
    }
    return lookUp(type.name(), type.iconName(), type.genericIconName(), path);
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
