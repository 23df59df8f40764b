/*
 * Checks how texts become integers and booleans, and how numbers and hours become text. The cases
 * stand in tables that pair a text with its value, or with nothing where the text must be refused.
 * Integers go through both forms of the conversion, which must agree: where tryStrToInt gives no
 * value, strToInt must throw EConvertError.
 */
#include "platform/rtl/conversions.h"
#include "platform/rtl/errors.h"

#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <optional>

using platform::EConvertError;

namespace {

struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(StrToInt, AcceptsTheClassLibrarySyntaxAndNothingElse)
{
    // Hex digits give the 32 bits as they stand, so $FFFFFFFF is -1 and $80000000 the lowest
    // value, while decimal 2147483648 is one too many. Leading zeros do not count against the
    // size. Spaces may come first, but neither a tab nor a trailing space is taken. The lowest
    // value is written as a subtraction because 2147483648 does not fit an int.
    const IntCase cases[] = {
        {"0", 0},
        {"255", 255},
        {"   255", 255},
        {"08", 8},
        {"+7", 7},
        {"-7", -7},
        {"$FF", 255},
        {"$ff", 255},
        {"0xff", 255},
        {"0XFF", 255},
        {"xFF", 255},
        {"XfF", 255},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"0000000000000000000000000000000000012", 12},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"255 ", std::nullopt},
        {"\t255", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"+", std::nullopt},
        {"- 1", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"12abc", std::nullopt},
        {"$G", std::nullopt},
        {"0b101", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit is no digit here
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::tryStrToInt(text), c.value);
        if (c.value) {
            EXPECT_EQ(platform::strToInt(text), *c.value);
        } else {
            try {
                platform::strToInt(text);
                // Reached only when nothing was thrown; without it a wrongly accepted text would
                // pass.
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& e) {
                // The text is quoted unchanged, so "255 " keeps its trailing space inside the
                // quotes.
                EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
            }
        }
    }
}

struct BoolCase {
    const char* text;
    // The decimal separator handed to strToBool; "0,5" is true with a comma and refused with a
    // point.
    QChar separator;
    std::optional<bool> value;
};

TEST(StrToBool, WordsAndNumbers)
{
    // A number is false only when its value is zero, so "0E-2" is false and "0.5" true. Spaces may
    // surround a number, as in " 2 ", but " true" is refused. Hex is not taken here, unlike in
    // strToInt.
    const BoolCase cases[] = {
        {"0", u'.', false},
        {"1", u'.', true},
        {"-1", u'.', true},
        {"false", u'.', false},
        {"FaLsE", u'.', false},
        {"true", u'.', true},
        {"TRUE", u'.', true},
        {"0.0", u'.', false},
        {"0.5", u'.', true},
        {"0,5", u',', true},
        {" 2 ", u'.', true},
        {"1e3", u'.', true},
        {"0E-2", u'.', false},
        {".5", u'.', true},
        {"yes", u'.', std::nullopt},
        {"", u'.', std::nullopt},
        {" true", u'.', std::nullopt},
        {"0,5", u'.', std::nullopt},
        {"1e", u'.', std::nullopt},
        {".", u'.', std::nullopt},
        {"1 0", u'.', std::nullopt},
        {"$1", u'.', std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(platform::strToBool(text, c.separator), *c.value);
        } else {
            try {
                platform::strToBool(text, c.separator);
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid boolean value").arg(text));
            }
        }
    }
}

TEST(Formatting, WholeNumbersAndHours)
{
    EXPECT_EQ(platform::intToStr(200), QStringLiteral("200"));
    EXPECT_EQ(platform::intToStr(0), QStringLiteral("0"));
    EXPECT_EQ(platform::intToStr(-5), QStringLiteral("-5"));
    // Always two digits, and the minutes are dropped, not rounded: 8:59 gives "08".
    EXPECT_EQ(platform::hourText(QTime(0, 30)), QStringLiteral("00"));
    EXPECT_EQ(platform::hourText(QTime(8, 59)), QStringLiteral("08"));
    EXPECT_EQ(platform::hourText(QTime(23, 0)), QStringLiteral("23"));
    // The hour reads back as a decimal number: "08" and "09" are no octal.
    EXPECT_EQ(platform::strToInt(platform::hourText(QTime(9, 0))), 9);
}

} // namespace
