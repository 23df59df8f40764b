#pragma once

#include "platform/system/globalshortcut.h"

#include <functional>
#include <memory>

namespace app {

// The bar's own shortcut, as the settings store names it, calling `callUp` when pressed. None
// when it is switched off or the window system has no such thing; a combination that is not
// understood or cannot be had is reported on standard error, once.
std::unique_ptr<platform::GlobalShortcut> listenForHotKey(std::function<void()> callUp);

} // namespace app
