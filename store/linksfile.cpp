#include "store/linksfile.h"

#include "platform/rtl/errors.h"
#include "store/datadir.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>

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

void appendLink(const QString& dataDir, const QByteArray& path)
{
    platform::StringList links = readLinks(dataDir);
    links.add(path);
    links.saveToFile(linksPath(dataDir));
}

void appendLinks(const QString& dataDir, const QList<QByteArray>& paths)
{
    platform::StringList links = readLinks(dataDir);
    for (const QByteArray& path : paths)
        links.add(path);
    links.saveToFile(linksPath(dataDir));
}

std::optional<qsizetype> lineToRemove(const QList<QByteArray>& lines, qsizetype index,
                                      const QByteArray& path)
{
    if (index >= 0 && index < lines.size() && lines[index] == path)
        return index;
    // Lines were added or removed around it since: the same link has most likely moved the
    // least. At each distance the earlier line is looked at first, so it wins a tie.
    for (qsizetype distance = 1; distance <= lines.size() + std::abs(index); ++distance) {
        for (const qsizetype line : {index - distance, index + distance}) {
            if (line >= 0 && line < lines.size() && lines[line] == path)
                return line;
        }
    }
    return std::nullopt;
}

platform::StringList removeLink(const QString& dataDir, qsizetype index, const QByteArray& path)
{
    platform::StringList links = readLinks(dataDir);
    const std::optional<qsizetype> line = lineToRemove(links.lines(), index, path);
    if (!line)
        throw platform::Exception(QStringLiteral("Cannot find link \"%1\" in file \"%2\"")
                                      .arg(QFile::decodeName(path), linksPath(dataDir)));
    links.deleteAt(*line);
    links.saveToFile(linksPath(dataDir));
    return links;
}

MovedLink moveLink(const QString& dataDir, qsizetype from, const QByteArray& path, qsizetype to)
{
    platform::StringList links = readLinks(dataDir);
    const std::optional<qsizetype> line = lineToRemove(links.lines(), from, path);
    if (!line)
        throw platform::Exception(QStringLiteral("Cannot find link \"%1\" in file \"%2\"")
                                      .arg(QFile::decodeName(path), linksPath(dataDir)));
    QList<QByteArray> lines = links.lines();
    const qsizetype target = std::clamp<qsizetype>(*line + (to - from), 0, lines.size() - 1);
    lines.move(*line, target);
    links = platform::StringList(std::move(lines));
    links.saveToFile(linksPath(dataDir));
    return MovedLink{links, target};
}

} // namespace store
