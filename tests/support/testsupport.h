#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

namespace testsupport {

void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
QStringList filesIn(const QString& folder); // hidden files included
// Removes a folder and all it holds, also files whose names are no text (which Qt cannot
// name, so QTemporaryDir leaves them behind).
void removeTree(const QString& folder);

struct ChildOptions {
    bool unprivileged = false;            // drop root, so that file permissions hold
    std::optional<long> fileSizeLimit;    // RLIMIT_FSIZE in bytes, to simulate a full disk
};

// Runs `body` in a forked child and returns what it returned (an error text, or empty on
// success). Write failures that only an ordinary user or a full disk meets are tested here.
QString runInChild(const ChildOptions& options, const std::function<QString()>& body);

// Lets the unprivileged child reach the folder: owned by that user, or world-writable.
void handToUnprivilegedUser(const QString& path);

} // namespace testsupport
