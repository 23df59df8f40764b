#include "platform/system/instancelock.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(20);
// How far up the line of parents a holder that started this process is looked for: a
// program may be started through a script or two.
constexpr int kAncestorDepth = 16;

long long readHolder(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    const long long pid = std::strtoll(text, nullptr, 10);
    return pid > 0 ? pid : 0;
}

void writeHolder(int fd)
{
    const QByteArray id = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
    // Without its id in the file the others cannot reach this process, but the lock holds.
    if (::ftruncate(fd, 0) == 0)
        (void)::pwrite(fd, id.constData(), static_cast<size_t>(id.size()), 0);
}

// Whether the process has this very file open. An id in the file may be that of a holder that
// died, now given to another process, until the new holder has written its own.
bool hasFileOpen(long long pid, const struct stat& file)
{
    const QByteArray folder = "/proc/" + QByteArray::number(pid) + "/fd";
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat open {};
        const QByteArray link = folder + '/' + entry->d_name;
        if (::stat(link.constData(), &open) == 0 && open.st_dev == file.st_dev &&
            open.st_ino == file.st_ino) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The parent of a process, or 0 when it cannot be read. /proc/PID/stat reads
// "PID (NAME) STATE PPID ...", and the name may hold blanks and brackets of its own.
long long parentOf(long long pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[512] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    const QByteArray line(text, n);
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

bool startedThisProcess(long long pid)
{
    long long ancestor = ::getppid();
    for (int depth = 0; depth < kAncestorDepth && ancestor > 1; ++depth) {
        if (ancestor == pid)
            return true;
        ancestor = parentOf(ancestor);
    }
    return false;
}

} // namespace

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : m_state(std::exchange(other.m_state, State::Unavailable)),
      m_fd(std::exchange(other.m_fd, -1)), m_holder(other.m_holder)
{
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_state = std::exchange(other.m_state, State::Unavailable);
        m_fd = std::exchange(other.m_fd, -1);
        m_holder = other.m_holder;
    }
    return *this;
}

InstanceLock::~InstanceLock()
{
    release();
}

namespace {

// Opens the lock file, made when missing. It must be this user's alone: a file of another's,
// or one that others may open (and so hold), is made anew. -1 when there is none to be had.
int openOwnFile(const QByteArray& path, struct stat& file)
{
    // Closed on exec: a program this one starts must not hold the lock after it has ended.
    constexpr int kFlags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    for (const int exclusive : {0, O_EXCL}) {
        const int fd = ::open(path.constData(), kFlags | exclusive, 0600);
        if (fd < 0)
            return -1;
        if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid() &&
            (file.st_mode & (S_IRWXG | S_IRWXO)) == 0) {
            // The sticky bit keeps cleaners of /tmp and of the runtime folder away from a
            // lock that is held for weeks without being touched.
            if ((file.st_mode & S_ISVTX) == 0)
                (void)::fchmod(fd, (file.st_mode & 07777) | S_ISVTX);
            return fd;
        }
        ::close(fd);
        if (exclusive || ::unlink(path.constData()) != 0)
            return -1;
    }
    return -1;
}

} // namespace

InstanceLock InstanceLock::acquire(const QString& path, std::chrono::milliseconds patience)
{
    InstanceLock lock;
    struct stat file {};
    const int fd = openOwnFile(QFile::encodeName(path), file);
    if (fd < 0)
        return lock;

    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            writeHolder(fd);
            lock.m_fd = fd;
            lock.m_state = State::Held;
            return lock;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            return lock;
        }
        long long holder = readHolder(fd);
        if (holder > 0 && !hasFileOpen(holder, file))
            holder = 0;
        lock.m_holder = holder;
        const bool aboutToLetGo = holder == 0 || startedThisProcess(holder);
        if (!aboutToLetGo || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kRetryPause);
    }
    ::close(fd);
    lock.m_state = State::HeldByOther;
    return lock;
}

void InstanceLock::release()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1)); // closing the only descriptor lets go of the lock
}

} // namespace platform
