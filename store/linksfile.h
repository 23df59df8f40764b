#pragma once

#include "platform/rtl/stringlist.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace store {

// links.dat: one link path a line, in the order of the tiles.
inline constexpr const char* kLinksFileName = "links.dat";

platform::StringList readLinks(const QString& dataDir);
// Throws for a path that cannot be one line of the file (a line break, or the NUL at which
// the file's text ends): stored, it would come back as other links than the one added.
void checkStorable(const QByteArray& path);
// Reads the file again, adds the path as its last line and writes it back. The file must
// exist: a missing list is reported, not created. A path checkStorable() refuses is not added.
void appendLink(const QString& dataDir, const QByteArray& path);
// The same for several paths at once, in their order, in one write: all of them or none.
void appendLinks(const QString& dataDir, const QList<QByteArray>& paths);

// The line that deleting tile `index` with this path removes from `lines`: line `index` while
// it still holds the path (compared byte for byte); else, since the file changed, the line
// holding it that lies nearest to `index`, the earlier of two as near; none when no line does.
std::optional<qsizetype> lineToRemove(const QList<QByteArray>& lines, qsizetype index,
                                      const QByteArray& path);
// Reads the file again and removes the line lineToRemove() chooses in what it holds now;
// returns the lines left. When no line holds the path, throws and leaves the file alone.
platform::StringList removeLink(const QString& dataDir, qsizetype index, const QByteArray& path);

// The lines after a move, and the line the moved link now stands on.
struct MovedLink {
    platform::StringList links;
    qsizetype line = 0;
};
// Reads the file again and moves the line that lineToRemove() chooses for tile `from` with
// this path by `to - from` places, kept within the file, so that it keeps its place relative
// to lines added elsewhere since. When no line holds the path, throws and leaves the file
// alone.
MovedLink moveLink(const QString& dataDir, qsizetype from, const QByteArray& path, qsizetype to);

} // namespace store
