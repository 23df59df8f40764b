#include "platform/system/barwindowkind.h"

#include <array>

namespace platform {

namespace {

bool namedAnyOf(std::string_view name, const auto& names)
{
    for (const std::string_view known : names)
        if (name.find(known) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

BarWindowKind barWindowKind(std::string_view name)
{
    // GNOME's Mutter (also as "GNOME Shell", and in Budgie's and Cinnamon's forks), the
    // Metacity it grew from, MATE's Marco, and KDE's KWin.
    static constexpr std::array<std::string_view, 6> docks = {"Mutter",   "GNOME Shell", "Muffin",
                                                              "Metacity", "Marco",       "KWin"};
    // The X window managers of sway's wlroots and of Weston, for XWayland.
    static constexpr std::array<std::string_view, 2> waylandCompositors = {"wlroots wm",
                                                                           "Weston WM"};
    BarWindowKind kind;
    if (namedAnyOf(name, docks)) {
        kind.placement = BarWindowKind::Placement::LayeredDock;
    } else if (namedAnyOf(name, waylandCompositors)) {
        kind.placement = BarWindowKind::Placement::UnmanagedOnTop;
        kind.focusOnPress = false;
    }
    return kind;
}

} // namespace platform
