#include "panel/slide.h"

#include <algorithm>

namespace panel {

void slideUp(SlideTarget& target, int hiddenTop)
{
    if (!(hiddenTop < target.top()))
        return;
    for (int step = 0; step < kSlideSteps; ++step) {
        target.pause(kSlideUpPause);
        // From where a slide down leaves the bar the steps add up to exactly the hidden
        // position. From further down (the design position after a failed start) they would
        // carry the whole bar off the screen; it stops where its strip still shows.
        if (hiddenTop < target.top())
            target.setTop(std::max(target.top() - step, hiddenTop));
    }
}

} // namespace panel
