#pragma once

#include "platform/rtl/stringlist.h"

#include <QString>

namespace store {

// links.dat: one link path a line, in the order of the tiles.
inline constexpr const char* kLinksFileName = "links.dat";

platform::StringList readLinks(const QString& dataDir);
// Reads the file again, adds the path as its last line and writes it back. The file must
// exist: a missing list is reported, not created.
void appendLink(const QString& dataDir, const QString& path);
// Reads the file again and removes line `index` of what it holds now.
void removeLink(const QString& dataDir, qsizetype index);

} // namespace store
