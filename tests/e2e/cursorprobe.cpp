// Prints the pointer's picture as the X server shows it now (XFixes): "WIDTH HEIGHT PIXELS",
// the pixels as eight hexadecimal digits each (premultiplied ARGB), row by row. Exits 2 when
// there is no display or no XFixes.
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    free(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    xcb_xfixes_get_cursor_image_reply_t* image =
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr);
    if (!image)
        return 2;
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(image);
    std::printf("%d %d ", image->width, image->height);
    for (int i = 0; i < image->width * image->height; ++i)
        std::printf("%08x", static_cast<unsigned>(pixels[i]));
    std::printf("\n");
    free(image);
    xcb_disconnect(c);
    return 0;
}
