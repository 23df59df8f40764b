/*
 * Reads what a window manager publishes on the X server and changes the stacking order. Windows
 * can vanish between two requests, so a failed lookup comes back as an empty result or no window,
 * and a refused restack as false. Replies are held through owned(), which frees them on every
 * return path. restack() needs two windows with the same parent, which topLevelOf() finds for
 * windows that sit inside frames.
 */
#include "platform/system/x11windows.h"

#include "platform/system/x11connection.h"

namespace platform {

namespace {

xcb_window_t windowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    const auto cookie = xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1);
    xcb_generic_error_t* error = nullptr; // a window that has gone: no answer, nothing to say
    auto reply = owned(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
    // A property of another type comes back without value bytes, so the length is tested before
    // the value is read.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

std::string windowManagerName(xcb_connection_t* c, xcb_window_t root)
{
    // The name takes two lookups: the root points to a check window, and that window carries the
    // name.
    const xcb_window_t check = windowProperty(c, root, internAtom(c, "_NET_SUPPORTING_WM_CHECK"));
    if (check == XCB_WINDOW_NONE)
        return {};
    const auto cookie = xcb_get_property(c, 0, check, internAtom(c, "_NET_WM_NAME"),
                                         internAtom(c, "UTF8_STRING"), 0, 64);
    xcb_generic_error_t* error = nullptr;
    auto reply = owned(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
    if (!reply || reply->format != 8)
        return {};
    // The bytes have no terminating zero, so their length is passed along.
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

StackingList managedWindows(xcb_connection_t* c, xcb_window_t root, xcb_atom_t list)
{
    StackingList windows;
    // Reads at most 8192 entries; further ones are left out.
    const auto cookie = xcb_get_property(c, 0, root, list, XCB_ATOM_WINDOW, 0, 8192);
    if (auto reply = owned(xcb_get_property_reply(c, cookie, nullptr));
        reply && reply->format == 32 && reply->type == XCB_ATOM_WINDOW) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        windows.assign(ids, ids + xcb_get_property_value_length(reply.get()) / 4);
    }
    return windows;
}

xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t window)
{
    // Climbs one parent per pass. For a window in a frame on the root, the first pass moves to the
    // frame and the second returns it. After 16 passes without reaching the root it gives up.
    for (int depth = 0; depth < 16; ++depth) {
        xcb_generic_error_t* error = nullptr; // it has gone
        auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, window), &error));
        std::free(error);
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

bool restack(xcb_connection_t* c, xcb_window_t window, xcb_window_t sibling, uint32_t mode)
{
    // The values must follow the order of the mask bits: sibling first, then stack mode.
    const uint32_t values[] = {sibling, mode};
    const auto cookie = xcb_configure_window_checked(
        c, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    // Waits for the server's verdict; no error object means success.
    return !owned(xcb_request_check(c, cookie));
}

} // namespace platform
