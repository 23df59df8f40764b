/*
 * Turns the shortcut setting into one key combination, with readHotKey() fetching the text and
 * parseHotKey() interpreting it. Bad text and a failed read both come back in HotKey::problem;
 * when keys is empty, an empty problem means the shortcut was switched off.
 */
#include "store/hotkey.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/registry.h"

#include <QKeySequence>

namespace store {

HotKey parseHotKey(const QString& value)
{
    QString text = value.trimmed();
    if (text.isEmpty())
        text = QString::fromLatin1(kDefaultHotKey);
    if (text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return {};
    // Qt calls the Super key Meta on X11.
    text.replace(QLatin1String("Super"), QLatin1String("Meta"), Qt::CaseInsensitive);
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // "Ctrl+K, Ctrl+C" parses to two combinations and is refused. The count is tested first, so
    // sequence[0] is looked at only when it exists.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown ||
        sequence[0].key() == Qt::Key(0))
        return {std::nullopt,
                QStringLiteral("The shortcut \"%1\" is not one key combination").arg(value)};
    return {sequence[0], QString()};
}

HotKey readHotKey()
{
    const platform::UserRegistry key(QStringLiteral("Vorskar"), QStringLiteral("Trellane"));
    try {
        return parseHotKey(key.readString(QStringLiteral("hotKey")));
    } catch (const platform::Exception& error) {
        return {std::nullopt, error.message()};
    }
}

} // namespace store
