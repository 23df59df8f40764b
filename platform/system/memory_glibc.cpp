#include "platform/system/memory.h"

#include <QTimer>

#include <malloc.h>

namespace platform {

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
