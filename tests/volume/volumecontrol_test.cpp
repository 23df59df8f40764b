/*
 * Runs the volume component against recorded devices and real track bars, and checks the words
 * written and the positions shown. A case prepares the fake, calls create(), and then uses the
 * level properties, moves a bar, or calls tick() to poll without waiting. The component reaches
 * the fake through a forwarding handle, so the test can change a device's word behind the
 * component's back and still read the record after the component is destroyed. The search for
 * devices starts in the constructor, so which devices exist must be settled before create().
 */
#include "volume/volumecontrol.h"

#include "platform/vcl/tsliders.h"
#include "platform/vcl/ttimer.h"
#include "tests/volume/fakevolumedevices.h"
#include "volume/volumeword.h"

#include <QTest>

#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using platform::TTrackBar;
using volume::Family;
using volume::TVolumeControl;
using Write = FakeVolumeDevices::Write;

// Level 1 is channel 0x0100, which makes the word 0x01000100.
constexpr std::uint32_t both(std::uint16_t channel)
{
    return volume::volumeWord(channel, channel);
}

// The level property and the bar link of one output, so that cases can run over all three.
struct Output {
    const char* name;
    Family family;
    std::function<std::uint8_t(const TVolumeControl&)> get;
    std::function<void(TVolumeControl&, std::uint8_t)> set;
    std::function<void(TVolumeControl&, TTrackBar*)> link;
};

const Output outputs[] = {
    {"CD", Family::CD, &TVolumeControl::CDVolume, &TVolumeControl::setCDVolume,
     &TVolumeControl::setCDTrackBar},
    {"Wave", Family::Wave, &TVolumeControl::WaveVolume, &TVolumeControl::setWaveVolume,
     &TVolumeControl::setWaveTrackBar},
    {"Midi", Family::Midi, &TVolumeControl::MidiVolume, &TVolumeControl::setMidiVolume,
     &TVolumeControl::setMidiTrackBar},
};

class VolumeControlTest : public ::testing::Test {
protected:
    // Builds the component over the fake as it stands at that moment.
    void create() { control = std::make_unique<TVolumeControl>(nullptr, fake.handle()); }
    // What the timer runs on every tick.
    void tick() { control->timer().onTimer(nullptr); }

    // Declared before the component because members are destroyed in reverse order: the
    // component's handle keeps a reference to the fake, and its search thread may still be reading
    // it until the destructor joins that thread.
    FakeVolumeDevices fake;
    std::unique_ptr<TVolumeControl> control;
    QWidget window;
};

TEST_F(VolumeControlTest, LevelsReadFromTheMeanOfBothChannels)
{
    // The level is the high byte of the mean channel: 0x0000FFFF has the mean 32767, or 0x7FFF,
    // which gives 127. 0x00FF00FF has the mean 255, which is still below one level and gives 0.
    const struct {
        std::uint32_t word;
        int level;
    } cases[] = {
        {0x0000FFFF, 127}, {0xFFFF0000, 127}, {0xFFFFFFFF, 255}, {0xFF00FF00, 255},
        {0x00FF00FF, 0},   {0x00000000, 0},   {0x80008000, 128}, {0x01000100, 1},
    };
    create();
    for (const Output& output : outputs) {
        for (const auto& c : cases) {
            fake.device(output.family).word = c.word;
            EXPECT_EQ(output.get(*control), c.level) << output.name << std::hex << " " << c.word;
        }
    }
    EXPECT_TRUE(fake.writes.empty());
}

TEST_F(VolumeControlTest, EveryLevelRoundTripsWithBothChannelsAtLevelTimes256)
{
    create();
    for (const Output& output : outputs) {
        for (int level = 0; level <= 255; ++level) {
            output.set(*control, static_cast<std::uint8_t>(level));
            ASSERT_EQ(fake.device(output.family).word, both(static_cast<std::uint16_t>(level << 8)))
                << output.name << " " << level;
            ASSERT_EQ(output.get(*control), level) << output.name;
        }
    }
}

