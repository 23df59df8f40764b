/*
 * Reads the [Desktop Entry] group of a .desktop file into a DesktopEntry, with the name in the
 * best language on offer. The file is checked and read whole, then taken line by line; plain keys
 * go straight into the result, while the localised names are set aside until the end. There
 * localeKeys() turns each wanted locale into the keys to look for, and the first hit replaces the
 * plain name.
 */
#include "platform/system/desktopentry.h"

#include "platform/rtl/fileio.h"

#include <QHash>

#include <sys/stat.h>

namespace platform {

namespace {

constexpr qint64 kMaxEntrySize = 1024 * 1024;

// Undoes the escapes of a desktop entry's string values (\s, \n, \t, \r, \\).
QString unescapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        // The escaped character is consumed here, so a doubled backslash cannot start a second
        // escape: \\s gives a backslash and an s, not a backslash and a space.
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        default: out += next; break;
        }
    }
    return out;
}

} // namespace

bool isDesktopEntryPath(const QByteArray& path)
{
    return path.endsWith(".desktop");
}

QStringList localeKeys(const QString& locale)
{
    // lang_COUNTRY.ENCODING@MODIFIER, each part but the language optional.
    QString rest = locale;
    QString modifier;
    // The parts are cut from the back: "de_DE.UTF-8@euro" loses "euro", then "UTF-8", and only
    // then is split into "de" and "DE". Split at the underscore first, the country would take the
    // rest along.
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    QString country;
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        country = rest.mid(underscore + 1);
        rest.truncate(underscore);
    }
    const QString& language = rest;
    // Tested after the cuts, so "C.UTF-8" gives no keys either.
    if (language.isEmpty() || language == QLatin1String("C") || language == QLatin1String("POSIX"))
        return {};
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys << language + u'_' + country + u'@' + modifier;
    if (!country.isEmpty())
        keys << language + u'_' + country;
    if (!modifier.isEmpty())
        keys << language + u'@' + modifier;
    keys << language;
    return keys;
}

QStringList userLanguages()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value.split(u':', Qt::SkipEmptyParts);
    }
    return {};
}

DesktopEntry readDesktopEntry(const QByteArray& path)
{
    return readDesktopEntry(path, userLanguages());
}

DesktopEntry readDesktopEntry(const QByteArray& path, const QStringList& languages)
{
    DesktopEntry entry;
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxEntrySize)
        return entry;
    const ReadResult read = readRegularNativeFile(path);
    if (!read.ok())
        return entry;

    // Localised names by what stands in the brackets: "Name[de]" has 8 characters, so 2 are taken
    // from position 5.
    QHash<QString, QString> localisedNames;
    bool inEntry = false;
    for (const QByteArray& rawLine : read.data.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header ends the reading of keys, so an action's Exec cannot replace
            // the entry's own.
            inEntry = line == QLatin1String("[Desktop Entry]");
            entry.valid = entry.valid || inEntry;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntry || equals < 0 || line.startsWith(u'#'))
            continue;
        const QString key = line.left(equals).trimmed();
        // Trimmed before unescaping, so that a space written as \s at either end survives.
        const QString value = unescapeValue(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Type"))
            entry.type = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Path"))
            entry.path = value;
        else if (key == QLatin1String("URL"))
            entry.url = value;
        else if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("StartupNotify"))
            entry.startupNotifyOff = value == QLatin1String("false");
        else if (key == QLatin1String("StartupWMClass"))
            entry.startupWmClass = value;
        else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(u']'))
            localisedNames.insert(key.mid(5, key.size() - 6), value);
    }
    // Language order outranks exactness: for de_AT then fr, Name[de] wins over Name[fr].
    for (const QString& language : languages) {
        for (const QString& key : localeKeys(language)) {
            if (const auto found = localisedNames.constFind(key); found != localisedNames.cend()) {
                entry.name = *found;
                return entry;
            }
        }
    }
    return entry;
}

} // namespace platform
