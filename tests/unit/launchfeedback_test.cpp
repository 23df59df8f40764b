// Launch feedback over a window: busy from a launch until its program's window appears, it
// fails, or its time is up; the desktop hears of every launch that no window ended.
#include "platform/system/launchfeedback.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Announces launches as "1", "2", … (or none), and records what it is told.
class FakeNotifier : public platform::StartupNotifier {
public:
    QByteArray initiate(const platform::LaunchDetails& details) override
    {
        if (!announces)
            return {};
        names << details.name;
        return QByteArray::number(++count);
    }
    void complete(const QByteArray& id) override { completed << id; }
    // What the desktop says when a program's window appears.
    void windowAppeared(const QByteArray& id) { onCompleted(id); }

    bool announces = true;
    int count = 0;
    QStringList names;
    QList<QByteArray> completed;
};

class LaunchFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<FakeNotifier>();
        notifier = fake.get();
        feedback = std::make_unique<platform::LaunchFeedback>(std::move(fake), 10s);
        feedback->setBusyWindow(&window);
    }
    bool busy() const { return window.cursor().shape() == Qt::BusyCursor; }
    // Runs the event loop until the condition holds or a while has passed.
    static bool waitUntil(const std::function<bool()>& condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return condition();
    }
    QWidget window;
    FakeNotifier* notifier = nullptr;
    std::unique_ptr<platform::LaunchFeedback> feedback;
};

TEST_F(LaunchFeedbackTest, BusyUntilEveryLaunchedProgramsWindowHasAppeared)
{
    EXPECT_FALSE(busy());
    const QByteArray first = feedback->begin({QStringLiteral("Files"), {}, {}, {}, {}});
    const QByteArray second =
        feedback->begin({QStringLiteral("xterm"), "/usr/bin/xterm", {}, {}, {}});
    EXPECT_EQ(notifier->names, (QStringList{QStringLiteral("Files"), QStringLiteral("xterm")}));
    EXPECT_EQ(platform::startupEnvironment(first),
              QList<QByteArray>{"DESKTOP_STARTUP_ID=" + first});
    EXPECT_TRUE(busy());
    notifier->windowAppeared(first);
    EXPECT_TRUE(busy()) << "one program is still on its way";
    notifier->windowAppeared("someone else's launch");
    notifier->windowAppeared(first);
    EXPECT_TRUE(busy());
    notifier->windowAppeared(second);
    EXPECT_FALSE(busy());
    EXPECT_FALSE(feedback->pending());
    // The programs told the desktop themselves.
    EXPECT_EQ(notifier->completed, QList<QByteArray>{});
}

TEST_F(LaunchFeedbackTest, ALaunchThatEndsWithoutAWindowIsWithdrawn)
{
    const QByteArray id = feedback->begin({QStringLiteral("a.txt"), {}, {}, {}, {}});
    feedback->end(id);
    EXPECT_FALSE(busy());
    EXPECT_EQ(notifier->completed, QList<QByteArray>{id});
    // Its program's window coming later, or a second end, changes nothing.
    notifier->windowAppeared(id);
    feedback->end(id);
    EXPECT_EQ(notifier->completed, QList<QByteArray>{id});
}

TEST_F(LaunchFeedbackTest, ATimeOutEndsALaunchWhoseProgramShowsNoWindow)
{
    auto fake = std::make_unique<FakeNotifier>();
    FakeNotifier* quick = fake.get();
    platform::LaunchFeedback feedback(std::move(fake), 50ms);
    QWidget other;
    feedback.setBusyWindow(&other);
    const QByteArray id = feedback.begin({QStringLiteral("script"), "/bin/true", {}, {}, {}});
    EXPECT_EQ(other.cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(waitUntil([&] { return !feedback.pending(); }));
    EXPECT_EQ(other.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(quick->completed, QList<QByteArray>{id});
}

TEST_F(LaunchFeedbackTest, WhereTheDesktopTakesNoNoticeNothingIsPending)
{
    notifier->announces = false;
    const QByteArray id = feedback->begin({QStringLiteral("a.txt"), {}, {}, {}, {}});
    EXPECT_TRUE(id.isEmpty());
    EXPECT_EQ(platform::startupEnvironment(id), QList<QByteArray>{});
    EXPECT_FALSE(feedback->pending());
    EXPECT_FALSE(busy());
    feedback->end(id);
    EXPECT_EQ(notifier->completed, QList<QByteArray>{});
}

TEST_F(LaunchFeedbackTest, AWindowChosenWhileALaunchIsPendingShowsItAtOnce)
{
    feedback->begin({QStringLiteral("a.txt"), {}, {}, {}, {}});
    QWidget later;
    feedback->setBusyWindow(&later);
    EXPECT_FALSE(busy()) << "the window chosen before gets its own pointer back";
    EXPECT_EQ(later.cursor().shape(), Qt::BusyCursor);
}

// A program that takes no part in start-up notification is known by its window's class.
TEST(LaunchedWindow, KnownByTheProgramsNameOrTheEntrysWindowClass)
{
    const platform::LaunchDetails xterm{QStringLiteral("xterm"), "/usr/bin/xterm", {}, {}, {}};
    const platform::LaunchDetails entry{
        QStringLiteral("Files"), "nautilus", {}, QStringLiteral("Org.Gnome.Nautilus"), {}};
    const platform::LaunchDetails opened{QStringLiteral("a.txt"), {}, {}, {}, {}};
    const struct {
        QByteArray wmClass;
        const platform::LaunchDetails& launch;
        bool matches;
    } cases[] = {
        {QByteArray("xterm\0XTerm\0", 12), xterm, true},
        {QByteArray("XTERM\0Other\0", 12), xterm, true},
        {QByteArray("urxvt\0URxvt\0", 12), xterm, false},
        {QByteArray("xterm2\0XTerm2\0", 14), xterm, false},
        {QByteArray(), xterm, false},
        {QByteArray("org.gnome.Nautilus\0Org.Gnome.Nautilus\0", 38), entry, true},
        {QByteArray("nautilus\0Nautilus\0", 18), entry, false},  // the entry names its class
        {QByteArray("xdg-open\0Xdg-open\0", 18), opened, false}, // no program to know it by
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wmClass.toStdString());
        EXPECT_EQ(platform::isLaunchedWindow(c.wmClass, c.launch), c.matches);
    }
}

} // namespace