TEST_F(VolumeControlTest, WithoutAUsableDeviceReadsZeroAndWritesNothing)
{
    fake.families[0].clear();                        // CD: no device at all
    fake.device(Family::Wave) = {false, 0xFF00FF00}; // wave: one without volume control
    // This device is found by the search, since it does have volume control, but the failed read
    // counts as word 0. The stored word would read as 255 if it leaked through.
    fake.device(Family::Midi).readable = false;      // MIDI: a read that fails
    fake.device(Family::Midi).word = 0xFF00FF00;
    create();
    for (const Output& output : outputs) {
        EXPECT_EQ(output.get(*control), 0) << output.name;
        // MIDI is left out because its device still accepts writes; setting it would add an entry
        // to the record that must stay empty.
        if (output.family != Family::Midi)
            output.set(*control, 200);
    }
    EXPECT_TRUE(fake.writes.empty());
    EXPECT_EQ(fake.readsOf(Family::Wave), 0);
}

TEST_F(VolumeControlTest, NoDeviceInterfaceAtAll)
{
    // Without devices the constructor starts no search thread, so the device ids keep their
    // initial value and both calls must stop at the missing device.
    TVolumeControl bare(nullptr, nullptr);
    bare.setWaveVolume(100);
    EXPECT_EQ(bare.WaveVolume(), 0);
}

TEST_F(VolumeControlTest, EachOutputUsesTheLowestDeviceWithVolumeControl)
{
    const FakeVolumeDevices::Device without{false};
    const FakeVolumeDevices::Device with{true};
    fake.families[0] = {with, with};
    // Device 0 is passed over and device 1 is taken; device 2 would do as well but must not be
    // written.
    fake.families[1] = {without, with, with};
    fake.families[2] = {without, without, without, with};
    create();
    for (const Output& output : outputs)
        output.set(*control, 1);
    const std::vector<Write> expected{
        {Family::CD, 0, 0x01000100}, {Family::Wave, 1, 0x01000100}, {Family::Midi, 3, 0x01000100}};
    EXPECT_EQ(fake.writes, expected);
}

// The search runs beside the caller, which waits for it only when it first wants a volume.
TEST_F(VolumeControlTest, TheSearchRunsAsideAndIsAwaitedByTheFirstRead)
{
    class SlowDevices : public FakeVolumeDevices {
    public:
        bool hasVolume(Family family, int n) const override
        {
            // Written on the search thread. The test may read it without a lock because
            // WaveVolume() joins that thread first.
            searchedOn = std::this_thread::get_id();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return FakeVolumeDevices::hasVolume(family, n);
        }
        mutable std::thread::id searchedOn;
    };
    auto slow = std::make_unique<SlowDevices>();
    SlowDevices& devices = *slow;
    devices.families[1] = {FakeVolumeDevices::Device{false},
                           FakeVolumeDevices::Device{true, both(90 << 8)}};
    TVolumeControl slowControl(nullptr, std::move(slow));
    // The search makes four hasVolume() calls of 20 ms each, so it is normally still running here.
    // A read that did not wait could find no device yet and return 0.
    EXPECT_EQ(slowControl.WaveVolume(), 90);
    EXPECT_NE(devices.searchedOn, std::this_thread::get_id());
}

struct BarCase {
    Qt::Orientation orientation;
    int shownFor100; // where a device at level 100 puts the bar
    int movedTo200;  // the level that moving the bar to 200 sets
};
// A vertical bar shows 255 minus the level: level 100 sits at 155, and position 200 means level
// 55.
const BarCase barCases[] = {{Qt::Horizontal, 100, 200}, {Qt::Vertical, 155, 55}};

TEST_F(VolumeControlTest, LinkedBarFollowsTheDeviceAndSetsIt)
{
    for (const Output& output : outputs) {
        for (const BarCase& c : barCases) {
            SCOPED_TRACE(std::string(output.name) +
                         (c.orientation == Qt::Vertical ? " vertical" : " horizontal"));
            // Clears the words, writes and counts of the previous round. The assignment keeps the
            // same object, so the reference held by the previous component, which lives until
            // create() replaces it, stays valid.
            fake = {};
            fake.device(output.family).word = both(100 << 8);
            create();
            TTrackBar bar(&window, c.orientation);
            output.link(*control, &bar);
            EXPECT_EQ(bar.minimum(), 0);
            EXPECT_EQ(bar.maximum(), 255);
            EXPECT_EQ(bar.position(), c.shownFor100);
            EXPECT_TRUE(fake.writes.empty()) << "linking wrote to the device";

            bar.setValue(200); // as the user drags it
            const std::vector<Write> expected{
                {output.family, 0, both(static_cast<std::uint16_t>(c.movedTo200 << 8))}};
            EXPECT_EQ(fake.writes, expected);
        }
    }
}

