// The integer syntax: parseInteger on bytes and on text, tryStrToInt and strToInt.

#include "platform/rtl/conversions.h"
#include "platform/rtl/errors.h"
#include "tests/fuzz/fuzzcheck.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

QString describe(const QString& text)
{
    return QStringLiteral("\"%1\" (%2)").arg(text, QString::fromLatin1(text.toUtf8().toHex(' ')));
}

// strToInt must give what the reference gives, or throw EConvertError with the text.
void checkStrToInt(const QString& text)
{
    const std::optional<std::int32_t> expected = fuzz::referenceStrToInt(text);
    const std::optional<std::int32_t> tried = platform::tryStrToInt(text);
    if (tried != expected)
        fuzz::fail("tryStrToInt differs from the reference",
                   describe(text) + QStringLiteral(": %1, expected %2")
                                        .arg(fuzz::show(tried), fuzz::show(expected)));
    try {
        const std::int32_t value = platform::strToInt(text);
        if (!expected || value != *expected)
            fuzz::fail("strToInt differs from the reference", describe(text));
    } catch (const platform::EConvertError& e) {
        if (expected)
            fuzz::fail("strToInt rejected a valid integer", describe(text));
        fuzz::check(e.message() == QStringLiteral("'%1' is not a valid integer value").arg(text),
                    "wrong message for an invalid integer", e.message());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));

    // Byte for byte as Latin-1 the two forms of parseInteger see the same codes.
    const QString latin1 = QString::fromLatin1(bytes);
    const auto fromBytes = platform::parseInteger(bytes);
    const auto fromText = platform::parseInteger(QStringView(latin1));
    const auto ascii = fuzz::asciiOf(bytes);
    const auto expected = ascii ? fuzz::referenceInteger(*ascii) : std::nullopt;
    if (fromBytes != expected || fromText != expected)
        fuzz::fail("parseInteger differs from the reference",
                   describe(latin1) + QStringLiteral(": bytes %1, text %2, expected %3")
                                          .arg(fuzz::show(fromBytes), fuzz::show(fromText),
                                               fuzz::show(expected)));

    checkStrToInt(latin1);
    // As a line of a data file is read: UTF-8, so characters beyond Latin-1 get in too.
    checkStrToInt(QString::fromUtf8(bytes));
    return 0;
}
