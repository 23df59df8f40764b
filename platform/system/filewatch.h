#pragma once

#include <QString>

namespace platform {

// Whether the kernel can tell this process of changes in the folder. On Linux that takes an
// inotify instance and a watch, both limited per user: where one is used up, Qt's file
// system watcher falls back to looking at the files every second, or watches nothing.
bool kernelWatchesAvailable(const QString& folder);

} // namespace platform
