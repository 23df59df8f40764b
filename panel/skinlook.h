#pragma once

#include "panel/layoutsettings.h"

#include <QImage>
#include <QString>

namespace panel {

// What a skin gives the bar, read whole before any of it is shown: the pictures of its left
// end, middle and right end, whether the middle one is stretched, where the highlight frame
// stands, and the tile layout. Without a complete skin, the bar's own design.
struct SkinLook {
    QImage left;
    QImage middle;
    QImage right;
    bool middleStretch = true;
    int highlightTop = 0;
    LayoutSettings layout;

    static SkinLook design();
    // Reads the files in the order start-up reads them, so that a bad one is reported as a
    // start would report it; throws what the reads throw.
    static SkinLook read(const QString& folder);
};

} // namespace panel
