#pragma once

#include <chrono>

namespace panel {

// What a slide moves. Each step pauses first, then moves the window if it has not yet
// reached its limit; the steps grow by one pixel each (0, 1, 2, ...), and a slide that has
// begun always takes all its pauses.
class SlideTarget {
public:
    virtual ~SlideTarget() = default;
    virtual int top() const = 0;
    virtual void setTop(int top) = 0;
    virtual void pause(std::chrono::milliseconds duration) = 0;
};

// Down while the desktop's top (read again at every step) lies below the window's top.
template <typename DesktopTop>
void slideDown(SlideTarget& target, DesktopTop desktopTop);
// Up while the window lies below the hidden position.
void slideUp(SlideTarget& target, int hiddenTop);

} // namespace panel

#include "panel/design.h"

namespace panel {

template <typename DesktopTop>
void slideDown(SlideTarget& target, DesktopTop desktopTop)
{
    if (!(desktopTop() > target.top()))
        return;
    for (int step = 0; step < kSlideSteps; ++step) {
        target.pause(kSlideDownPause);
        if (desktopTop() > target.top())
            target.setTop(target.top() + step);
    }
}

} // namespace panel
