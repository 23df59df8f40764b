#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace panel {

// The bar's colour for each hour when the active skin brings none (0x00BBGGRR numbers).
inline constexpr std::array<std::int32_t, 24> DefaultHourColors = {
    0,        2697513,  5915971,  9398866,  10191942, 12170826, 12161849, 6334507,
    2462774,  2332267,  2332298,  2320534,  2308758,  816587,   637646,   511886,
    1822726,  5347911,  13160964, 13857027, 13971970, 7079168,  3618615,  3080704,
};

// The colour for an hour: line `hour` of the active skin's color.dat when that skin is
// complete, the built-in table otherwise. Reads skin.dat afresh; throws what the reads throw.
std::int32_t hourlyColour(const QString& dataDir, int hour);

// The current hour as the clock shows it on the 24-hour dial.
int currentHour();

// How often the bar takes the hour's colour: the designed 1,000 s. The endurance run's build
// of the program (bench/soakbar.cpp) sets a shorter one before the bar is made, so that a
// day's colours pass in minutes; the program itself never changes it.
int hourlyColourInterval();
void setHourlyColourInterval(int milliseconds);

} // namespace panel
