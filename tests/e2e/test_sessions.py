"""The bar on the desktops people run: each case is the real program in a fresh Xvfb with a
desktop's window manager, or a Wayland compositor nested in it with the program on its
XWayland display, driven through the X server as a mouse and a keyboard drive it. The cases
run side by side, each on an X server of its own.

Set TRELLANE_SESSIONS to a comma-separated list of desktops to try only those."""

import concurrent.futures
import os
import re
import subprocess
import time
import traceback
import unittest

from sessions import DESKTOPS, DesktopSession
from xsession import BINARY, XServerUnavailable, wait_for

BAR = (200, 40, 160)      # the test skin's pictures
KEY = 0x00402010          # its see-through colour, every hour
HOLD_MS = 1500
LINKS = 2
WIDTH = 176 + LINKS * 50
LEFT = (1280 - WIDTH) // 2
STRIP = (LEFT + 90, 3)    # a point of the strip over the bar's left picture
SEE_THROUGH = (LEFT + 3, 30)  # left of the bar's pictures, inside its window
SWITCH = (LEFT + 111 + LINKS * 50 + 15, 25)  # the switch icon of the bar when down
SLIDER = (LEFT + 30, 12)  # the volume slider's left end on the bar when down
COVER = (40, 160, 60)     # the background of the window laid over the strip
PARALLEL = 4

# What a desktop does otherwise than designed, and why. The README's table of sessions says the
# same; a difference that goes away fails the case, so that the table is brought up to date.
DIFFERENCES = {
    "sway": {
        "a new window covers the strip": "sway draws the X windows that no window manager "
                                         "manages above all other windows",
    },
    "weston": {
        "a new window covers the strip": "Weston draws the X windows that no window manager "
                                         "manages above all other windows",
        "keys reach the menu": "Weston gives the keyboard only to windows that its window "
                               "manager manages",
        "keys reach the slider after a click": "Weston gives the keyboard only to windows that "
                                               "its window manager manages",
    },
}


def close_to(colour, expected, tolerance=8):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


