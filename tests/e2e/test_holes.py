"""No hole at any hour and a slider of its own, as a user sees the bar: the program run at a
dark (00), a light (15) and a coloured hour (20) over a magenta desktop, with its own look and
with each of our skins, read from screenshots."""

import os
import time

from xsession import FAKETIME, SessionTest


SKINS = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "resources", "skins"))
DESKTOP = (255, 0, 255)
SLIDER = (30, 12, 71, 11)  # left, top, width, height on the bar
LEVEL = (35, 25, 63, 12)
SLIDER_FRAME = (0x8A, 0x8A, 0x8A)  # the slider's own grey, whatever the hour
SHOTS = os.environ.get("TRELLANE_SHOTS")  # a folder to keep the screenshots in, if any


class NoHoles(SessionTest):
    def setUp(self):
        super().setUp()
        if not os.path.exists(FAKETIME):
            self.skipTest("libfaketime is not installed")
        self.x.run("xsetroot", "-solid", "#ff00ff")
        if os.environ.get("TRELLANE_FAKE_MIXER_PLUGIN"):
            self.x.fake_mixer(150)  # the level display partly filled

    def start_at(self, hour, skin):
        self.x.standard_files(links=b"/usr\r\n/etc\r\n", options=b"255 60000 400",
                              skin=(os.path.join(SKINS, skin) if skin else "/no/skin").encode()
                              + b"\r\n")
        # The clock, not the timers, is set back: the program alone runs at that hour.
        self.x.launch_at_hour(hour)
        # Under libfaketime the program takes a few seconds longer to answer the pointer.
        deadline = time.monotonic() + 30
        while True:
            try:
                bar = self.x.reveal()
                break
            except AssertionError:
                if time.monotonic() > deadline:
                    raise
        self.x.move_pointer(640, 600)
        return bar

    def test_level_display_and_slider_at_three_hours_in_every_look(self):
        for skin in (None, "Graphite", "Ocean", "Amber"):
            for hour in (0, 15, 20):
                with self.subTest(skin=skin or "built-in", hour=hour):
                    bar = self.start_at(hour, skin)
                    shot = self.x.screenshot()
                    if SHOTS:
                        self.x.run("import", "-window", "root", "-crop",
                                   "%dx63+%d+0" % (bar["width"], bar["x"]), "+repage",
                                   os.path.join(SHOTS, "%02d-%s.png" % (hour, skin or "builtin")))

                    def at(left, top):
                        return shot.pixel(bar["x"] + left, bar["y"] + top)

                    left, top, width, height = LEVEL
                    desktop = [(c, r) for r in range(top, top + height)
                               for c in range(left, left + width) if at(c, r) == DESKTOP]
                    self.assertEqual(desktop, [], "the desktop shows through the level display")

                    left, top, width, height = SLIDER
                    outline = [(c, top) for c in range(left, left + width)]
                    outline += [(c, top + height - 1) for c in range(left, left + width)]
                    outline += [(left, r) for r in range(top, top + height)]
                    outline += [(left + width - 1, r) for r in range(top, top + height)]
                    wrong = sorted({(c, r, at(c, r)) for c, r in outline
                                    if at(c, r) != SLIDER_FRAME})
                    self.assertEqual(wrong, [], "the slider's frame is its own grey")
                    inside = {at(c, r) for r in range(top + 1, top + height - 1)
                              for c in range(left + 1, left + width - 1)}
                    self.assertNotIn(DESKTOP, inside, "no hole in the slider")
                    self.assertEqual(self.x.error_lines(), [])
                    self.x.stop_program()
