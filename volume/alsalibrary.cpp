/*
 * Loads alsa-lib on demand and hands out a table of its functions. api() fills the table once and
 * returns the same one until release() unloads the library, after which the next call loads it
 * again.
 */
#include "volume/alsalibrary.h"

#include <dlfcn.h>

namespace volume::alsa {

namespace {

struct Loaded {
    void* handle = nullptr;
    Api api;
};

Loaded& loaded()
{
    static Loaded library;
    return library;
}

template <typename Pointer> bool resolve(void* handle, const char* name, Pointer& pointer)
{
    pointer = reinterpret_cast<Pointer>(dlsym(handle, name));
    return pointer != nullptr;
}

} // namespace

const Api* api()
{
    Loaded& library = loaded();
    if (library.handle)
        return &library.api;
    void* handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    Api api;
    // This symbol is a variable holding a function pointer, so dlsym gives the variable's address.
    bool complete = resolve(handle, "snd_lib_error", api.snd_lib_error);
// resolve() stands before the && so that every name is looked up even after one has failed.
#define TRELLANE_ALSA_RESOLVE(name) complete = resolve(handle, #name, api.name) && complete;
    TRELLANE_ALSA_FUNCTIONS(TRELLANE_ALSA_RESOLVE)
#undef TRELLANE_ALSA_RESOLVE
    if (!complete) {
        dlclose(handle);
        return nullptr;
    }
    // Stored only once complete, so a failed load is tried again on the next call.
    library.handle = handle;
    library.api = api;
    return &library.api;
}

void release()
{
    Loaded& library = loaded();
    if (!library.handle)
        return;
    // The configuration tree and the plugins it loaded would otherwise stay behind, and keep
    // the library itself in memory.
    library.api.snd_config_update_free_global();
    dlclose(library.handle);
    library = Loaded{};
}

} // namespace volume::alsa
