#include "panel/linkcaption.h"

#include <QDir>

namespace panel {

namespace {
constexpr qsizetype kCutLength = 10;
constexpr qsizetype kKeptLength = 11;
constexpr qsizetype kPaddedLength = 13;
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
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                             characters.size())
        .toLower();
}

} // namespace panel
