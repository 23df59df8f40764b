#pragma once

#include "panel/geometry.h"
#include "platform/system/keyboardfocus.h"

#include <QPointer>
#include <QWindow>

#include <chrono>

namespace panel {

// The keyboard's frame walks the bar's places: the tiles 0 … tileCount − 1 from the left, then
// the switch.
enum class FrameMove { Previous, Next, First, Last };
int movedFramePlace(int place, FrameMove move, int tileCount);

// The left edge at which the bar shows its columns [spanLeft, spanRight) on the screen, the
// bar moved as little as it can within the range the wheel may shift it to.
int leftShowing(int left, int spanLeft, int spanRight, int screenWidth, ShiftRange range);

// While the bar holds the keyboard: where to hand it back, and where the frame stands.
struct KeyboardHold {
    platform::FocusOwner returnTo;
    int place = 0;
    bool onSlider = false;         // Tab took the keyboard to the volume slider
    bool focusArrived = false;     // the window system gave the bar the keyboard
    QPointer<QWindow> lastFocused; // the window of ours that had it last
    // Until then a loss of the keyboard is the window manager's own doing, after a window of
    // ours closed, rather than the user's.
    std::chrono::steady_clock::time_point reclaimUntil{};
};

} // namespace panel
