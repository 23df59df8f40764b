#include "platform/rtl/fileio.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// The temporary file of a write is named ".NAME" + this + six random characters: a name that
// no other program gives its files, so that only ours are ever taken for leftovers.
constexpr char kTemporaryMark[] = ".trellane-";
constexpr std::size_t kTemporaryRandom = 6;

struct Fd {
    int fd = -1;
    ~Fd() { reset(); }
    void reset(int newFd = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = newFd;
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

namespace {

// What a replace lets its caller do around the moment the new file takes the old one's
// place. `beforeRename` gets the temporary file, which holds the new content, and may add to
// it or stop the replace with an error; `afterRename` runs at once after it.
struct ReplaceHooks {
    std::function<int(int tempFd)> beforeRename;
    std::function<void()> afterRename;
};

FileResult replaceFile(const QByteArray& target, const QByteArray& data, const ReplaceHooks& hooks)
{
    FileResult result;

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
        // Its mode says so also to the superuser, whom access() lets write anything.
        if (::access(target.constData(), W_OK) != 0) {
            result.error = errno;
            return result;
        }
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            result.error = EACCES;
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
    QByteArray temp = folder + '.' + base + kTemporaryMark + "XXXXXX";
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
    if (error == 0 && hooks.beforeRename)
        error = hooks.beforeRename(file.fd);
    if (error == 0 && ::rename(temp.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.constData());
        result.error = error;
        return result;
    }
    if (hooks.afterRename)
        hooks.afterRename();
    const int fd = std::exchange(file.fd, -1);
    ::close(fd); // the data is on the disk already: fsync said so
    // Make the rename itself durable; a failure here cannot undo the write any more.
    Fd dir{::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
    return result;
}

} // namespace

FileResult writeFileSafely(const QString& path, const QByteArray& data)
{
    return replaceFile(resolvedTarget(QFile::encodeName(path)), data, ReplaceHooks{});
}

namespace {

// What tells one version of a file from the next.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileIdentity identityOf(const struct stat& st)
{
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// Opens the file that the path names now and locks it. A writer of ours that replaced the
// file while this one waited leaves the lock on a file without a name: then the new file is
// locked instead. Gives up after a few seconds, when a writer of ours seems stuck.
int openLocked(const QByteArray& path, Fd& file)
{
    constexpr int kAttempts = 1000;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        file.reset(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (file.fd < 0)
            return errno;
        struct stat held {};
        if (::fstat(file.fd, &held) != 0)
            return errno;
        if (S_ISDIR(held.st_mode))
            return EISDIR;
        if (!S_ISREG(held.st_mode))
            return kNotRegularFile;
        if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return 0; // a file system without locks: go on as before locks
            ::usleep(5000);
            continue;
        }
        struct stat named {};
        if (::stat(path.constData(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            return 0;
    }
    return EWOULDBLOCK;
}

// Not an errno value: the file changed under a replace, which then starts again.
constexpr int kChangedMeanwhile = -2;
// How long the old file of a replace is watched for writes that were under way.
constexpr std::chrono::milliseconds kLateWriteWatch{10};

int readAllFrom(int fd, off_t offset, QByteArray& out)
{
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        out.append(buffer, n);
        offset += n;
    }
}

} // namespace

UpdateResult updateFileSafely(const QString& path,
                              const std::function<QByteArray(const QByteArray& content)>& change)
{
    UpdateResult result;
    const QByteArray target = resolvedTarget(QFile::encodeName(path));
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        Fd file;
        if (const int error = openLocked(target, file)) {
            result.readError = error;
            return result;
        }
        struct stat read {};
        QByteArray content;
        if (::fstat(file.fd, &read) != 0) {
            result.readError = errno;
            return result;
        }
        if (const int error = readAllFrom(file.fd, 0, content)) {
            result.readError = error;
            return result;
        }
        // What was read must be what the identity says: a write that came in between is
        // seen below as a change.
        read.st_size = static_cast<off_t>(content.size());
        QByteArray changed = change(content);

        struct stat now {};
        if (::stat(target.constData(), &now) != 0)
            continue;
        if (!(identityOf(now) == identityOf(read))) {
            // Somebody else wrote to it since. Lines they appended are kept at the end of
            // the new content; any other change means reading it again.
            QByteArray current;
            if (now.st_dev != read.st_dev || now.st_ino != read.st_ino ||
                readAllFrom(file.fd, 0, current) != 0 || !current.startsWith(content))
                continue;
            changed += current.mid(content.size());
            content = std::move(current);
        }
        // Writing the new file takes a while (it goes to the disk): what was appended
        // meanwhile joins it just before it takes the old file's place.
        const auto catchUp = [&](int tempFd) {
            for (int pass = 0; pass < 100; ++pass) {
                struct stat latest {};
                if (::stat(target.constData(), &latest) != 0 || latest.st_ino != read.st_ino ||
                    latest.st_size < static_cast<off_t>(content.size()))
                    return kChangedMeanwhile;
                if (latest.st_size == static_cast<off_t>(content.size()))
                    return 0;
                QByteArray tail;
                if (const int error =
                        readAllFrom(file.fd, static_cast<off_t>(content.size()), tail))
                    return error;
                if (const int error = writeAll(tempFd, tail.constData(), tail.size()))
                    return error;
                content += tail;
            }
            return kChangedMeanwhile;
        };
        // A writer that opened the old file before the rename writes to it after: what it
        // writes in the next moments is carried over to the new file.
        int lateError = 0;
        const auto catchUpLate = [&] {
            const auto until = std::chrono::steady_clock::now() + kLateWriteWatch;
            do {
                QByteArray late;
                if (readAllFrom(file.fd, static_cast<off_t>(content.size()), late) != 0)
                    return;
                if (!late.isEmpty()) {
                    Fd appended{
                        ::open(target.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY)};
                    lateError = appended.fd < 0
                                    ? errno
                                    : writeAll(appended.fd, late.constData(), late.size());
                    if (lateError != 0)
                        return;
                    content += late;
                }
                std::this_thread::sleep_for(kLateWriteWatch / 10);
            } while (std::chrono::steady_clock::now() < until);
        };
        const FileResult written = replaceFile(target, changed, {catchUp, catchUpLate});
        if (written.error == kChangedMeanwhile)
            continue;
        result.writeError = written.ok() ? lateError : written.error;
        return result;
    }
    result.writeError = EBUSY; // changed again at every reading
    return result;
}

void removeAbandonedTemporaries(const QString& folder, const QStringList& fileNames)
{
    // The names mkostemp gives the temporary files of writeFileSafely: ".NAME.trellane-XXXXXX".
    // Any other name, a user's ".links.dat.backup" or another program's temporary file
    // among them, is not ours to remove.
    const auto isTemporaryOf = [](std::string_view entry, const QByteArray& name) {
        const std::string_view mark(kTemporaryMark);
        if (entry.size() != 1 + name.size() + mark.size() + kTemporaryRandom || entry[0] != '.' ||
            entry.substr(1, name.size()) != std::string_view(name.constData(), name.size()) ||
            entry.substr(1 + name.size(), mark.size()) != mark)
            return false;
        return std::all_of(entry.end() - kTemporaryRandom, entry.end(), [](char c) {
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
