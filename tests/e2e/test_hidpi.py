"""The bar at a scale factor of 2 (QT_SCALE_FACTOR=2): every logical pixel is two by two on
the screen, and what the bar shows is drawn for that."""

import datetime
import os
import subprocess

from xsession import SessionTest, wait_for

SCALE = 2
GREY = (128, 128, 128)  # every picture of make_skin()
PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                        "pictures")
# The built-in hourly colours (0x00BBGGRR), the see-through key when no skin is active.
HOUR_COLOURS = [0x000000, 0x292929, 0x5A4543, 0x8F6A52, 0x9B8446, 0xB9B64A, 0xB99339, 0x60A82B,
                0x259436, 0x23966B, 0x23968A, 0x236896, 0x233A96, 0x0C75CB, 0x09BACE, 0x07CF8E,
                0x1BD006, 0x519A47, 0xC8D204, 0xD37103, 0xD53202, 0x6C0500, 0x373737, 0x2F0200]


def hour_key():
    colour = HOUR_COLOURS[datetime.datetime.now().hour]
    return colour & 0xFF, colour >> 8 & 0xFF, colour >> 16


def rgba_picture(name):
    """A design picture as (width, height, RGBA bytes)."""
    path = os.path.join(PICTURES, name)
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                          check=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    return int(size[0]), int(size[1]), data


class HighDensity(SessionTest):
    window_manager = True
    scale = SCALE

    def start_bar(self, links=b"", skin=True):
        folder = self.x.make_skin() if skin else "/no/skin"
        # A long hold time keeps the bar down while it is looked at.
        self.x.standard_files(links=links, options=b"255 60000 200",
                              skin=folder.encode() + b"\r\n")
        self.x.launch()
        bar = self.x.reveal(column=90)
        self.x.move_pointer(640, 600)
        return bar

    def at(self, bar, x, y):
        """Screen point of a logical point of the bar."""
        return bar["x"] + x * SCALE, bar["y"] + y * SCALE

    def icon_extent(self, bar):
        """Width and height, in screen pixels, of what the first tile shows."""
        shot = self.x.screenshot()
        left, top = self.at(bar, 117, 11)
        drawn = [(x, y) for x in range(40 * SCALE) for y in range(34 * SCALE)
                 if shot.pixel(left + x, top + y) != GREY]
        if not drawn:
            return 0, 0
        return (max(x for x, _ in drawn) - min(x for x, _ in drawn) + 1,
                max(y for _, y in drawn) - min(y for _, y in drawn) + 1)

    def test_tile_icon_fills_its_32_logical_pixels(self):
        bar = self.start_bar(links=b"/tmp\r\n/tmp\r\n")
        # The highlight frame follows the pointer to the second tile, off the first one.
        self.x.move_pointer(*self.at(bar, 167 + 16, 11 + 16))
        extent = wait_for(lambda: (lambda e: e if max(e) <= 32 * SCALE else None)(
            self.icon_extent(bar)), 5)
        self.assertTrue(extent, "more than the icon shows on the first tile: %s"
                        % (self.icon_extent(bar),))
        self.assertGreater(max(extent), 24 * SCALE,
                           "a folder icon of %d x %d screen pixels does not fill 32 logical ones"
                           % extent)

    def switch_difference(self, bar, picture):
        """The largest channel difference between the switch on the screen and its picture
        for this scale drawn over the skin's grey."""
        width, height, rgba = picture
        shot = self.x.screenshot()
        left, top = self.at(bar, 111, 8)
        worst = 0
        for y in range(height):
            for x in range(31 * SCALE):  # its box is 31 wide
                r, g, b, a = rgba[(y * width + x) * 4:(y * width + x) * 4 + 4]
                expected = [(c * a + grey * (255 - a)) / 255 for c, grey in zip((r, g, b), GREY)]
                seen = shot.pixel(left + x, top + y)
                worst = max(worst, max(abs(s - e) for s, e in zip(seen, expected)))
        return worst

    def test_switch_icon_is_its_sharp_picture_pixel_for_pixel(self):
        bar = self.start_bar()
        picture = rgba_picture("switch-on@2x.png")
        self.assertEqual(picture[:2], (32 * SCALE, 32 * SCALE))
        if not wait_for(lambda: self.switch_difference(bar, picture) <= 3, 5):
            self.fail("the switch is not drawn from its picture for this scale: channels differ "
                      "by up to %d" % self.switch_difference(bar, picture))

    def test_rounded_ends_show_no_pixel_of_the_key_colour(self):
        before = hour_key()
        bar = self.start_bar(links=b"/tmp\r\n", skin=False)

        def key_pixels():
            shot = self.x.screenshot()
            keys = {before, hour_key()}
            return [(x, y) for x in range(bar["width"]) for y in range(bar["height"])
                    if shot.pixel(bar["x"] + x, bar["y"] + y) in keys]

        if not wait_for(lambda: not key_pixels(), 5):
            self.fail("the shape must follow the pictures' screen pixels; the key colour shows at "
                      "%s" % key_pixels()[:10])
