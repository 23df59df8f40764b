#pragma once

#include "volume/volumedevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Devices that keep the word last written, as a well-behaved sound card does, and record every
// call that the component makes.
class FakeVolumeDevices : public volume::VolumeDevices {
public:
    struct Device {
        bool hasVolume = true;
        std::uint32_t word = 0;
        bool readable = true;
    };
    struct Write {
        volume::Family family;
        int device;
        std::uint32_t word;
        bool operator==(const Write&) const = default;
    };

    // One device with volume control in every family.
    FakeVolumeDevices() { families.fill({Device{}}); }

    Device& device(volume::Family family, int n = 0) { return families[index(family)][n]; }
    int readsOf(volume::Family family) const { return reads[index(family)]; }

    int deviceCount(volume::Family family) const override
    {
        return static_cast<int>(families[index(family)].size());
    }
    bool hasVolume(volume::Family family, int n) const override
    {
        return families[index(family)].at(n).hasVolume;
    }
    std::optional<std::uint32_t> volume(volume::Family family, int n) const override
    {
        ++reads[index(family)];
        const Device& d = families[index(family)].at(n);
        if (!d.readable)
            return std::nullopt;
        return d.word;
    }
    bool setVolume(volume::Family family, int n, std::uint32_t word) override
    {
        writes.push_back({family, n, word});
        families[index(family)].at(n).word = word;
        return true;
    }
    void releaseResources() override { ++releases; }

    // The component owns the devices it is given; this stand-in lets a test keep the fake, and
    // see what was written, after the component has gone.
    std::unique_ptr<volume::VolumeDevices> handle();

    std::array<std::vector<Device>, volume::familyCount> families;
    std::vector<Write> writes;
    int releases = 0;

private:
    static int index(volume::Family family) { return static_cast<int>(family); }
    mutable std::array<int, volume::familyCount> reads{};
};

inline std::unique_ptr<volume::VolumeDevices> FakeVolumeDevices::handle()
{
    class Forward : public volume::VolumeDevices {
    public:
        explicit Forward(FakeVolumeDevices& fake) : m_fake(fake) {}
        int deviceCount(volume::Family f) const override { return m_fake.deviceCount(f); }
        bool hasVolume(volume::Family f, int n) const override { return m_fake.hasVolume(f, n); }
        std::optional<std::uint32_t> volume(volume::Family f, int n) const override
        {
            return m_fake.volume(f, n);
        }
        bool setVolume(volume::Family f, int n, std::uint32_t word) override
        {
            return m_fake.setVolume(f, n, word);
        }
        void releaseResources() override { m_fake.releaseResources(); }

    private:
        FakeVolumeDevices& m_fake;
    };
    return std::make_unique<Forward>(*this);
}