// Another program changed the balance: the next tick moves the bar, and that move writes the
// level back with both channels equal.
TEST_F(VolumeControlTest, TickMovesTheBarAndEvensTheChannels)
{
    create();
    TTrackBar bar(&window);
    control->setCDTrackBar(&bar);
    fake.device(Family::CD).word = 0x0000FFFF;
    // The tick reads 127 and moves the bar from 0. The hook installed when the bar was linked then
    // writes 0x7F007F00.
    tick();
    EXPECT_EQ(bar.position(), 127);
    EXPECT_EQ(fake.writes, (std::vector<Write>{{Family::CD, 0, both(0x7F00)}}));
    // The device now reads 127 again, so the bar does not move, its hook does not run and nothing
    // more is written.
    tick();
    EXPECT_EQ(fake.writes.size(), 1u);
}

TEST_F(VolumeControlTest, TheTimerPollsOnItsOwn)
{
    create();
    TTrackBar bar(&window);
    control->setMidiTrackBar(&bar);
    control->setInterval(10);
    fake.device(Family::Midi).word = both(42 << 8);
    // The bar stood at 0 when linked, so 42 can only come from a tick. The wait ends as soon as it
    // appears; the ten seconds are spent only on failure.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.position() == 42; }, 10000));
}

// The devices are let go once after a quiet spell, however many calls came before it, and
// taken up again by the next call.
TEST_F(VolumeControlTest, DevicesAreReleasedOnceTheyHaveRestedAndReopenedOnUse)
{
    create();
    // Each use of a device restarts this single-shot timer. No bar is linked, so polling makes no
    // reads that would restart it too.
    control->releaseTimer().setInterval(20);
    EXPECT_EQ(fake.releases, 0) << "the devices were just searched";
    for (int i = 0; i < 5; ++i) {
        control->setWaveVolume(static_cast<std::uint8_t>(i));
        EXPECT_EQ(control->WaveVolume(), i);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.releases == 1; }, 10000));
    QTest::qWait(60);
    EXPECT_EQ(fake.releases, 1) << "nothing was used since";

    fake.device(Family::Wave).word = both(77 << 8);
    EXPECT_EQ(control->WaveVolume(), 77);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.releases == 2; }, 10000));
}

TEST_F(VolumeControlTest, TheApplicationsOwnHandlerIsReplacedOnLinkAndOnEveryTick)
{
    create();
    TTrackBar bar(&window);
    int ownRuns = 0;
    const auto own = [&](QObject*) { ++ownRuns; };
    bar.onChange.handler = own;
    control->setWaveTrackBar(&bar);
    bar.setPosition(10);
    bar.onChange.handler = own;
    // The move to 10 has already reached the device, so this tick leaves the bar where it is and
    // the application's handler gets no chance to run before it is replaced.
    tick();
    bar.setPosition(20);
    EXPECT_EQ(ownRuns, 0);
    EXPECT_EQ(fake.writes.back(), (Write{Family::Wave, 0, both(20 << 8)}));
}

TEST_F(VolumeControlTest, LinkingTheSameBarAgainRunsNoUpdate)
{
    create();
    TTrackBar bar(&window);
    control->setWaveTrackBar(&bar);
    const int reads = fake.readsOf(Family::Wave);
    fake.device(Family::Wave).word = both(90 << 8);
    // Linking a bar already in that slot returns early, so the bar stays at 0 although the device
    // is now at 90.
    control->setWaveTrackBar(&bar);
    EXPECT_EQ(fake.readsOf(Family::Wave), reads);
    EXPECT_EQ(bar.position(), 0);
}

