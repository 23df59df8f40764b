/*
 * Checks the conversion between 16-bit channel volumes and the raw steps of a mixer element.
 * Writing rounds up and reading rounds down, and the two must cancel so that a level set is the
 * level read back. That is demanded only of ranges with at least 255 steps, so wide and narrow
 * ranges are listed apart, and the exact rounding is checked with fixed numbers.
 */
#include "volume/channelrange.h"
#include "volume/volumeword.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using volume::channelFromRaw;
using volume::rawFromChannel;

struct Range {
    long minimum;
    long maximum;
};

// Element ranges met on real cards and sound servers, and a dB-style one below zero.
const Range wideRanges[] = {{0, 255},  {0, 256},   {0, 65535},  {0, 65536},
                            {0, 1000}, {-6400, 0}, {-10239, 0}, {0, 2147483647}};
const Range narrowRanges[] = {{0, 31}, {10, 137}, {0, 63}, {0, 1}};

TEST(ChannelRange, EveryLevelComesBackOnRangesOf255StepsOrMore)
{
    for (const Range& r : wideRanges) {
        // Level 128 on 0..255: channel 0x8000 is 127.5 steps, written as 128, which reads back as
        // 0x8080, level 128 again. Rounding down on the write would give 127 and lose a level.
        for (int level = 0; level <= 255; ++level) {
            const auto channel = static_cast<std::uint16_t>(level << 8);
            const long raw = rawFromChannel(channel, r.minimum, r.maximum);
            const std::uint16_t back = channelFromRaw(raw, r.minimum, r.maximum);
            ASSERT_EQ(volume::levelFromWord(volume::volumeWord(back, back)), level)
                << r.minimum << ".." << r.maximum << " raw " << raw;
        }
    }
}

TEST(ChannelRange, EndsMapToEndsOnEveryRange)
{
    // A range with equal ends cannot join these lists: its one raw value reads as 0, not as
    // 0xFFFF.
    std::vector<Range> all(std::begin(wideRanges), std::end(wideRanges));
    all.insert(all.end(), std::begin(narrowRanges), std::end(narrowRanges));
    for (const Range& r : all) {
        SCOPED_TRACE(std::to_string(r.minimum) + ".." + std::to_string(r.maximum));
        EXPECT_EQ(rawFromChannel(0, r.minimum, r.maximum), r.minimum);
        EXPECT_EQ(rawFromChannel(0xFFFF, r.minimum, r.maximum), r.maximum);
        EXPECT_EQ(channelFromRaw(r.minimum, r.minimum, r.maximum), 0);
        EXPECT_EQ(channelFromRaw(r.maximum, r.minimum, r.maximum), 0xFFFF);
    }
}

TEST(ChannelRange, RoundsUpOnWriteDownOnReadAndClamps)
{
    // Fractions are cut, not rounded to nearest: raw 32768 on 0..65536 is 32767.5 and reads as
    // 32767.
    const struct {
        long minimum, maximum;
        long raw;
        std::uint16_t channel;
    } reads[] = {
        {0, 31, 1, 2114},           // 65535 / 31 = 2114.03
        {0, 31, 16, 33824},         // level 132: narrow ranges cannot hold every level
        {10, 137, 9, 0},            // below the range
        {0, 65536, 100000, 0xFFFF}, // a sound server above 100 %
        {0, 65536, 32768, 32767},
        {-6400, 0, 5, 0xFFFF},
        {5, 5, 5, 0}, // an element with no range at all
    };
    for (const auto& c : reads)
        EXPECT_EQ(channelFromRaw(c.raw, c.minimum, c.maximum), c.channel)
            << c.minimum << ".." << c.maximum << " raw " << c.raw;

    // Even the smallest channel above 0 must leave the minimum: 0x0100 on 10..137 is only 0.496 of
    // a step, yet gives 11.
    const struct {
        long minimum, maximum;
        std::uint16_t channel;
        long raw;
    } writes[] = {
        // 0x8000 on 0..31 is 15.5 steps, which rounds up
        {0, 31, 1, 1},         {0, 31, 0x8000, 16},       {0, 255, 0xFF00, 255},
        {10, 137, 0x0100, 11}, {0, 65536, 0xFF00, 65281}, {5, 5, 0x8000, 5},
    };
    for (const auto& c : writes)
        EXPECT_EQ(rawFromChannel(c.channel, c.minimum, c.maximum), c.raw)
            << c.minimum << ".." << c.maximum << " channel " << c.channel;
}

} // namespace
