#include "platform/system/barwindowkind.h"

#include <array>

namespace platform {

BarWindowKind barWindowKind(std::string_view name)
{
    // GNOME's Mutter (also as "GNOME Shell", and in Budgie's and Cinnamon's forks), the
    // Metacity it grew from, MATE's Marco, and KDE's KWin.
    static constexpr std::array<std::string_view, 6> docks = {
        "Mutter", "GNOME Shell", "Muffin", "Metacity", "Marco", "KWin"};
    for (const std::string_view dock : docks)
        if (name.find(dock) != std::string_view::npos)
            return BarWindowKind::LayeredDock;
    return BarWindowKind::Unmanaged;
}

} // namespace platform
