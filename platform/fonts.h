#pragma once

#include <QFont>
#include <QString>

namespace platform {

// Fonts are designed by their height in pixels at 96 dots per inch.
inline QFont fontOfHeight(const QString& family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace platform
