#pragma once

#include "volume/volumedevice.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <thread>

namespace platform {
class TTimer;
class TTrackBar;
} // namespace platform

namespace volume {

// Reads and sets the CD, wave and MIDI output volumes as levels 0..255, and keeps up to three
// linked track bars in step with them: its timer moves the bars to the devices' levels, and
// moving a bar sets its device. Each output uses the lowest-numbered device of its family that
// has volume control, chosen once by a search that starts at construction and is waited for
// when a volume is first wanted; without one the output reads 0 and ignores writes. Nothing
// here reports an error.
class TVolumeControl : public QObject {
public:
    explicit TVolumeControl(QObject* owner,
                            std::unique_ptr<VolumeDevices> devices = createSystemVolumeDevices());
    ~TVolumeControl() override;

    // Polling period of the linked bars in milliseconds; 0 stops the polling.
    std::uint32_t Interval() const;
    void setInterval(std::uint32_t milliseconds);

    std::uint8_t CDVolume() const { return GetVolume(cdIndex); }
    void setCDVolume(std::uint8_t level) { SetVolume(cdIndex, level); }
    std::uint8_t WaveVolume() const { return GetVolume(waveIndex); }
    void setWaveVolume(std::uint8_t level) { SetVolume(waveIndex, level); }
    std::uint8_t MidiVolume() const { return GetVolume(midiIndex); }
    void setMidiVolume(std::uint8_t level) { SetVolume(midiIndex, level); }

    // Linked bars are not owned; null unlinks. A bar that is destroyed unlinks itself.
    platform::TTrackBar* CDTrackBar() const { return FTrackBars[cdIndex]; }
    void setCDTrackBar(platform::TTrackBar* bar) { SetTrackBar(cdIndex, bar); }
    platform::TTrackBar* WaveTrackBar() const { return FTrackBars[waveIndex]; }
    void setWaveTrackBar(platform::TTrackBar* bar) { SetTrackBar(waveIndex, bar); }
    platform::TTrackBar* MidiTrackBar() const { return FTrackBars[midiIndex]; }
    void setMidiTrackBar(platform::TTrackBar* bar) { SetTrackBar(midiIndex, bar); }

    // The polling timer, for those who need to see whether it runs.
    const platform::TTimer& timer() const { return *FTimer; }
    // The timer that lets the devices go once they have not been used for a while.
    QTimer& releaseTimer() const { return *m_releaseTimer; }

protected:
    enum class Operation { Insert, Remove };
    // The notice that a component goes away: every link to it is cleared.
    void Notification(QObject* component, Operation operation);

private:
    static constexpr int cdIndex = static_cast<int>(Family::CD);
    static constexpr int waveIndex = static_cast<int>(Family::Wave);
    static constexpr int midiIndex = static_cast<int>(Family::Midi);
    static constexpr int noDevice = -1;

    std::uint8_t GetVolume(int index) const;
    void SetVolume(int index, std::uint8_t level);
    void SetTrackBar(int index, platform::TTrackBar* bar);
    void UpdateTrackBars(QObject* sender);
    void TrackBarChange(QObject* sender);
    void FindDevices();

    bool isLinked(const platform::TTrackBar* bar) const;
    void updatePolling();
    void barDestroyed(QObject* bar);
    void devicesUsed() const;
    void ensureDevices() const;

    std::unique_ptr<VolumeDevices> m_devices;
    std::array<std::int32_t, familyCount> FDeviceIds{noDevice, noDevice, noDevice};
    std::array<platform::TTrackBar*, familyCount> FTrackBars{};
    platform::TTimer* FTimer = nullptr;
    QTimer* m_releaseTimer = nullptr;
    // Finds the devices; joined before FDeviceIds is first read.
    mutable std::thread m_search;
};

} // namespace volume
