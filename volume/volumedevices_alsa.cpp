// The ALSA simple mixer as the system's volume devices: "default", then every card's "hw:N".
// A device has a family's output when it has a playback-volume element of one of its names.

#include "volume/alsalibrary.h"
#include "volume/channelrange.h"
#include "volume/volumedevice.h"
#include "volume/volumeword.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace volume {

namespace {

// Card numbers are probed by opening "hw:N" rather than listed by the kernel, so that a
// configuration can stand in for the cards (the tests rely on that). The kernel's default
// card limit is 32.
constexpr int maxCards = 32;

// Per family, the element names to look for, most wanted first.
const std::vector<const char*>& elementNames(Family family)
{
    static const std::array<std::vector<const char*>, familyCount> names{{
        {"CD"},
        {"PCM", "Master"},
        {"Synth", "FM", "MIDI"},
    }};
    return names[static_cast<int>(family)];
}

void ignoreError(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib prints its complaints to standard error; a missing device is no news to us. (The
// thread-local handler would be neater, but alsa-lib's header declares it without C linkage.)
class QuietAlsa {
public:
    explicit QuietAlsa(const alsa::Api& a) : m_api(a), m_previous(*a.snd_lib_error)
    {
        m_api.snd_lib_error_set_handler(ignoreError);
    }
    ~QuietAlsa() { m_api.snd_lib_error_set_handler(m_previous); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    const alsa::Api& m_api;
    snd_lib_error_handler_t m_previous;
};

bool deviceExists(const alsa::Api& a, const std::string& name)
{
    snd_ctl_t* ctl = nullptr;
    if (a.snd_ctl_open(&ctl, name.c_str(), 0) < 0)
        return false;
    a.snd_ctl_close(ctl);
    return true;
}

// A mixer handle opened for one read or one write: alsa-lib keeps the values it has read per
// handle, so a handle kept open would go on showing volumes that others have changed since.
class Mixer {
public:
    Mixer(const alsa::Api& a, const std::string& device) : m_api(a)
    {
        if (a.snd_mixer_open(&m_handle, 0) < 0) {
            m_handle = nullptr;
            return;
        }
        if (a.snd_mixer_attach(m_handle, device.c_str()) < 0 ||
            a.snd_mixer_selem_register(m_handle, nullptr, nullptr) < 0 ||
            a.snd_mixer_load(m_handle) < 0) {
            a.snd_mixer_close(m_handle);
            m_handle = nullptr;
        }
    }
    ~Mixer()
    {
        if (m_handle)
            m_api.snd_mixer_close(m_handle);
    }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    snd_mixer_elem_t* element(Family family) const
    {
        if (!m_handle)
            return nullptr;
        std::vector<std::max_align_t> storage(
            m_api.snd_mixer_selem_id_sizeof() / sizeof(std::max_align_t) + 1);
        auto* id = reinterpret_cast<snd_mixer_selem_id_t*>(storage.data());
        for (const char* name : elementNames(family)) {
            m_api.snd_mixer_selem_id_set_name(id, name);
            m_api.snd_mixer_selem_id_set_index(id, 0);
            snd_mixer_elem_t* element = m_api.snd_mixer_find_selem(m_handle, id);
            if (element && m_api.snd_mixer_selem_has_playback_volume(element))
                return element;
        }
        return nullptr;
    }

private:
    const alsa::Api& m_api;
    snd_mixer_t* m_handle = nullptr;
};

enum class Side { Left, Right, Middle };

Side sideOf(snd_mixer_selem_channel_id_t channel)
{
    switch (channel) {
    case SND_MIXER_SCHN_FRONT_LEFT:
    case SND_MIXER_SCHN_REAR_LEFT:
    case SND_MIXER_SCHN_SIDE_LEFT:
        return Side::Left;
    case SND_MIXER_SCHN_FRONT_RIGHT:
    case SND_MIXER_SCHN_REAR_RIGHT:
    case SND_MIXER_SCHN_SIDE_RIGHT:
        return Side::Right;
    default:
        return Side::Middle;
    }
}

class AlsaVolumeDevices final : public VolumeDevices {
public:
    // The devices are probed when first asked for, so that whoever creates this object
    // decides on which thread that happens.
    int deviceCount(Family) const override { return static_cast<int>(names().size()); }

    bool hasVolume(Family family, int device) const override
    {
        const alsa::Api* a = valid(device) ? alsa::api() : nullptr;
        if (!a)
            return false;
        const QuietAlsa quiet(*a);
        return Mixer(*a, names()[device]).element(family) != nullptr;
    }

    std::optional<std::uint32_t> volume(Family family, int device) const override
    {
        const alsa::Api* a = valid(device) ? alsa::api() : nullptr;
        if (!a)
            return std::nullopt;
        const QuietAlsa quiet(*a);
        const Mixer mixer(*a, names()[device]);
        snd_mixer_elem_t* element = mixer.element(family);
        long minimum = 0;
        long maximum = 0;
        if (!element ||
            a->snd_mixer_selem_get_playback_volume_range(element, &minimum, &maximum) < 0)
            return std::nullopt;

        const auto read = [&](snd_mixer_selem_channel_id_t channel) -> std::optional<long> {
            long raw = 0;
            if (a->snd_mixer_selem_get_playback_volume(element, channel, &raw) < 0)
                return std::nullopt;
            return raw;
        };
        const auto rawLeft = read(SND_MIXER_SCHN_FRONT_LEFT);
        if (!rawLeft)
            return std::nullopt;
        auto rawRight = rawLeft;
        if (!a->snd_mixer_selem_is_playback_mono(element) &&
            a->snd_mixer_selem_has_playback_channel(element, SND_MIXER_SCHN_FRONT_RIGHT)) {
            rawRight = read(SND_MIXER_SCHN_FRONT_RIGHT);
            if (!rawRight)
                return std::nullopt;
        }
        return volumeWord(channelFromRaw(*rawLeft, minimum, maximum),
                          channelFromRaw(*rawRight, minimum, maximum));
    }

    bool setVolume(Family family, int device, std::uint32_t word) override
    {
        const alsa::Api* a = valid(device) ? alsa::api() : nullptr;
        if (!a)
            return false;
        const QuietAlsa quiet(*a);
        const Mixer mixer(*a, names()[device]);
        snd_mixer_elem_t* element = mixer.element(family);
        long minimum = 0;
        long maximum = 0;
        if (!element ||
            a->snd_mixer_selem_get_playback_volume_range(element, &minimum, &maximum) < 0)
            return false;

        const std::uint16_t left = leftChannel(word);
        const std::uint16_t right = rightChannel(word);
        const auto middle = static_cast<std::uint16_t>((std::uint32_t{left} + right) / 2);
        if (a->snd_mixer_selem_is_playback_mono(element))
            return a->snd_mixer_selem_set_playback_volume_all(
                       element, rawFromChannel(middle, minimum, maximum)) >= 0;

        bool ok = true;
        for (int id = 0; id <= SND_MIXER_SCHN_LAST; ++id) {
            const auto channel = static_cast<snd_mixer_selem_channel_id_t>(id);
            if (!a->snd_mixer_selem_has_playback_channel(element, channel))
                continue;
            const Side side = sideOf(channel);
            const std::uint16_t value = side == Side::Left    ? left
                                        : side == Side::Right ? right
                                                              : middle;
            ok = a->snd_mixer_selem_set_playback_volume(
                     element, channel, rawFromChannel(value, minimum, maximum)) >= 0 &&
                 ok;
        }
        return ok;
    }

    // Every alsa-lib handle is closed by the time a call returns, so the library can go.
    void releaseResources() override { alsa::release(); }

private:
    const std::vector<std::string>& names() const
    {
        if (!m_names)
            m_names = probe();
        return *m_names;
    }

    static std::vector<std::string> probe()
    {
        std::vector<std::string> found;
        const alsa::Api* a = alsa::api();
        if (!a)
            return found;
        const QuietAlsa quiet(*a);
        if (deviceExists(*a, "default"))
            found.emplace_back("default");
        for (int card = 0; card < maxCards; ++card) {
            std::string name = "hw:" + std::to_string(card);
            if (deviceExists(*a, name))
                found.push_back(std::move(name));
        }
        return found;
    }

    bool valid(int device) const
    {
        return device >= 0 && device < static_cast<int>(names().size());
    }

    mutable std::optional<std::vector<std::string>> m_names;
};

} // namespace

std::unique_ptr<VolumeDevices> createSystemVolumeDevices()
{
    return std::make_unique<AlsaVolumeDevices>();
}

} // namespace volume
