#pragma once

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

} // namespace panel
