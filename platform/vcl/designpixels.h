#pragma once

#include <QtGlobal>

#include <span>

namespace platform {

// A picture of the program's design held in the program as ready pixels (ARGB32, as Qt
// decodes the PNG, rows without padding), made at build time from its PNG.
struct DesignPixels {
    const char* name; // as in resources/pictures, without "@2x" and ".png"
    int ratio;        // screen pixels to the logical one the picture is drawn for
    int width;
    int height;
    const quint32* pixels;
};

std::span<const DesignPixels> designPixels();

} // namespace platform
