#include "panel/slide.h"

namespace panel {

void slideUp(SlideTarget& target, int hiddenTop)
{
    if (!(hiddenTop < target.top()))
        return;
    for (int step = 0; step < kSlideSteps; ++step) {
        target.pause(kSlideUpPause);
        if (hiddenTop < target.top())
            target.setTop(target.top() - step);
    }
}

} // namespace panel
