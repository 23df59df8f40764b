#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

namespace platform {

// What a started program's end gives: its exit code, or kKilledBySignal.
inline constexpr int kKilledBySignal = -1;
using ExitHandler = std::function<void(int exitCode)>;

// Starts a program from bytes as the file system names them (no decoding, so any path
// works), with an argument list and never through a shell. It runs in a session of its own
// and outlives the caller; a program named without a folder is searched on PATH. When it
// ends it is reaped at once, so no zombie is left, and `onExit` (if any) then runs on this
// thread from the event loop. `environment` holds variables (NAME=value) that it gets in place
// of this program's own of the same name. Returns 0, or the errno value of why it could not be
// started.
int startProcess(const QByteArray& program, const QList<QByteArray>& arguments,
                 const QByteArray& workingFolder = {}, ExitHandler onExit = {},
                 const QList<QByteArray>& environment = {});

} // namespace platform
