"""Start-up of the real program as a user sees it: where the bar stands, what errors say."""

import os

from xsession import SCREEN, SessionTest, wait_for

ROOT = (0x3A, 0x6E, 0xA5)


class Startup(SessionTest):
    def test_bar_is_centred_above_the_screen(self):
        for links, width, left in ((b"", 176, 552), (b"/tmp\r\n/etc/hosts\r\n/usr/bin\r\n", 326, 477)):
            with self.subTest(width=width):
                self.x.standard_files(links=links)
                self.x.launch()
                panel = self.x.wait_panel(lambda p: p["width"] == width)
                self.assertEqual((panel["x"], panel["y"], panel["width"], panel["height"]),
                                 (left, -55, width, 63))
                self.assertEqual(self.x.error_lines(), [])
                self.x.stop_program()

    def test_start_removes_what_a_killed_writer_left(self):
        self.x.standard_files(links=b"/tmp\r\n")
        leftovers = [".links.dat.trellane-aB3xYz", ".option.cfg.trellane-000000",
                     ".skin.dat.trellane-Qq1Ww2", ".skins.dat.trellane-zzzzzz"]
        # The user's own files, and another program's temporary file (rsync's mid-transfer).
        kept = [".links.dat.old", "notes.txt", ".links.dat.backup", ".option.cfg.old123",
                ".skins.dat.2024v1", ".skin.dat.Qq1Ww2"]
        for name in leftovers + kept:
            self.x.write(name, b"half written")
        self.x.launch()
        self.assertTrue(wait_for(lambda: not set(leftovers) & set(os.listdir(self.x.data)), 5))
        for name in kept:
            self.assertEqual(self.x.read(name), b"half written")
        self.assertEqual(self.x.error_lines(), [])

    def test_missing_link_list_is_reported_once(self):
        self.x.standard_files()
        os.remove(os.path.join(self.x.data, "links.dat"))
        self.x.launch(expect_panel=False)
        self.assertEqual(self.x.dismiss_error_boxes(), 1)
        panel = self.x.wait_panel(lambda p: True)
        self.assertEqual((panel["x"], panel["y"], panel["width"]), (552, -55, 176))
        path = os.path.join(self.x.data, "links.dat")
        self.assertEqual(self.x.error_lines(),
                         ['Trellane: Cannot open file "%s". No such file or directory.' % path])

    def test_missing_settings_file(self):
        self.x.standard_files(links=b"/tmp\r\n")
        os.remove(os.path.join(self.x.data, "option.cfg"))
        self.x.launch(expect_panel=False)
        self.assertEqual(self.x.dismiss_error_boxes(), 1)
        self.assertEqual(self.x.error_lines(), ["Trellane: File not found."])
        panel = self.x.wait_panel(lambda p: True)
        # Centred before the settings step; the tiles come after it and are not made.
        self.assertEqual((panel["x"], panel["y"], panel["width"]), (552, -55, 176))

    def test_key_colour_lets_the_desktop_through(self):
        self.x.standard_files(links=b"/tmp\r\n/etc/hosts\r\n")
        self.x.launch()
        panel = self.x.panel()
        left = panel["x"]
        # The window is mapped before its first paint: the strip is read once it is drawn.
        columns = (20, 40, 80, 160, 250)
        wait_for(lambda: all(self.x.screenshot().pixel(left + c, 2) != ROOT for c in columns), 15)
        shot = self.x.screenshot()
        # The visible strip: rows 0..7 of the screen are the bar's rows 55..62.
        self.assertEqual(shot.pixel(left + 2, 3), ROOT, "the margin left of the bar is see-through")
        self.assertEqual(shot.pixel(left + 100, 7), ROOT, "below the middle picture is see-through")
        for column in columns:
            self.assertNotEqual(shot.pixel(left + column, 2), ROOT,
                                "the bar's picture shows at column %d" % column)
        self.assertEqual(shot.pixel(left + panel["width"] - 2, 2), ROOT, "right of the bar's end")
        self.assertEqual(shot.pixel(left - 5, 2), ROOT)
