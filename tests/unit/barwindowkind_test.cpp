#include "platform/system/barwindowkind.h"

#include <gtest/gtest.h>

namespace {

using platform::BarWindowKind;

TEST(BarWindowKind, ByWindowManager)
{
    const std::pair<const char*, BarWindowKind> cases[] = {
        {"Mutter", BarWindowKind::LayeredDock},
        {"GNOME Shell", BarWindowKind::LayeredDock},
        {"Mutter(Budgie)", BarWindowKind::LayeredDock},
        {"Mutter (Muffin)", BarWindowKind::LayeredDock},
        {"Metacity", BarWindowKind::LayeredDock},
        {"Marco", BarWindowKind::LayeredDock},
        {"KWin", BarWindowKind::LayeredDock},
        {"Openbox", BarWindowKind::Unmanaged},
        {"Xfwm4", BarWindowKind::Unmanaged},
        {"i3", BarWindowKind::Unmanaged},
        {"wlroots wm", BarWindowKind::Unmanaged},
        {"Weston WM", BarWindowKind::Unmanaged},
        {"", BarWindowKind::Unmanaged},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(platform::barWindowKind(name), kind) << name;
}

} // namespace
