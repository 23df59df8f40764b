/*
 * Small file helpers for the tests, and a way to run code in a forked child under limits the test
 * process must not take on itself. The child sends its result through a pipe as UTF-8, and the
 * parent turns it back into the text a test compares. When the tests run as root, a folder must
 * first be handed over, or the child cannot write there after dropping root.
 */
#include "tests/support/testsupport.h"

#include "platform/rtl/errors.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {
constexpr uid_t kNobody = 65534;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// Sorted by name, so that a test can compare the result with a fixed list; subfolders are left
// out.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void removeTree(const QString& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(QFile::encodeName(folder).toStdString(), ignored);
}

void handToUnprivilegedUser(const QString& path)
{
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    }
}

QString runInChild(const ChildOptions& options, const std::function<QString()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("<pipe failed>");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (options.unprivileged && ::geteuid() == 0) {
            // The group goes first: once the user id has changed, the process may no longer change
            // its group.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(3);
        }
        if (options.fileSizeLimit) {
            // With the signal ignored, a write past the limit fails with EFBIG instead of killing
            // the child.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit),
                         static_cast<rlim_t>(*options.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(4);
        }
        QString result;
        try {
            result = body();
        } catch (const platform::Exception& e) {
            result = e.message();
        }
        const QByteArray bytes = result.toUtf8();
        if (::write(fds[1], bytes.constData(), bytes.size()) < 0)
            ::_exit(5);
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray out;
    char buffer[4096];
    ssize_t n;
    // Reading comes before waiting: a child whose text overfills the pipe blocks until it is read,
    // so waiting first would never end.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The number shown is the raw wait status: exit code 3 appears as 768.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<child failed: %1>").arg(status);
    return QString::fromUtf8(out);
}

} // namespace testsupport
