#pragma once

#include <QColor>

#include <cstdint>

namespace platform {

// Colours are stored as the number 0x00BBGGRR: red in the lowest byte.
inline QColor colorFromTColor(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

inline std::int32_t tcolorFromColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace platform
