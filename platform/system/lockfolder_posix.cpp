/*
 * Builds an ordered list of folder names and returns the first that passes an ownership and mode
 * check against the effective user id. Only the names under /tmp are created on the way; the
 * others count only if they already exist.
 */
#include "platform/system/lockfolder.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A user who finds the name taken by another looks further, as far as this.
constexpr int kTmpFolderNames = 16;

// Ours alone, and ours to make files in.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && ::access(path.constData(), W_OK | X_OK) == 0;
}

} // namespace

QString firstPrivateFolder(const QStringList& candidates, const QStringList& make)
{
    for (const QString& candidate : candidates) {
        const QByteArray path = QFile::encodeName(candidate);
        // A name that already exists is no failure here: the check below decides whether it is
        // taken or passed over.
        if (make.contains(candidate) && ::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            continue;
        if (isPrivateFolder(path))
            return candidate;
    }
    return {};
}

QString privateLockFolder(const QString& preferred)
{
    const QString uid = QString::number(::geteuid());
    QStringList inTmp;
    // With uid 1000 the names end in -1000, then -1000-1 and so on up to -1000-15.
    for (int n = 0; n < kTmpFolderNames; ++n)
        inTmp << QStringLiteral("/tmp/trellane-%1%2")
                     .arg(uid, n ? QStringLiteral("-%1").arg(n) : QString());
    QStringList candidates = QStringList{QStringLiteral("/run/user/") + uid} + inTmp;
    if (!preferred.isEmpty())
        candidates << preferred;
    return firstPrivateFolder(candidates, inTmp);
}

} // namespace platform
