#pragma once

#include <chrono>

namespace panel {

using namespace std::chrono_literals;

// The bar waits here: 55 of its 63 rows above the screen, the lowest 8 on it.
inline constexpr int HiddenTop = -55;

inline constexpr int kDesignLeft = 319;
inline constexpr int kDesignTop = 613;
inline constexpr int kDesignWidth = 176;
inline constexpr int kDesignHeight = 63;

// Link tiles: a 40 × 40 picture and a caption under it, one TileStep apart.
inline constexpr int kMaxTiles = 51;
inline constexpr int kFirstTileLeft = 117;
inline constexpr int kFirstCaptionLeft = 110;
inline constexpr int kCaptionTop = 46;
inline constexpr int kTileSize = 40;
inline constexpr int kIconSize = 32;
inline constexpr int kHighlightOffset = 8; // the frame stands this far left of its tile

// Slides block the thread: 46 steps, each moving one pixel further than the one before.
inline constexpr int kSlideSteps = 46;
inline constexpr auto kSlideDownPause = 15ms;
inline constexpr auto kSlideUpPause = 20ms;

inline constexpr int kHoldTime = 3000;      // ms, until option.cfg says otherwise
inline constexpr int kResponseTime = 400;   // ms between hot-zone polls
inline constexpr int kHourlyColourInterval = 1000000; // ms

// A pointer on these top rows of the screen, above the bar, brings it to the front.
inline constexpr int kHotZoneRows = 2;

} // namespace panel
