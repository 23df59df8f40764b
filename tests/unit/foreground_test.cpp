/*
 * Runs bringToForeground against a fake window system that logs the calls which act on windows,
 * input or the timeout, so that their order can be compared as one list. The fake also keeps the
 * timeout and counts attempts, which shows what is left behind after success and after giving up.
 */
#include "platform/system/foreground.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the calls; SetForegroundWindow succeeds on attempt `succeedOn` (0 = never).
struct FakeApi {
    using Window = int;
    std::vector<std::string> calls;
    int attempts = 0;
    int succeedOn = 1;
    unsigned timeout = 200000;

    void restore(int) { calls.push_back("restore"); }
    unsigned foregroundLockTimeout() { return timeout; }
    void setForegroundLockTimeout(unsigned t)
    {
        calls.push_back("timeout " + std::to_string(t));
        timeout = t;
    }
    void setTopmost(int, bool topmost) { calls.push_back(topmost ? "topmost" : "not topmost"); }
    int foregroundWindow()
    {
        calls.push_back("foreground?");
        return 7;
    }
    int currentThread() { return 1; }
    int windowThread(int) { return 2; }
    void attachInput(int, int, bool attach) { calls.push_back(attach ? "attach" : "detach"); }
    bool setForeground(int)
    {
        calls.push_back("set");
        // Attempts count from 1: with succeedOn 3, two calls fail and the third succeeds, while 0
        // is never matched.
        return ++attempts == succeedOn;
    }
};

TEST(Foreground, SequenceAndBoundedAttempts)
{
    FakeApi first;
    EXPECT_TRUE(platform::bringToForeground(first, 1, 5));
    // The changes are undone in reverse order: detach, not topmost, then the old timeout.
    EXPECT_EQ(first.calls, (std::vector<std::string>{"restore", "timeout 0", "topmost", "foreground?",
                                                      "attach", "set", "detach", "not topmost",
                                                      "timeout 200000"}));
    FakeApi third;
    third.succeedOn = 3;
    EXPECT_TRUE(platform::bringToForeground(third, 1, 5));
    // The first success ends the attempts, though five were allowed.
    EXPECT_EQ(third.attempts, 3);

    FakeApi never;
    never.succeedOn = 0;
    EXPECT_FALSE(platform::bringToForeground(never, 1, 5));
    EXPECT_EQ(never.attempts, 5);
    EXPECT_EQ(never.timeout, 200000u); // restored even when it gave up
    EXPECT_EQ(never.calls.back(), "timeout 200000");
}

} // namespace
