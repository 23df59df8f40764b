#include "platform/system/shell.h"

#include "platform/rtl/fileio.h"
#include "platform/system/desktopentry.h"
#include "platform/system/launchfeedback.h"
#include "platform/system/process.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The desktop's opener. Its exit codes: 0 done, 1 bad arguments, 2 no such file, 3 no
// application or tool for it, 4 the application or tool failed, 5 no permission to read.
constexpr const char* kOpener = "xdg-open";
// Finding no application, or failing to start one, takes the opener far less than this.
constexpr std::chrono::seconds kOpenerVerdictTime{10};

QByteArray absolutePath(const QByteArray& path)
{
    if (path.startsWith('/'))
        return path;
    char here[4096];
    return ::getcwd(here, sizeof here) ? QByteArray(here) + '/' + path : path;
}

QByteArray folderOf(const QByteArray& absolute)
{
    const qsizetype slash = absolute.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : absolute.left(slash);
}

// Starts a program for a launch the desktop was told of: the program gets the launch's id, and
// the launch ends when the program could not start or has ended.
int startLaunched(const QByteArray& program, const QList<QByteArray>& arguments,
                  const QByteArray& workingFolder, const LaunchDetails& details)
{
    LaunchFeedback& feedback = launchFeedback();
    const QByteArray id = feedback.begin(details);
    const int error = startProcess(
        program, arguments, workingFolder, [id](int) { launchFeedback().end(id); },
        startupEnvironment(id));
    if (error != 0)
        feedback.end(id);
    return error;
}

// Hands a URL to the desktop's opener and listens for its verdict. The opener may end at once,
// having handed the URL on: the launch ends when the opened program's window appears, when
// the opener finds nothing to open it with, or at the time-out.
void openUrl(const QByteArray& url, const QString& shown, const QString& name,
             const Shell::FailureHandler& onFailure)
{
    const auto started = std::chrono::steady_clock::now();
    const QByteArray id = launchFeedback().begin({name, {}, {}, {}, {}});
    const auto onExit = [shown, onFailure, started, id](int exitCode) {
        const auto ranFor = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        const QString failure = openerFailure(shown, exitCode, ranFor);
        if (failure.isEmpty())
            return;
        launchFeedback().end(id);
        if (onFailure)
            onFailure(failure);
    };
    const int error = startProcess(kOpener, {url}, {}, onExit, startupEnvironment(id));
    if (error == 0)
        return;
    launchFeedback().end(id);
    if (onFailure)
        onFailure(QStringLiteral("No application could open \"%1\". %2: %3")
                      .arg(shown, QLatin1String(kOpener), systemReason(error)));
}

class SystemShell final : public Shell {
public:
    void open(const QByteArray& path, FailureHandler onFailure) override
    {
        const QByteArray absolute = absolutePath(path);
        struct stat st {};
        const bool isFile = ::stat(absolute.constData(), &st) == 0 && S_ISREG(st.st_mode);
        if (isFile && isDesktopEntryPath(absolute) && startEntry(absolute, onFailure))
            return;
        if (isFile && ::access(absolute.constData(), X_OK) == 0) {
            LaunchDetails program;
            program.name = QFile::decodeName(absolute.mid(absolute.lastIndexOf('/') + 1));
            program.binary = absolute;
            if (startLaunched(absolute, {}, folderOf(absolute), program) == 0)
                return;
        }
        const QString shown = QFile::decodeName(path);
        openUrl(fileUrl(absolute), shown, QFileInfo(shown).fileName(), onFailure);
    }

    QString startDetached(const QByteArray& program) override
    {
        const int error = startProcess(program, {});
        if (error == 0)
            return QString();
        return QStringLiteral("Cannot run \"%1\". %2")
            .arg(QFile::decodeName(program), systemReason(error));
    }

private:
    static bool startEntry(const QByteArray& path, const FailureHandler& onFailure)
    {
        const DesktopEntry entry = readDesktopEntry(path);
        if (entry.type == QLatin1String("Link") && !entry.url.isEmpty()) {
            openUrl(entry.url.toUtf8(), entry.url, entry.name, onFailure);
            return true;
        }
        const QList<QByteArray> command =
            desktopEntryCommand(entry.exec, entry.name, entry.icon, path);
        if (command.isEmpty())
            return false;
        const QByteArray folder = QFile::encodeName(entry.path);
        if (entry.startupNotifyOff)
            return startProcess(command.front(), command.mid(1), folder) == 0;
        const LaunchDetails launch{entry.name, command.front(), entry.icon, entry.startupWmClass,
                                   path};
        return startLaunched(command.front(), command.mid(1), folder, launch) == 0;
    }
};

} // namespace

Shell& systemShell()
{
    static SystemShell shell;
    return shell;
}

QByteArray fileUrl(const QByteArray& absolutePath)
{
    return "file://" + absolutePath.toPercentEncoding("/");
}

QString openerFailure(const QString& shownPath, int exitCode, std::chrono::milliseconds ranFor)
{
    if (ranFor >= kOpenerVerdictTime)
        return QString();
    switch (exitCode) {
    case 0:
        return QString();
    case 2:
        return QStringLiteral("Cannot open \"%1\". %2").arg(shownPath, systemReason(ENOENT));
    case 5:
        return QStringLiteral("Cannot open \"%1\". %2").arg(shownPath, systemReason(EACCES));
    default:
        return QStringLiteral("No application could open \"%1\"").arg(shownPath);
    }
}

QList<QByteArray> desktopEntryCommand(const QString& exec, const QString& name, const QString& icon,
                                      const QByteArray& entryPath)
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
    // The entry's own path goes in as its bytes; the rest is text of the entry, in UTF-8.
    QList<QByteArray> command;
    for (const QString& w : std::as_const(words)) {
        if (w == QLatin1String("%i")) {
            if (!icon.isEmpty())
                command << QByteArray("--icon") << icon.toUtf8();
            continue;
        }
        QByteArray out;
        QString text; // waits to join `out` in UTF-8, so that no character is split
        bool keep = true;
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i] != u'%' || i + 1 == w.size()) {
                text += w[i];
                continue;
            }
            const QChar code = w[++i];
            switch (code.unicode()) {
            case '%': text += u'%'; break;
            case 'c': text += name; break;
            case 'k':
                out += std::exchange(text, QString()).toUtf8();
                out += entryPath;
                break;
            case 'f': case 'F': case 'u': case 'U': case 'd': case 'D':
            case 'n': case 'N': case 'v': case 'm':
                keep = keep && w.size() > 2;
                break;
            default: break;
            }
        }
        if (keep)
            command << out + text.toUtf8();
    }
    return command;
}

} // namespace platform
