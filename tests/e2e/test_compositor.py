"""The bar under a compositing manager (picom under Xvfb): the soft edges of its pictures blend
with the desktop beneath, never with the hour's key colour; the see-through shape and, without
a compositor, the drawing stay as they were."""

import os
import queue
import shutil
import subprocess
import threading

from xsession import FAKETIME, SessionTest, wait_for


HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "resources")
DESKTOP_TOOL = os.environ.get("TRELLANE_DESKTOPWINDOW", "")
# Where screenshots of the bar's ends go when asked for (PNG, by hour, look and desktop).
SHOTS = os.environ.get("TRELLANE_SHOTS", "")

MAGENTA = (255, 0, 255)
GREEN = (0, 255, 0)
HOURS = (7, 12, 20)
LOOKS = (None, "Graphite", "Ocean", "Amber")  # None: the bar's own pictures and colours
# The built-in hourly colours (0x00BBGGRR), the key when no skin is active.
HOUR_COLOURS = [0x000000, 0x292929, 0x5A4543, 0x8F6A52, 0x9B8446, 0xB9B64A, 0xB99339, 0x60A82B,
                0x259436, 0x23966B, 0x23968A, 0x236896, 0x233A96, 0x0C75CB, 0x09BACE, 0x07CF8E,
                0x1BD006, 0x519A47, 0xC8D204, 0xD37103, 0xD53202, 0x6C0500, 0x373737, 0x2F0200]
# Qt and the compositor each round once.
TOLERANCE = 4
# On a bar without links, 176 pixels wide: the left end is the left picture drawn from (8, -1)
# and the right end the right picture centred in a box at (121, -1) of 46 x 61, so that its
# pixel (0, 0) falls on (115, -2). Only where no control lies over them: the left 22 columns
# of the one, the right 25 of the other.
LEFT_END = dict(offset=(8, -1), columns=range(0, 22), rows=range(1, 63))
RIGHT_END = dict(offset=(115, -2), columns=range(27, 52), rows=range(2, 62))


def rgba_picture(path):
    """A PNG picture as (width, RGBA bytes)."""
    width = subprocess.run(["identify", "-format", "%w", path], capture_output=True, text=True,
                           check=True).stdout
    data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    return int(width), data


def look_pictures(look):
    """The left, middle and right pictures of a look."""
    if look:
        return [os.path.join(RESOURCES, "skins", look, name)
                for name in ("left.png", "main.png", "right.png")]
    return [os.path.join(RESOURCES, "pictures", "bar-%s.png" % name)
            for name in ("left", "middle", "right")]


def end_pixels(look):
    """The pixels of the bar's two ends: (x, y in the window, alpha, colour of the picture)."""
    left, middle, right = look_pictures(look)
    pixels = []
    for path, end in ((left, LEFT_END), (right, RIGHT_END)):
        width, data = rgba_picture(path)
        for row in end["rows"]:
            for column in end["columns"]:
                i = (row * width + column) * 4
                pixels.append((end["offset"][0] + column, end["offset"][1] + row, data[i + 3],
                               tuple(data[i:i + 3])))
    return pixels


def hour_colour(look, hour):
    """The look's colour (0x00BBGGRR) at an hour."""
    if not look:
        return HOUR_COLOURS[hour]
    with open(os.path.join(RESOURCES, "skins", look, "color.dat")) as f:
        return int(f.read().split()[hour])


def key_colour(look, hour):
    colour = hour_colour(look, hour)
    return colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF


def over(alpha, colour, under):
    return tuple(round((alpha * c + (255 - alpha) * u) / 255) for c, u in zip(colour, under))


def near(a, b, tolerance=TOLERANCE):
    return max(abs(p - q) for p, q in zip(a, b)) <= tolerance


class Desktop:
    """A window of one colour over the whole screen, below the bar (desktopwindow.cpp), which
    reports the buttons pressed on it."""

    def __init__(self, x):
        self.process = subprocess.Popen([DESKTOP_TOOL], env=x.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)
        x.processes.append(self.process)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def paint(self, colour):
        self.colour = colour
        self.process.stdin.write("%02x%02x%02x\n" % colour)
        self.process.stdin.flush()
        while self.lines.get(timeout=10) != "ok":
            pass

    def close(self):
        self.process.stdin.close()  # its end of input ends it
        self.process.wait(10)
        self.process.stdout.close()

    def presses(self, timeout):
        """The presses reported within `timeout` seconds."""
        found = []
        try:
            while True:
                line = self.lines.get(timeout=timeout)
                if line.startswith("press "):
                    found.append(tuple(int(v) for v in line.split()[1:]))
        except queue.Empty:
            return found


