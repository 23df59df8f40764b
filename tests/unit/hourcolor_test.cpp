/*
 * Builds a temporary data folder whose skin.dat names a skin folder, then asks for the colour of
 * an hour. A complete skin answers from the line of color.dat with that hour's index, an
 * incomplete one from the built-in table. Errors in reading either file reach the caller as
 * exceptions.
 */
#include "panel/hourcolor.h"
#include "platform/rtl/errors.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::writeFile;

class HourColour : public ::testing::Test {
protected:
    void SetUp() override
    {
        skin = data.filePath(QStringLiteral("skin"));
        QDir().mkpath(skin);
        // One byte in each is enough; color.dat is left out, so the skin becomes complete only
        // when a test calls colours.
        for (const char* name : {"left.png", "main.png", "right.png", "layot.dat"})
            writeFile(skin + QLatin1Char('/') + QLatin1String(name), "x");
        writeFile(data.filePath(QStringLiteral("skin.dat")), skin.toUtf8() + "\r\n");
    }
    void colours(const QByteArray& lines) { writeFile(skin + QStringLiteral("/color.dat"), lines); }
    std::int32_t at(int hour) { return panel::hourlyColour(data.path(), hour); }

    QTemporaryDir data;
    QString skin;
};

TEST_F(HourColour, CompleteSkinGivesItsLine)
{
    colours("0\r\n$FF\r\n0x00ff00\r\n  16711680\r\n");
    EXPECT_EQ(at(0), 0);
    EXPECT_EQ(at(1), 255);
    EXPECT_EQ(at(2), 0xFF00);
    EXPECT_EQ(at(3), 0xFF0000);
}

TEST_F(HourColour, ShortOrBadColourFileFailsAtThatHour)
{
    // Hours index lines from 0, so hour 1 reads "2" and the bad third line matters only at hour 2.
    colours("1\r\n2\r\nthree\r\n");
    EXPECT_EQ(at(1), 2);
    try {
        at(2);
        ADD_FAILURE();
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'three' is not a valid integer value"));
    }
    try {
        at(8);
        ADD_FAILURE();
    } catch (const platform::EStringListError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (8)"));
    }
}

TEST_F(HourColour, IncompleteSkinTakesTheBuiltInTable)
{
    // No color.dat: the skin is not complete.
    for (int hour : {0, 8, 9, 23})
        EXPECT_EQ(at(hour), panel::DefaultHourColors[hour]) << hour;
    EXPECT_EQ(panel::DefaultHourColors[1], 2697513);
    EXPECT_EQ(panel::DefaultHourColors[18], 13160964);
    // Without a first line there is no skin to look in, and this throws instead of taking the
    // built-in table.
    writeFile(data.filePath(QStringLiteral("skin.dat")), "");
    EXPECT_THROW(at(5), platform::EStringListError);
}

} // namespace
