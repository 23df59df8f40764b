#include "volume/volumecontrol.h"

#include "platform/system/memory.h"
#include "platform/vcl/tsliders.h"
#include "platform/vcl/ttimer.h"
#include "volume/volumeword.h"

#include <algorithm>

namespace volume {

namespace {

constexpr std::uint32_t defaultInterval = 500;
// Long enough that dragging the slider or a run of reveals keeps the devices open.
constexpr int releaseDelay = 3000;
constexpr int levelMax = 255;

Family familyOf(int index)
{
    return static_cast<Family>(index);
}

// A vertical bar has its minimum at the top, where full volume belongs.
int positionFor(const platform::TTrackBar& bar, int level)
{
    return bar.orientation() == Qt::Vertical ? levelMax - level : level;
}

} // namespace

TVolumeControl::TVolumeControl(QObject* owner, std::unique_ptr<VolumeDevices> devices)
    : QObject(owner), m_devices(std::move(devices))
{
    FTimer = new platform::TTimer(this, defaultInterval);
    FTimer->onTimer = [this](QObject* sender) { UpdateTrackBars(sender); };
    m_releaseTimer = new QTimer(this);
    m_releaseTimer->setSingleShot(true);
    m_releaseTimer->setInterval(releaseDelay);
    connect(m_releaseTimer, &QTimer::timeout, this, [this] {
        if (!m_devices)
            return;
        m_devices->releaseResources();
        // What the sound library parsed and kept is free now; let the system have it back.
        platform::releaseFreedMemory();
    });
    // The search may open every sound device (and a sound server behind "default"); it runs
    // beside the rest of start-up and is waited for when a volume is first wanted.
    if (m_devices)
        m_search = std::thread([this] { FindDevices(); });
    updatePolling();
}

void TVolumeControl::ensureDevices() const
{
    if (!m_search.joinable())
        return;
    m_search.join();
    devicesUsed();
}

void TVolumeControl::updatePolling()
{
    // A tick without a linked bar does nothing; the timer sleeps until a bar is linked.
    const bool anyLinked =
        std::any_of(FTrackBars.begin(), FTrackBars.end(), [](auto* bar) { return bar != nullptr; });
    FTimer->setIdle(!anyLinked);
}

TVolumeControl::~TVolumeControl()
{
    if (m_search.joinable())
        m_search.join();
    // The timer goes first so that no tick can reach a half-destroyed component.
    delete FTimer;
    FTimer = nullptr;
    for (platform::TTrackBar* bar : FTrackBars) {
        if (bar)
            bar->onChange.handler = nullptr;
    }
}

std::uint32_t TVolumeControl::Interval() const
{
    return FTimer->interval();
}

void TVolumeControl::setInterval(std::uint32_t milliseconds)
{
    FTimer->setInterval(milliseconds);
}

void TVolumeControl::Notification(QObject* component, Operation operation)
{
    if (operation != Operation::Remove)
        return;
    for (platform::TTrackBar*& bar : FTrackBars) {
        if (bar == component)
            bar = nullptr;
    }
    updatePolling();
}

void TVolumeControl::FindDevices()
{
    for (int index = 0; index < familyCount; ++index) {
        FDeviceIds[index] = noDevice;
        if (!m_devices)
            continue;
        const Family family = familyOf(index);
        const int count = m_devices->deviceCount(family);
        for (int device = 0; device < count; ++device) {
            if (m_devices->hasVolume(family, device)) {
                FDeviceIds[index] = device;
                break;
            }
        }
    }
}

void TVolumeControl::devicesUsed() const
{
    if (m_devices)
        m_releaseTimer->start();
}

std::uint8_t TVolumeControl::GetVolume(int index) const
{
    ensureDevices();
    std::uint32_t word = 0;
    if (FDeviceIds[index] != noDevice) {
        word = m_devices->volume(familyOf(index), FDeviceIds[index]).value_or(0);
        devicesUsed();
    }
    return levelFromWord(word);
}

void TVolumeControl::SetVolume(int index, std::uint8_t level)
{
    ensureDevices();
    if (FDeviceIds[index] == noDevice)
        return;
    // A device that refuses the volume is left as it is; there is nobody to tell.
    m_devices->setVolume(familyOf(index), FDeviceIds[index], wordFromLevel(level));
    devicesUsed();
}

void TVolumeControl::SetTrackBar(int index, platform::TTrackBar* bar)
{
    platform::TTrackBar* old = FTrackBars[index];
    if (bar == old)
        return;
    FTrackBars[index] = bar;
    // A bar no longer linked anywhere loses the hook, so that it stops setting the device.
    if (old && !isLinked(old)) {
        old->onChange.handler = nullptr;
        disconnect(old, &QObject::destroyed, this, &TVolumeControl::barDestroyed);
    }
    if (bar)
        connect(bar, &QObject::destroyed, this, &TVolumeControl::barDestroyed,
                Qt::UniqueConnection);
    updatePolling();
    UpdateTrackBars(this);
}

void TVolumeControl::UpdateTrackBars(QObject*)
{
    for (int index = 0; index < familyCount; ++index) {
        platform::TTrackBar* bar = FTrackBars[index];
        if (!bar)
            continue;
        bar->setMinimum(0);
        bar->setMaximum(levelMax);
        bar->setPosition(positionFor(*bar, GetVolume(index)));
        // The hook goes in after the position, so that linking a bar writes nothing. The bar's
        // previous handler, run by that move, may have unlinked it.
        if (FTrackBars[index] == bar)
            bar->onChange.handler = [this](QObject* sender) { TrackBarChange(sender); };
    }
}

void TVolumeControl::TrackBarChange(QObject* sender)
{
    for (int index = 0; index < familyCount; ++index) {
        platform::TTrackBar* bar = FTrackBars[index];
        if (!bar || bar != sender)
            continue;
        // The application may have given the bar another range since the last tick; a position
        // beyond it means the nearest end.
        const int level = std::clamp(positionFor(*bar, bar->position()), 0, levelMax);
        SetVolume(index, static_cast<std::uint8_t>(level));
    }
}

bool TVolumeControl::isLinked(const platform::TTrackBar* bar) const
{
    return std::find(FTrackBars.begin(), FTrackBars.end(), bar) != FTrackBars.end();
}

void TVolumeControl::barDestroyed(QObject* bar)
{
    Notification(bar, Operation::Remove);
}

} // namespace volume
