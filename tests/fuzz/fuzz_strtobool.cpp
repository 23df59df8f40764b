// The yes/no syntax: strToBool with '.' and with ',' as the decimal separator.

#include "platform/rtl/conversions.h"
#include "platform/rtl/errors.h"
#include "tests/fuzz/fuzzcheck.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// The reference reads the text first, and strToBool must then return the same value, or throw
// EConvertError where the reference rejects. The separator decides some cases: "0.5" is true with
// '.', but rejected with ','.
void checkStrToBool(const QString& text, QChar separator)
{
    const std::optional<bool> expected = fuzz::referenceStrToBool(text, separator);
    auto where = [&] {
        return QStringLiteral("\"%1\" (%2) with '%3'")
            .arg(text, QString::fromLatin1(text.toUtf8().toHex(' ')), separator);
    };
    // fuzz::fail aborts the process instead of throwing, so the handler below cannot swallow a
    // mismatch. An exception of another type is not caught here and ends the run as well.
    try {
        const bool value = platform::strToBool(text, separator);
        if (!expected || *expected != value)
            fuzz::fail("strToBool differs from the reference",
                       where() + QStringLiteral(": %1, expected %2")
                                     .arg(value)
                                     .arg(expected ? QString::number(*expected)
                                                   : QStringLiteral("rejected")));
    } catch (const platform::EConvertError& e) {
        if (expected)
            fuzz::fail("strToBool rejected a valid value", where());
        fuzz::check(e.message() == QStringLiteral("'%1' is not a valid boolean value").arg(text),
                    "wrong message for an invalid yes/no value", e.message());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Malformed UTF-8 becomes U+FFFD, so arbitrary bytes still give a text to try.
    const QString text = QString::fromUtf8(QByteArrayView(data, qsizetype(size)));
    checkStrToBool(text, QLatin1Char('.'));
    checkStrToBool(text, QLatin1Char(','));
    return 0;
}
