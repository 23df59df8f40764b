// Reveal and hide: the hot-zone poll, the slides, the hold time and the hover switch.
#include "panel/unit1.h"

#include "panel/geometry.h"
#include "panel/slide.h"
#include "platform/system/memory.h"
#include "platform/system/pointerwatch.h"
#include "platform/system/screen.h"
#include "platform/system/windowsystem.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/thintwindow.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tprogresscyl.h"
#include "platform/vcl/ttimer.h"

#include <QAction>
#include <QMenu>
#include <chrono>
#include <thread>

namespace panel {

namespace {

// Moves the bar itself. Every step reaches the X server at once and is drawn before the
// next pause; no other event is handled while a slide runs. Each step comes one pause after
// the one before it, however long moving and drawing took, so that a slide lasts its pauses
// and no longer.
class WindowSlide final : public SlideTarget {
public:
    explicit WindowSlide(TForm1& window)
        : m_window(window), m_nextStep(std::chrono::steady_clock::now())
    {
    }
    int top() const override { return m_window.Top(); }
    void setTop(int top) override
    {
        m_window.setTop(top);
        m_window.repaint();
    }
    void pause(std::chrono::milliseconds duration) override
    {
        m_nextStep += duration;
        std::this_thread::sleep_until(m_nextStep);
    }

private:
    TForm1& m_window;
    std::chrono::steady_clock::time_point m_nextStep;
};

} // namespace

void TForm1::Timer2Timer(QObject*)
{
    m_pointerInHotZone = hotZone(platform::screenWidth(), width()).contains(platform::cursorPos());
    if (m_pointerInHotZone)
        FormShow(this);
}

void TForm1::pollHotZone()
{
    if (!m_pointerWatch) {
        // Its own connection to the X server: made with the first poll, after start-up.
        m_pointerWatch = std::make_unique<platform::PointerMotionWatch>();
        m_pointerWatch->onMoved = [this] { wakeHotZonePoll(); };
        // By now the bar stands and is drawn: what start-up parsed and dropped goes back to
        // the system.
        platform::releaseFreedMemory();
    }
    // Watching for movement before asking where the pointer is leaves no gap in which a
    // movement could go unnoticed.
    m_pointerWatch->arm();
    Timer2Timer(Timer2);
    if (m_pointerInHotZone || !m_pointerWatch->available()) {
        // A pointer resting in the hot zone brings the bar to the front at every tick.
        m_pointerWatch->disarm();
        return;
    }
    // Until the pointer moves, every tick would find it where it is now: outside.
    Timer2->setIdle(true);
}

void TForm1::wakeHotZonePoll()
{
    if (m_pointerWatch)
        m_pointerWatch->disarm();
    Timer2->setIdle(false);
}

void TForm1::FormShow(QObject*)
{
    platform::bringToFront(this);
}

void TForm1::Image1MouseMove(QObject*, Qt::KeyboardModifiers, int, int)
{
    refreshLevelDisplay();
    restartHoldTime();
    WindowSlide slide(*this);
    slideDown(slide, [] { return platform::desktopTop(); });
}

void TForm1::Timer1Timer(QObject*)
{
    if (m_keyboard)
        return; // a bar that holds the keyboard stays until it is let go
    const bool shown = Top() > HiddenTop;
    // A hint left standing would float over the desktop once the bar has gone.
    if (shown)
        platform::hideHint(this);
    WindowSlide slide(*this);
    slideUp(slide, HiddenTop);
    // The user is done with the bar for now: what the commands and windows of this visit
    // built and dropped goes back to the system rather than waiting for the next visit.
    if (shown)
        platform::releaseFreedMemory();
    // A bar the wheel shifted is centred again once it is out of sight, where the hot zone
    // expects it.
    if (m_shiftedByWheel && Top() <= HiddenTop) {
        m_shiftedByWheel = false;
        m_wheelRest = 0;
        placeAt(centeredLeft(platform::screenWidth(), width()), Top());
    }
}

void TForm1::restartHoldTime()
{
    if (m_keyboard)
        return; // it waits until the bar lets go of the keyboard
    Timer1->setEnabled(false);
    Timer1->setEnabled(true);
}

// A menu stands on the bar: sliding away would leave it floating, and a tile's menu would no
// longer show which link it acts on. The hold time waits while one is open and starts again
// when it closes (unless it was stopped before).
void TForm1::holdWhileOpen(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_holdRanBeforeMenu = Timer1->enabled();
        Timer1->setEnabled(false);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (m_holdRanBeforeMenu)
            restartHoldTime();
    });
}

void TForm1::CheckBox1Click(QObject*)
{
    Timer2->setEnabled(CheckBox1->isChecked());
}

void TForm1::Image3Click(QObject*)
{
    Image3->setVisible(false);
    Image22->setVisible(true);
    CheckBox1->setChecked(true);
    X1->setText(QStringLiteral("Выключить"));
}

void TForm1::Image22Click(QObject*)
{
    Image3->setVisible(true);
    Image22->setVisible(false);
    CheckBox1->setChecked(false);
    X1->setText(QStringLiteral("Включить"));
}

void TForm1::X1Click(QObject*)
{
    if (CheckBox1->isChecked())
        Image22Click(Image22);
    else
        Image3Click(Image3);
}

} // namespace panel
