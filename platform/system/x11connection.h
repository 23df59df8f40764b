#pragma once

#include <xcb/xcb.h>

namespace platform {

// Qt's own connection to the X server; none where Qt runs on another window system.
xcb_connection_t* qtConnection();

// The root window of the screen that Qt shows its windows on (the display name's screen).
xcb_window_t rootWindow(xcb_connection_t* connection);
// That screen's number.
int screenNumber();

// XCB_ATOM_NONE when the server gives no answer.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

} // namespace platform
