/*
 * Scales between 16-bit channels and a mixer's range in 64-bit arithmetic; an empty range gives
 * its minimum or 0.
 */
#include "volume/channelrange.h"

#include <algorithm>

namespace volume {

namespace {
constexpr std::int64_t channelMax = 0xFFFF;
}

long rawFromChannel(std::uint16_t channel, long minimum, long maximum)
{
    if (maximum <= minimum)
        return minimum;
    const std::int64_t span = std::int64_t{maximum} - minimum;
    // Rounds up: on 0..255, channel 0x8000 is 127.5 steps and becomes 128, which reads back as
    // 0x8080, still level 128.
    const std::int64_t steps = (channel * span + channelMax - 1) / channelMax;
    return static_cast<long>(minimum + std::min(steps, span));
}

std::uint16_t channelFromRaw(long raw, long minimum, long maximum)
{
    if (maximum <= minimum)
        return 0;
    const std::int64_t span = std::int64_t{maximum} - minimum;
    const std::int64_t steps = std::clamp<std::int64_t>(std::int64_t{raw} - minimum, 0, span);
    return static_cast<std::uint16_t>(steps * channelMax / span);
}

} // namespace volume
