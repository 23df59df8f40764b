#include "store/datadir.h"

#include "platform/rtl/registry.h"

#include <QDir>

namespace store {

QString dataFilePath(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

QString readDataDir()
{
    const platform::UserRegistry key(QStringLiteral("Vorskar"), QStringLiteral("Trellane"));
    key.openKey();
    return key.readString(QStringLiteral("inDir"));
}

} // namespace store
