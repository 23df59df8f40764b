#include "platform/rtl/fileio.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

int writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= n;
    }
    return 0;
}

// The file a write should replace: the target of a link, so that the link stays a link.
QByteArray resolvedTarget(const QByteArray& path)
{
    QByteArray current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.constData(), target.data(), target.size());
        if (n <= 0)
            return current;
        target.truncate(n);
        if (!target.startsWith('/')) {
            const qsizetype slash = current.lastIndexOf('/');
            target.prepend(slash >= 0 ? current.left(slash + 1) : QByteArray());
        }
        current = target;
    }
    return current;
}

} // namespace

ReadResult readRegularFile(const QString& path)
{
    return readRegularNativeFile(QFile::encodeName(path));
}

ReadResult readRegularNativeFile(const QByteArray& nativePath)
{
    ReadResult result;
    Fd file{::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        result.error = errno;
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.error = EISDIR;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = kNotRegularFile;
        return result;
    }
    // Read straight into the result: a buffer on the stack would stay resident for the rest
    // of the program's life. One byte more than the size sees the end without another round.
    qsizetype size = 0;
    result.data.resize(static_cast<qsizetype>(st.st_size) + 1);
    for (;;) {
        if (size == result.data.size())
            result.data.resize(size + std::max<qsizetype>(size, 4096));
        const ssize_t n = ::read(file.fd, result.data.data() + size,
                                 static_cast<size_t>(result.data.size() - size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = errno;
            result.data.clear();
            return result;
        }
        if (n == 0)
            break;
        size += n;
    }
    result.data.truncate(size);
    return result;
}

FileResult writeFileAtomically(const QString& path, const QByteArray& data)
{
    FileResult result;
    const QByteArray target = resolvedTarget(QFile::encodeName(path));

    mode_t mode = 0666 & ~currentUmask();
    struct stat st {};
    if (::stat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            result.error = EISDIR;
            return result;
        }
        if (!S_ISREG(st.st_mode)) {
            result.error = kNotRegularFile;
            return result;
        }
        // A write-protected file stays as it is, although its folder would allow a rename.
        if (::access(target.constData(), W_OK) != 0) {
            result.error = errno;
            return result;
        }
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        result.error = errno;
        return result;
    }

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    const QByteArray base = slash >= 0 ? target.mid(slash + 1) : target;
    QByteArray temp = folder + '.' + base + ".XXXXXX";
    Fd file{::mkostemp(temp.data(), O_CLOEXEC)};
    if (file.fd < 0) {
        result.error = errno;
        return result;
    }
    int error = writeAll(file.fd, data.constData(), data.size());
    if (error == 0 && ::fchmod(file.fd, mode) != 0)
        error = errno;
    if (error == 0 && ::fsync(file.fd) != 0)
        error = errno;
    if (error == 0) {
        const int fd = std::exchange(file.fd, -1);
        if (::close(fd) != 0)
            error = errno;
    }
    if (error == 0 && ::rename(temp.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.constData());
        result.error = error;
        return result;
    }
    // Make the rename itself durable; a failure here cannot undo the write any more.
    Fd dir{::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
    return result;
}

QString systemReason(int error)
{
    if (error == kNotRegularFile)
        return QStringLiteral("Not a regular file");
    return QString::fromLocal8Bit(std::strerror(error));
}

bool parentFolderMissing(const QString& path)
{
    const QFileInfo info(path);
    return !QFileInfo(info.absolutePath()).isDir();
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
