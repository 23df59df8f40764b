#pragma once

// alsa-lib, loaded while the volume is in use rather than linked for the program's whole
// life: the bar reads the volume now and then, and between times the library's code and its
// parsed configuration would be half a megabyte of memory doing nothing.

#include <alsa/asoundlib.h>

namespace volume::alsa {

#define TRELLANE_ALSA_FUNCTIONS(F)                                                                 \
    F(snd_lib_error_set_handler)                                                                   \
    F(snd_config_update_free_global)                                                               \
    F(snd_ctl_open)                                                                                \
    F(snd_ctl_close)                                                                               \
    F(snd_mixer_open)                                                                              \
    F(snd_mixer_attach)                                                                            \
    F(snd_mixer_selem_register)                                                                    \
    F(snd_mixer_load)                                                                              \
    F(snd_mixer_close)                                                                             \
    F(snd_mixer_find_selem)                                                                        \
    F(snd_mixer_selem_id_sizeof)                                                                   \
    F(snd_mixer_selem_id_set_name)                                                                 \
    F(snd_mixer_selem_id_set_index)                                                                \
    F(snd_mixer_selem_has_playback_volume)                                                         \
    F(snd_mixer_selem_has_playback_channel)                                                        \
    F(snd_mixer_selem_is_playback_mono)                                                            \
    F(snd_mixer_selem_get_playback_volume_range)                                                   \
    F(snd_mixer_selem_get_playback_volume)                                                         \
    F(snd_mixer_selem_set_playback_volume)                                                         \
    F(snd_mixer_selem_set_playback_volume_all)

// The entry points used, typed as alsa-lib's header declares them.
struct Api {
#define TRELLANE_ALSA_POINTER(name) decltype(&::name) name = nullptr;
    TRELLANE_ALSA_FUNCTIONS(TRELLANE_ALSA_POINTER)
#undef TRELLANE_ALSA_POINTER
    snd_lib_error_handler_t* snd_lib_error = nullptr;
};

// The library, loaded on the first call after a release; null when it cannot be loaded or
// lacks an entry point, which the caller treats as a system without sound devices.
const Api* api();

// Frees alsa-lib's global configuration and unloads it. No handle of alsa-lib may be open.
void release();

} // namespace volume::alsa
