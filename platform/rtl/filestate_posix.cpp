/*
 * Takes a snapshot of what a path leads to from one stat call, adding a hash of the bytes when
 * that is a regular file.
 */
#include "platform/rtl/filestate.h"

#include "platform/rtl/fileio.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>

namespace platform {

FileState fileState(const QString& path)
{
    FileState state;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // A dangling link fails here like a missing name; both give the default state and so compare
    // equal.
    if (::stat(name.constData(), &st) != 0)
        return state;
    state.exists = true;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modified = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    state.changed = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    if (S_ISREG(st.st_mode))
        state.digest = qHash(readRegularNativeFile(name).data);
    return state;
}

} // namespace platform
