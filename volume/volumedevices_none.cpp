// For systems without a supported sound interface: no device at all, so every volume reads 0
// and writes go nowhere.

#include "volume/volumedevice.h"

namespace volume {

namespace {

class NoVolumeDevices final : public VolumeDevices {
public:
    int deviceCount(Family) const override { return 0; }
    bool hasVolume(Family, int) const override { return false; }
    std::optional<std::uint32_t> volume(Family, int) const override { return std::nullopt; }
    bool setVolume(Family, int, std::uint32_t) override { return false; }
};

} // namespace

std::unique_ptr<VolumeDevices> createSystemVolumeDevices()
{
    return std::make_unique<NoVolumeDevices>();
}

} // namespace volume
