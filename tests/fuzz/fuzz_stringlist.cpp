// The line reader under every data file: StringList::fromText and text().

#include "platform/rtl/stringlist.h"
#include "tests/fuzz/fuzzcheck.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

// The lines the way a reader of the files expects them: the text ends at the first NUL,
// CR LF, then CR and LF each end a line, and a line end at the very end adds no line.
QList<QByteArray> referenceLines(QByteArrayView input)
{
    QByteArray text = input.toByteArray();
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    if (text.isEmpty())
        return {};
    const bool endsWithLineEnd = text.endsWith('\r') || text.endsWith('\n');
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QList<QByteArray> lines = text.split('\n');
    if (endsWithLineEnd)
        lines.removeLast();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, qsizetype(size));
    const platform::StringList list = platform::StringList::fromText(input);

    for (const QByteArray& line : list.lines()) {
        if (line.contains('\r') || line.contains('\n') || line.contains('\0'))
            fuzz::fail("a line holds CR, LF or NUL", QString::fromLatin1(line.toHex(' ')));
    }
    fuzz::check(list.lines() == referenceLines(input), "lines differ from the reference split");

    // What follows the first NUL is no reader's, and every write keeps it behind the lines.
    const qsizetype nul = input.indexOf('\0');
    const QByteArrayView unread = nul < 0 ? QByteArrayView() : input.sliced(nul);
    fuzz::check(list.unread() == unread, "the bytes from the NUL on are not kept as they were");
    const QByteArray saved = list.text();
    QByteArray expected;
    for (const QByteArray& line : list.lines())
        expected += line + "\r\n";
    expected += unread;
    fuzz::check(saved == expected,
                "text() is not each line followed by CR LF, then the bytes from the NUL on");

    const platform::StringList reloaded = platform::StringList::fromText(saved);
    if (reloaded != list)
        fuzz::fail("a saved list reads back different",
                   QStringLiteral("%1 lines became %2").arg(list.count()).arg(reloaded.count()));
    return 0;
}
