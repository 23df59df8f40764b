// A desktop of one colour for tests under a compositing manager, which draws no colour that
// xsetroot gives the root window: a window over the whole screen, below every other. Each
// line read from standard input, six hex digits RRGGBB, gives it a new colour; it answers
// "ok" once the X server has the colour. A button pressed on it prints "press X Y" with the
// pointer's place on the screen. It ends at the end of its input, and exits 2 when there is
// no display.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Waits until the server has done every request sent so far.
void sync(xcb_connection_t* c)
{
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

int main()
{
    int number = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(c))
        return 2;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number; ++i)
        xcb_screen_next(&it);
    xcb_screen_t* screen = it.data;

    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char title[] = "desktop";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    xcb_map_window(c, window);
    const std::uint32_t below[] = {XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, below);
    sync(c);

    char line[64];
    std::size_t filled = 0;
    pollfd sources[] = {{STDIN_FILENO, POLLIN, 0}, {xcb_get_file_descriptor(c), POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS) {
                const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
                std::printf("press %d %d\n", press->root_x, press->root_y);
                std::fflush(stdout);
            }
            free(event);
        }
        if (xcb_connection_has_error(c) || poll(sources, 2, -1) < 0)
            break;
        if (!(sources[0].revents & (POLLIN | POLLHUP)))
            continue;
        const ssize_t n = read(STDIN_FILENO, line + filled, sizeof line - 1 - filled);
        if (n <= 0)
            break;
        filled += std::size_t(n);
        line[filled] = 0;
        while (char* end = std::strchr(line, '\n')) {
            // A TrueColor screen of depth 24: the pixel is the colour itself.
            const std::uint32_t pixel[] = {std::uint32_t(std::strtoul(line, nullptr, 16))};
            xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXEL, pixel);
            xcb_clear_area(c, 0, window, 0, 0, 0, 0);
            sync(c);
            std::puts("ok");
            std::fflush(stdout);
            filled -= std::size_t(end + 1 - line);
            std::memmove(line, end + 1, filled + 1);
        }
        if (filled == sizeof line - 1)
            filled = 0; // no line is that long
    }
    xcb_disconnect(c);
    return 0;
}
