// The bar from the keyboard: called up from elsewhere, it holds the keyboard, and a frame
// walks its tiles and its switch.
#include "panel/unit1.h"

#include "platform/system/keyboardfocus.h"
#include "platform/system/screen.h"
#include "platform/vcl/accessible.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tsliders.h"
#include "platform/vcl/ttimer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>

namespace panel {

namespace {

using namespace std::chrono_literals;

// How long the window system may take to hand over the keyboard before the bar stops
// waiting for it and lets the hold time run as after a hover.
constexpr auto kFocusPatience = 5s;
// How long after a window of ours closed the window manager may still hand the keyboard to
// some window of its choice.
constexpr auto kWindowManagerAfterthought = 1s;

std::optional<FrameMove> frameMoveOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return FrameMove::Previous;
    case Qt::Key_Right:
        return FrameMove::Next;
    case Qt::Key_Home:
        return FrameMove::First;
    case Qt::Key_End:
        return FrameMove::Last;
    default:
        return std::nullopt;
    }
}

// The Menu key needs nothing here: the platform sends its own context menu event to the
// control that has the focus.
bool opensMenu(const QKeyEvent* event)
{
    return event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
}

} // namespace

void TForm1::callUp()
{
    if (!m_keyboard) {
        KeyboardHold hold;
        hold.returnTo = platform::keyboardFocusOwner(this);
        hold.place = TileCount > 0 ? std::clamp(CurrentLink, 0, TileCount - 1) : 0;
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &TForm1::keyboardFocusMoved,
                Qt::UniqueConnection);
        // As a hover brings it: to the front, then down; the hold time starts as it would.
        // The keyboard is asked for first: keys typed while the bar slides wait for it.
        FormShow(this);
        platform::takeKeyboardFocus(this);
        Image1MouseMove(this, Qt::NoModifier, 0, 0);
        m_keyboard = hold;
        Timer1->setEnabled(false);
        QTimer::singleShot(kFocusPatience, this, [this] {
            if (m_keyboard && !m_keyboard->focusArrived) {
                letGoOfKeyboard();
                restartHoldTime();
            }
        });
        frameAt(m_keyboard->place);
        return;
    }
    FormShow(this);
    frameAt(m_keyboard->place);
    platform::takeKeyboardFocus(this);
}

QWidget* TForm1::framePlace(int place) const
{
    if (place >= 0 && place < TileCount)
        return TileImages[place];
    return Image22->isVisible() ? Image22 : Image3;
}

void TForm1::frameAt(int place)
{
    m_keyboard->place = place;
    m_keyboard->onSlider = false;
    QWidget* target = framePlace(place);
    if (place < TileCount)
        markTile(TileImages[place]);
    else
        Image11->move(target->x() - kHighlightOffset, Image11->y());
    Image11->setVisible(true);
    // A bar wider than the screen is shifted, as the wheel shifts it, until the frame shows.
    const ShiftRange range = wheelShiftRange(platform::screenWidth(), width());
    const int left = leftShowing(Left(), Image11->x(), Image11->x() + Image11->width(),
                                 platform::screenWidth(), range);
    if (left != Left()) {
        placeAt(left, Top());
        m_shiftedByWheel = true;
    }
    // Focus on the framed control tells assistive technology which one it is.
    target->setFocus(Qt::OtherFocusReason);
}

void TForm1::activateFramePlace()
{
    auto* target = static_cast<platform::TImage*>(framePlace(m_keyboard->place));
    // Exactly what a click does: a tile opens its link, the switch turns the reveal over.
    target->onClick.runFromUser(target);
    if (m_keyboard && m_keyboard->place >= TileCount)
        frameAt(m_keyboard->place); // the other switch icon shows now
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (!m_keyboard) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        const platform::FocusOwner owner = m_keyboard->returnTo;
        letGoOfKeyboard();
        platform::returnKeyboardFocus(owner);
        restartHoldTime();
        Timer1Timer(Timer1);
        return;
    }
    // The volume slider keeps its own keys; the rest of the bar's are the frame's.
    if (focusWidget() == ScrollBar1) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The pointer may have moved the frame to another tile meanwhile: the keys go on from there.
    if (TileCount > 0 && Image11->x() != framePlace(m_keyboard->place)->x() - kHighlightOffset)
        m_keyboard->place = std::clamp(CurrentLink, 0, TileCount - 1);
    if (const std::optional<FrameMove> move = frameMoveOf(event->key())) {
        frameAt(movedFramePlace(m_keyboard->place, *move, TileCount));
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
               event->key() == Qt::Key_Space) {
        activateFramePlace();
    } else if (opensMenu(event)) {
        platform::openContextMenuFromKeyboard(framePlace(m_keyboard->place));
    } else {
        QWidget::keyPressEvent(event);
    }
}

// Tab goes between the frame and the volume slider.
bool TForm1::focusNextPrevChild(bool next)
{
    if (!m_keyboard)
        return QWidget::focusNextPrevChild(next);
    if (focusWidget() == ScrollBar1) {
        frameAt(m_keyboard->place);
    } else {
        ScrollBar1->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        m_keyboard->onSlider = true;
    }
    return true;
}

// The frame goes back to the tile the pointer marked last, as a mouse user left it.
void TForm1::letGoOfKeyboard()
{
    m_keyboard.reset();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (TileCount > 0)
        markTile(TileImages[std::clamp(CurrentLink, 0, TileCount - 1)]);
    else
        Image11->setVisible(false);
}

void TForm1::keyboardFocusMoved(QWindow* now)
{
    if (!m_keyboard)
        return;
    const QPointer<QWindow> before = std::exchange(m_keyboard->lastFocused, now);
    if (now) {
        // A window opened from the bar gives the keyboard back to it when it closes; the window
        // manager would hand it to some other window.
        if (now != windowHandle() && now->type() != Qt::Popup)
            connect(
                now, &QWindow::visibleChanged, this,
                [this](bool visible) {
                    if (!visible)
                        QTimer::singleShot(0, this, [this] { windowOfOursClosed(); });
                },
                Qt::SingleShotConnection);
        // The bar, or a menu or window of its own opened from it.
        if (now == windowHandle()) {
            m_keyboard->focusArrived = true;
            // Back from a window of its own, the keyboard goes where it was, once Qt has
            // given it to the control of its choice.
            QTimer::singleShot(0, this, [this] {
                if (!m_keyboard)
                    return;
                if (m_keyboard->onSlider)
                    ScrollBar1->setFocus(Qt::TabFocusReason);
                else
                    frameAt(m_keyboard->place);
            });
        }
        return;
    }
    // A window of ours is still open: the keyboard comes back to it.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    if (before && before != windowHandle() && !before->isVisible())
        return; // a window of ours that closed: see windowOfOursClosed()
    if (std::chrono::steady_clock::now() < m_keyboard->reclaimUntil) {
        platform::takeKeyboardFocus(this);
        return;
    }
    // The user turned to another window: the bar leaves it the keyboard and goes up after
    // the hold time, as after a hover.
    letGoOfKeyboard();
    restartHoldTime();
}

// The keyboard comes back to the bar, unless the command sent the bar up meanwhile.
void TForm1::windowOfOursClosed()
{
    if (!m_keyboard || QApplication::activeModalWidget())
        return;
    if (Top() > HiddenTop) {
        m_keyboard->reclaimUntil = std::chrono::steady_clock::now() + kWindowManagerAfterthought;
        platform::takeKeyboardFocus(this);
        return;
    }
    const platform::FocusOwner owner = m_keyboard->returnTo;
    letGoOfKeyboard();
    platform::returnKeyboardFocus(owner);
}

} // namespace panel
