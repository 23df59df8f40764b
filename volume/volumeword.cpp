/*
 * Converts device volume words to one-byte levels and back.
 */
#include "volume/volumeword.h"

namespace volume {

std::uint8_t levelFromWord(std::uint32_t word)
{
    const std::uint32_t sum = std::uint32_t{leftChannel(word)} + rightChannel(word);
    // Shifting by 9 halves and divides by 256: two channels of 0xFF00 sum to 0x1FE00, giving 255.
    return static_cast<std::uint8_t>(sum >> 9);
}

std::uint32_t wordFromLevel(std::uint8_t level)
{
    const auto channel = static_cast<std::uint16_t>(level << 8);
    return volumeWord(channel, channel);
}

} // namespace volume
