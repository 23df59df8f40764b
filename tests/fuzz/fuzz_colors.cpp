// A skin's color.dat: one colour number per hour, each line read as readHourColor does
// (the line decoded, then strToInt), from memory instead of a file.

#include "platform/rtl/conversions.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/stringlist.h"
#include "tests/fuzz/fuzzcheck.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The whole input is split once; lines after the 24th are not looked at.
    const platform::StringList colors =
        platform::StringList::fromText(QByteArrayView(data, qsizetype(size)));

    for (int hour = 0; hour < 24; ++hour) {
        QString text;
        try {
            text = colors.string(hour);
        } catch (const platform::EStringListError&) {
            // Missing must mean exactly past the end: with 3 lines, hours 0 to 2 have to give a
            // text and hours 3 to 23 have to throw.
            fuzz::check(hour >= colors.count(), "a present hour line reads as missing");
            continue;
        }
        fuzz::check(hour < colors.count(), "a missing hour line reads as present");

        const auto expected = fuzz::referenceStrToInt(text);
        std::optional<std::int32_t> color;
        try {
            // A rejected text leaves `color` empty, which must match a reference that rejects it
            // too. An exception of another type escapes and ends the run.
            color = platform::strToInt(text);
        } catch (const platform::EConvertError&) {
        }
        if (color != expected)
            fuzz::fail("an hour's colour differs from the reference",
                       QStringLiteral("hour %1 \"%2\": %3, expected %4")
                           .arg(hour)
                           .arg(text, fuzz::show(color), fuzz::show(expected)));
    }
    return 0;
}
