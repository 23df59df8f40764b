#pragma once

// The one-byte level the program shows and the device's volume word. Free of Qt.

#include <cstdint>

namespace volume {

constexpr std::uint16_t leftChannel(std::uint32_t word)
{
    return word & 0xFFFFu;
}
constexpr std::uint16_t rightChannel(std::uint32_t word)
{
    return word >> 16;
}
constexpr std::uint32_t volumeWord(std::uint16_t left, std::uint16_t right)
{
    return std::uint32_t{left} | std::uint32_t{right} << 16;
}

// The mean of the two channels scaled down to 0..255.
std::uint8_t levelFromWord(std::uint32_t word);
// Both channels at level × 256, so full level is 0xFF00, not 0xFFFF; reading it back gives the
// same level.
std::uint32_t wordFromLevel(std::uint8_t level);

} // namespace volume