TEST_F(VolumeControlTest, ABarLinkedUnderSeveralOutputsSetsThemAll)
{
    create();
    TTrackBar bar(&window);
    control->setCDTrackBar(&bar);
    control->setMidiTrackBar(&bar);
    // One move runs one handler, which goes through the outputs in family order and writes to each
    // one linked to the sender.
    bar.setValue(120);
    const std::vector<Write> expected{{Family::CD, 0, both(120 << 8)},
                                      {Family::Midi, 0, both(120 << 8)}};
    EXPECT_EQ(fake.writes, expected);
}

// The application may widen a bar's range between ticks; a position beyond 0..255 sets the
// nearest end rather than wrapping round.
TEST_F(VolumeControlTest, PositionsOutsideTheLevelRangeSetTheNearestEnd)
{
    // The position is turned into a level before it is clamped: vertical 300 gives 255 - 300 = -45
    // and so 0, while vertical -20 gives 275 and so 255.
    const struct {
        Qt::Orientation orientation;
        int position;
        int level;
    } cases[] = {
        {Qt::Horizontal, 300, 255},
        {Qt::Horizontal, -20, 0},
        {Qt::Vertical, 300, 0},
        {Qt::Vertical, -20, 255},
    };
    for (const auto& c : cases) {
        fake = {};
        create();
        TTrackBar bar(&window, c.orientation);
        control->setWaveTrackBar(&bar);
        // Must follow the linking, which sets the range back to 0..255, as every tick does for a
        // linked bar.
        bar.setRange(-1000, 1000);
        bar.setPosition(c.position);
        ASSERT_FALSE(fake.writes.empty());
        EXPECT_EQ(fake.writes.back().word, both(static_cast<std::uint16_t>(c.level << 8)))
            << c.position;
    }
}

TEST_F(VolumeControlTest, AFreedBarIsUnlinkedEverywhereAndSkippedByLaterTicks)
{
    create();
    TTrackBar kept(&window);
    auto freed = std::make_unique<TTrackBar>(&window);
    control->setWaveTrackBar(freed.get());
    control->setMidiTrackBar(freed.get());
    control->setCDTrackBar(&kept);
    // The bar's destroyed signal clears every slot that holds its address, here both Wave and
    // MIDI.
    freed.reset();
    EXPECT_EQ(control->WaveTrackBar(), nullptr);
    EXPECT_EQ(control->MidiTrackBar(), nullptr);
    EXPECT_EQ(control->CDTrackBar(), &kept);

    const int waveReads = fake.readsOf(Family::Wave);
    fake.device(Family::CD).word = both(33 << 8);
    tick();
    EXPECT_EQ(kept.position(), 33);
    EXPECT_EQ(fake.readsOf(Family::Wave), waveReads);
}

TEST_F(VolumeControlTest, UnlinkedAndLeftOverBarsKeepNoHandler)
{
    create();
    TTrackBar unlinked(&window);
    TTrackBar leftOver(&window);
    control->setWaveTrackBar(&unlinked);
    control->setWaveTrackBar(&leftOver);
    control->setCDTrackBar(&leftOver);
    EXPECT_FALSE(unlinked.onChange);
    EXPECT_TRUE(leftOver.onChange);

    control.reset();
    EXPECT_FALSE(leftOver.onChange);
    // The hook captures the component, so one left on the bar would now call into a destroyed
    // object.
    leftOver.setValue(77);
    unlinked.setValue(77);
    EXPECT_TRUE(fake.writes.empty());
}

TEST_F(VolumeControlTest, IntervalZeroStopsThePolling)
{
    create();
    const platform::TTimer& timer = control->timer();
    EXPECT_EQ(control->Interval(), 500u);
    // No bar is linked here, so the timer has been set idle, yet it is expected to count as
    // running: only the interval of 0 stops it.
    EXPECT_TRUE(timer.isRunning());
    const int starts = timer.starts();
    control->setInterval(0);
    EXPECT_FALSE(timer.isRunning());
    control->setInterval(500);
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.starts(), starts + 1);
}

} // namespace
