#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <Qt>

#include <optional>

namespace panel {

// The type in which file managers hand over the files and folders they drag.
inline constexpr const char* kUriListType = "text/uri-list";

// The paths of a dropped text/uri-list, in its order, as links.dat stores them: the bytes of
// each file: URL's path, percent-decoded, so a name that is no valid text survives. Comment
// and empty lines are passed over. Throws for an item that is no file or folder on this
// computer, or whose path could not be one line of the file, so that a drop is taken whole
// or not at all.
QList<QByteArray> droppedLinkPaths(QByteArrayView uriList);

// How a drop is taken: as a link where the source offers it, else as a copy. A source that
// offers only to move its files gets nothing, since it would delete them after the drop.
std::optional<Qt::DropAction> dropActionFor(Qt::DropActions offered);

} // namespace panel
