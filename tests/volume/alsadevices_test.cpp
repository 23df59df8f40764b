// The ALSA backend against the real alsa-lib, with cards simulated by the fake mixer plugin.

#include "tests/volume/fakemixer.h"
#include "volume/volumecontrol.h"
#include "volume/volumedevice.h"
#include "volume/volumeword.h"

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/testsupport.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using volume::Family;
using volume::volumeWord;

// The plugin as alsa-lib loads it: the same file, so the same static state.
struct Plugin {
    Plugin() : handle(dlopen(TRELLANE_FAKE_MIXER_PLUGIN, RTLD_NOW))
    {
        if (!handle)
            return;
        reset = reinterpret_cast<decltype(reset)>(dlsym(handle, "fakemixer_reset"));
        add = reinterpret_cast<decltype(add)>(dlsym(handle, "fakemixer_add"));
        set = reinterpret_cast<decltype(set)>(dlsym(handle, "fakemixer_set"));
        get = reinterpret_cast<decltype(get)>(dlsym(handle, "fakemixer_get"));
    }
    void* handle;
    decltype(&fakemixer_reset) reset = nullptr;
    decltype(&fakemixer_add) add = nullptr;
    decltype(&fakemixer_set) set = nullptr;
    decltype(&fakemixer_get) get = nullptr;
};

Plugin& plugin()
{
    static Plugin loaded;
    return loaded;
}

// Card numbers in the plugin: "default" is card 100, "hw:N" is card N.
constexpr int defaultCard = 100;

enum class Default { Present, Missing };
enum class Cards { Present, Missing };

class AlsaDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plugin().handle) << dlerror();
        plugin().reset();
    }
    void TearDown() override { snd_config_update_free_global(); }

    // Writes the configuration that replaces the system's: only the devices asked for exist,
    // all of them served by the plugin.
    void configure(Default withDefault, Cards withCards)
    {
        QByteArray text = "ctl_type.trellanefake { lib \"" TRELLANE_FAKE_MIXER_PLUGIN "\" }\n";
        if (withDefault == Default::Present)
            text +=
                "ctl.default { type trellanefake card " + QByteArray::number(defaultCard) + " }\n";
        if (withCards == Cards::Present)
            text += "ctl.hw { @args [ CARD ] @args.CARD { type integer } "
                    "type trellanefake card $CARD }\n";
        const QString path = dir.filePath(QStringLiteral("asound.conf"));
        testsupport::writeFile(path, text);
        ASSERT_EQ(setenv("ALSA_CONFIG_PATH", QFile::encodeName(path).constData(), 1), 0);
        snd_config_update_free_global();
    }

    // A sound server's "default", a card with everything, a gap, and a card with a mono FM
    // synthesiser only.
    void layOutCards()
    {
        plugin().add(defaultCard, "Master Playback Volume", 2, 0, 65536);
        plugin().add(0, "CD Playback Volume", 2, 0, 31);
        plugin().add(0, "PCM Playback Volume", 2, 0, 255);
        plugin().add(0, "Master Playback Volume", 2, 0, 87);
        plugin().add(0, "Synth Playback Volume", 2, 10, 137);
        plugin().add(2, "FM Playback Volume", 1, 0, 63);
        configure(Default::Present, Cards::Present);
    }

    QTemporaryDir dir;
};

