/*
 * Keeps the list of links by changing the file as a whole: each edit runs as a callback inside
 * StringList::update(), on the lines the file holds at that moment. A caller's index may therefore
 * be out of date, so removeLink() and moveLink() pass it with the path through lineToRemove() and
 * act on the line that returns. Paths are checked before an update begins, while a link that
 * cannot be found throws from within the callback.
 */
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

void checkStorable(const QByteArray& path)
{
    if (path.contains('\n') || path.contains('\r') || path.contains('\0'))
        throw platform::Exception(
            QStringLiteral("A link cannot hold a line break: \"%1\"").arg(QFile::decodeName(path)));
}

void appendLink(const QString& dataDir, const QByteArray& path)
{
    checkStorable(path);
    platform::StringList::update(linksPath(dataDir),
                                 [&](platform::StringList& links) { links.add(path); });
}

void appendLinks(const QString& dataDir, const QList<QByteArray>& paths)
{
    // Checking the whole batch before the update starts means that a bad last path stops the call
    // before the first one is added.
    for (const QByteArray& path : paths)
        checkStorable(path);
    platform::StringList::update(linksPath(dataDir), [&](platform::StringList& links) {
        for (const QByteArray& path : paths)
            links.add(path);
    });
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
    return platform::StringList::update(linksPath(dataDir), [&](platform::StringList& links) {
        const std::optional<qsizetype> line = lineToRemove(links.lines(), index, path);
        if (!line)
            throw platform::Exception(QStringLiteral("Cannot find link \"%1\" in file \"%2\"")
                                          .arg(QFile::decodeName(path), linksPath(dataDir)));
        links.deleteAt(*line);
    });
}

MovedLink moveLink(const QString& dataDir, qsizetype from, const QByteArray& path, qsizetype to)
{
    qsizetype target = 0;
    const platform::StringList links =
        platform::StringList::update(linksPath(dataDir), [&](platform::StringList& list) {
            const std::optional<qsizetype> line = lineToRemove(list.lines(), from, path);
            if (!line)
                throw platform::Exception(
                    QStringLiteral("Cannot find link \"%1\" in file \"%2\"")
                        .arg(QFile::decodeName(path), linksPath(dataDir)));
            target = std::clamp<qsizetype>(*line + (to - from), 0, list.count() - 1);
            list.move(*line, target);
        });
    return MovedLink{links, target};
}

} // namespace store
