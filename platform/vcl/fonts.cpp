#include "platform/vcl/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <array>
#include <iterator>

#include <limits>

namespace platform {

namespace {

struct StandIn {
    const char* designed;
    const char* installed;
    int stretch; // per cent of the installed font's width
};

// Chosen by their measures at the sizes the windows use (96 dots per inch):
// - "MS Serif" at 7 points, the link captions: a small bitmap font whose cell of 9 rows ends
//   above the rows that a hidden bar shows, with ten lower-case letters in about 40 pixels of
//   a 50-pixel tile. FreeSans has that cell at 7 points; narrowed to 90 % it sets ten Latin or
//   Cyrillic letters in 33 to 46 pixels, and the dots of "ё" stay apart from the letter. The
//   outline serifs of that width need 10 or 11 rows.
// - "MS Sans Serif" at 8 points: Liberation Sans, with Arial's metrics, near the original's
//   width (DejaVu Sans, fontconfig's choice, is a sixth wider).
// - "Times New Roman" and "Calibri": the Debian fonts made with their metrics.
constexpr StandIn kStandIns[] = {
    {"MS Serif", "FreeSans", 90},
    {"MS Sans Serif", "Liberation Sans", 100},
    {"Times New Roman", "Liberation Serif", 100},
    {"Calibri", "Carlito", 100},
};

// The stand-in entry of a designed font's name; none for any other name.
const StandIn* standInFor(const QString& name)
{
    for (const StandIn& standIn : kStandIns) {
        if (name.compare(QLatin1String(standIn.designed), Qt::CaseInsensitive) == 0)
            return &standIn;
    }
    return nullptr;
}

} // namespace

void mapDesignedFonts()
{
    for (const StandIn& standIn : kStandIns)
        QFont::insertSubstitution(QLatin1String(standIn.designed),
                                  QLatin1String(standIn.installed));
}

bool useInstalledFamily(QFont& font)
{
    const StandIn* standIn = standInFor(font.family());
    if (!standIn)
        return false;
    // Fonts are installed before the program starts; Qt does not look for new ones either.
    static const std::array<bool, std::size(kStandIns)> standInUsed = [] {
        const QStringList installed = QFontDatabase::families();
        const auto has = [&installed](const char* family) {
            return installed.contains(QLatin1String(family), Qt::CaseInsensitive);
        };
        std::array<bool, std::size(kStandIns)> used{};
        for (std::size_t i = 0; i < used.size(); ++i)
            used[i] = !has(kStandIns[i].designed) && has(kStandIns[i].installed);
        return used;
    }();
    if (!standInUsed[static_cast<std::size_t>(standIn - std::begin(kStandIns))])
        return false;
    font.setFamily(QLatin1String(standIn->installed));
    return true;
}

void setFontName(QFont& font, const QString& name)
{
    font.setFamily(name);
    // Qt narrows outline fonts only: a bitmap font of the designed name, where one is
    // installed, keeps its own width.
    const StandIn* standIn = standInFor(name);
    font.setStretch(standIn ? standIn->stretch : int(QFont::Unstretched));
}

void setFontSize(QFont& font, int size)
{
    if (size > 0) {
        font.setPointSize(size);
    } else if (size < 0) {
        font.setPixelSize(size == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                  : -size);
    } else {
        const QFont standard = QGuiApplication::font();
        if (standard.pixelSize() > 0)
            font.setPixelSize(standard.pixelSize());
        else
            font.setPointSizeF(standard.pointSizeF());
    }
}

} // namespace platform
