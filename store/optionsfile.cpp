/*
 * Reads and writes the options file, whose numbers carry no names and are known by their order
 * alone. formatOptions() writes opacity, hold time and response time in the order
 * readWindowOptions() reads them, so the two must change together. Both readers open the file
 * afresh and start at its first number.
 */
#include "store/optionsfile.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/textfile.h"
#include "store/datadir.h"

#include <QFile>

namespace store {

QString optionsFilePath(const QString& dataDir)
{
    return dataFilePath(dataDir, QString::fromLatin1(kOptionsFileName));
}

StartupOptions readStartupOptions(const QString& dataDir)
{
    auto reader = platform::TextNumberReader::open(optionsFilePath(dataDir));
    StartupOptions values{};
    // The size of StartupOptions decides how many numbers are read.
    for (auto& value : values)
        value = reader.readInteger();
    return values;
}

WindowOptions readWindowOptions(const QString& dataDir)
{
    auto reader = platform::TextNumberReader::open(optionsFilePath(dataDir));
    WindowOptions options;
    options.opacity = reader.readInteger();
    options.holdTime = reader.readInteger();
    options.responseTime = reader.readInteger();
    return options;
}

QByteArray formatOptions(int opacity, const QString& holdTime, int responseTime)
{
    // holdTime goes in as given, so 80, "500" and 20 become "80 500 20".
    return QFile::encodeName(platform::intToStr(opacity) + QLatin1Char(' ') + holdTime +
                             QLatin1Char(' ') + platform::intToStr(responseTime));
}

void writeOptions(const QString& dataDir, int opacity, const QString& holdTime, int responseTime)
{
    platform::rewriteTextFile(optionsFilePath(dataDir),
                              formatOptions(opacity, holdTime, responseTime));
}

} // namespace store
