#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A window manager's stacking list of the windows it manages, bottom to top
// (_NET_CLIENT_LIST_STACKING).
using StackingList = std::vector<std::uint32_t>;

// The lowest of the windows that a change of the list brought in front of others: a window
// is brought forward when it now stands above a window that stood above it, or when it is
// new. A window left on top when the one above it went away was not. (A window lowered
// below others cannot be told from those others brought forward over it, and counts so:
// window managers raise far more often than they lower.)
std::optional<std::uint32_t> broughtForward(const StackingList& before, const StackingList& after);

} // namespace platform
