// The tile caption of a link: linkName of a path, then linkCaption from either side.

#include "panel/linkcaption.h"
#include "tests/fuzz/fuzzcheck.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The characters of a text, a lone surrogate counting as one replacement character.
QList<char32_t> codePoints(const QString& text)
{
    QList<char32_t> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            out.append(QChar::isSurrogate(unit) ? char32_t(0xFFFD) : char32_t(unit));
        }
    }
    return out;
}

QString fromCodePoints(const QList<char32_t>& characters)
{
    QString out;
    for (char32_t c : characters) {
        if (QChar::requiresSurrogates(c)) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }
    return out;
}

bool wellFormed(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

QString describe(const QString& text)
{
    QStringList units;
    for (QChar c : text)
        units.append(QString::number(c.unicode(), 16).rightJustified(4, u'0'));
    return units.join(u' ');
}

void checkCaption(const QString& name, panel::PadSide start)
{
    // The rule counted in characters: 12 or more keep the first 10, 11 stay, fewer are
    // padded to 13 with blanks on alternating sides, beginning with the side given.
    QList<char32_t> characters = codePoints(name);
    panel::PadSide side = start;
    if (characters.size() >= 12) {
        characters.resize(10);
    } else if (characters.size() <= 10) {
        while (characters.size() < 13) {
            if (side == panel::PadSide::Front)
                characters.prepend(U' ');
            else
                characters.append(U' ');
            side = side == panel::PadSide::Front ? panel::PadSide::Behind : panel::PadSide::Front;
        }
    }
    // Each character lower-cased by itself, one character for one: a character whose lower
    // case is longer (U+0130 becomes i and a combining dot) keeps the first.
    QList<char32_t> lowered;
    for (const char32_t c : characters)
        lowered.append(codePoints(fromCodePoints({c}).toLower()).value(0, c));
    const QString expected = fromCodePoints(lowered);

    panel::PadSide padSide = start;
    const QString caption = panel::linkCaption(name, padSide);
    if (caption != expected)
        fuzz::fail("the caption breaks the caption rule",
                   QStringLiteral("name [%1] gave [%2], expected [%3]")
                       .arg(describe(name), describe(caption), describe(expected)));
    fuzz::check(padSide == side, "the padding side did not carry over as the blanks alternate",
                QStringLiteral("name [%1]").arg(describe(name)));
    if (!wellFormed(caption))
        fuzz::fail("the caption holds a lone surrogate",
                   QStringLiteral("name [%1] gave [%2]").arg(describe(name), describe(caption)));
    // Lower-casing must not change the number of characters the rule has just settled.
    const qsizetype length = codePoints(caption).size();
    if (length != characters.size())
        fuzz::fail("lower-casing changed the caption's length",
                   QStringLiteral("name [%1] gave [%2]: %3 characters instead of %4")
                       .arg(describe(name), describe(caption))
                       .arg(length)
                       .arg(characters.size()));
}

// The first byte chooses how the rest becomes a path: UTF-8 as file names are decoded, or
// raw UTF-16 so that lone surrogates reach the caption rule too.
QString pathOf(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    if ((data[0] & 1) == 0)
        return QString::fromUtf8(QByteArrayView(data + 1, qsizetype(size - 1)));
    QString path((size - 1) / 2, Qt::Uninitialized);
    std::memcpy(path.data(), data + 1, size_t(path.size()) * 2);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = pathOf(data, size);
    const QString name = panel::linkName(path);

    const qsizetype slash = path.lastIndexOf(u'/');
    const QString expectedName = slash < 0 ? QString() : path.sliced(slash + 1);
    if (name != expectedName)
        fuzz::fail("linkName is not what follows the last '/'",
                   QStringLiteral("path [%1] gave [%2]").arg(describe(path), describe(name)));

    for (const panel::PadSide start : {panel::PadSide::Front, panel::PadSide::Behind}) {
        checkCaption(name, start);
        checkCaption(path, start);
    }
    return 0;
}
