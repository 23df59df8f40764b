// A skin's layot.dat: every getter of store::SkinLayout over any text.

#include "platform/rtl/errors.h"
#include "platform/rtl/stringlist.h"
#include "store/skinfiles.h"
#include "tests/fuzz/fuzzcheck.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// A getter either gives a value or throws one of the program's errors; it throws the list
// error exactly when its line is missing. Anything else escapes and stops the fuzzer.
template <typename Getter>
auto take(const platform::StringList& lines, qsizetype line, Getter getter)
    -> std::optional<decltype(getter())>
{
    // The order of the handlers matters: the list error has to be caught before the general one,
    // or a missing line would be taken for a bad value.
    try {
        auto value = getter();
        fuzz::check(line < lines.count(), "a getter read a line the file does not have");
        return value;
    } catch (const platform::EStringListError&) {
        fuzz::check(line >= lines.count(), "a getter found a present line missing");
    } catch (const platform::Exception&) {
        fuzz::check(line < lines.count(), "a missing line gave no list error");
    }
    // Empty stands for a missing line as well as for a rejected one; the caller tells them apart
    // by the line count.
    return std::nullopt;
}

void checkInteger(const platform::StringList& lines, qsizetype line,
                  std::optional<std::int32_t> value)
{
    // take() has already checked that a missing line gave the list error, and reading it here
    // would throw.
    if (line >= lines.count())
        return;
    const QString text = lines.string(line);
    const auto expected = fuzz::referenceStrToInt(text);
    // Two empty values are equal, so a text that both sides reject passes.
    if (value != expected)
        fuzz::fail("a layout number differs from the reference",
                   QStringLiteral("line %1 \"%2\": %3, expected %4")
                       .arg(line)
                       .arg(text, fuzz::show(value), fuzz::show(expected)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::StringList lines =
        platform::StringList::fromText(QByteArrayView(data, qsizetype(size)));
    const store::SkinLayout layout(lines);

    const auto title = take(lines, 0, [&] { return layout.skinTitle(); });
    // The value is dropped: only the way the getter succeeds or fails is checked.
    take(lines, 1, [&] { return layout.middleStretch(); });
    checkInteger(lines, 2, take(lines, 2, [&] { return layout.iconTop(); }));
    checkInteger(lines, 3, take(lines, 3, [&] { return layout.tileStep(); }));
    checkInteger(lines, 4, take(lines, 4, [&] { return layout.captionFontSize(); }));
    checkInteger(lines, 5, take(lines, 5, [&] { return layout.captionFontColor(); }));
    const auto fontName = take(lines, 6, [&] { return layout.captionFontName(); });

    // With no title the comparison is skipped, which also keeps string(0) from throwing on an
    // empty file. A title must match its line exactly, blanks included.
    fuzz::check(!title || *title == lines.string(0), "the title is not line 0 as it stands");
    fuzz::check(!fontName || *fontName == lines.string(6), "the font name is not line 6 as it stands");
    return 0;
}
