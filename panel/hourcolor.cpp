/*
 * Picks the colour for an hour from the active skin, or from a built-in table when that skin is
 * incomplete, and holds one adjustable interval shared by all callers.
 */
#include "panel/hourcolor.h"

#include "panel/design.h"
#include "platform/rtl/conversions.h"
#include "store/skinfiles.h"

#include <QTime>

namespace panel {

namespace {
int hourlyInterval = kHourlyColourInterval;
} // namespace

std::int32_t hourlyColour(const QString& dataDir, int hour)
{
    const QString skin = store::readActiveSkin(dataDir);
    if (store::isCompleteSkin(skin))
        return store::readHourColor(skin, hour);
    // A negative hour becomes a huge index in the cast, so at() throws for it as for one past the
    // table's end.
    return DefaultHourColors.at(static_cast<std::size_t>(hour));
}

int currentHour()
{
    return platform::strToInt(platform::hourText(QTime::currentTime()));
}

int hourlyColourInterval()
{
    return hourlyInterval;
}

void setHourlyColourInterval(int milliseconds)
{
    hourlyInterval = milliseconds;
}

} // namespace panel
