/*
 * Supplies other X11 code with Qt's connection, atoms by name, and the root window, found by
 * stepping through the server's screens to the display name's number.
 */
#include "platform/system/x11connection.h"

#include <QGuiApplication>

#include <cstdlib>

namespace platform {

// The connection stays Qt's, so callers must not close it.
xcb_connection_t* qtConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

int screenNumber()
{
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // Given no name, xcb reads DISPLAY: ":0.1" gives screen 1, ":0" gives 0.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    free(host);
    return screen;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // A number beyond the last screen stops at the last.
    for (int i = 0; i < screenNumber() && it.rem > 1; ++i)
        xcb_screen_next(&it);
    return it.data ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace platform
