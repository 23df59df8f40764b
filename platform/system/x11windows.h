#pragma once

// What a window manager keeps on the X server: its name, its stacking list, the frames it
// puts windows in.

#include "platform/system/stacking.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace platform {

// An xcb reply, freed as xcb wants.
template <typename Reply> std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    return {reply, &std::free};
}

// The name the running window manager gives itself; empty without one.
std::string windowManagerName(xcb_connection_t* c, xcb_window_t root);

// The window manager's windows, bottom to top (a list property of the root such as
// _NET_CLIENT_LIST_STACKING); empty without a window manager.
StackingList managedWindows(xcb_connection_t* c, xcb_window_t root, xcb_atom_t list);

// The child of the root that holds a window: the frame its window manager put it in, or the
// window itself. None when it has gone.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t window);

// Restacks a child of the root next to another; false when the server refused, as it does
// when the sibling went away meanwhile.
bool restack(xcb_connection_t* c, xcb_window_t window, xcb_window_t sibling, uint32_t mode);

} // namespace platform
