"""Captions that read: on the real bar, at a dark and at a light hour, every link caption stands
on one even background that is the bar's picture, never the see-through colour, with a contrast
of at least 4.5 : 1 (WCAG) against the caption's colour, in the bar's own look and in each
skin we ship. Read from screenshots of the X server."""

import os
import shutil
import subprocess

import test_compositor as compositor
from xsession import FAKETIME, SessionTest, wait_for

SKINS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "skins")
SHOTS = os.environ.get("TRELLANE_SHOTS", "")

LOOKS = (None, "Graphite", "Ocean", "Amber")  # None: the bar's own pictures and colours
# Short and long captions, tall letters, descenders, dots, Cyrillic.
NAMES = ["uxhome", "notes.txt", "xterm", "Ёлки", "pgadmin", "Фото 2026", "Jiffy", "q"]
FIRST_CAPTION = 110
CAPTION_TOP = 46
CAPTION_BOTTOM = 54  # the last row above the strip a hidden bar shows
REFERENCE_COLUMN = 106  # the bar's middle picture, where no control lies
INK = 24  # a pixel this far from the bar's own colour in its row is a caption's
MINIMUM_CONTRAST = 4.5
EVEN = 12  # the background around a caption differs by no more than this in any channel
# A light desktop: a caption standing on see-through pixels would not read on it.
DESKTOP = "#e4e4e0"


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def rgb(colour_ref):
    return colour_ref & 0xFF, colour_ref >> 8 & 0xFF, colour_ref >> 16 & 0xFF


def layout(look):
    """The tile step and the caption colour of a look."""
    if not look:
        return 50, (255, 255, 255)
    with open(os.path.join(SKINS, look, "layot.dat"), "rb") as f:
        lines = f.read().split(b"\r\n")
    return int(lines[3]), rgb(int(lines[5]))


def hours(look):
    """Midnight and the look's lightest hour."""
    light = max(range(24), key=lambda hour: luminance(rgb(compositor.hour_colour(look, hour))))
    return 0, light


class CaptionContrast(SessionTest):
    def setUp(self):
        if not os.path.exists(FAKETIME):
            self.skipTest("%s is not installed (deps.sh TEST_PACKAGES)" % FAKETIME)
        super().setUp()
        self.x.run("xsetroot", "-solid", DESKTOP)

    def start_bar(self, look, hour):
        # Paths that do not exist: their tiles show no icon, which a first slide would wait for.
        links = b"".join(os.path.join(self.x.tmp, "missing", name).encode() + b"\r\n"
                         for name in NAMES)
        if look:
            folder = os.path.join(self.x.data, look)
            if not os.path.isdir(folder):
                shutil.copytree(os.path.join(SKINS, look), folder)
            skin = folder.encode() + b"\r\n"
        else:
            skin = b"/no/skin\r\n"
        # A long hold time keeps the bar down while it is looked at.
        self.x.standard_files(links=links, options=b"255 600000 200", skin=skin)
        self.x.launch_at_hour(hour)
        step = layout(look)[0]
        hidden = self.x.wait_panel(lambda p: p["y"] == -55 and p["width"] == 176 + len(NAMES) * step,
                                   30)
        self.assertTrue(hidden, "the bar did not stand at its hidden place")
        # On a busy machine the strip is drawn a while after the window maps.
        if not wait_for(lambda: self.x.screenshot().pixel(hidden["x"] + 90, 3) != self.desktop(), 60,
                        0.2):
            self.fail("the bar's strip was never drawn")
        self.x.move_pointer(640, 400)
        self.x.move_pointer(hidden["x"] + 90, 3)
        bar = self.x.wait_panel(lambda p: p["y"] == 0, 30)
        self.assertTrue(bar, "the bar did not slide down")
        self.x.move_pointer(640, 600)
        return bar

    def desktop(self):
        return tuple(int(DESKTOP[i:i + 2], 16) for i in (1, 3, 5))

    def captions(self, shot, bar, step):
        """Each caption's ink columns in the window: (first, last), or None where none shows."""
        found = []
        for index in range(len(NAMES)):
            left = FIRST_CAPTION + index * step
            columns = [c for c in range(left, left + step)
                       if any(max(abs(a - b) for a, b in
                                  zip(shot.pixel(bar["x"] + c, row),
                                      shot.pixel(bar["x"] + REFERENCE_COLUMN, row))) > INK
                              for row in range(CAPTION_TOP, CAPTION_BOTTOM + 1))]
            found.append((min(columns), max(columns)) if columns else None)
        return found

    def around(self, shot, bar, first, last):
        """The bar's pixels in a one-pixel ring around a caption's box: its rows, and its ink
        columns with a pixel on each side for the letters' soft edges."""
        left, right = first - 2, last + 2
        top, bottom = CAPTION_TOP - 1, CAPTION_BOTTOM + 1
        ring = [(x, y) for x in range(left, right + 1) for y in (top, bottom)]
        ring += [(x, y) for x in (left, right) for y in range(top + 1, bottom)]
        return [shot.pixel(bar["x"] + x, y) for x, y in ring]

    def check(self, look, hour):
        step, colour = layout(look)
        bar = self.start_bar(look, hour)
        # The captions come right after the bar is first on the screen.
        shot = wait_for(lambda: (lambda s: s if all(self.captions(s, bar, step)) else None)(
            self.x.screenshot()), 30, 0.2)
        self.assertTrue(shot, "not every caption was drawn")
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            subprocess.run(["import", "-window", "root", "-crop",
                            "%dx63+%d+0" % (bar["width"], bar["x"]),
                            os.path.join(SHOTS, "contrast-%s-%02d.png" % (look or "builtin", hour))],
                           env=self.x.env, check=True)
        faults = []
        lowest = None
        for name, (first, last) in zip(NAMES, self.captions(shot, bar, step)):
            ring = self.around(shot, bar, first, last)
            worst = min(contrast(colour, pixel) for pixel in ring)
            lowest = worst if lowest is None else min(lowest, worst)
            spread = max(max(p[c] for p in ring) - min(p[c] for p in ring) for c in range(3))
            if worst < MINIMUM_CONTRAST:
                faults.append("%s: contrast %.2f against %s" % (
                    name, worst, min(ring, key=lambda p: contrast(colour, p))))
            if spread > EVEN:
                faults.append("%s: the background around it varies by %d" % (name, spread))
        print("%s at %02d h: lowest contrast %.2f" % (look or "built-in look", hour, lowest))
        self.assertEqual(faults, [])
        self.assertEqual(self.x.error_lines(), [])

    def check_look(self, look):
        for hour in hours(look):
            with self.subTest(hour=hour):
                self.check(look, hour)
                self.x.stop_program()

    def test_builtin_look(self):
        self.check_look(None)

    def test_graphite(self):
        self.check_look("Graphite")

    def test_ocean(self):
        self.check_look("Ocean")

    def test_amber(self):
        self.check_look("Amber")
