#include "platform/system/memory.h"

#include <QTimer>

#include <malloc.h>

namespace platform {

void setUpAllocator()
{
    mallopt(M_ARENA_MAX, 1);
    // Large blocks (window pictures, decoded images) always get pages of their own, returned
    // when freed. Left to itself the C library raises this limit after the first such block is
    // freed and takes later ones from the heap, where the small blocks that come after them
    // pin their pages: a bar that had repainted its colour for a while held 0.7 MB more.
    constexpr int kOwnPagesFrom = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
}

void releaseFreedMemory()
{
    malloc_trim(0);
}

void releaseFreedMemorySoon()
{
    constexpr int kSettleMs = 1000;
    QTimer::singleShot(kSettleMs, [] { releaseFreedMemory(); });
}

} // namespace platform
