#include "platform/rtl/filestate.h"

#include "platform/rtl/fileio.h"

#include <QFile>
#include <QHash>

#include <climits>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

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

PathKind pathKind(const QByteArray& nativePath)
{
    if (nativePath.size() >= PATH_MAX || nativePath.contains('\0'))
        return PathKind::Other;
    struct stat st {};
    if (::stat(nativePath.constData(), &st) != 0)
        return PathKind::Other;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    if (!S_ISREG(st.st_mode))
        return PathKind::Other;
    // /proc/self/mem and its kind call themselves regular files.
    struct statfs fs {};
    if (::statfs(nativePath.constData(), &fs) != 0 || fs.f_type == PROC_SUPER_MAGIC ||
        fs.f_type == SYSFS_MAGIC)
        return PathKind::Other;
    return PathKind::File;
}

} // namespace platform
