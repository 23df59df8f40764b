// Links dropped on the bar, tiles dragged along it, and the wheel on a bar wider than the
// screen.
#include "panel/unit1.h"

#include "panel/droppedlinks.h"
#include "panel/geometry.h"
#include "platform/rtl/errorreport.h"
#include "platform/system/screen.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tsliders.h"
#include "platform/vcl/ttimer.h"
#include "store/linksfile.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace panel {

namespace {

// One turn of a wheel reports this much; high-resolution wheels report parts of it.
constexpr int kWheelStepDelta = 120;

std::optional<Qt::DropAction> linkDropAction(const QDropEvent* event)
{
    if (!event->mimeData() || !event->mimeData()->hasFormat(QLatin1String(kUriListType)))
        return std::nullopt;
    return dropActionFor(event->possibleActions());
}

// Answers the source: takes a drag of files with the action the bar would link them by, and
// refuses anything else. Returns whether the drag was taken.
bool answerLinkDrag(QDragMoveEvent* event)
{
    const std::optional<Qt::DropAction> action = linkDropAction(event);
    if (!action) {
        event->ignore();
        return false;
    }
    event->setDropAction(*action);
    event->accept();
    return true;
}

} // namespace

// --- files and folders dropped from a file manager ---------------------------------------

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag move follows at once, at the same place.
    answerLinkDrag(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    if (!answerLinkDrag(event))
        return;
    // The source waits for this answer; a slide, which holds up everything, comes after it,
    // for the drag's latest place, unless the drag has left or dropped by then.
    const bool queued = m_dragOverAt.has_value();
    m_dragOverAt = event->position().toPoint();
    if (queued)
        return;
    QTimer::singleShot(0, this, [this] {
        if (const std::optional<QPoint> at = std::exchange(m_dragOverAt, std::nullopt))
            platform::guarded([&] { FormDragOver(this, *at); });
    });
}

void TForm1::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dragOverAt.reset();
    event->accept();
}

// The pointer of a drag reaches the bar as a moving pointer does: over the pictures it slides
// the bar down, and anywhere on it it holds the bar there.
void TForm1::FormDragOver(QObject*, QPoint at)
{
    QWidget* control = childAt(at);
    if (control == Image1 || control == Image12 || control == Image13)
        Image1MouseMove(control, Qt::NoModifier, at.x(), at.y());
    else
        restartHoldTime();
}

void TForm1::dropEvent(QDropEvent* event)
{
    m_dragOverAt.reset();
    const std::optional<Qt::DropAction> action = linkDropAction(event);
    if (!action) {
        event->ignore();
        return;
    }
    // The source learns whether the drop was taken when this returns: a refusal is shown
    // after that, so that no file manager waits on the box.
    const auto refuse = [this, event](const QString& message) {
        event->ignore();
        QTimer::singleShot(0, this, [message] { platform::reportError(message); });
    };
    try {
        if (!FormDragDrop(this, event->mimeData()->data(QLatin1String(kUriListType)))) {
            event->ignore();
            return;
        }
    } catch (const platform::Exception& e) {
        refuse(e.message());
        return;
    } catch (const std::exception& e) {
        refuse(QString::fromLocal8Bit(e.what()));
        return;
    }
    event->setDropAction(*action);
    event->accept();
}

// Adds each dropped file or folder as the add command adds one, in one write of links.dat:
// all of them, or none when one cannot be a link or they would pass the limit.
bool TForm1::FormDragDrop(QObject*, const QByteArray& uriList)
{
    const QList<QByteArray> paths = droppedLinkPaths(uriList);
    if (paths.isEmpty())
        return false;
    ensureRoomForTile(paths.size());
    store::appendLinks(DataDir, paths);
    for (const QByteArray& path : paths)
        MakeLinkTile(path);
    return true;
}

// --- a tile dragged to another place ---------------------------------------------------------

void TForm1::Image2StartDrag(QObject* sender)
{
    const auto* tile = static_cast<platform::TImage*>(sender);
    m_tileDrag = TileDrag{tile, tile->tag, tile->tag};
    // However long the tile is held, the bar stays down under it.
    Timer1->setEnabled(false);
}

void TForm1::Image2DragMove(QObject* sender, QPoint globalPos)
{
    if (!m_tileDrag || m_tileDrag->tile != sender || TileImages[m_tileDrag->from] != sender)
        return;
    // The tile stands where it would land, and the others make room; off the bar, where a
    // release changes nothing, all stand where they were.
    const QPoint at = mapFromGlobal(globalPos);
    m_tileDrag->to =
        overTheBar(at) ? tileSlotAt(at.x(), TileCount, layoutSettings.TileStep) : m_tileDrag->from;
    placeTilesDuringMove(m_tileDrag->from, m_tileDrag->to);
}

