// The active skin and the colour of the hour.
#include "panel/unit1.h"

#include "panel/hourcolor.h"
#include "platform/vcl/tcolor.h"
#include "platform/vcl/timage.h"
#include "store/datadir.h"
#include "store/skinfiles.h"

namespace panel {

void TForm1::Timer3Timer(QObject*)
{
    // A failing read ends the step here and the bar keeps its colour until the next one.
    setColor(platform::colorFromTColor(hourlyColour(DataDir, currentHour())));
}

void TForm1::applySkin()
{
    const QString skin = store::readActiveSkin(DataDir);
    if (!store::isCompleteSkin(skin)) {
        layoutSettings = LayoutSettings::defaults();
        m_shownSkin = ShownSkin{skin, false};
        return;
    }
    Image1->loadFromFile(store::skinFilePath(skin, QStringLiteral("left.png")));
    Image12->loadFromFile(store::skinFilePath(skin, QStringLiteral("main.png")));
    Image13->loadFromFile(store::skinFilePath(skin, QStringLiteral("right.png")));

    // Each value is taken in turn, so a bad line leaves the ones before it in place.
    const store::SkinLayout layout = store::SkinLayout::read(skin, layoutRanges());
    Image12->setStretch(layout.middleStretch());
    layoutSettings.IconTop = layout.iconTop();
    layoutSettings.TileStep = layout.tileStep();
    layoutSettings.CaptionFontSize = layout.captionFontSize();
    layoutSettings.CaptionFontColor = layout.captionFontColor();
    layoutSettings.CaptionFontName = layout.captionFontName();
    Image11->move(Image11->x(), layoutSettings.IconTop - 9);
    m_shownSkin = ShownSkin{skin, true};
}

} // namespace panel
