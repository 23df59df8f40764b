#pragma once

#include "platform/rtl/stringlist.h"

#include <QString>

#include <cstdint>
#include <limits>

namespace store {

inline constexpr const char* kSkinCatalogueFileName = "skins.dat";
inline constexpr const char* kActiveSkinFileName = "skin.dat";

// The path of a file inside a skin folder.
QString skinFilePath(const QString& folder, const QString& name);

// A complete skin holds left.png, main.png, right.png, color.dat and layot.dat as files.
bool isCompleteSkin(const QString& folder);

// skins.dat, the folders the skin window offers.
platform::StringList readSkinCatalogue(const QString& dataDir);
// Writes the catalogue just read with the folder as its new last line.
void appendToSkinCatalogue(const QString& dataDir, platform::StringList catalogue,
                           const QString& folder);

// Line 0 of skin.dat; an empty file throws "List index out of bounds (0)".
QString readActiveSkin(const QString& dataDir);
// skin.dat must exist and be readable; it then holds the folder as its one line.
void writeActiveSkin(const QString& dataDir, const QString& folder);

// The colour of an hour 0..23: line `hour` of the folder's color.dat, an integer.
std::int32_t readHourColor(const QString& folder, int hour);

// The values a number may take.
struct ValueRange {
    std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    std::int32_t highest = std::numeric_limits<std::int32_t>::max();
};

// The lines of a skin's layot.dat. Each value is read and converted when it is taken, so a
// reader that stops at a bad line has taken the values before it.
class SkinLayout {
public:
    // A number of the layout outside its range is refused as text that is no number is
    // ("'%s' is not a valid integer value"): the reader says what a window can show.
    struct Ranges {
        ValueRange iconTop;
        ValueRange tileStep;
        ValueRange captionFontSize;
    };

    explicit SkinLayout(platform::StringList lines, Ranges ranges = {})
        : m_lines(std::move(lines)), m_ranges(ranges)
    {
    }
    static SkinLayout read(const QString& folder, const Ranges& ranges = {});

    QString skinTitle() const;       // line 0
    bool middleStretch() const;      // line 1, yes/no
    std::int32_t iconTop() const;    // line 2
    std::int32_t tileStep() const;   // line 3
    std::int32_t captionFontSize() const;  // line 4
    std::int32_t captionFontColor() const; // line 5, a colour number
    QString captionFontName() const; // line 6, unaltered

private:
    std::int32_t integerAt(qsizetype line, ValueRange range = {}) const;
    platform::StringList m_lines;
    Ranges m_ranges;
};

} // namespace store
