/*
 * Joins data file paths, reads the data directory's setting and clears away temporaries left
 * beside the four data files named here.
 */
#include "store/datadir.h"

#include "platform/rtl/fileio.h"
#include "platform/rtl/registry.h"
#include "store/linksfile.h"
#include "store/optionsfile.h"
#include "store/skinfiles.h"

#include <QDir>
#include <QFileInfo>

namespace store {

// The separator is added even when the folder ends in one: "/a/" gives "/a//links.dat".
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

void removeWriteLeftovers(const QString& dataDir)
{
    // A data file missing from this list would keep its leftovers.
    const QStringList names = {
        QString::fromLatin1(kLinksFileName), QString::fromLatin1(kOptionsFileName),
        QString::fromLatin1(kSkinCatalogueFileName), QString::fromLatin1(kActiveSkinFileName)};
    // The folder the data files' own paths name: an empty data directory names the root.
    const QString folder = QFileInfo(dataFilePath(dataDir, names.front())).path();
    platform::removeAbandonedTemporaries(folder, names);
}

} // namespace store
