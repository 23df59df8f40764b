#pragma once

#include "panel/design.h"
#include "store/skinfiles.h"

#include <QString>

#include <cstdint>

namespace panel {

// How the tiles are placed and lettered: from the active skin, or defaults. Before the skin
// step of start-up has set them they are 0 and empty, and stay so if that step fails.
struct LayoutSettings {
    std::int32_t IconTop = 0;
    std::int32_t TileStep = 0;
    std::int32_t CaptionFontSize = 0;
    std::int32_t CaptionFontColor = 0;
    QString CaptionFontName;

    static LayoutSettings defaults() { return {11, 50, 7, 16777215, QStringLiteral("MS Serif")}; }
};

// The X server keeps a window's size and every place in it within this many pixels.
inline constexpr int kMaxWindowPixels = 32767;
// Width of the bar's middle picture as designed, before any tile widens it.
inline constexpr int kDesignMiddleWidth = 60;

// What a skin's layout numbers may be: a bar with all its tiles stays a window the X server
// can make (its middle no narrower than nothing, the whole no wider than kMaxWindowPixels),
// and an icon or a caption stays within one. A skin asking for more could stall the bar
// and take gigabytes for a window nobody can see; its number is refused as a bad one is.
inline store::SkinLayout::Ranges layoutRanges()
{
    // Caption sizes are points, 72 to the inch, on a screen of the designed 96 dots per inch.
    constexpr int kPointsPerInch = 72;
    constexpr int kDesignDotsPerInch = 96;
    return {
        .iconTop = {-kMaxWindowPixels, kMaxWindowPixels},
        .tileStep = {-(kDesignMiddleWidth / kMaxTiles),
                     (kMaxWindowPixels - kDesignWidth) / kMaxTiles},
        // A negative size is a height in pixels.
        .captionFontSize = {-kMaxWindowPixels,
                            kMaxWindowPixels * kPointsPerInch / kDesignDotsPerInch},
    };
}

} // namespace panel
