#pragma once

#include <QString>

namespace store {

// A data file's path: the folder, the native separator, the name. Nothing is trimmed, so an
// empty folder names files in the root folder.
QString dataFilePath(const QString& folder, const QString& name);

// The data directory from the current user's settings store (value "inDir" of
// Vorskar/Trellane), creating the key when missing. Throws for a value of another type.
QString readDataDir();

// Removes what a run that died while writing a data file left beside it.
void removeWriteLeftovers(const QString& dataDir);

} // namespace store
