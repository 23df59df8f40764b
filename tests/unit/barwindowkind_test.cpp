/*
 * Checks the table that turns a window manager's name into the placement and flag of the bar's
 * window. Names are compared in several spellings, and a name with no entry of its own, the empty
 * one included, is expected to give the unmanaged kind.
 */
#include "platform/system/barwindowkind.h"

#include <gtest/gtest.h>

namespace {

using platform::BarWindowKind;
using Placement = BarWindowKind::Placement;

TEST(BarWindowKind, ByWindowManager)
{
    const BarWindowKind dock{Placement::LayeredDock, true};
    const BarWindowKind unmanaged{Placement::Unmanaged, true};
    const BarWindowKind onTopWithoutKeyboard{Placement::UnmanagedOnTop, false};
    const std::pair<const char*, BarWindowKind> cases[] = {
        {"Mutter", dock},
        {"GNOME Shell", dock},
        {"Mutter(Budgie)", dock},
        {"Mutter (Muffin)", dock},
        {"Metacity", dock},
        {"Marco", dock},
        {"KWin", dock},
        {"Openbox", unmanaged},
        {"Xfwm4", unmanaged},
        {"i3", unmanaged},
        {"", unmanaged},
        {"wlroots wm", onTopWithoutKeyboard},
        {"Weston WM", onTopWithoutKeyboard},
    };
    // The loop variable's name is streamed after a mismatch, so that the failing row can be told.
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(platform::barWindowKind(name), kind) << name;
}

} // namespace
