// Start-up of the bar and its link tiles.
#include "panel/unit1.h"

#include "panel/geometry.h"
#include "platform/rtl/errors.h"
#include "platform/system/desktopentry.h"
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

#include <QFile>
#include <QTimer>

namespace panel {

namespace {

// The name a tile shows: a desktop entry's own, as file managers show it; else the last part
// of the path, decoded for the screen.
QString shownName(const QByteArray& path)
{
    if (platform::isDesktopEntryPath(path)) {
        const QString name = platform::readDesktopEntry(path).name;
        if (!name.isEmpty())
            return name;
    }
    return linkName(QFile::decodeName(path));
}

} // namespace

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
    rebuildTiles(store::readLinks(DataDir).lines());
}

void TForm1::rebuildTiles(const QList<QByteArray>& lines)
{
    removeTiles();
    padSide = PadSide::Front;
    CurrentLink = 0;
    // The bar has room for kMaxTiles links; further lines stay in the file untouched.
    const qsizetype shown = std::min<qsizetype>(lines.size(), kMaxTiles);
    for (qsizetype i = 0; i < shown; ++i)
        MakeLinkTile(lines[i]);
}

// Undoes what making the tiles did, down to the bar of no tiles that start-up centres.
void TForm1::removeTiles()
{
    const int narrower = TileCount * layoutSettings.TileStep;
    for (int i = 0; i < TileCount; ++i) {
        platform::TLabel* label = std::exchange(TileLabels[i], nullptr);
        m_waitingCaptions.removeOne(label);
        // Deleted later: a tile's own menu may be running the command that rebuilds them.
        for (QWidget* control : {static_cast<QWidget*>(std::exchange(TileImages[i], nullptr)),
                                 static_cast<QWidget*>(label)}) {
            control->hide();
            control->deleteLater();
        }
        LinkPaths[i].clear();
    }
    m_pendingIcons.clear();
    TileCount = 0;

    Image12->resize(Image12->width() - narrower, Image12->height());
    for (QWidget* moved : {static_cast<QWidget*>(Image13), static_cast<QWidget*>(Image22),
                           static_cast<QWidget*>(Image3)})
        moved->move(moved->x() - narrower, moved->y());
    resize(width() - narrower, height());
    Image11->setVisible(false);
    Image11->move(kFirstTileLeft - kHighlightOffset, Image11->y());
    CenterPanel();
}

void TForm1::CenterPanel()
{
    placeAt(centeredLeft(platform::screenWidth(), width()), HiddenTop);
}

void TForm1::loadPendingIcons()
{
    if (m_pendingIcons.isEmpty())
        return;
    for (const int tile : std::exchange(m_pendingIcons, {})) {
        TileImages[tile]->setPicture(m_icons->iconFor(LinkPaths[tile]));
        TileImages[tile]->show();
    }
}

bool TForm1::iconReachesTheStrip() const
{
    // While hidden, the bar's rows from -HiddenTop down are on the screen.
    return layoutSettings.IconTop + kIconSize > -HiddenTop;
}

void TForm1::ensureRoomForTile(qsizetype more) const
{
    if (TileCount + more > kMaxTiles)
        throw platform::Exception(
            QStringLiteral("The bar has no room for more than %1 links").arg(kMaxTiles));
}

void TForm1::MakeLinkTile(const QByteArray& path)
{
    ensureRoomForTile();
    const int i = TileCount;
    const LayoutSettings& layout = layoutSettings;

    const QString name = shownName(path);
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
    platform::setFontName(font, layout.CaptionFontName);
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
    // costs no memory until then. Until its icon comes the tile is not shown: it would draw
    // nothing, yet every shown tile is drawn for the see-through shape and announced to
    // assistive technology.
    const bool iconNow = isVisible() && (Top() > HiddenTop || iconReachesTheStrip());
    if (iconNow) {
        image->setPicture(m_icons->iconFor(path));
    } else {
        m_pendingIcons.append(i);
        if (iconReachesTheStrip())
            QTimer::singleShot(0, this, [this] { loadPendingIcons(); });
    }
    image->tag = i;
    image->setHint(name);
    describeTile(image, name, path);
    image->popupMenu = [this] { return popupMenu(2); };
    image->onContextPopup = [this](QObject* s) { Image2ContextPopup(s); };
    image->onClick.handler = [this](QObject* s) { Image2Click(s); };
    image->onMouseMove = [this](QObject* s, Qt::KeyboardModifiers m, int x, int y) {
        Image2MouseMove(s, m, x, y);
    };
    image->onStartDrag = [this](QObject* s) { Image2StartDrag(s); };
    image->onDragMove = [this](QObject* s, QPoint at) { Image2DragMove(s, at); };
    image->onEndDrag = [this](QObject* s, std::optional<QPoint> at) { Image2EndDrag(s, at); };
    image->setVisible(iconNow);
    TileImages[i] = image;

    if (i == 0)
        Image11->setVisible(true);
    TileCount = i + 1;
}

} // namespace panel
