#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace store {

// option.cfg: opacity, hold time and response time as whole numbers separated by blanks.
inline constexpr const char* kOptionsFileName = "option.cfg";
inline constexpr int kStartupOptionCount = 51;

using StartupOptions = std::array<std::int32_t, kStartupOptionCount>;

struct WindowOptions {
    std::int32_t opacity = 0;
    std::int32_t holdTime = 0;
    std::int32_t responseTime = 0;
};

QString optionsFilePath(const QString& dataDir);

// Start-up reads 51 values; any I/O or number error throws before anything is returned.
StartupOptions readStartupOptions(const QString& dataDir);
// The settings window reads the first three.
WindowOptions readWindowOptions(const QString& dataDir);

// "200 3000 400": three fields, single blanks, no line end.
QByteArray formatOptions(int opacity, const QString& holdTime, int responseTime);
void writeOptions(const QString& dataDir, int opacity, const QString& holdTime, int responseTime);

} // namespace store
