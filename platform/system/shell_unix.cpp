#include "platform/system/shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

// The keys of a desktop entry's [Desktop Entry] group that starting it needs.
struct DesktopEntry {
    QString type;
    QString exec;
    QString path;
    QString url;
    QString name;
    QString icon;
};

// Undoes the escapes of a desktop entry's string values (\s, \n, \t, \r, \\).
QString unescapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        default: out += next; break;
        }
    }
    return out;
}

DesktopEntry readDesktopEntry(const QString& path)
{
    DesktopEntry entry;
    QFile file(path);
    if (file.size() > 1024 * 1024 || !file.open(QIODevice::ReadOnly))
        return entry;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntry || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeValue(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Type"))
            entry.type = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Path"))
            entry.path = value;
        else if (key == QLatin1String("URL"))
            entry.url = value;
        else if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
    }
    return entry;
}

class SystemShell final : public Shell {
public:
    void open(const QString& path) override
    {
        const QFileInfo info(path);
        if (info.isFile() && path.endsWith(QLatin1String(".desktop")) && startEntry(path))
            return;
        if (info.isFile() && info.isExecutable() &&
            QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()))
            return;
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    void startDetached(const QString& program) override { QProcess::startDetached(program, {}); }

private:
    static bool startEntry(const QString& path)
    {
        const DesktopEntry entry = readDesktopEntry(path);
        if (entry.type == QLatin1String("Link") && !entry.url.isEmpty())
            return QDesktopServices::openUrl(QUrl(entry.url));
        const QStringList command = desktopEntryCommand(entry.exec, entry.name, entry.icon, path);
        if (command.isEmpty())
            return false;
        return QProcess::startDetached(command.front(), command.mid(1), entry.path);
    }
};

} // namespace

Shell& systemShell()
{
    static SystemShell shell;
    return shell;
}

QStringList desktopEntryCommand(const QString& exec, const QString& name, const QString& icon,
                                const QString& entryPath)
{
    // Split into arguments: blanks separate, double quotes group, and inside quotes a
    // backslash escapes ", `, $ and itself.
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            quoted = true;
            inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words.append(std::exchange(word, QString()));
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return {};
    if (inWord)
        words.append(word);

    // Resolve the field codes; the entry is started without files, so those codes vanish.
    QStringList command;
    for (const QString& w : std::as_const(words)) {
        if (w == QLatin1String("%i")) {
            if (!icon.isEmpty())
                command << QStringLiteral("--icon") << icon;
            continue;
        }
        QString out;
        bool keep = true;
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i] != u'%' || i + 1 == w.size()) {
                out += w[i];
                continue;
            }
            const QChar code = w[++i];
            switch (code.unicode()) {
            case '%': out += u'%'; break;
            case 'c': out += name; break;
            case 'k': out += entryPath; break;
            case 'f': case 'F': case 'u': case 'U': case 'd': case 'D':
            case 'n': case 'N': case 'v': case 'm':
                keep = keep && w.size() > 2;
                break;
            default: break;
            }
        }
        if (keep)
            command << out;
    }
    return command;
}

} // namespace platform
