#include "platform/system/memory.h"

namespace platform {

// Other C libraries give freed memory back by themselves, or offer no way to ask.
void setUpAllocator() {}
void releaseFreedMemory() {}
void releaseFreedMemorySoon() {}

} // namespace platform
