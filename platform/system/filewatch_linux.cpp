#include "platform/system/filewatch.h"

#include <QFile>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

bool kernelWatchesAvailable(const QString& folder)
{
    const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0)
        return false; // no instance left (EMFILE), or none at all
    const bool watched =
        ::inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_ATTRIB) >= 0;
    // A folder that is missing or closed to this user says nothing about the limits.
    const bool usedUp = !watched && (errno == ENOSPC || errno == ENOMEM);
    ::close(fd); // lets go of the watch too
    return !usedUp;
}

} // namespace platform
