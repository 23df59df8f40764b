#include "panel/hourcolor.h"

#include "platform/rtl/conversions.h"
#include "store/skinfiles.h"

#include <QTime>

namespace panel {

std::int32_t hourlyColour(const QString& dataDir, int hour)
{
    const QString skin = store::readActiveSkin(dataDir);
    if (store::isCompleteSkin(skin))
        return store::readHourColor(skin, hour);
    return DefaultHourColors.at(static_cast<std::size_t>(hour));
}

int currentHour()
{
    return platform::strToInt(platform::hourText(QTime::currentTime()));
}

} // namespace panel
