"""Text over the see-through colour has no fringes: where letters are drawn over the key colour
(the settings window's captions, whose boxes are see-through, and the bar's captions over a
skin's see-through rows), no pixel shows a blend of the letters with the key. Without a
compositing manager such letters are drawn without anti-aliasing; under one they blend with the
desktop itself. Read from screenshots of the X server."""

import os
import shutil
import subprocess

import test_compositor as compositor
from xsession import FAKETIME, SessionTest, wait_for

SHOTS = os.environ.get("TRELLANE_SHOTS", "")
NEAR = 64  # a pixel this close to the key in every channel shows a blend with it

# The settings window's captions (left, top in the window) and room for their text, clear of
# the controls beside and under them.
SETTINGS_CAPTIONS = [(70, 0, 110, 25), (20, 30, 110, 14), (20, 70, 130, 14), (155, 90, 40, 14),
                     (20, 110, 180, 14), (155, 155, 40, 14), (15, 185, 90, 14),
                     (30, 205, 180, 14), (30, 220, 60, 13), (30, 233, 110, 14),
                     (30, 248, 180, 14)]
LIGHT_HOUR = 14  # the built-in colour 206 186 9, far from the desktops and the text
SLATE = (0x1D, 0x22, 0x2B)  # the dialogs' text


def near(a, b):
    return max(abs(p - q) for p, q in zip(a, b)) <= NEAR


class TextOverKey(SessionTest):
    window_manager = True

    def setUp(self):
        if not os.path.exists(FAKETIME):
            self.skipTest("%s is not installed (deps.sh TEST_PACKAGES)" % FAKETIME)
        super().setUp()

    def launch_at(self, hour):
        self.x.launch_at_hour(hour)
        bar = self.x.wait_panel(lambda p: p["y"] == -55, 30)
        self.assertTrue(bar, "the bar did not stand at its hidden place")
        return bar

    def open_settings(self):
        panel = self.x.reveal()
        self.x.move_pointer(panel["x"] + 111 + 15, 25)
        self.assertTrue(self.x.open_menu("Down", "Down", "Down", "Down", "Return"), "no menu")
        window = wait_for(lambda: next((w for w in self.x.windows() if w["title"] == "Настройки"),
                                       None), 10)
        self.assertTrue(window, "the settings window did not open")
        self.x.move_pointer(640, 900)
        return window

    def blends(self, shot, origin, boxes, key):
        """Pixels in the boxes (x, y, width, height from origin) near the key: (x, y, colour)."""
        return [(x, y, shot.pixel(origin[0] + x, origin[1] + y))
                for left, top, width, height in boxes
                for y in range(top, top + height) for x in range(left, left + width)
                if near(shot.pixel(origin[0] + x, origin[1] + y), key)]

    def settings_captions_drawn(self, window):
        """A screenshot once the captions' letters show, else None."""
        shot = self.x.screenshot()
        left, top, width, height = SETTINGS_CAPTIONS[1]
        letters = any(near(shot.pixel(window["x"] + x, window["y"] + y), SLATE)
                      for x in range(left, left + width) for y in range(top, top + height))
        return shot if letters else None

    def save(self, window, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (
                window["width"], window["height"], window["x"], window["y"]),
                os.path.join(SHOTS, name + ".png")], env=self.x.env, check=True)

    def check_settings_window(self, name):
        window = self.open_settings()
        shot = wait_for(lambda: self.settings_captions_drawn(window), 10, 0.2)
        self.assertTrue(shot, "the settings window's captions were not drawn")
        self.save(window, name)
        key = compositor.key_colour(None, LIGHT_HOUR)
        found = self.blends(shot, (window["x"], window["y"]), SETTINGS_CAPTIONS, key)
        self.assertEqual(found[:10], [], "%d pixels of the captions blend with the key %s"
                         % (len(found), key))
        self.assertEqual(self.x.error_lines(), [])

    def test_settings_captions_without_a_compositor(self):
        self.x.standard_files(options=b"255 600000 200")
        self.launch_at(LIGHT_HOUR)
        self.check_settings_window("settings-captions")

    def test_settings_captions_under_a_compositor(self):
        for needed in ("picom", compositor.DESKTOP_TOOL):
            if not needed or not shutil.which(needed) and not os.path.exists(needed):
                self.skipTest("picom and TRELLANE_DESKTOPWINDOW are needed")
        desktop = compositor.Desktop(self.x)
        self.addCleanup(desktop.close)
        desktop.paint(compositor.MAGENTA)
        picom = subprocess.Popen(["picom", "--backend", "xrender"], env=self.x.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x.processes.append(picom)
        self.assertTrue(wait_for(lambda: '"picom"' in self.x.run("xwininfo", "-root", "-tree"), 10),
                        "picom did not start")
        self.x.standard_files(options=b"255 600000 200")
        self.launch_at(LIGHT_HOUR)
        self.check_settings_window("settings-captions-picom")

    def test_bar_captions_over_see_through_rows(self):
        # A skin whose middle picture is drawn once at its own size, so that the captions lie
        # on the key alone; keyed on a red far from the desktop, the captions white.
        key = (200, 40, 40)
        folder = self.x.make_skin(key=key[0] | key[1] << 8 | key[2] << 16, stretch="false")
        links = b"".join(os.path.join(self.x.tmp, "missing", name).encode() + b"\r\n"
                         for name in ("notes.txt", "xterm", "Документы"))
        self.x.standard_files(links=links, options=b"255 600000 200",
                              skin=folder.encode() + b"\r\n")
        self.launch_at(LIGHT_HOUR)
        bar = self.x.reveal(column=30)  # on the left picture
        self.x.move_pointer(640, 600)
        captions = [(110 + 50 * i, 46, 50, 9) for i in range(3)]

        def drawn():
            shot = self.x.screenshot()
            white = sum(1 for left, top, width, height in captions
                        for x in range(left, left + width) for y in range(top, top + height)
                        if min(shot.pixel(bar["x"] + x, y)) > 200)
            return shot if white > 20 else None

        shot = wait_for(drawn, 10, 0.2)
        self.assertTrue(shot, "the captions were not drawn")
        self.save(bar, "bar-captions-over-key")
        found = self.blends(shot, (bar["x"], 0), captions, key)
        self.assertEqual(found[:10], [], "%d pixels of the captions blend with the key %s"
                         % (len(found), key))
        self.assertEqual(self.x.error_lines(), [])
