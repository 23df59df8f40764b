/*
 * Runs a periodic tick on a QTimer beside a separate elapsed clock, so that waking from idle
 * rejoins the count in step. A changed enabled state or interval goes through restart(), which
 * resets that clock if ticks are due; setIdle() leaves it running.
 */
#include "platform/vcl/ttimer.h"

#include "platform/rtl/errorreport.h"

#include <limits>

namespace platform {

TTimer::TTimer(QObject* owner, std::uint32_t interval) : QObject(owner), m_interval(interval)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        // After waking mid-count the first tick came early by design; the rest keep the period.
        if (m_timer.interval() != systemInterval())
            m_timer.setInterval(systemInterval());
        if (onTimer)
            guarded([this] { onTimer(this); });
    });
    restart();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void TTimer::setInterval(std::uint32_t interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    restart();
}

void TTimer::setIdle(bool idle)
{
    if (idle == m_idle)
        return;
    m_idle = idle;
    if (m_idle)
        m_timer.stop();
    else
        arm();
}

int TTimer::systemInterval() const
{
    // The system timer takes at most 2^31 - 1 ms; longer intervals are cut to that.
    constexpr std::uint32_t maxInterval = std::numeric_limits<int>::max();
    return static_cast<int>(std::min(m_interval, maxInterval));
}

void TTimer::restart()
{
    m_timer.stop();
    if (!isRunning())
        return;
    m_phase.start();
    ++m_starts;
    // While idle this arms nothing, but the clock already runs, so a later wake joins the new
    // count.
    arm();
}

void TTimer::arm()
{
    if (!isRunning() || m_idle)
        return;
    const qint64 period = systemInterval();
    // With a period of 1000 and 2300 ms elapsed, 300 are into the period and the timer starts with
    // 700. The isRunning() check above keeps a zero period out of the modulo.
    const qint64 intoPeriod = m_phase.isValid() ? m_phase.elapsed() % period : 0;
    m_timer.start(static_cast<int>(period - intoPeriod));
}

} // namespace platform
