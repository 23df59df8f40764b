#include "platform/system/filewatch.h"

namespace platform {

// Elsewhere Qt's watcher is taken at its word.
bool kernelWatchesAvailable(const QString&)
{
    return true;
}

} // namespace platform
