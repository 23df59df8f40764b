"""Skins as a user sees them: the bar wearing a skin over the desktop, and the skin window."""

import os

from xsession import SessionTest, png, wait_for

ROOT = (0x3A, 0x6E, 0xA5)
KEY = 0x00402010  # as color.dat holds it: 0x00BBGGRR
KEY_RGB = (0x10, 0x20, 0x40)
PICTURE = (128, 128, 128)  # every picture of make_skin()


def reveal(x):
    """Slides the bar down, then moves the pointer away so that it covers nothing."""
    shown = x.reveal(column=20)
    x.move_pointer(640, 600)
    return shown


def start_skinned_bar(x, links=b"", **skin):
    folder = x.make_skin(key=KEY, **skin)
    # A long hold time keeps the bar down while it is looked at.
    x.standard_files(links=links, options=b"255 30000 200", skin=folder.encode() + b"\r\n")
    x.launch()
    return x.wait_panel(lambda p: p["y"] == -55)


class SkinnedBar(SessionTest):
    def test_key_colour_shows_the_desktop_and_the_pictures_stay(self):
        start_skinned_bar(self.x)
        panel = reveal(self.x)
        left, width = panel["x"], panel["width"]
        shot = self.x.screenshot()
        seen_key = [(column, row) for column in range(width) for row in range(63)
                    if shot.pixel(left + column, row) == KEY_RGB]
        self.assertEqual(seen_key, [], "no pixel of the key colour may show")
        # The bar's own background, which has the key colour: left and right of the end
        # pictures, and below the pictures, which start a row above the window.
        background = ([(c, r) for c in (0, 7, width - 8, width - 1) for r in range(63)]
                      + [(c, r) for c in range(8, 110) for r in (62,)]
                      + [(c, r) for c in range(61, 110) for r in (60, 61)])
        for column, row in background:
            self.assertEqual(shot.pixel(left + column, row), ROOT, "background at %d,%d" % (column, row))
        # The skin's pictures where no control of the bar lies over them.
        pictures = ([(c, r) for c in (8, 29) for r in range(62)]
                    + [(c, r) for c in (width - 30, width - 10) for r in range(60)])
        for column, row in pictures:
            self.assertEqual(shot.pixel(left + column, row), PICTURE, "picture at %d,%d" % (column, row))

    def test_tile_step_widens_the_bar_per_link(self):
        start_skinned_bar(self.x, links=b"/tmp\r\n/etc\r\n", tile_step=60)
        panel = self.x.wait_panel(lambda p: p["width"] != 176)
        self.assertEqual((panel["width"], panel["height"]), (176 + 2 * 60, 63))
        self.assertEqual(self.x.error_lines(), [])


class SkinWindow(SessionTest):
    window_manager = True

    def open_skin_window(self, panel):
        # The switch icon's menu, with no links on the bar: "Добавить", "Выключить",
        # "Оформление", ...
        self.x.move_pointer(panel["x"] + 111 + 15, 25)
        self.x.click(3)
        wait_for(self.x.popups, 5)  # the menu is open
        self.x.run("xdotool", "key", "Down", "Down", "Down", "Return")
        window = wait_for(lambda: self.skin_window())
        self.assertTrue(window, "the skin window did not open")
        return window

    def skin_window(self):
        return next((w for w in self.x.windows() if w["title"] == "Скин"), None)

    def save(self, window):
        # One xdotool call: the click follows the motion in the X server's order.
        self.x.run("xdotool", "mousemove", str(window["x"] + 20 + 37), str(window["y"] + 145 + 12),
                   "click", "1")

    def test_lists_the_catalogue_selects_the_active_skin_and_saves_the_selection(self):
        amber = self.x.make_skin("amber")
        ocean = self.x.make_skin("ocean")
        missing = "/no/such/skin"
        self.x.standard_files(options=b"255 30000 200", skin=(ocean + "\r\nold second line\r\n").encode())
        self.x.write("skins.dat", "".join(row + "\r\n" for row in (amber, ocean, missing)))
        self.x.launch()
        window = self.open_skin_window(reveal(self.x))

        self.save(window)
        self.assertTrue(wait_for(lambda: self.x.read("skin.dat") == (ocean + "\r\n").encode()),
                        "the active skin's row was not the selected one: %r" % self.x.read("skin.dat"))

        # The list follows the two buttons in the tab order; its last row is the catalogue's last.
        self.x.run("xdotool", "key", "--clearmodifiers", "Tab", "Tab", "End")
        self.save(window)
        self.assertTrue(wait_for(lambda: self.x.read("skin.dat") == (missing + "\r\n").encode()),
                        "the last row was not saved: %r" % self.x.read("skin.dat"))
        self.assertTrue(self.skin_window(), "the window stays open after saving")
        self.assertEqual(self.x.error_lines(), [])

    def preview(self, window):
        """The colour of the preview's left picture where nothing else lies over it."""
        return self.x.screenshot().pixel(window["x"] + 295, window["y"] + 40)

    def click_row(self, window, row, *modifiers, column=20):
        # Rows are 13 pixels high below the list's frame.
        self.x.move_pointer(window["x"] + column, window["y"] + 12 + 13 * row)
        for key in modifiers:
            self.x.run("xdotool", "keydown", key)
        self.x.click()
        for key in modifiers:
            self.x.run("xdotool", "keyup", key)
        self.x.move_pointer(640, 900)  # away, so that no hint covers the preview

    def test_a_click_previews_the_row_clicked(self):
        red, green, blue, yellow = (200, 40, 40), (40, 200, 40), (40, 40, 200), (220, 220, 40)
        folders = [self.x.make_skin(name, colour=colour)
                   for name, colour in (("red", red), ("green", green), ("blue", blue))]
        self.x.standard_files(options=b"255 30000 200", skin=(folders[0] + "\r\n").encode())
        self.x.write("skins.dat", "".join(row + "\r\n" for row in folders))
        self.x.launch()
        window = self.open_skin_window(reveal(self.x))
        self.assertTrue(wait_for(lambda: self.preview(window) == red), "the active skin is not previewed")

        for row, colour in ((1, green), (2, blue)):
            self.click_row(window, row)
            self.assertTrue(wait_for(lambda: self.preview(window) == colour, 5),
                            "row %d clicked, the preview shows %r" % (row, self.preview(window)))

        # The row already selected, clicked again, is read again (clicked elsewhere in the
        # row, so that the two clicks make no double click).
        self.x.write(os.path.join("blue", "left.png"), png(238, 63, yellow))
        self.click_row(window, 2, column=120)
        self.assertTrue(wait_for(lambda: self.preview(window) == yellow, 5),
                        "the selected row clicked again was not previewed again")

        # Ctrl and a click leave the row selected for "Сохранить".
        self.click_row(window, 2, "ctrl")
        self.save(window)
        self.assertTrue(wait_for(lambda: self.x.read("skin.dat") == (folders[2] + "\r\n").encode(), 5),
                        "skin.dat holds %r" % self.x.read("skin.dat"))
        self.assertEqual(self.x.error_lines(), [])