TEST_F(AlsaDevicesTest, DefaultThenEveryCardWithTheFamiliesElements)
{
    layOutCards();
    const auto devices = volume::createSystemVolumeDevices();
    const struct {
        Family family;
        bool expected[3]; // default, hw:0, hw:2
    } cases[] = {
        {Family::CD, {false, true, false}},
        {Family::Wave, {true, true, false}},
        {Family::Midi, {false, true, true}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(devices->deviceCount(c.family), 3);
        for (int device = 0; device < 3; ++device)
            EXPECT_EQ(devices->hasVolume(c.family, device), c.expected[device])
                << static_cast<int>(c.family) << " on device " << device;
        EXPECT_FALSE(devices->hasVolume(c.family, 3));
    }
}

// Wave prefers PCM over Master, MIDI takes FM when there is no Synth.
TEST_F(AlsaDevicesTest, SetsTheElementsOfTheFamilyOnBothChannels)
{
    layOutCards();
    const auto devices = volume::createSystemVolumeDevices();
    const struct {
        Family family;
        int device;
        std::uint32_t word;
        int card;
        const char* element;
        long left, right;
    } cases[] = {
        {Family::Wave, 1, volumeWord(0xFF00, 0x0000), 0, "PCM Playback Volume", 255, 0},
        {Family::Wave, 1, volumeWord(0x8000, 0x0100), 0, "PCM Playback Volume", 128, 1},
        {Family::Wave, 0, volumeWord(0xFF00, 0xFF00), defaultCard, "Master Playback Volume", 65281,
         65281},
        {Family::CD, 1, volumeWord(0x8000, 0xFFFF), 0, "CD Playback Volume", 16, 31},
        {Family::Midi, 1, volumeWord(0x0100, 0), 0, "Synth Playback Volume", 11, 10},
        {Family::Midi, 2, volumeWord(0x8000, 0x8000), 2, "FM Playback Volume", 32, 32},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(devices->setVolume(c.family, c.device, c.word));
        EXPECT_EQ(plugin().get(c.card, c.element, 0), c.left) << c.element;
        if (c.card != 2) {
            EXPECT_EQ(plugin().get(c.card, c.element, 1), c.right) << c.element;
        }
    }
    EXPECT_EQ(plugin().get(0, "Master Playback Volume", 0), 0) << "Master set beside PCM";
}

TEST_F(AlsaDevicesTest, ReadsEachChannelRoundingDownAndClamped)
{
    layOutCards();
    const auto devices = volume::createSystemVolumeDevices();
    const struct {
        Family family;
        int device;
        int card;
        const char* element;
        long left, right;
        std::uint32_t word;
    } cases[] = {
        {Family::Wave, 1, 0, "PCM Playback Volume", 255, 0, volumeWord(0xFFFF, 0)},
        {Family::CD, 1, 0, "CD Playback Volume", 1, 31, volumeWord(2114, 0xFFFF)},
        {Family::Midi, 1, 0, "Synth Playback Volume", 9, 137, volumeWord(0, 0xFFFF)},
        // A sound server above 100 % on the left must not reach into the right channel.
        {Family::Wave, 0, defaultCard, "Master Playback Volume", 100000, 32768,
         volumeWord(0xFFFF, 32767)},
        {Family::Midi, 2, 2, "FM Playback Volume", 63, 0, volumeWord(0xFFFF, 0xFFFF)},
    };
    for (const auto& c : cases) {
        plugin().set(c.card, c.element, 0, c.left);
        plugin().set(c.card, c.element, 1, c.right);
        EXPECT_EQ(devices->volume(c.family, c.device), c.word) << c.element << " " << c.left;
    }
}

// Every level comes back on ranges of 255 steps or more, and each read opens the mixer anew, so
// a change made by someone else shows at once.
TEST_F(AlsaDevicesTest, EveryLevelComesBackThroughFreshHandles)
{
    layOutCards();
    volume::TVolumeControl control(nullptr); // wave: the default's Master, 0..65536
    // The control searches its devices on a thread of its own; waiting for that search here
    // keeps the second set below from unloading alsa-lib while the search still uses it.
    (void)control.WaveVolume();
    const auto devices = volume::createSystemVolumeDevices();
    for (int level = 0; level <= 255; ++level) {
        if (level % 50 == 0)
            devices->releaseResources(); // the next call loads alsa-lib and its plugin again
        const auto byte = static_cast<std::uint8_t>(level);
        control.setWaveVolume(byte);
        ASSERT_EQ(control.WaveVolume(), level);
        ASSERT_EQ(plugin().get(defaultCard, "Master Playback Volume", 0),
                  plugin().get(defaultCard, "Master Playback Volume", 1));

        ASSERT_TRUE(devices->setVolume(Family::Wave, 1, volume::wordFromLevel(byte))); // PCM
        ASSERT_EQ(volume::levelFromWord(devices->volume(Family::Wave, 1).value_or(0)), level);
    }
    plugin().set(0, "Synth Playback Volume", 0, 137);
    plugin().set(0, "Synth Playback Volume", 1, 137);
    EXPECT_EQ(control.MidiVolume(), 255);
    plugin().set(0, "Synth Playback Volume", 0, 10);
    EXPECT_EQ(control.MidiVolume(), 127);
}

TEST_F(AlsaDevicesTest, NoDevicesAtAllAndNothingPrinted)
{
    const struct {
        const char* name;
        Default withDefault;
        Cards withCards;
    } cases[] = {
        {"nothing configured", Default::Missing, Cards::Missing},
        {"configured but absent", Default::Present, Cards::Present},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.withDefault, c.withCards);
        testing::internal::CaptureStderr();
        {
            const auto devices = volume::createSystemVolumeDevices();
            EXPECT_EQ(devices->deviceCount(Family::Wave), 0);
            EXPECT_FALSE(devices->volume(Family::Wave, 0));
            EXPECT_FALSE(devices->setVolume(Family::Wave, 0, 0));
            volume::TVolumeControl control(nullptr);
            control.setWaveVolume(100);
            EXPECT_EQ(control.WaveVolume(), 0);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        TearDown();
    }
}

// A card that goes away after the search: reads fail, writes report failure, nothing breaks.
TEST_F(AlsaDevicesTest, ACardThatGoesAwayFailsQuietly)
{
    layOutCards();
    volume::TVolumeControl control(nullptr);
    const auto devices = volume::createSystemVolumeDevices();
    plugin().reset();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(devices->hasVolume(Family::CD, 1));
    EXPECT_FALSE(devices->volume(Family::CD, 1));
    EXPECT_FALSE(devices->setVolume(Family::CD, 1, 0xFF00FF00));
    control.setCDVolume(200);
    EXPECT_EQ(control.CDVolume(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
