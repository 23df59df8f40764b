#include "store/linksfile.h"

#include "store/datadir.h"

namespace store {

namespace {
QString linksPath(const QString& dataDir)
{
    return dataFilePath(dataDir, QString::fromLatin1(kLinksFileName));
}
} // namespace

platform::StringList readLinks(const QString& dataDir)
{
    platform::StringList links;
    links.loadFromFile(linksPath(dataDir));
    return links;
}

void appendLink(const QString& dataDir, const QString& path)
{
    platform::StringList links = readLinks(dataDir);
    links.add(path);
    links.saveToFile(linksPath(dataDir));
}

void removeLink(const QString& dataDir, qsizetype index)
{
    platform::StringList links = readLinks(dataDir);
    links.deleteAt(index);
    links.saveToFile(linksPath(dataDir));
}

} // namespace store
