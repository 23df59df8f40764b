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

// The windows name the fonts of their design ("MS Serif", "MS Sans Serif", "Times New Roman",
// "Calibri"). Where no font of that name is installed, a Debian font of like metrics at the
// designed sizes stands in: its name is looked up in place of the designed one. Set once at
// start, before any text is laid out.
void mapDesignedFonts();

// Where the designed font of this font's name is not installed but its stand-in is, names the
// stand-in itself; returns whether it did. Text then looks the same, but Qt, which finds no
// font of the designed name, no longer sorts every installed font for fallbacks first (a few
// milliseconds for each such name at the first caption). A designed name loads the font
// database: call where text is about to be measured anyway.
bool useInstalledFamily(QFont& font);

// Names a font by a name of the design or of a skin. A stand-in narrower than its Debian font
// gets its width here; any other name, an installed font's, is used as it is.
void setFontName(QFont& font, const QString& name);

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
