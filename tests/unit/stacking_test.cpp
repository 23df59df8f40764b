/*
 * Checks how broughtForward compares two window stacking orders, both listed bottom to top, and
 * names the window that came forward. A single table holds the before and after orders with the
 * expected answer, which is empty when windows only closed or nothing changed.
 */
#include "platform/system/stacking.h"

#include <gtest/gtest.h>

namespace {

using platform::broughtForward;
using platform::StackingList;

struct StackingCase {
    const char* what;
    StackingList before;
    StackingList after;
    std::optional<std::uint32_t> forward;
};

TEST(Stacking, BroughtForward)
{
    // When several windows rise together, the lowest of them is expected: from 1 2 3 4 to 1 4 2 3
    // both 2 and 3 pass 4, and the answer is 2.
    const StackingCase cases[] = {
        {"the top window's neighbour raised", {1, 2, 3}, {1, 3, 2}, 2},
        {"the bottom window raised", {1, 2, 3}, {2, 3, 1}, 1},
        {"raised to just below a panel kept above", {1, 2, 3, 9}, {2, 3, 1, 9}, 1},
        {"a window and its dialog raised together", {1, 2, 3, 4}, {1, 4, 2, 3}, 2},
        {"a new window mapped on top", {1, 2}, {1, 2, 4}, 4},
        {"a new window mapped below the active one", {1, 2}, {1, 4, 2}, 4},
        {"the first window of the session", {}, {7}, 7},
        {"the top window closed", {1, 2, 3}, {1, 2}, std::nullopt},
        {"a window below the top closed", {1, 2, 3}, {1, 3}, std::nullopt},
        {"the top window replaced by a new one", {1, 2, 3}, {1, 2, 6}, 6},
        {"the top window lowered to the bottom", {1, 2, 3}, {3, 1, 2}, 1},
        {"nothing changed", {1, 2, 3}, {1, 2, 3}, std::nullopt},
        {"every window closed", {1, 2}, {}, std::nullopt},
    };
    for (const StackingCase& c : cases)
        EXPECT_EQ(broughtForward(c.before, c.after), c.forward) << c.what;
}

} // namespace
