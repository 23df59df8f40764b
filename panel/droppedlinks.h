#pragma once

#include "platform/rtl/filestate.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <Qt>

#include <functional>
#include <optional>

namespace panel {

// The type in which file managers hand over the files and folders they drag.
inline constexpr const char* kUriListType = "text/uri-list";

// What a path names; the file system's answer unless a test gives its own.
using PathKindOf = std::function<platform::PathKind(const QByteArray& path)>;

// The paths of a dropped text/uri-list, in its order, as links.dat stores them: the bytes of
// each file: URL's path, percent-decoded, so a name that is no valid text survives. Comment
// and empty lines are passed over. Throws for an item that is no existing file or folder on
// this computer (a FIFO, a device, a link that loops, a path longer than the system takes),
// or whose path could not be one line of the file, so that a drop is taken whole or not at
// all.
QList<QByteArray> droppedLinkPaths(QByteArrayView uriList,
                                   const PathKindOf& kindOf = platform::pathKind);

// How a drop is taken: as a link where the source offers it, else as a copy. A source that
// offers only to move its files gets nothing, since it would delete them after the drop.
std::optional<Qt::DropAction> dropActionFor(Qt::DropActions offered);

} // namespace panel
