#include "platform/system/keyboardfocus.h"

#include "platform/system/x11connection.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

namespace {

// The source of an activation request that a user asked for through a tool rather than by
// clicking the window, as pagers and docks send it: window managers grant it without the
// checks that keep programs from stealing the focus.
constexpr std::uint32_t kSourceUser = 2;
constexpr std::uint32_t kPointerRoot = XCB_INPUT_FOCUS_POINTER_ROOT;

xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_window_t windowProperty(xcb_connection_t* c, xcb_window_t window, const char* name)
{
    const auto cookie = xcb_get_property(c, 0, window, internAtom(c, name), XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    xcb_window_t value = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return value;
}

struct Attributes {
    bool exists = false;
    bool viewable = false;
    bool overrideRedirect = false;
};

Attributes attributesOf(xcb_connection_t* c, xcb_window_t window)
{
    Attributes result;
    if (window == XCB_WINDOW_NONE)
        return result;
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (reply) {
        result.exists = true;
        result.viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
        result.overrideRedirect = reply->override_redirect != 0;
    }
    free(reply);
    return result;
}

bool windowManagerRunning(xcb_connection_t* c)
{
    return attributesOf(c, windowProperty(c, rootOf(c), "_NET_SUPPORTING_WM_CHECK")).exists;
}

void askToActivate(xcb_connection_t* c, xcb_window_t window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = internAtom(c, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = kSourceUser;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// The current time rather than the time of the last event this program saw: the server
// ignores a request older than the last change of focus, which another client may have made
// since.
void focusDirectly(xcb_connection_t* c, xcb_window_t window)
{
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
}

} // namespace

FocusOwner keyboardFocusOwner(const QWidget* own)
{
    FocusOwner owner;
    xcb_connection_t* c = qtConnection();
    if (!c)
        return owner;
    const auto ownId = own ? static_cast<xcb_window_t>(own->internalWinId()) : xcb_window_t{XCB_WINDOW_NONE};
    const xcb_window_t active = windowProperty(c, rootOf(c), "_NET_ACTIVE_WINDOW");
    if (active != ownId)
        owner.activeWindow = active;
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    // None and the pointer root name no window to hand back to.
    if (focus && focus->focus != ownId && focus->focus != kPointerRoot)
        owner.focusWindow = focus->focus;
    free(focus);
    return owner;
}

bool takeKeyboardFocus(QWidget* window)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // A window that no window manager manages takes the keyboard itself; a managed one asks
    // its manager, which would otherwise take it back.
    if (!attributesOf(c, id).overrideRedirect && windowManagerRunning(c))
        askToActivate(c, id);
    else
        focusDirectly(c, id);
    xcb_flush(c);
    return true;
}

void returnKeyboardFocus(const FocusOwner& owner)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return;
    // A window manager hands the keyboard to its active window itself, and would take it back
    // from a window given it behind its back; without one, the window that had the input.
    if (attributesOf(c, owner.activeWindow).viewable && windowManagerRunning(c))
        askToActivate(c, owner.activeWindow);
    else if (attributesOf(c, owner.focusWindow).viewable)
        focusDirectly(c, owner.focusWindow);
    else
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, kPointerRoot, XCB_CURRENT_TIME);
    xcb_flush(c);
}

} // namespace platform
