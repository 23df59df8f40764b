#pragma once

#include <string_view>

namespace platform {

// What the bar's window is to the session's window manager.
struct BarWindowKind {
    enum class Placement {
        // Unmanaged (override-redirect): placed, moved and stacked by the program alone.
        // Every window manager lets such a window stand partly above the screen and move.
        Unmanaged,
        // A dock, which these window managers let stand and move where it asks, put below
        // the other windows (_NET_WM_STATE_BELOW) whenever one of them comes forward, and
        // back in front when the bar brings itself there. Their compositors draw every
        // unmanaged window above all that they manage, which would keep the bar above others.
        LayeredDock,
        // Unmanaged, and kept above all other windows: the compositors of wlroots (sway) and
        // of Weston draw every unmanaged X window above all others whatever the X server's
        // stacking, which is kept the same, so that X programs looking for the window under
        // the pointer (the source of a drag) find the bar where it is seen.
        UnmanagedOnTop,
    };
    Placement placement = Placement::Unmanaged;
    // Whether a button pressed on the bar takes the keyboard. The X window managers of
    // Wayland compositors (wlroots', Weston's) give it back at once to the window they
    // focused, and the program's menus close as it goes.
    bool focusOnPress = true;

    bool operator==(const BarWindowKind&) const = default;
};

// By the name the window manager gives itself (_NET_WM_NAME of its check window); empty
// without a window manager.
BarWindowKind barWindowKind(std::string_view windowManagerName);

} // namespace platform
