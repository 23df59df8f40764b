/*
 * Pins down how TextNumberReader turns bytes into 32-bit integers and which EInOutError texts it
 * raises. The first test builds a reader over each byte array and calls readInteger repeatedly, so
 * a result depends on where the previous read stopped. The second expects open to throw for paths
 * that cannot be read as a file.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/textfile.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <variant>

using platform::EInOutError;
using platform::TextNumberReader;

namespace {

// Each case reads four values; an error text stands where the reading stops.
struct ReaderCase {
    QByteArray content;
    QList<std::variant<int, const char*>> reads;
};

TEST(TextNumberReader, ValuesAndErrors)
{
    const char* const invalid = "Invalid numeric input";
    // Reading past the end gives 0, not an error, so short inputs are padded with zeros.
    // Hexadecimal may fill all 32 bits, so $FFFFFFFF wraps to -1, while decimal 2147483648, one
    // above the largest int, is an error.
    const ReaderCase cases[] = {
        {"200 3000 400", {200, 3000, 400, 0}},
        {"200\r\n3000\n\t400\r\n", {200, 3000, 400, 0}},
        {"", {0, 0, 0, 0}},
        {"255", {255, 0, 0, 0}},
        {"  255  ", {255, 0, 0, 0}},
        {"-5 +6 $FF 0x10", {-5, 6, 255, 16}},
        {"$FFFFFFFF", {-1, 0, 0, 0}},
        {"2147483648", {invalid}},
        {"1 abc 3", {1, invalid}},
        {"1\x1a 2 3", {1, 0, 0, 0}},     // code 26 ends the file
        {"\x1a" "5", {0, 0, 0, 0}},
        {"1\x01\x1f" "2", {1, 2, 0, 0}}, // control characters separate values
        {"1.5", {invalid}},
        // 33 digits: the first 32 are one value, the 33rd the next.
        {QByteArray(32, '0') + "7", {0, 7, 0, 0}},
        {"12345678901234567890123456789012345", {invalid}},
        {"7\xc2\xa0" "8", {invalid}},      // a non-breaking space is no separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        TextNumberReader reader(c.content);
        for (const auto& expected : c.reads) {
            if (std::holds_alternative<int>(expected)) {
                EXPECT_EQ(reader.readInteger(), std::get<int>(expected));
            } else {
                try {
                    reader.readInteger();
                    ADD_FAILURE() << "no error";
                } catch (const EInOutError& e) {
                    EXPECT_EQ(e.message(), QString::fromLatin1(std::get<const char*>(expected)));
                }
                // Nothing is expected of a reader after an error, so an entry behind an error text
                // would not be checked.
                break;
            }
        }
    }
}

TEST(TextNumberReader, OpenErrors)
{
    QTemporaryDir dir;
    // The directory stays empty: the first path lacks only the file, the second its parent
    // directory as well, and the third is a directory itself.
    const std::pair<QString, const char*> cases[] = {
        {dir.filePath(QStringLiteral("option.cfg")), "File not found"},
        {dir.filePath(QStringLiteral("gone/option.cfg")), "Invalid filename"},
        {dir.path(), "File access denied"},
    };
    for (const auto& [path, text] : cases) {
        try {
            TextNumberReader::open(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(text)) << path.toStdString();
        }
    }
}

} // namespace
