#pragma once

#include <functional>

class QWidget;

namespace platform {

// Whether a compositing manager draws the screen, followed while the program runs: a user may
// start or stop one at any time. The window system announces each change, so a watch costs
// nothing while none comes. All watches of the program share one look-out.
class CompositorWatch {
public:
    CompositorWatch();
    ~CompositorWatch();
    CompositorWatch(const CompositorWatch&) = delete;
    CompositorWatch& operator=(const CompositorWatch&) = delete;

    bool running() const;

    // Called after running() has changed.
    std::function<void()> onChanged;

    // Whether this window system can have a compositing manager at all: only there is a
    // window given an alpha channel.
    static bool possible();

    class LookOut;
};

// Whether the window's native surface has an alpha channel that a compositing manager blends
// with what lies beneath. Asks the window system once per native window; false before the
// window has one.
bool hasAlphaChannel(const QWidget* window);

} // namespace platform
