#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Hands paths to the desktop. A path never passes through a shell command line: whatever
// characters it holds, exactly that file is opened.
class Shell {
public:
    virtual ~Shell() = default;
    // The default action: a folder opens in the file manager, a desktop entry starts its
    // application, an executable file is started, anything else opens in its default
    // application. Failures go unreported, like the desktop's own.
    virtual void open(const QString& path) = 0;
    // Starts a program without arguments and without waiting for it.
    virtual void startDetached(const QString& program) = 0;
};

Shell& systemShell();

// The argument list a desktop entry's Exec value starts, field codes resolved (no files are
// passed). Empty when the value cannot be parsed.
QStringList desktopEntryCommand(const QString& exec, const QString& name, const QString& icon,
                                const QString& entryPath);

} // namespace platform
