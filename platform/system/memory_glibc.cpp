#include "platform/system/memory.h"

#include <QTimer>

#include <malloc.h>

namespace platform {

void shareOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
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
