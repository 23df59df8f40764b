#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>

namespace platform {

// Hands paths to the desktop. Paths are the file system's bytes, passed on unchanged (a path
// need not be valid text), and never through a shell command line: whatever characters it
// holds, exactly that file is opened.
class Shell {
public:
    // Gets the message of an error box when a link cannot be opened.
    using FailureHandler = std::function<void(const QString& message)>;

    virtual ~Shell() = default;
    // The default action: a folder opens in the file manager, a desktop entry starts its
    // application, an executable file is started, anything else opens in its default
    // application. Nothing waits: when the desktop's opener reports later that it found no
    // application, `onFailure` hears of it then, once.
    virtual void open(const QByteArray& path, FailureHandler onFailure) = 0;
    // Starts a program without arguments and without waiting for it. Returns the message of
    // an error box when it could not be started, else an empty text.
    virtual QString startDetached(const QByteArray& program) = 0;
};

Shell& systemShell();

// The argument list a desktop entry's Exec value starts, field codes resolved (no files are
// passed). Empty when the value cannot be parsed.
QList<QByteArray> desktopEntryCommand(const QString& exec, const QString& name, const QString& icon,
                                      const QByteArray& entryPath);

// A local path as a file: URL; every byte outside the unreserved characters is
// percent-encoded, so the URL names exactly the file that the bytes name.
QByteArray fileUrl(const QByteArray& absolutePath);

// The error box's message when the desktop's opener (xdg-open) ended with this exit code
// after running this long, or an empty text when it succeeded. Without a desktop session the
// opener waits for the application it started and then passes on that application's exit
// code; an opener that ran a while had found an application, and what that application
// finally says is its own business.
QString openerFailure(const QString& shownPath, int exitCode, std::chrono::milliseconds ranFor);

} // namespace platform
