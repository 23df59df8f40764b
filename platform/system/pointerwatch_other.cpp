#include "platform/system/pointerwatch.h"

namespace platform {

// No window system here reports pointer movement to a program that does not own the
// pointer's window: callers keep asking.
class PointerMotionWatch::Backend {};

PointerMotionWatch::PointerMotionWatch() = default;
PointerMotionWatch::~PointerMotionWatch() = default;
bool PointerMotionWatch::available() const { return false; }
void PointerMotionWatch::arm() {}
void PointerMotionWatch::disarm() {}
bool PointerMotionWatch::armed() const { return false; }

} // namespace platform
