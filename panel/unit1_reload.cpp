// Taking up the data files again while the bar runs: what a file now says replaces what the
// bar shows, applied as start-up applies it.
#include "panel/unit1.h"

#include "dialogs/unit3.h"
#include "panel/geometry.h"
#include "panel/hourcolor.h"
#include "panel/skinlook.h"
#include "platform/system/screen.h"
#include "platform/vcl/tcolor.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/ttimer.h"
#include "store/linksfile.h"
#include "store/optionsfile.h"
#include "store/skinfiles.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace panel {

void TForm1::reloadOptions()
{
    const store::StartupOptions values = store::readStartupOptions(DataDir);
    Options = values;
    const std::int32_t opacity = values[0];
    const bool translucent = opacity <= 254;
    if (translucent != m_alphaBlend || (translucent && (opacity & 0xFF) != m_alphaBlendValue))
        applyOpacity(opacity);
    // A timer given the interval it has keeps its count.
    Timer1->setInterval(static_cast<std::uint32_t>(values[1]));
    Timer2->setInterval(static_cast<std::uint32_t>(values[2]));
    // An open settings window shows the new values, and saves them with its next change.
    if (Form3 && Form3->isVisible())
        Form3->takeUpFileChange();
}

void TForm1::reloadSkin()
{
    const QString folder = store::readActiveSkin(DataDir);
    const ShownSkin skin{folder, store::isCompleteSkin(folder)};
    if (m_shownSkin == skin)
        return;
    const SkinLook look = skin.complete ? SkinLook::read(folder) : SkinLook::design();
    const QColor colour = platform::colorFromTColor(hourlyColour(DataDir, currentHour()));

    setColor(colour);
    relayTiles(shownLinks(), [this, &look] {
        Image1->setPicture(look.left);
        Image12->setPicture(look.middle);
        Image13->setPicture(look.right);
        Image12->setStretch(look.middleStretch);
        Image11->move(Image11->x(), look.highlightTop);
        layoutSettings = look.layout;
    });
    m_shownSkin = skin;
}

void TForm1::reloadLinks()
{
    const QList<QByteArray> lines = store::readLinks(DataDir).lines();
    if (lines.first(std::min<qsizetype>(lines.size(), kMaxTiles)) == shownLinks())
        return;
    relayTiles(lines);
}

QList<QByteArray> TForm1::shownLinks() const
{
    return QList<QByteArray>(LinkPaths.cbegin(), LinkPaths.cbegin() + TileCount);
}

void TForm1::relayTiles(const QList<QByteArray>& lines, const std::function<void()>& restyle)
{
    const int top = Top();
    {
        // Rebuilding would put the bar above the screen and centre it after every tile; it
        // moves once, when it is done, and a bar that was down stays down.
        const QScopedValueRollback holdPlace(m_placeHeld, true);
        if (restyle) {
            // The tiles go at the step they were made with, and come back at the new one.
            rebuildTiles({});
            restyle();
        }
        rebuildTiles(lines);
    }
    placeAt(centeredLeft(platform::screenWidth(), width()), std::max(top, HiddenTop));
}

} // namespace panel
