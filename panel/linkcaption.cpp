#include "panel/linkcaption.h"

#include <QDir>

namespace panel {

namespace {
constexpr qsizetype kCutLength = 10;
constexpr qsizetype kKeptLength = 11;
constexpr qsizetype kPaddedLength = 13;
// One code point as text. (QString::fromUcs4 would take a leading U+FEFF for a byte-order
// mark and drop it.)
QString fromCodePoint(char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        const QChar pair[] = {QChar(QChar::highSurrogate(code)), QChar(QChar::lowSurrogate(code))};
        return QString(pair, 2);
    }
    return QString(QChar(static_cast<char16_t>(code)));
}

} // namespace

QString linkName(const QString& path)
{
    const qsizetype separator = path.lastIndexOf(QDir::separator());
    return separator < 0 ? QString() : path.mid(separator + 1);
}

QString linkCaption(const QString& name, PadSide& padSide)
{
    QList<uint> characters = name.toUcs4();
    if (characters.size() >= kKeptLength + 1) {
        characters.resize(kCutLength);
    } else if (characters.size() <= kCutLength) {
        while (characters.size() < kPaddedLength) {
            if (padSide == PadSide::Front) {
                characters.prepend(' ');
                padSide = PadSide::Behind;
            } else {
                characters.append(' ');
                padSide = PadSide::Front;
            }
        }
    }
    // Lower-cased character by character, so that a caption keeps its length: where the full
    // mapping gives more than one character (only "İ" does), its first one stands, the
    // letter itself.
    QString caption;
    caption.reserve(characters.size());
    for (const uint character : std::as_const(characters)) {
        const QString lower = fromCodePoint(character).toLower();
        const qsizetype firstLength = lower.size() > 1 && lower.front().isHighSurrogate() ? 2 : 1;
        caption += QStringView(lower).first(std::min(firstLength, lower.size()));
    }
    return caption;
}

} // namespace panel
