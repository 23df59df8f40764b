"""The bar on the desktops people run: each case is the real program in a fresh Xvfb with a
desktop's window manager, or a Wayland compositor nested in it with the program on its
XWayland display, driven through the X server as a mouse and a keyboard drive it. The cases
run side by side, each on an X server of its own.

Set TRELLANE_SESSIONS to a comma-separated list of desktops to try only those."""

import concurrent.futures
import os
import re
import select
import subprocess
import time
import traceback
import unittest
import urllib.parse

from sessions import DESKTOPS, DesktopSession
from xsession import BINARY, XServerUnavailable, wait_for

BAR = (200, 40, 160)      # the test skin's pictures
KEY = 0x00402010          # its see-through colour, every hour
HOLD_MS = 2500
LINKS = 2
WIDTH = 176 + LINKS * 50
LEFT = (1280 - WIDTH) // 2
STRIP = (LEFT + 90, 3)    # a point of the strip over the bar's left picture
SEE_THROUGH = (LEFT + 3, 30)  # left of the bar's pictures, inside its window
SWITCH = (LEFT + 111 + LINKS * 50 + 15, 25)  # the switch icon of the bar when down
SLIDER = (LEFT + 30, 12)  # the volume slider's left end on the bar when down
COVER = (40, 160, 60)     # the background of the window laid over the strip
SOURCE = (200, 60, 60)    # the drag source's background
PARALLEL = 4
DRAGSOURCE = os.environ.get("TRELLANE_DRAGSOURCE", "")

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
# Nested Weston 10 was seen to leave a new window unshown for half a minute while the pointer
# rested (it shows it once the pointer moves). Such a session is started once more.
RETRIED_WHEN_UNSEEN = {"weston"}


def close_to(colour, expected, tolerance=8):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