class Compositor(SessionTest):
    def setUp(self):
        if not DESKTOP_TOOL:
            self.skipTest("TRELLANE_DESKTOPWINDOW is not set")
        for needed in ("picom", FAKETIME):
            if not shutil.which(needed) and not os.path.exists(needed):
                self.skipTest("%s is not installed (deps.sh TEST_PACKAGES)" % needed)
        super().setUp()
        self.desktop = Desktop(self.x)
        self.addCleanup(self.desktop.close)
        self.desktop.paint(MAGENTA)
        self.picom = None

    def start_compositor(self):
        self.picom = subprocess.Popen(["picom", "--backend", "xrender"], env=self.x.env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x.processes.append(self.picom)
        if not wait_for(lambda: '"picom"' in self.x.run("xwininfo", "-root", "-tree"), 10):
            self.fail("picom did not start")

    def stop_compositor(self):
        self.picom.terminate()
        self.picom.wait(10)

    def start_bar(self, look, hour, opacity=255):
        skin = os.path.join(RESOURCES, "skins", look) if look else "/no/skin"
        # A long hold time keeps the bar down while it is looked at.
        self.x.standard_files(options=b"%d 600000 400" % opacity, skin=os.fsencode(skin) + b"\r\n")
        self.x.launch_at_hour(hour)
        # The bar takes a while to be drawn on a busy machine, and before that a pointer over
        # its strip finds nothing of it.
        hidden = self.x.panel()
        if not wait_for(lambda: self.x.screenshot().pixel(hidden["x"] + 90, 3) != self.desktop.colour,
                        60, 0.2):
            self.fail("the bar's strip was never drawn")
        bar = self.x.reveal()
        self.assertEqual(bar["width"], 176, "a bar without links")
        self.x.move_pointer(640, 600)
        return bar

    def wrong_pixels(self, bar, pixels, expected):
        """Pixels of the ends that do not show what expected(alpha, colour) gives, as
        (x, y, shown, expected); the first of them only."""
        shot = self.x.screenshot()
        wrong = []
        for x, y, alpha, colour in pixels:
            shown = shot.pixel(bar["x"] + x, bar["y"] + y)
            if not any(near(shown, e) for e in expected(alpha, colour)):
                wrong.append((x, y, shown, expected(alpha, colour)))
        return wrong[:8]

    def expect_ends(self, bar, pixels, expected, what):
        """Waits until the ends show what expected() gives (the compositor draws a moment
        later); fails with the pixels that never did."""
        if not wait_for(lambda: not self.wrong_pixels(bar, pixels, expected), 10, 0.2):
            self.fail("%s; wrong pixels (x, y, shown, expected): %s"
                      % (what, self.wrong_pixels(bar, pixels, expected)))

    def over_desktop(self, desktop):
        return lambda alpha, colour: [over(alpha, colour, desktop)]

    def over_key(self, key, desktop):
        # Where the picture over the key comes out as the key itself, the key cuts it out.
        def expected(alpha, colour):
            tinted = over(alpha, colour, key)
            return [tinted, desktop] if near(tinted, key, 1) else [tinted]
        return expected

    def save_shot(self, bar, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.x.run("import", "-window", "root", "-crop",
                       "%dx%d+%d+0" % (bar["width"] + 20, bar["height"] + 7, bar["x"] - 10),
                       os.path.join(SHOTS, name + ".png"))

    def test_soft_edges_blend_with_the_desktop_at_every_look_and_hour(self):
        self.start_compositor()
        for look in LOOKS:
            pixels = end_pixels(look)
            self.assertGreater(sum(1 for p in pixels if 0 < p[2] < 255), 40,
                               "the ends have soft edges to look at")
            for hour in HOURS:
                key = key_colour(look, hour)
                with self.subTest(look=look or "built-in", hour=hour):
                    self.desktop.paint(MAGENTA)
                    bar = self.start_bar(look, hour)
                    for name, desktop in (("magenta", MAGENTA), ("green", GREEN)):
                        self.desktop.paint(desktop)
                        self.expect_ends(bar, pixels, self.over_desktop(desktop),
                                         "over a %s desktop the ends must be the pictures over "
                                         "the desktop, not over the key %s" % (name, key))
                        shot = self.x.screenshot()
                        self.assertNotIn(key, [shot.pixel(bar["x"] + x, bar["y"] + y)
                                               for x, y, alpha, colour in pixels],
                                         "no pixel of the key colour at the ends")
                        self.save_shot(bar, "%02d-%s-%s-picom" % (hour, look or "builtin", name))
                    self.x.stop_program()

    def test_without_a_compositor_the_key_tints_the_soft_edges_as_before(self):
        for look, hour in ((None, 12), ("Ocean", 20)):
            with self.subTest(look=look or "built-in", hour=hour):
                bar = self.start_bar(look, hour)
                self.expect_ends(bar, end_pixels(look), self.over_key(key_colour(look, hour), MAGENTA),
                                 "without a compositor the pictures are drawn over the key")
                self.save_shot(bar, "%02d-%s-magenta-nocompositor" % (hour, look or "builtin"))
                self.x.stop_program()

    def test_a_compositor_that_comes_and_goes_is_followed(self):
        pixels = end_pixels(None)
        bar = self.start_bar(None, 7)
        tinted = self.over_key(key_colour(None, 7), MAGENTA)
        self.expect_ends(bar, pixels, tinted, "before the compositor starts")
        self.start_compositor()
        self.expect_ends(bar, pixels, self.over_desktop(MAGENTA),
                         "once a compositor runs, the soft edges blend with the desktop")
        self.stop_compositor()
        self.expect_ends(bar, pixels, tinted, "once it has gone, the drawing is as before")

    def test_opacity_still_applies_to_the_whole_bar(self):
        self.start_compositor()
        bar = self.start_bar("Graphite", 20, opacity=128)
        # The compositor weighs the window's alpha with its opacity, rounding once more.
        self.expect_ends(bar, end_pixels("Graphite"),
                         lambda alpha, colour: [over(alpha * 128 // 255, colour, MAGENTA)],
                         "at opacity 128 the ends are half the desktop")

    def test_see_through_pixels_let_clicks_through_under_a_compositor(self):
        self.start_compositor()
        bar = self.start_bar("Amber", 12)
        # Left of the left end the bar shows its key colour; on the end, its picture.
        for x, y, through in ((3, 30, True), (20, 30, False), (170, 30, True), (160, 30, False)):
            with self.subTest(x=x, y=y):
                self.x.move_pointer(bar["x"] + x, bar["y"] + y)
                self.x.click()
                presses = self.desktop.presses(timeout=1.0)
                self.assertEqual(presses, [(bar["x"] + x, bar["y"] + y)] if through else [],
                                 "a click on a %s pixel" % ("see-through" if through else "picture"))