class Case:
    """One desktop's run: what was checked, in order, and what was seen."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.results = []  # (check, passed, detail)
        self.x = DesktopSession(desktop)

    def check(self, name, passed, detail=""):
        self.results.append((name, bool(passed), detail))
        return passed

    def failures(self):
        return [(name, detail) for name, passed, detail in self.results if not passed]

    # --- the session ---------------------------------------------------------------------

    def prepare(self):
        x = self.x
        bin_folder = os.path.join(x.tmp, "bin")
        os.makedirs(bin_folder)
        self.opened = os.path.join(x.tmp, "opened.txt")
        opener = os.path.join(bin_folder, "xdg-open")
        with open(opener, "w") as f:
            f.write('#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a" >> "%s"; done\n' % self.opened)
        os.chmod(opener, 0o755)
        x.env["PATH"] = bin_folder + ":" + x.env["PATH"]
        self.folders = []
        for name in ("alpha", "beta"):
            path = os.path.join(x.data, name)
            os.makedirs(path)
            self.folders.append(path)
        skin = x.make_skin(colour=BAR, key=KEY)
        links = "".join(path + "\r\n" for path in self.folders).encode()
        x.standard_files(links=links, options=b"255 %d 200" % HOLD_MS, skin=skin.encode() + b"\r\n")
        self.mixer = bool(os.environ.get("TRELLANE_FAKE_MIXER_PLUGIN"))
        if self.mixer:
            x.fake_mixer(100)

    def opened_paths(self):
        if not os.path.exists(self.opened):
            return ""
        with open(self.opened) as f:
            return f.read()

    def pixel(self, point):
        return self.x.screenshot().pixel(*point)

    def bar_shows_at(self, point):
        return close_to(self.pixel(point), BAR)

    def run(self):
        x = self.x
        x.start()
        self.prepare()
        x.move_pointer(640, 600)
        x.launch()
        bar = x.wait_panel(lambda p: p["y"] == -55, 10) or x.panel()
        self.bar = bar["id"]
        self.check("waits at -55, centred", (bar["x"], bar["y"], bar["width"]) == (LEFT, -55, WIDTH),
                   "at %d,%d, %d wide" % (bar["x"], bar["y"], bar["width"]))
        # Weston on a busy machine was seen to show a new window half a minute late.
        self.check("strip on the screen", wait_for(lambda: self.bar_shows_at(STRIP), 40),
                   "the strip shows %s" % (self.pixel(STRIP),))
        listed = re.findall(r"0x[0-9a-f]+", x.run("xprop", "-root", "_NET_CLIENT_LIST"))
        state = x.run("xprop", "-id", str(self.bar), "_NET_WM_STATE")
        self.check("no taskbar entry", self.bar not in [int(w, 16) for w in listed]
                   or "_NET_WM_STATE_SKIP_TASKBAR" in state, state.strip())
        self.check("no focus at start", self.focus() != self.bar, "the X focus is %s" % self.focus())
        self.slide_and_open()
        self.menu_at_the_pointer()
        self.hold_time()
        if self.mixer:
            self.slider_keys()
        self.edge_over_a_covering_window()
        errors = x.error_lines()
        self.check("no error", not errors, "; ".join(errors))

    def focus(self):
        out = self.x.run("xdotool", "getwindowfocus")
        return int(out) if out.strip().isdigit() else None

    def reveal(self):
        x = self.x
        x.move_pointer(640, 400)
        x.move_pointer(*STRIP)
        return x.wait_panel(lambda p: p["y"] == 0, 10)

    def down(self):
        """Brings the bar down again where the hold time took it up meanwhile."""
        return self.x.panel()["y"] == 0 or self.check("slides down again", self.reveal(), "at %d" % self.x.panel()["y"])

    def slide_and_open(self):
        x = self.x
        behind = self.pixel(SEE_THROUGH)
        down = self.reveal()
        if not self.check("slides down to 0 on the strip", down, "at %s" % (x.panel()["y"],)):
            return
        shot = x.screenshot()
        self.check("pictures shown", close_to(shot.pixel(LEFT + 30, 50), BAR),
                   "the bar's picture shows %s" % (shot.pixel(LEFT + 30, 50),))
        self.check("see-through", close_to(shot.pixel(*SEE_THROUGH), behind),
                   "the see-through colour key shows %s over %s" % (shot.pixel(*SEE_THROUGH), behind))
        # A click on the first tile opens its folder.
        if not self.down():
            return
        x.move_pointer(LEFT + 117 + 16, 11 + 16)
        x.move_pointer(LEFT + 117 + 17, 11 + 17)
        x.click()
        opened = wait_for(self.opened_paths, 10)
        self.check("a click opens the tile", opened and self.folders[0] in opened, "opened: %r" % opened)

    def menu_at_the_pointer(self):
        x = self.x
        if not self.down():
            return
        x.move_pointer(*SWITCH)
        x.click(3)
        menu = wait_for(x.popups, 5)
        if not self.check("right-click opens the menu", menu, "no menu"):
            return
        corner = (menu[0]["x"], menu[0]["y"])
        self.check("menu at the pointer", abs(corner[0] - SWITCH[0]) <= 2 and abs(corner[1] - SWITCH[1]) <= 2,
                   "its corner at %s, the pointer at %s" % (corner, SWITCH))
        x.key("Escape")
        closed = wait_for(lambda: not x.popups(), 5)
        self.check("keys reach the menu", closed, "Escape left it open")
        if not closed:
            # A press on the bar outside the menu closes it: one on a window of another
            # program may reach no X client.
            x.move_pointer(LEFT + 20, 50)
            x.click()
            wait_for(lambda: not x.popups(), 5)

    def hold_time(self):
        x = self.x
        x.move_pointer(640, 600)
        self.check("slides up after the hold time", x.wait_panel(lambda p: p["y"] == -55, HOLD_MS / 1000 + 8),
                   "at %s" % (x.panel()["y"],))

    def slider_keys(self):
        """A click on the volume slider's trough steps it a page; the keys then reach it."""
        x = self.x
        if not self.down():
            return
        x.move_pointer(SLIDER[0] + 50, SLIDER[1] + 5)
        x.click()
        clicked = wait_for(lambda: x.mixer_levels() == (120, 120), 5)
        self.check("a click sets the volume", clicked, "the card holds %s" % (x.mixer_levels(),))
        x.key("Right")
        self.check("keys reach the slider after a click", wait_for(lambda: x.mixer_levels() == (121, 121), 5),
                   "the card holds %s" % (x.mixer_levels(),))
        x.move_pointer(640, 600)
        x.wait_panel(lambda p: p["y"] == -55, HOLD_MS / 1000 + 8)

    def edge_over_a_covering_window(self):
        """A window brought to the front over the strip covers it; the pointer at the top
        edge, over that window, brings the bar in front of it."""
        x = self.x
        self.desktop_colour = self.pixel((640, 500))
        cover = subprocess.Popen(["xterm", "-bg", "#%02x%02x%02x" % COVER, "-geometry", "180x50+0+0",
                                  "-title", "cover"], env=x.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            wid = wait_for(lambda: x.run("xdotool", "search", "--onlyvisible", "--name", "^cover$").split(), 20)
            if not self.check("a window to cover the strip", wid, "xterm did not appear"):
                return
            x.run("xdotool", "windowactivate", wid[0])
            covered = wait_for(lambda: not self.bar_shows_at(STRIP), 10)
            self.check("a new window covers the strip", covered, "the strip still shows the bar")
            x.move_pointer(640, 0)
            self.check("the edge brings the bar in front", wait_for(lambda: self.bar_shows_at(STRIP), 10),
                       "the strip shows %s" % (self.pixel(STRIP),))
            self.check("still hidden after being brought in front", x.panel()["y"] == -55,
                       "at %d" % x.panel()["y"])
        finally:
            cover.terminate()
            cover.wait(5)
        if DESKTOPS[self.desktop].wayland:
            self.over_a_wayland_window()

    def over_a_wayland_window(self):
        """Under Wayland an X program sees the pointer only over X windows: the strip stays in
        front of a Wayland program's window, where touching it is seen."""
        x = self.x
        x.move_pointer(640, 600)
        native = subprocess.Popen(["weston-terminal", "--maximized"], env=x.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # The terminal shows at the middle of the screen once it is up.
            shown = wait_for(lambda: not close_to(self.pixel((640, 500)), self.desktop_colour), 20)
            if not self.check("a Wayland window to lie over the strip", shown, "weston-terminal did not show"):
                return
            self.check("stays in front of a Wayland window", self.bar_shows_at(STRIP),
                       "the strip shows %s" % (self.pixel(STRIP),))
            self.check("slides down over a Wayland window", self.reveal(), "at %d" % x.panel()["y"])
        finally:
            native.terminate()
            native.wait(5)


def run_case(desktop):
    case = Case(desktop)
    started = time.monotonic()
    try:
        case.run()
        case.error = None
    except XServerUnavailable as reason:
        case.error = reason
    except Exception:
        case.error = traceback.format_exc()
    finally:
        case.x.close()
    case.seconds = time.monotonic() - started
    return case


def desktops():
    chosen = os.environ.get("TRELLANE_SESSIONS")
    return [name.strip() for name in chosen.split(",")] if chosen else list(DESKTOPS)


class Sessions(unittest.TestCase):
    def test_the_bar_on_every_desktop(self):
        if not BINARY:
            self.skipTest("TRELLANE_BINARY is not set")
        started = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(max_workers=PARALLEL) as pool:
            cases = list(pool.map(run_case, desktops()))
        print("\n%d desktops in %.0f s" % (len(cases), time.monotonic() - started))
        for case in cases:
            print("  %-16s %5.1f s  %s" % (case.desktop, case.seconds, "; ".join(
                "%s %s" % ("✓" if passed else "✗", name) for name, passed, _ in case.results)))
        for case in cases:
            with self.subTest(desktop=case.desktop):
                if isinstance(case.error, XServerUnavailable):
                    self.skipTest(str(case.error))
                self.assertIsNone(case.error, case.error)
                expected = DIFFERENCES.get(case.desktop, {})
                unexpected = [(name, detail) for name, detail in case.failures() if name not in expected]
                self.assertEqual(unexpected, [], "fails where it should work")
                failed = {name for name, _ in case.failures()}
                self.assertEqual(sorted(set(expected) - failed), [],
                                 "works where the session table says it does not")


if __name__ == "__main__":
    unittest.main()
