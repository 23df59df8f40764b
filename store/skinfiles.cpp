/*
 * Keeps the skin catalogue, the active skin and the values of a skin folder as lists of text
 * lines, picked by line number. Reads go through load and nothing is cached, so a changed file
 * shows at the next call; a SkinLayout instead keeps the lines it was made with. Numbers are
 * converted when asked for, so a bad line fails in its getter and not while loading.
 */
#include "store/skinfiles.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/errors.h"
#include "store/datadir.h"

#include <QFileInfo>

#include <array>

namespace store {

namespace {
QString catalogueFile(const QString& dataDir)
{
    return dataFilePath(dataDir, QString::fromLatin1(kSkinCatalogueFileName));
}

QString activeSkinFile(const QString& dataDir)
{
    return dataFilePath(dataDir, QString::fromLatin1(kActiveSkinFileName));
}

platform::StringList load(const QString& path)
{
    platform::StringList list;
    list.loadFromFile(path);
    return list;
}
} // namespace

QString skinFilePath(const QString& folder, const QString& name)
{
    return dataFilePath(folder, name);
}

bool isCompleteSkin(const QString& folder)
{
    static const std::array<QString, 5> names = {
        QStringLiteral("left.png"), QStringLiteral("main.png"), QStringLiteral("right.png"),
        QStringLiteral("color.dat"), QStringLiteral("layot.dat")};
    // A directory named main.png does not count, and the first miss ends the search.
    for (const QString& name : names) {
        if (!QFileInfo(skinFilePath(folder, name)).isFile())
            return false;
    }
    return true;
}

platform::StringList readSkinCatalogue(const QString& dataDir)
{
    return load(catalogueFile(dataDir));
}

void appendToSkinCatalogue(const QString& dataDir, platform::StringList catalogue,
                           const QString& folder)
{
    // The list is this function's own copy, so the caller's stays as it was. The whole file is
    // rewritten from it, and a folder already listed gets a second line.
    catalogue.add(folder);
    catalogue.saveToFile(catalogueFile(dataDir));
}

QString readActiveSkin(const QString& dataDir)
{
    return load(activeSkinFile(dataDir)).string(0);
}

void writeActiveSkin(const QString& dataDir, const QString& folder)
{
    // The old lines are dropped unused, but a failed load ends the call before skin.dat is
    // written.
    platform::StringList list = load(activeSkinFile(dataDir));
    list.clear();
    list.add(folder);
    list.saveToFile(activeSkinFile(dataDir));
}

std::int32_t readHourColor(const QString& folder, int hour)
{
    const platform::StringList colors = load(skinFilePath(folder, QStringLiteral("color.dat")));
    // Hour 0 is the first line, so hour 23 needs a file of 24 lines.
    return platform::strToInt(colors.string(hour));
}

SkinLayout SkinLayout::read(const QString& folder, const Ranges& ranges)
{
    return SkinLayout(load(skinFilePath(folder, QStringLiteral("layot.dat"))), ranges);
}

QString SkinLayout::skinTitle() const
{
    return m_lines.string(0);
}

bool SkinLayout::middleStretch() const
{
    return platform::strToBool(m_lines.string(1));
}

std::int32_t SkinLayout::iconTop() const
{
    return integerAt(2, m_ranges.iconTop);
}

std::int32_t SkinLayout::tileStep() const
{
    return integerAt(3, m_ranges.tileStep);
}

std::int32_t SkinLayout::captionFontSize() const
{
    return integerAt(4, m_ranges.captionFontSize);
}

std::int32_t SkinLayout::captionFontColor() const
{
    return integerAt(5);
}

QString SkinLayout::captionFontName() const
{
    return m_lines.string(6);
}

std::int32_t SkinLayout::integerAt(qsizetype line, ValueRange range) const
{
    const QString text = m_lines.string(line);
    const std::int32_t value = platform::strToInt(text);
    // Both ends are allowed: with 1 to 100, "100" passes and "101" throws. The default range lets
    // every 32-bit number through.
    if (value < range.lowest || value > range.highest)
        throw platform::EConvertError::notInteger(text);
    return value;
}

} // namespace store
