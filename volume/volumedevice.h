#pragma once

// The sound devices as the volume component sees them. Free of Qt on purpose: the Windows
// backend is compiled with a cross compiler that has no Qt.

#include <cstdint>
#include <memory>
#include <optional>

namespace volume {

// The three kinds of output, numbered as the component's property indexes.
enum class Family : int { CD = 0, Wave = 1, Midi = 2 };
inline constexpr int familyCount = 3;

// Devices of each family are numbered from 0. A volume word holds the left channel in its low
// 16 bits and the right channel in its high 16 bits, 0x0000 silent and 0xFFFF full.
class VolumeDevices {
public:
    virtual ~VolumeDevices() = default;

    virtual int deviceCount(Family family) const = 0;
    virtual bool hasVolume(Family family, int device) const = 0;
    // Empty when the device cannot be read.
    virtual std::optional<std::uint32_t> volume(Family family, int device) const = 0;
    // False when the device did not take the volume.
    virtual bool setVolume(Family family, int device, std::uint32_t word) = 0;
    // Lets go of what the system's sound interface holds between calls (its library, its
    // configuration); the next call takes it up again.
    virtual void releaseResources() {}
};

// The devices of the system the program runs on; which backend this is is chosen when the
// program is built. Never null.
std::unique_ptr<VolumeDevices> createSystemVolumeDevices();

} // namespace volume
