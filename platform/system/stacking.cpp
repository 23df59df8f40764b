/*
 * Scans the newer list from the bottom up and stops at the first window that is absent from the
 * older list or has overtaken another.
 */
#include "platform/system/stacking.h"

#include <algorithm>
#include <cstddef>

namespace platform {

std::optional<std::uint32_t> broughtForward(const StackingList& before, const StackingList& after)
{
    const auto placeBefore = [&before](std::uint32_t window) -> std::ptrdiff_t {
        const auto it = std::ranges::find(before, window);
        return it == before.end() ? -1 : it - before.begin();
    };
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::ptrdiff_t was = placeBefore(after[i]);
        if (was < 0)
            return after[i];
        // From {1,2,3} to {2,3,1}, window 1 had place 0 but now stands above 2, which had place 1,
        // so 1 is returned.
        for (std::size_t below = 0; below < i; ++below)
            if (placeBefore(after[below]) > was)
                return after[i];
    }
    return std::nullopt;
}

} // namespace platform