void TForm1::Image2EndDrag(QObject* sender, std::optional<QPoint> releasedAt)
{
    if (!m_tileDrag || m_tileDrag->tile != sender)
        return;
    const TileDrag drag = *std::exchange(m_tileDrag, std::nullopt);
    restartHoldTime();
    // The tiles may have been made anew while it was held: this tile is gone.
    if (TileImages[drag.from] != sender)
        return;
    placeTilesDuringMove(drag.from, drag.from);
    if (!releasedAt)
        return;
    const QPoint at = mapFromGlobal(*releasedAt);
    if (!overTheBar(at))
        return;
    const int to = tileSlotAt(at.x(), TileCount, layoutSettings.TileStep);
    if (to != drag.from)
        moveTile(drag.from, to);
}

// From the left end of the bar's pictures to the right end, the whole height of the window.
bool TForm1::overTheBar(QPoint at) const
{
    const QRect bar = Image1->geometry() | Image12->geometry() | Image13->geometry();
    return rect().contains(at) && at.x() >= bar.left() && at.x() <= bar.right();
}

void TForm1::placeTilesDuringMove(int from, int to)
{
    const int step = layoutSettings.TileStep;
    for (int i = 0; i < TileCount; ++i) {
        const int slot = slotDuringMove(i, from, to);
        TileImages[i]->move(tileLeft(slot, step), TileImages[i]->y());
        TileLabels[i]->move(captionLeft(slot, step), TileLabels[i]->y());
    }
    Image11->move(tileLeft(to, step) - kHighlightOffset, Image11->y());
}

// links.dat is rewritten with the tile's line moved, and the tiles follow: the bar looks as a
// start with the new file would make it, and stays where it is, with the frame on the moved
// tile.
void TForm1::moveTile(int from, int to)
{
    const store::MovedLink moved =
        store::moveLink(DataDir, from, LinkPaths.at(static_cast<std::size_t>(from)), to);
    QList<QByteArray> shown(LinkPaths.begin(), LinkPaths.begin() + TileCount);
    shown.move(from, to);
    const QList<QByteArray>& lines = moved.links.lines();
    if (moved.line == to && lines.first(std::min<qsizetype>(lines.size(), TileCount)) == shown) {
        reorderTiles(from, to);
        return;
    }
    // The file changed under the bar as well: the tiles are made anew from it.
    const int left = Left();
    const int top = Top();
    const int oldWidth = width();
    rebuildTiles(lines);
    placeAt(width() == oldWidth ? left
                                : wheelShiftRange(platform::screenWidth(), width()).clamp(left),
            top);
    if (moved.line < TileCount)
        markTile(TileImages[static_cast<std::size_t>(moved.line)]);
}

// Moves the tiles themselves, which keeps the bar where it is on the screen and leaves the
// icons as they are, rather than making them anew.
void TForm1::reorderTiles(int from, int to)
{
    const auto move = [from, to](auto& table) {
        const auto first = table.begin();
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
    };
    move(LinkPaths);
    move(TileImages);
    move(TileLabels);
    for (int& tile : m_pendingIcons)
        tile = slotDuringMove(tile, from, to);
    // The blanks that pad short captions alternate sides from the first tile on, so every
    // caption is made again in the new order, as at a start.
    padSide = PadSide::Front;
    const int step = layoutSettings.TileStep;
    for (int i = 0; i < TileCount; ++i) {
        TileImages[i]->tag = i;
        TileImages[i]->move(tileLeft(i, step), TileImages[i]->y());
        TileLabels[i]->move(captionLeft(i, step), TileLabels[i]->y());
        TileLabels[i]->setCaption(linkCaption(TileImages[i]->hint(), padSide));
    }
    markTile(TileImages[to]);
}

// --- the wheel on a bar wider than the screen -------------------------------------------------

void TForm1::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    const QPoint turn = event->angleDelta();
    platform::guarded([&] { FormMouseWheel(this, at, turn.y() != 0 ? turn.y() : turn.x()); });
}

// While the bar is down, the wheel shifts a bar wider than the screen along it, a tile's step
// a turn, so that both ends can be reached; turning it towards the user brings the right end
// in. The volume slider keeps the wheel for itself, also where its range ends and it lets
// the turn through.
void TForm1::FormMouseWheel(QObject*, QPoint at, int wheelDelta)
{
    if (Top() <= HiddenTop || ScrollBar1->geometry().contains(at))
        return;
    const ShiftRange range = wheelShiftRange(platform::screenWidth(), width());
    if (range.lowest == range.highest)
        return;
    restartHoldTime();
    m_wheelRest += wheelDelta;
    const int turns = m_wheelRest / kWheelStepDelta;
    m_wheelRest -= turns * kWheelStepDelta;
    const qint64 shift = qint64(turns) * std::max(1, layoutSettings.TileStep);
    placeAt(int(std::clamp<qint64>(Left() + shift, range.lowest, range.highest)), Top());
    m_shiftedByWheel = true;
}

} // namespace panel
