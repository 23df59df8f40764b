#include "store/firststart.h"

#include "store/datadir.h"

#include <QFile>

namespace store {

bool takeFirstStartMark(const QString& dataDir)
{
    // No data directory names no mark (the root folder is nobody's).
    if (dataDir.isEmpty())
        return false;
    return QFile::remove(dataFilePath(dataDir, QString::fromLatin1(kFirstStartMarkName)));
}

} // namespace store
