/*
 * Adjusts single windows on X11 by talking to the X server over the connection Qt already holds.
 * Each function fetches that connection first and, when there is none, does nothing, reports false
 * or falls back on Qt alone. Requests that change a window are only queued by xcb, so the
 * functions that send them end with a flush, while the pointer query waits for its reply. Nothing
 * is remembered here between calls: the states and shapes live on the server.
 */
#include "platform/system/windowsystem.h"

#include "platform/system/x11connection.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <array>
#include <vector>

namespace platform {

void keepOffTaskbar(QWidget* window)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return;
    // winId() creates the X window when the widget has none yet, so the state can be set before
    // the first show.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skip = {internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                            internAtom(c, "_NET_WM_STATE_SKIP_PAGER")};

    if (window->isVisible()) {
        // A mapped window asks the window manager.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = 1; // add
        event.data.data32[1] = skip[0];
        event.data.data32[2] = skip[1];
        event.data.data32[3] = 1; // from an application
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // The message goes to the root with both substructure masks because window managers listen
        // there for such requests. One message has room for two states, so both are added
        // together.
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        // A withdrawn window carries the state itself; Qt keeps these atoms when it maps it.
        QList<xcb_atom_t> atoms;
        const auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
            // A window without the property answers with no type and format 0, and the list then
            // starts empty.
            if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
                const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
                // The length is in bytes and an atom takes four, so 12 bytes are 3 atoms.
                const int count = xcb_get_property_value_length(reply) / 4;
                for (int i = 0; i < count; ++i)
                    atoms.append(data[i]);
            }
            free(reply);
        }
        // The write below replaces the whole property, so the states already there are kept and
        // only absent ones added. With the taskbar atom present, just the pager atom is appended,
        // and repeated calls add no duplicates.
        for (const xcb_atom_t atom : skip) {
            if (!atoms.contains(atom))
                atoms.append(atom);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(atoms.size()), atoms.constData());
    }
    xcb_flush(c);
}

bool setDeviceShape(QWidget* window, const QRegion& devicePixels)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    // xcb keeps this answer for the connection and owns it, so it is not freed.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    if (!shape || !shape->present)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // An empty region needs its own request: a list of no rectangles would leave the window no
    // visible area, while a mask of none restores its default shape.
    if (devicePixels.isEmpty()) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangles;
        rectangles.reserve(static_cast<std::size_t>(devicePixels.rectCount()));
        for (const QRect& r : devicePixels)
            rectangles.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                                  static_cast<uint16_t>(r.width()),
                                  static_cast<uint16_t>(r.height())});
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                             id, 0, 0, static_cast<uint32_t>(rectangles.size()), rectangles.data());
    }
    xcb_flush(c);
    return true;
}

void takeNoInput(QWidget* window)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !window->windowHandle())
        return;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    if (!shape || !shape->present)
        return;
    // The platform window's own id: Qt may have made the X window anew since the widget
    // learnt its id.
    const auto id = static_cast<xcb_window_t>(window->windowHandle()->winId());
    // Here the list of no rectangles is intended, as it empties the input shape. The bounding
    // shape is untouched, so the window stays visible.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0,
                         0, 0, nullptr);
    xcb_flush(c);
}

void setOpacity(QWidget* window, double opacity)
{
    window->setWindowOpacity(opacity);
    if (xcb_connection_t* c = qtConnection())
        xcb_flush(c);
}

bool pointerButtonHeld()
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return QGuiApplication::mouseButtons() != Qt::NoButton;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!reply)
        return QGuiApplication::mouseButtons() != Qt::NoButton;
    constexpr uint16_t kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                  XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                  XCB_KEY_BUT_MASK_BUTTON_5;
    // The mask also holds the modifier keys. Shift with button 1 is 0x0101, which leaves 0x0100
    // and counts as held; Shift alone, 0x0001, leaves 0.
    const bool held = (reply->mask & kButtons) != 0;
    free(reply);
    return held;
}

} // namespace platform
