#pragma once

// Maps a 16-bit channel volume onto a mixer element's own range and back. Writing rounds up and
// reading rounds down, so on any range of 255 steps or more a level written and read back is
// the same level.

#include <cstdint>

namespace volume {

long rawFromChannel(std::uint16_t channel, long minimum, long maximum);
// Values outside the range (a sound server may report more than 100 %) are clamped first, so
// the result always fits its 16 bits.
std::uint16_t channelFromRaw(long raw, long minimum, long maximum);

} // namespace volume
