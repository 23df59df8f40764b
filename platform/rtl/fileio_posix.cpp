#include "platform/rtl/fileio.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string_view>
#include <sys/file.h>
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

// Writes over the file itself, for when a new file cannot take its place. Room for the new
// content is taken first, so that a full disk fails before anything changed; a write that
// fails after that puts the old content back.
int writeInPlace(const QByteArray& target, const QByteArray& data)
{
    Fd file{::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return kNotRegularFile;
    QByteArray old(static_cast<qsizetype>(st.st_size), '\0');
    for (qsizetype done = 0; done < old.size();) {
        const ssize_t n = ::pread(file.fd, old.data() + done,
                                  static_cast<size_t>(old.size() - done), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0) {
            old.truncate(done);
            break;
        }
        done += n;
    }
    if (data.size() > old.size()) {
        const int error = ::posix_fallocate(file.fd, 0, static_cast<off_t>(data.size()));
        if (error != 0) {
            // Where the file system cannot reserve room, the C library writes zeros instead.
            ::ftruncate(file.fd, static_cast<off_t>(old.size()));
            return error;
        }
    }
    const auto writeAt0 = [&](const QByteArray& bytes) {
        if (::lseek(file.fd, 0, SEEK_SET) != 0)
            return errno;
        if (const int error = writeAll(file.fd, bytes.constData(), bytes.size()))
            return error;
        return ::ftruncate(file.fd, static_cast<off_t>(bytes.size())) == 0 ? 0 : errno;
    };
    int error = writeAt0(data);
    if (error == 0 && ::fsync(file.fd) != 0)
        error = errno;
    if (error != 0) {
        writeAt0(old);
        ::fsync(file.fd);
    }
    return error;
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

FileResult writeFileSafely(const QString& path, const QByteArray& data)
{
    FileResult result;
    const QByteArray target = resolvedTarget(QFile::encodeName(path));

    mode_t mode = 0666 & ~currentUmask();
    struct stat st {};
    bool exists = false;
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
        exists = true;
    } else if (errno != ENOENT) {
        result.error = errno;
        return result;
    }
    // A rename would split a file with several names into two.
    if (exists && st.st_nlink > 1) {
        result.error = writeInPlace(target, data);
        return result;
    }

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    const QByteArray base = slash >= 0 ? target.mid(slash + 1) : target;
    QByteArray temp = folder + '.' + base + ".XXXXXX";
    Fd file{::mkostemp(temp.data(), O_CLOEXEC)};
    if (file.fd < 0) {
        // A folder the user may not write to can still hold a file they may write.
        if (exists && (errno == EACCES || errno == EPERM))
            result.error = writeInPlace(target, data);
        else
            result.error = errno;
        return result;
    }
    // Held until the rename: a temporary file that nobody holds was left by a writer that
    // died, and the next start may remove it.
    ::flock(file.fd, LOCK_EX);
    int error = writeAll(file.fd, data.constData(), data.size());
    if (error == 0 && ::fchmod(file.fd, mode) != 0)
        error = errno;
    if (error == 0 && ::fsync(file.fd) != 0)
        error = errno;
    if (error == 0 && ::rename(temp.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.constData());
        result.error = error;
        return result;
    }
    const int fd = std::exchange(file.fd, -1);
    ::close(fd); // the data is on the disk already: fsync said so
    // Make the rename itself durable; a failure here cannot undo the write any more.
    Fd dir{::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
    return result;
}

void removeAbandonedTemporaries(const QString& folder, const QStringList& fileNames)
{
    // The names mkostemp gives the temporary files of writeFileSafely: ".NAME.XXXXXX".
    const auto isTemporaryOf = [](std::string_view entry, const QByteArray& name) {
        constexpr std::size_t kRandom = 6;
        if (entry.size() != name.size() + 2 + kRandom || entry[0] != '.' ||
            entry.substr(1, name.size()) != std::string_view(name.constData(), name.size()) ||
            entry[name.size() + 1] != '.')
            return false;
        return std::all_of(entry.end() - kRandom, entry.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
    };
    QList<QByteArray> names;
    for (const QString& name : fileNames)
        names.append(QFile::encodeName(name));

    const QByteArray dirPath = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR* dir = ::opendir(dirPath.constData());
    if (!dir)
        return;
    while (const dirent* item = ::readdir(dir)) {
        const std::string_view entry(item->d_name);
        if (std::none_of(names.cbegin(), names.cend(),
                         [&](const QByteArray& name) { return isTemporaryOf(entry, name); }))
            continue;
        const QByteArray path = dirPath + '/' + QByteArray(entry.data(), entry.size());
        Fd file{
            ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
        struct stat held {};
        struct stat named {};
        if (file.fd < 0 || ::fstat(file.fd, &held) != 0 || !S_ISREG(held.st_mode))
            continue;
        // A writer that is still at work holds its lock.
        if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::lstat(path.constData(), &named) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev)
            ::unlink(path.constData());
    }
    ::closedir(dir);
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
