#include "platform/system/userfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace platform {

namespace {

struct StandardFolder {
    const char* key;      // between XDG_ and _DIR
    const char* fallback; // its usual name in the home folder
    const char* icon;
};

constexpr std::array<StandardFolder, 8> kStandardFolders{{
    {"DESKTOP", "Desktop", "user-desktop"},
    {"DOCUMENTS", "Documents", "folder-documents"},
    {"DOWNLOAD", "Downloads", "folder-download"},
    {"MUSIC", "Music", "folder-music"},
    {"PICTURES", "Pictures", "folder-pictures"},
    {"VIDEOS", "Videos", "folder-videos"},
    {"TEMPLATES", "Templates", "folder-templates"},
    {"PUBLICSHARE", "Public", "folder-publicshare"},
}};

// A few hundred bytes in practice; a larger file is read no further.
constexpr qint64 kSettingsSizeLimit = 64 * 1024;

// The text between the quotes with its escapes undone; none when it does not end with the
// closing quote or holds an unescaped one before it.
std::optional<QString> unquote(QStringView quoted)
{
    if (quoted.size() < 2 || !quoted.startsWith(u'"') || !quoted.endsWith(u'"'))
        return std::nullopt;
    QString text;
    const QStringView inner = quoted.mid(1, quoted.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'"')
            return std::nullopt;
        if (inner[i] == u'\\') {
            if (++i == inner.size())
                return std::nullopt;
        }
        text += inner[i];
    }
    return text;
}

// The folder one line names, or none when the line is no setting of that folder. "$HOME"
// stands only at the start and only as a word of its own.
std::optional<QString> folderOfLine(QStringView line, QStringView key, const QString& home)
{
    const QString name = QStringLiteral("XDG_") + key.toString() + QStringLiteral("_DIR=");
    line = line.trimmed();
    if (!line.startsWith(name))
        return std::nullopt;
    const std::optional<QString> value = unquote(line.mid(name.size()));
    if (!value)
        return std::nullopt;
    static const QString homeWord = QStringLiteral("$HOME");
    if (*value == homeWord)
        return home;
    if (value->startsWith(homeWord + u'/'))
        return QDir::cleanPath(home + value->mid(homeWord.size()));
    if (value->startsWith(u'/'))
        return QDir::cleanPath(*value);
    return std::nullopt;
}

QString configHome()
{
    const QString set = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(set))
        return set;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

QList<UserFolder> standardFolders(const QString& settings, const QString& homeFolder)
{
    const QString home = QDir::cleanPath(homeFolder);
    const QStringList lines = settings.split(u'\n');
    QList<UserFolder> folders;
    const auto listed = [&folders](const QString& path) {
        return std::any_of(folders.cbegin(), folders.cend(),
                           [&path](const UserFolder& folder) { return folder.path == path; });
    };
    for (const StandardFolder& standard : kStandardFolders) {
        const QString key = QString::fromLatin1(standard.key);
        // The last setting of a key counts, as in the shell.
        std::optional<QString> folder;
        for (const QString& line : lines) {
            if (std::optional<QString> named = folderOfLine(line, key, home))
                folder = named;
        }
        if (!folder)
            folder = home + u'/' + QLatin1String(standard.fallback);
        if (*folder != home && !listed(*folder))
            folders.append({*folder, QString::fromLatin1(standard.icon)});
    }
    return folders;
}

QList<UserFolder> userFolders()
{
    const QString home = QDir::cleanPath(QDir::homePath());
    QString settings;
    QFile file(configHome() + QStringLiteral("/user-dirs.dirs"));
    if (file.open(QIODevice::ReadOnly))
        settings = QString::fromUtf8(file.read(kSettingsSizeLimit));
    QList<UserFolder> folders{{home, QStringLiteral("user-home")}};
    for (const UserFolder& folder : standardFolders(settings, home)) {
        if (QFileInfo(folder.path).isDir())
            folders.append(folder);
    }
    return folders;
}

} // namespace platform
