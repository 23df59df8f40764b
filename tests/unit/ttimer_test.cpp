#include "platform/vcl/ttimer.h"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

namespace {

using platform::TTimer;

TEST(TTimer, ZeroIntervalNeverRuns)
{
    TTimer timer(nullptr, 0);
    EXPECT_TRUE(timer.enabled());
    EXPECT_FALSE(timer.isRunning());
    timer.setInterval(5);
    EXPECT_TRUE(timer.isRunning());
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isRunning());
}

TEST(TTimer, TicksCallTheHandlerWithTheTimerAsSender)
{
    TTimer timer(nullptr, 10);
    int ticks = 0;
    QObject* sender = nullptr;
    timer.onTimer = [&](QObject* s) {
        ++ticks;
        sender = s;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000));
    EXPECT_EQ(sender, &timer);
}

// The count starts again on a real change only: disable then enable, or a new interval.
TEST(TTimer, RestartRules)
{
    TTimer timer(nullptr, 300);
    const int first = timer.starts();
    timer.setEnabled(true);
    timer.setInterval(300);
    EXPECT_EQ(timer.starts(), first);
    timer.setEnabled(false);
    timer.setEnabled(true);
    EXPECT_EQ(timer.starts(), first + 1);
    timer.setInterval(250);
    EXPECT_EQ(timer.starts(), first + 2);
    timer.setEnabled(false);
    timer.setInterval(400); // a disabled timer keeps the new interval for later
    EXPECT_EQ(timer.starts(), first + 2);
    timer.setEnabled(true);
    EXPECT_EQ(timer.starts(), first + 3);
    EXPECT_EQ(timer.interval(), 400u);
}

// Idle ticks are skipped, the count goes on, and waking keeps the phase.
TEST(TTimer, IdleKeepsThePhase)
{
    TTimer timer(nullptr, 400);
    int ticks = 0;
    timer.onTimer = [&](QObject*) { ++ticks; };
    timer.setIdle(true);
    EXPECT_FALSE(timer.isArmed());
    EXPECT_TRUE(timer.isRunning());
    QTest::qWait(120); // at least this much of the period passes
    timer.setIdle(false);
    EXPECT_TRUE(timer.isArmed());
    EXPECT_LE(timer.remainingTime(), 400 - 120);
    EXPECT_EQ(timer.starts(), 1); // waking is no restart
    EXPECT_EQ(ticks, 0);

    // Idle while disabled and enabled again: nothing armed until woken.
    timer.setIdle(true);
    timer.setEnabled(false);
    timer.setEnabled(true);
    EXPECT_FALSE(timer.isArmed());
    timer.setIdle(false);
    EXPECT_TRUE(timer.isArmed());
}

} // namespace
