#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace platform {

// A message timer with the class library's rules: an interval of 0 never fires, enabling a
// disabled timer or giving it a new interval starts the count again, and setting the value
// a timer already has changes nothing. Ticks run the handler through the error guard.
class TTimer : public QObject {
public:
    explicit TTimer(QObject* owner, std::uint32_t interval = 1000);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    std::uint32_t interval() const { return m_interval; }
    void setInterval(std::uint32_t interval);

    // Whether ticks come: enabled with an interval above 0.
    bool isRunning() const { return m_enabled && m_interval != 0; }
    // How often the count has started from the full interval.
    int starts() const { return m_starts; }

    // An owner that knows its next ticks would change nothing lets the timer sleep: the count
    // goes on, no tick is delivered, and after waking the next tick comes exactly when it
    // would have come. A program that waits all day then costs no wake-ups.
    void setIdle(bool idle);
    bool isIdle() const { return m_idle; }
    // Whether the system timer is armed (ticks running and not idle).
    bool isArmed() const { return m_timer.isActive(); }
    // Milliseconds until the next tick, or -1 when none is armed.
    int remainingTime() const { return m_timer.remainingTime(); }

    std::function<void(QObject* sender)> onTimer;

private:
    void restart();
    void arm();
    int systemInterval() const;

    QTimer m_timer;
    QElapsedTimer m_phase; // since the count last started
    bool m_enabled = true;
    bool m_idle = false;
    std::uint32_t m_interval;
    int m_starts = 0;
};

} // namespace platform
