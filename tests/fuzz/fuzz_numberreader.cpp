// The settings file's number reader: TextNumberReader::readInteger over any content.

#include "platform/rtl/errors.h"
#include "platform/rtl/textfile.h"
#include "tests/fuzz/fuzzcheck.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// The settings file holds this many numbers; the reader is asked for all of them.
constexpr int kValues = 51;

// The values in the order a reader meets them: code 26 ends the content, runs of codes up
// to 32 separate, and a longer run than 32 other characters is read as 32 and a rest.
QList<QByteArrayView> referenceRuns(QByteArrayView content)
{
    const qsizetype mark = content.indexOf(char(26));
    if (mark >= 0)
        content = content.first(mark);
    QList<QByteArrayView> runs;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= content.size(); ++i) {
        const bool separator = i == content.size() || static_cast<unsigned char>(content[i]) <= 32;
        if (separator) {
            for (; start >= 0 && start < i; start += 32)
                runs.append(content.sliced(start, std::min<qsizetype>(32, i - start)));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return runs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArrayView> runs = referenceRuns(content);
    platform::TextNumberReader reader(content);

    for (int n = 0; n < kValues; ++n) {
        std::optional<std::int32_t> expected = 0; // past the last value every read gives 0
        QByteArrayView run;
        if (n < runs.size()) {
            run = runs[n];
            const auto ascii = fuzz::asciiOf(run);
            expected = ascii ? fuzz::referenceInteger(*ascii) : std::nullopt;
        }
        auto where = [&] {
            return QStringLiteral("value %1 (%2)")
                .arg(n)
                .arg(QString::fromLatin1(run.toByteArray().toHex(' ')));
        };
        try {
            const std::int32_t value = reader.readInteger();
            if (!expected || *expected != value)
                fuzz::fail("read a value the reference does not",
                           where() + QStringLiteral(": read %1, expected %2")
                                         .arg(value)
                                         .arg(fuzz::show(expected)));
        } catch (const platform::EInOutError& e) {
            if (expected)
                fuzz::fail("rejected a value the reference reads",
                           where() + QStringLiteral(": expected %1").arg(*expected));
            fuzz::check(e.code() == platform::EInOutError::InvalidNumericInput,
                        "a bad value is not \"Invalid numeric input\"", e.message());
            return 0;
        }
    }
    return 0;
}