class Case:
    """One desktop's run: what was checked, in order, and what was seen."""

    earlier = None  # a first attempt that was started again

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
        # A window that no window manager manages stays on the screen whatever the workspace.
        desktop = x.run("xprop", "-id", str(self.bar), "_NET_WM_DESKTOP")
        self.check("on every workspace", bar["popup"] or "4294967295" in desktop, desktop.strip())
        self.slide_and_open()
        self.menu_at_the_pointer()
        self.hold_time()
        if self.mixer:
            self.slider_keys()
        self.tile_drag()
        self.edge_over_a_covering_window()
        if DRAGSOURCE:
            self.drop()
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
        # A compositor shows the bar where it came to rest with its next frame.
        shot = wait_for(lambda: (lambda s: s if close_to(s.pixel(LEFT + 30, 50), BAR) else None)(x.screenshot()),
                        5) or x.screenshot()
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
        """A click on the volume slider's trough steps it a page, the wheel turns it, and the
        keys reach it after the click."""
        x = self.x
        if not self.down():
            return
        x.move_pointer(SLIDER[0] + 50, SLIDER[1] + 5)
        x.click()
        self.check("a click sets the volume", wait_for(lambda: x.mixer_levels() == (120, 120), 5),
                   "the card holds %s" % (x.mixer_levels(),))
        x.click(5)
        self.check("the wheel turns the slider", wait_for(lambda: x.mixer_levels() not in ((120, 120), (100, 100)), 5),
                   "the card holds %s" % (x.mixer_levels(),))
        level = x.mixer_levels()
        x.key("Right")
        self.check("keys reach the slider after a click", wait_for(lambda: x.mixer_levels() == (level[0] + 1,) * 2, 5),
                   "the card holds %s" % (x.mixer_levels(),))
        x.move_pointer(640, 600)
        x.wait_panel(lambda p: p["y"] == -55, HOLD_MS / 1000 + 8)

    def drag(self, to):
        """Moves a held pointer in steps, as a hand does, so that a drag follows it."""
        start = self.x.pointer()
        for part in (1, 2, 3, 4):
            self.x.move_pointer(start[0] + (to[0] - start[0]) * part // 4,
                                start[1] + (to[1] - start[1]) * part // 4)
            time.sleep(0.05)

    def tile_drag(self):
        """The first tile dragged past the second: links.dat holds the new order."""
        x = self.x
        if not self.down():
            return
        x.move_pointer(LEFT + 117 + 16, 11 + 16)
        x.move_pointer(LEFT + 117 + 17, 11 + 17)
        x.on_screen("xdotool", "mousedown", "1")
        self.drag((LEFT + 117 + 50 + 30, 30))
        x.on_screen("xdotool", "mouseup", "1")
        moved = "".join(path + "\r\n" for path in reversed(self.folders)).encode()
        self.check("a tile dragged along the bar", wait_for(lambda: x.read("links.dat") == moved, 5),
                   "links.dat holds %r" % x.read("links.dat"))
        x.move_pointer(640, 600)
        x.wait_panel(lambda p: p["y"] == -55, HOLD_MS / 1000 + 8)

    def drop(self):
        """A folder dragged from another X program onto the strip, then onto the bar."""
        x = self.x
        folder = os.path.join(x.data, "gamma")
        os.makedirs(folder)
        url = b"file://" + urllib.parse.quote_from_bytes(folder.encode()).encode()
        source = subprocess.Popen([DRAGSOURCE, "100", "600", url], env=dict(x.env, QT_QPA_PLATFORM="xcb"),
                                  stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, bufsize=0)
        try:
            found = wait_for(lambda: x.run("xdotool", "search", "--onlyvisible", "--name", "^dragsource$").split(), 20)
            if not self.check("a program to drag from", found, "the drag source did not appear"):
                return
            # A hand goes to a window it sees: a compositor that has not drawn the window yet
            # gives a press there to nobody. It may also place the window again once shown.
            def centre():
                info = x.window_info(int(found[0]))
                return info["x"] + info["width"] // 2, info["y"] + info["height"] // 2

            def shown_centre():
                point = centre()
                return point if close_to(self.pixel(point), SOURCE) else None
            shown = wait_for(shown_centre, 40)
            self.check("the program to drag from shown", shown,
                       "its middle %s shows %s" % (centre(), self.pixel(centre())))
            x.move_pointer(*(shown or centre()))
            x.on_screen("xdotool", "mousedown", "1")
            # The program may cover the strip (a tiling window manager gives it the screen): the
            # drag touches the top edge, which brings the bar in front, then the strip.
            self.drag((STRIP[0], 0))
            wait_for(lambda: self.bar_shows_at(STRIP), 5)
            self.drag((STRIP[0], 4))
            # The drag on the strip slides the bar down; then over the first tile.
            slid = x.wait_panel(lambda p: p["y"] == 0, 10)
            # What the source heard is read only when the bar did not slide: the answer below
            # reads on from there.
            if not self.check("a drag on the strip slides the bar down", slid,
                              "" if slid else "at %d; the source heard %r" % (x.panel()["y"], self.heard(source))):
                x.on_screen("xdotool", "mouseup", "1")
                return
            self.drag((LEFT + 117 + 16, 30))
            answered = self.answer(source) == b"link"
            x.on_screen("xdotool", "mouseup", "1")
            if self.check("the bar takes a drag", answered, "no answer from the bar"):
                added = wait_for(lambda: folder.encode() in x.read("links.dat").split(b"\r\n"), 10)
                rest = source.stdout.read() if source.poll() is not None else b"(still running)"
                self.check("a drop adds a link", added, "links.dat holds %r; then the source said %r, ended %s"
                           % (x.read("links.dat"), rest, source.poll()))
        finally:
            if source.poll() is None:
                source.kill()
            source.wait()
            source.stdout.close()

    @staticmethod
    def heard(source):
        """What the drag source has said so far, without waiting."""
        lines = []
        while select.select([source.stdout], [], [], 0)[0]:
            line = source.stdout.readline()
            if not line:
                break
            lines.append(line.strip().decode())
        return lines

    @staticmethod
    def answer(source, timeout=10):
        """The last action the drag source heard from the target under the pointer."""
        deadline, last = time.monotonic() + timeout, None
        while time.monotonic() < deadline:
            ready, _, _ = select.select([source.stdout], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                break
            line = source.stdout.readline()
            if not line:
                break
            last = line.strip()
            if last == b"link":
                break
        return last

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


def run_case(desktop, attempts=None):
    started = time.monotonic()
    attempts = attempts or (2 if desktop in RETRIED_WHEN_UNSEEN else 1)
    case = Case(desktop)
    try:
        case.run()
        case.error = None
    except XServerUnavailable as reason:
        case.error = reason
    except Exception:
        case.error = traceback.format_exc()
    finally:
        case.x.close()
    unseen = {"strip on the screen", "slides down to 0 on the strip"}
    if attempts > 1 and any(name in unseen for name, _ in case.failures()):
        again = run_case(desktop, attempts - 1)
        again.earlier = case
        case = again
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
        chosen = desktops()
        # The compositors take longest: they start first.
        order = sorted(chosen, key=lambda desktop: not DESKTOPS[desktop].wayland)
        with concurrent.futures.ThreadPoolExecutor(max_workers=PARALLEL) as pool:
            ran = dict(zip(order, pool.map(run_case, order)))
        cases = [ran[desktop] for desktop in chosen]
        print("\n%d desktops in %.0f s" % (len(cases), time.monotonic() - started))
        for case in cases:
            print("  %-16s %5.1f s  %s" % (case.desktop, case.seconds, "; ".join(
                "%s %s" % ("✓" if passed else "✗", name) for name, passed, _ in case.results)))
            if getattr(case, "earlier", None):
                print("  %-16s         started again: the first session did not show the bar or gave it no input" % "")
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
