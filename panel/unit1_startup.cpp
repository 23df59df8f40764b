// Start-up of the bar and its link tiles.
#include "panel/unit1.h"

#include "panel/geometry.h"
#include "platform/rtl/errors.h"
#include "platform/system/fileicons.h"
#include "platform/system/screen.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/tcolor.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tsliders.h"
#include "platform/vcl/ttimer.h"
#include "store/datadir.h"
#include "store/linksfile.h"
#include "volume/volumecontrol.h"

#include <QTimer>

namespace panel {

// Each step relies on what the ones before it set; the first that fails ends the sequence,
// and the bar stays as far as it got.
void TForm1::FormCreate(QObject*)
{
    padSide = PadSide::Front;
    AddFromFolder = false;
    Image3Click(Image3); // the hover reveal is always on at start
    DataDir = store::readDataDir();
    store::removeWriteLeftovers(DataDir);
    Timer3Timer(Timer3); // the hour's colour before the bar is first seen
    applySkin();
    CheckBox1->setChecked(true);
    TileCount = 0;
    ScrollBar1->setPosition(VolumeControl1->WaveVolume());
    CenterPanel();
    applyOptions();
    loadLinks();
    updateShape();
}

void TForm1::applyOptions()
{
    // All 51 values must read before any of them is applied.
    Options = store::readStartupOptions(DataDir);
    applyOpacity(Options[0]);
    Timer1->setInterval(static_cast<std::uint32_t>(Options[1]));
    Timer2->setInterval(static_cast<std::uint32_t>(Options[2]));
}

void TForm1::loadLinks()
{
    const platform::StringList links = store::readLinks(DataDir);
    // The bar has room for kMaxTiles links; further lines stay in the file untouched.
    const qsizetype shown = std::min<qsizetype>(links.count(), kMaxTiles);
    for (qsizetype i = 0; i < shown; ++i)
        MakeLinkTile(links.string(i));
}

void TForm1::CenterPanel()
{
    placeAt(centeredLeft(platform::screenWidth(), width()), HiddenTop);
}

void TForm1::loadPendingIcons()
{
    if (m_pendingIcons.isEmpty())
        return;
    for (const int tile : std::exchange(m_pendingIcons, {}))
        TileImages[tile]->setPicture(m_icons->iconFor(LinkPaths[tile]));
}

bool TForm1::iconReachesTheStrip() const
{
    // While hidden, the bar's rows from -HiddenTop down are on the screen.
    return layoutSettings.IconTop + kIconSize > -HiddenTop;
}

void TForm1::ensureRoomForTile() const
{
    if (TileCount >= kMaxTiles)
        throw platform::Exception(
            QStringLiteral("The bar has no room for more than %1 links").arg(kMaxTiles));
}

void TForm1::MakeLinkTile(const QString& path)
{
    ensureRoomForTile();
    const int i = TileCount;
    const LayoutSettings& layout = layoutSettings;

    const QString name = linkName(path);
    const QString caption = linkCaption(name, padSide);
    LinkPaths[i] = path;

    Image12->resize(Image12->width() + layout.TileStep, Image12->height());
    for (QWidget* moved : {static_cast<QWidget*>(Image13), static_cast<QWidget*>(Image22),
                           static_cast<QWidget*>(Image3)})
        moved->move(moved->x() + layout.TileStep, moved->y());
    resize(width() + layout.TileStep, height());
    CenterPanel();

    auto* label = new platform::TLabel(this);
    QFont font = this->font();
    font.setFamily(layout.CaptionFontName);
    platform::setFontSize(font, layout.CaptionFontSize);
    label->setFontAndSize(font);
    label->setCaption(caption);
    label->setTextColor(platform::colorFromTColor(layout.CaptionFontColor));
    label->move(i == 0 ? kFirstCaptionLeft : TileLabels[i - 1]->x() + layout.TileStep, kCaptionTop);
    showCaption(label);
    TileLabels[i] = label;

    auto* image = new platform::TImage(this);
    image->setGeometry(i == 0 ? kFirstTileLeft : TileImages[i - 1]->x() + layout.TileStep,
                       layout.IconTop, kTileSize, kTileSize);
    // A hidden bar shows only its lowest rows, where an icon seldom reaches. The icons of
    // tiles made while the bar is not on the screen, or hidden with their icons above the
    // screen, are looked up when it first comes down: start-up is quicker and the icon theme
    // costs no memory until then.
    if (isVisible() && (Top() > HiddenTop || iconReachesTheStrip())) {
        image->setPicture(m_icons->iconFor(path));
    } else {
        m_pendingIcons.append(i);
        if (iconReachesTheStrip())
            QTimer::singleShot(0, this, [this] { loadPendingIcons(); });
    }
    image->tag = i;
    image->setToolTip(name);
    image->popupMenu = [this] { return popupMenu(2); };
    image->onClick.handler = [this](QObject* s) { Image2Click(s); };
    image->onMouseMove = [this](QObject* s, Qt::KeyboardModifiers m, int x, int y) {
        Image2MouseMove(s, m, x, y);
    };
    image->show();
    TileImages[i] = image;

    if (i == 0)
        Image11->setVisible(true);
    TileCount = i + 1;
}

} // namespace panel
