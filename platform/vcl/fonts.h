#pragma once

#include <QFont>
#include <QString>

namespace platform {

// Fonts are designed by their height in pixels at 96 dots per inch.
//
// Text is set as the designed platform draws a label: glyph after glyph at the font's own
// advances, without kerning or ligatures. Scripts that cannot be read unshaped (Arabic, the
// Indic scripts) are still shaped. Short Latin and Cyrillic captions thus never go through
// HarfBuzz, whose code would otherwise take half a megabyte of the bar's memory.
// The class library's rule for a font's size: a positive size is in points, a negative one is
// a height in pixels (its magnitude), and 0 is the default size of the application's font.
void setFontSize(QFont& font, int size);

inline QFont fontOfHeight(const QString& family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace platform
