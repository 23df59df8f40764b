// The Windows multimedia devices: auxiliary (CD), wave output and MIDI output.

#include "volume/volumedevice.h"

#include <windows.h>

#include <mmsystem.h>

namespace volume {

namespace {

// The sizes and flags the volume search is written against.
static_assert(sizeof(AUXCAPSA) == 48);
static_assert(sizeof(WAVEOUTCAPSA) == 52);
static_assert(sizeof(MIDIOUTCAPSA) == 52);
static_assert(AUXCAPS_VOLUME == 0x0001);
static_assert(WAVECAPS_VOLUME == 0x0004);
static_assert(MIDICAPS_VOLUME == 0x0001);

// waveOutGetVolume and waveOutSetVolume declare a handle parameter but also accept a device number
// in its place, so no output has to be opened. Going through UINT_PTR makes the integer as wide as
// a pointer before the cast, which matters in 64-bit builds.
HWAVEOUT waveOutId(int device)
{
    return reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(device));
}

HMIDIOUT midiOutId(int device)
{
    return reinterpret_cast<HMIDIOUT>(static_cast<UINT_PTR>(device));
}

// Holds no state: each call goes straight to the system with the device number, so a level changed
// by another program shows at the next read, and the inherited empty releaseResources is enough.
class WinmmVolumeDevices final : public VolumeDevices {
public:
    int deviceCount(Family family) const override
    {
        switch (family) {
        case Family::CD:
            return static_cast<int>(auxGetNumDevs());
        case Family::Wave:
            return static_cast<int>(waveOutGetNumDevs());
        case Family::Midi:
            return static_cast<int>(midiOutGetNumDevs());
        }
        // Reached only with a value outside the three enumerators.
        return 0;
    }

    // A query that fails leaves the structure zeroed, so such a device counts as having no
    // volume control rather than whatever the stack held.
    bool hasVolume(Family family, int device) const override
    {
        // The number is not range-checked here: -1 would become 0xFFFFFFFF, the number of the
        // system's mapper, so callers keep to 0 up to deviceCount - 1.
        const auto id = static_cast<UINT>(device);
        switch (family) {
        case Family::CD: {
            AUXCAPSA caps{};
            return auxGetDevCapsA(id, &caps, sizeof caps) == MMSYSERR_NOERROR &&
                   (caps.dwSupport & AUXCAPS_VOLUME) != 0;
        }
        case Family::Wave: {
            WAVEOUTCAPSA caps{};
            // Wave devices flag volume control in a different bit from the other two families: a
            // dwSupport of 0x000C passes, 0x0003 does not.
            return waveOutGetDevCapsA(id, &caps, sizeof caps) == MMSYSERR_NOERROR &&
                   (caps.dwSupport & WAVECAPS_VOLUME) != 0;
        }
        case Family::Midi: {
            MIDIOUTCAPSA caps{};
            return midiOutGetDevCapsA(id, &caps, sizeof caps) == MMSYSERR_NOERROR &&
                   (caps.dwSupport & MIDICAPS_VOLUME) != 0;
        }
        }
        return false;
    }

    std::optional<std::uint32_t> volume(Family family, int device) const override
    {
        DWORD word = 0;
        // Starting from an error makes an unknown family come back empty instead of as a silent
        // word of 0.
        MMRESULT result = MMSYSERR_BADDEVICEID;
        switch (family) {
        case Family::CD:
            result = auxGetVolume(static_cast<UINT>(device), &word);
            break;
        case Family::Wave:
            result = waveOutGetVolume(waveOutId(device), &word);
            break;
        case Family::Midi:
            result = midiOutGetVolume(midiOutId(device), &word);
            break;
        }
        if (result != MMSYSERR_NOERROR)
            return std::nullopt;
        // Windows packs left low and right high, just as VolumeDevices does, so the word passes
        // unconverted.
        return static_cast<std::uint32_t>(word);
    }

    bool setVolume(Family family, int device, std::uint32_t word) override
    {
        MMRESULT result = MMSYSERR_BADDEVICEID;
        switch (family) {
        case Family::CD:
            result = auxSetVolume(static_cast<UINT>(device), word);
            break;
        case Family::Wave:
            result = waveOutSetVolume(waveOutId(device), word);
            break;
        case Family::Midi:
            result = midiOutSetVolume(midiOutId(device), word);
            break;
        }
        return result == MMSYSERR_NOERROR;
    }
};

} // namespace

// Each backend file defines this same function, so a program can link only one of them.
std::unique_ptr<VolumeDevices> createSystemVolumeDevices()
{
    return std::make_unique<WinmmVolumeDevices>();
}

} // namespace volume
