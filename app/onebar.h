#pragma once

#include "platform/system/instancelock.h"

#include <QString>

#include <functional>

namespace app {

// One bar per data directory. A second start while a bar runs for the same folder brings that
// bar to the front and ends; a start by a bar that is closing (the restart after a delete)
// waits for it to let go.
class OneBar {
public:
    // Claims the data directory. False when another bar has it: that bar has been asked to
    // come to the front and standard error says so in one line. Where no lock can be had,
    // the bar runs as it always did.
    bool claim(const QString& dataDir);
    // Once the application object exists: another start's request brings this bar forward.
    void listen(std::function<void()> bringToFront);
    // The bar has closed: a new one may start.
    void release();

private:
    platform::InstanceLock m_lock;
};

// The lock of a data directory, named after the folder as the file system knows it (two
// names of one folder are one bar's), in a folder that is the user's alone: found from the
// data directory and the user, whatever the environment says, so that every start for the
// folder finds it and no other user can plant or hold it. Empty where there is no such
// place.
QString lockFilePath(const QString& dataDir);

} // namespace app
