#!/usr/bin/env python3
"""Endurance run of the real bar: a day's use in a few minutes, driven as a person drives it.

The bar runs under Xvfb and openbox in a private home whose data directory holds 51 links
(bench/fixture.sh). After one warm-up round of every activity (the first opening of a window
builds it once), the bar is measured, then driven through the counts below, their rounds
spread evenly over the run, and measured again:

- slides: the pointer moved onto the bar's strip (down) and away until it is back (up);
  a slide is one way, so 1,000 slides are 500 down and 500 up;
- links: a tile removed with its menu's "Удалить" and a link added through the switch menu's
  "Добавить", by turns with the open-file dialog (the removed file again) and the folder
  chooser (/usr again, after the /usr tile was removed). No program named Trellane is in the
  data directory, so the delete's restart fails: the bar says so in an error box, which is
  dismissed, and stays with the shortened list. The same process is thus measured throughout;
- settings: the settings window opened from the menu, one value changed by a key press
  (opacity, hold time or response time by turns, between two values), the window closed;
- colour steps: the clock that the bar reads (libfaketime) set to the next hour, until the
  bar's right end shows another colour (its edge pixels, blended over the colour: the rest of
  the background is the colour key, cut out); the bar must be built with a short hourly
  interval (the CMake option TRELLANE_HOURLY_COLOUR_INTERVAL_MS of bench/soak/Trellane);
- openings: each window the bar opens, opened and closed without a change: the switch menu,
  a tile's menu, the open-file dialog, the folder chooser, the settings window, the skin
  window and the skin window's folder dialog.

Every step checks that it happened (the bar's place, the lines of links.dat, option.cfg,
the pixels of the bar's right end, the windows' titles), so the run cannot pass by doing nothing. The
bar is closed at the end through its menu's "Закрыть", so a sanitizer build checks for leaks
at its exit.

Figures: RSS, PSS and private dirty memory (/proc/PID/smaps_rollup), open file descriptors,
threads, and the X server's resources held by the bar's client (xrestop). Exits non-zero when
a step failed, private dirty memory grew by more than the budget, or descriptors, threads or X
resources did not come back.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

from xsession import XSession, wait_for  # noqa: E402

TILE_STEP = 50  # the built-in look
LEFT_OF_TILES = 117
SWITCH_LEFT = 111
HIDDEN_TOP = -55
AWAY = (640, 600)  # below the bar, away from the top edge
# The folder that the folder rounds choose: a small one whose entries do not change from
# machine to machine. The dialogs list every folder they pass, and what a listing leaves in
# the heap grows with the folder's size, so a folder of the machine's leftovers (/tmp) would
# make the figure depend on the machine.
FOLDER = b"/usr"
SLIDE_UP_S = 0.95  # 46 pauses of 20 ms, and a little
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"
OPEN_FILE, FOLDER_CHOOSER = "Open", "Выберите папку"
SETTINGS, SKINS, SKIN_FOLDER = "Настройки", "Скин", "Выберите каталог Скина"
NAMES = {OPEN_FILE: "open_file_dialog", FOLDER_CHOOSER: "folder_chooser", SETTINGS: "settings_window",
         SKINS: "skin_window", SKIN_FOLDER: "skin_folder_dialog"}
# The switch icon's menu from the top: Добавить (Файл, Папку), Выключить, Оформление,
# Настройки, Закрыть.
MENU_KEYS = {"file": ["Down", "Right", "Return"], "folder": ["Down", "Right", "Down", "Return"],
             "skins": ["Down", "Down", "Down", "Return"],
             "settings": ["Down", "Down", "Down", "Down", "Return"], "close": ["Up", "Return"]}


class SoakFailure(Exception):
    """A step of the run did not happen as it should."""


def check(condition, message):
    if not condition:
        raise SoakFailure(message)
    return condition


class Soak:
    def __init__(self, x, args):
        self.x, self.args = x, args
        self.done = dict(slides_down=0, slides_up=0, links_added=0, links_removed=0,
                         settings_changes=0, colour_steps=0)
        self.opened = {}
        self.seconds = {}  # per activity
        self.expected_errors = 0
        self.hour = args.start_hour
        self.right_ends = []
        self.settings_round = 0
        self.link_rounds = 0
        self.settled = False  # the bar up, centred and still, seen so
        self.retouches = 0  # second movements the strip needed to bring the bar down

    # --- the session --------------------------------------------------------------------

    def prepare(self):
        x = self.x
        fixture = subprocess.run(["bash", "-c", 'source "$1" && make_fixture "$2"', "fixture",
                                  os.path.join(HERE, "fixture.sh"), x.home],
                                 capture_output=True, check=True).stdout
        paths = fixture.splitlines()
        check(len(paths) == 51, "the fixture has %d links, not 51" % len(paths))
        x.register_data_dir()
        skins = os.path.join(REPO, "resources", "skins")
        catalogue = "".join(os.path.join(skins, name) + "\r\n" for name in sorted(os.listdir(skins)))
        x.write("option.cfg", "255 %d %d" % (self.args.hold, self.args.response))
        x.write("links.dat", b"".join(p + b"\r\n" for p in paths))
        x.write("skin.dat", b"\r\n")  # the bar's own look
        x.write("skins.dat", catalogue)
        self.clock = os.path.join(x.tmp, "faketime")
        self.set_clock(self.hour)

    def set_clock(self, hour):
        # A still clock, the hour's half past: the bar's timers run on the monotonic clock,
        # which stays real.
        with open(self.clock + ".new", "w") as f:
            f.write("2026-12-17 %02d:30:00\n" % hour)
        os.replace(self.clock + ".new", self.clock)

    def launch(self):
        binary = self.args.binary
        # A program just linked sits in the page cache as dirty pages until they are written
        # back, and smaps counts those as the process's private dirty memory: half a megabyte
        # that would leave it during the run and hide as much growth.
        os.sync()
        preload = [FAKETIME]
        libraries = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
        asan = re.search(r"(\S*libasan\.so\S*) => (\S+)", libraries)
        if asan:  # the sanitizer's runtime must come first
            preload.insert(0, asan.group(2))
        env = ["LD_PRELOAD=" + " ".join(preload), "FAKETIME_TIMESTAMP_FILE=" + self.clock,
               "FAKETIME_NO_CACHE=1", "FAKETIME_DONT_FAKE_MONOTONIC=1", "NO_FAKE_STAT=1"]
        # env replaces itself with the program, whose process id is then the window's.
        self.x.launch(command=["env"] + env + [binary])
        self.pid = self.x.program.pid
        check(wait_for(lambda: self.panel_with(51), 30), "the bar with 51 links did not appear; stderr:\n"
              + self.x.stderr())
        check(os.path.realpath("/proc/%d/exe" % self.pid) == os.path.realpath(binary),
              "the process measured is not the bar")
        check(self.x.wait_panel(lambda p: p["y"] == HIDDEN_TOP, 10), "the bar did not settle above the screen")

    def panel_with(self, tiles):
        return self.x.wait_panel(lambda p: p["width"] == 176 + tiles * TILE_STEP, 0)

    def links(self):
        return self.x.read("links.dat").split(b"\r\n")[:-1]

    # --- moving the bar and reaching its parts --------------------------------------------

    def away(self):
        self.x.move_pointer(*AWAY)

    def reveal(self):
        """Slides the bar down as a hand does: the pointer onto its strip."""
        panel = self.x.panel()
        if panel["y"] != 0 and not self.settled:
            check(self.hidden(), "the bar did not go up")
        self.settled = False
        self.x.move_pointer(AWAY[0], 400)
        self.x.move_pointer(640, 3)
        shown = self.x.wait_panel(lambda p: p["y"] == 0, 3)
        if not shown:
            # Another movement, as a hand makes it; counted, since the first one should do.
            self.retouches += 1
            self.x.move_pointer(641, 3)
            shown = self.x.wait_panel(lambda p: p["y"] == 0, 10)
        return check(shown, "the bar did not slide down")

    def hidden(self, timeout=15):
        """Waits for the bar up, centred, and its slide over. A slide blocks the program after
        its last move for up to 0.7 s, and a bar that the wheel shifted is centred only then; a
        pointer that reaches the strip meanwhile may go unnoticed."""
        deadline = time.monotonic() + timeout
        slide_began = None  # no later than this
        while time.monotonic() < deadline:
            panel = self.x.panel_window()
            now = time.monotonic()
            centred = panel and panel["x"] == (self.x.screen_size[0] - panel["width"]) // 2
            if panel and panel["y"] == HIDDEN_TOP and centred:
                slide_began = slide_began or now
                if now >= slide_began + SLIDE_UP_S:
                    self.settled = True
                    return panel
            elif panel and panel["y"] == 0:
                slide_began = None  # still down: the slide has not begun
            elif slide_began is None:
                slide_began = now
            time.sleep(0.02)
        return None

    def to_right_end(self):
        """Shifts the bar, wider than the screen, with the wheel until its right end shows
        (a turn restarts the hold time too). Returns the bar where it stands then."""
        panel = self.reveal()
        goal = min(0, self.x.screen_size[0] - panel["width"])
        turns = max(0, (panel["x"] - goal + TILE_STEP - 1) // TILE_STEP)
        if turns:
            self.x.run("xdotool", "click", "--repeat", str(turns), "--delay", "5", "5")
        return check(self.x.wait_panel(lambda p: p["x"] == goal and p["y"] == 0, 10),
                     "the wheel did not bring the bar's right end in")

    def switch_menu(self, item=None):
        """Opens the switch icon's menu; picks an item of it when given."""
        panel = self.to_right_end()
        tiles = (panel["width"] - 176) // TILE_STEP
        self.x.move_pointer(panel["x"] + SWITCH_LEFT + tiles * TILE_STEP + 15, 25)
        self.x.click(3)
        menu = check(wait_for(self.x.popups, 5), "the switch icon's menu did not open")
        check(menu[0]["height"] > 60, "a tile's menu opened instead of the switch icon's")
        self.count("switch_menu")
        if item:
            self.x.run("xdotool", "key", *MENU_KEYS[item])
        return menu

    def tile_menu(self, panel, index):
        """Opens the menu of the tile at this index, which must be on the screen."""
        left = panel["x"] + LEFT_OF_TILES + index * TILE_STEP
        check(0 <= left and left + 40 <= self.x.screen_size[0], "tile %d is off the screen" % index)
        self.x.move_pointer(left + 16, 11 + 16)
        self.x.move_pointer(left + 17, 11 + 17)  # a movement over it marks it
        self.x.click(3)
        menu = check(wait_for(self.x.popups, 5), "the tile's menu did not open")
        check(menu[0]["height"] < 60, "the switch icon's menu opened instead of a tile's")
        self.count("tile_menu")
        return menu

    def window(self, title, timeout=10):
        found = wait_for(lambda: next((w for w in self.x.windows() if w["title"] == title), None), timeout)
        check(found, "the window %r did not appear" % title)
        self.count(NAMES[title])
        return found

    def closed(self, window):
        return self.x.closed(window["id"])

    def gone(self, window, timeout=10):
        check(wait_for(lambda: self.closed(window), timeout), "the window %r did not close" % window["title"])

    def close_window(self, window):
        self.x.run("xdotool", "windowactivate", "--sync", str(window["id"]))
        self.x.run("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.gone(window)

    def count(self, name):
        self.opened[name] = self.opened.get(name, 0) + 1

    # --- the activities -------------------------------------------------------------------

    def slide_pair(self):
        if not self.settled:
            check(self.hidden(), "the bar did not go up")  # from an earlier round
        self.reveal()
        self.done["slides_down"] += 1
        self.away()
        check(self.hidden(), "the bar did not slide up")
        self.done["slides_up"] += 1

    def link_round(self):
        """A tile removed and a link added: a file by one round, a folder by the next."""
        before = self.links()
        check(len(before) == 51, "links.dat holds %d links, not 51" % len(before))
        by_folder = self.link_rounds % 2 == 1
        self.link_rounds += 1
        if by_folder and FOLDER in before:
            panel = self.to_right_end()
            index = len(before) - 1 - before[::-1].index(FOLDER)
        else:  # the first folder round takes a file's place, the one change to the list's links
            panel = self.reveal()
            index = self.file_tile_on_screen(panel, before)
        removed = before[index]
        added = FOLDER if by_folder else removed
        self.tile_menu(panel, index)
        self.x.run("xdotool", "key", "Down", "Return")  # Удалить
        # No program to restart in the data directory: the bar says so and stays.
        check(self.x.dismiss_error_boxes(1) == 1, "the delete's failed restart showed no error box")
        self.expected_errors += 1
        check(wait_for(lambda: self.links() == before[:index] + before[index + 1:], 5),
              "links.dat did not lose line %d" % index)
        check(wait_for(lambda: self.panel_with(50), 10), "the bar did not lose a tile")
        self.done["links_removed"] += 1

        if by_folder:
            self.switch_menu("folder")
            chooser = self.window(FOLDER_CHOOSER)
            self.x.select_in_folder_chooser(chooser, FOLDER[1:].decode())
            time.sleep(0.3)
            self.x.move_pointer(chooser["x"] + 40, chooser["y"] + 167)  # Ок
            self.x.click()
            self.gone(chooser)
        else:
            self.switch_menu("file")
            dialog = self.window(OPEN_FILE)
            self.x.choose_in_open_file_dialog(dialog["id"], os.fsdecode(removed), delay=5)
            self.gone(dialog)
        after = before[:index] + before[index + 1:] + [added]
        check(wait_for(lambda: self.links() == after, 5),
              "links.dat did not gain %r at its end" % added)
        check(wait_for(lambda: self.panel_with(51), 10), "the bar did not gain a tile")
        self.done["links_added"] += 1

    def file_tile_on_screen(self, panel, links):
        """A tile on the screen whose link is a file, a different one from round to round."""
        on_screen = [i for i in range(len(links))
                     if 0 <= panel["x"] + LEFT_OF_TILES + i * TILE_STEP
                     and panel["x"] + LEFT_OF_TILES + i * TILE_STEP + 40 <= self.x.screen_size[0]
                     and os.path.isfile(links[i])]
        check(on_screen, "no file's tile on the screen")
        return on_screen[(self.link_rounds * 7) % len(on_screen)]

    def settings_change(self):
        """One value changed in the settings window: opacity, hold time, response time by turns,
        each between two values, so every change is a real one."""
        kind = self.settings_round % 3
        self.settings_round += 1
        before = self.x.read("option.cfg").split()
        self.switch_menu("settings")
        window = self.window(SETTINGS)
        self.x.run("xdotool", "windowactivate", "--sync", str(window["id"]))
        expected = list(before)
        if kind == 0:
            # A click on the opacity slider's thumb, at the right end for 254 and 255, gives it
            # the focus without moving it; an arrow key then moves it by one.
            expected[0] = b"254" if before[0] == b"255" else b"255"
            self.x.move_pointer(window["x"] + 182, window["y"] + 55)
            self.x.click()
            self.x.run("xdotool", "key", "--clearmodifiers", "Left" if expected[0] == b"254" else "Right")
        else:
            field, at = (1, 95) if kind == 1 else (2, 160)
            base = self.args.hold if kind == 1 else self.args.response
            expected[field] = str(base + 1 if int(before[field]) == base else base).encode()
            self.x.move_pointer(window["x"] + 100, window["y"] + at)
            self.x.click()
            self.x.run("xdotool", "key", "--clearmodifiers", "End", "BackSpace", "type",
                       expected[field][-1:].decode())
        check(wait_for(lambda: self.x.read("option.cfg").split() == expected, 5),
              "option.cfg holds %r, not %r" % (self.x.read("option.cfg"), b" ".join(expected)))
        self.close_window(window)
        self.done["settings_changes"] += 1

    def right_end(self):
        """The pixels of the bar's right end picture, shown at the screen's right edge. Its
        edge pixels are partly see-through and blended over the bar's colour: they are where
        the hour's colour shows (the rest of the background is the colour key, cut out)."""
        for _ in range(3):
            panel = self.x.panel_window()
            goal = min(0, self.x.screen_size[0] - panel["width"])
            if not (panel["y"] == 0 and panel["x"] == goal):
                panel = self.to_right_end()
            right = panel["x"] + panel["width"]
            # A movement over the picture keeps the bar down meanwhile.
            self.x.move_pointer(right - 18 - len(self.right_ends) % 2, 50)
            shot = self.x.screenshot()
            if self.x.panel_window() == panel:
                return b"".join(shot.pixels[(row * shot.width + right - 58) * 3:(row * shot.width + right) * 3]
                                for row in range(63))
        raise SoakFailure("the bar did not stay down for a look at its right end")

    def steady_right_end(self):
        previous = None
        while True:
            current = self.right_end()
            if current == previous:
                return current
            previous = current

    def colour_step(self):
        before = self.steady_right_end()
        self.hour = (self.hour + 1) % 24
        self.set_clock(self.hour)
        changed = wait_for(lambda: self.right_end() != before, self.args.colour_timeout, 0)
        check(changed, "the bar's colour did not change within %g s of the clock's turn to %02d:30; is "
              "the bar built with a short TRELLANE_HOURLY_COLOUR_INTERVAL_MS?" % (self.args.colour_timeout,
                                                                                 self.hour))
        self.right_ends.append(self.steady_right_end())
        self.done["colour_steps"] += 1

    def open_and_close(self, kind):
        links = self.x.read("links.dat")
        options = self.x.read("option.cfg")
        skins = self.x.read("skins.dat")
        if kind == "switch_menu":
            self.switch_menu()
            self.x.run("xdotool", "key", "Escape")
        elif kind == "tile_menu":
            panel = self.reveal()
            self.tile_menu(panel, (640 - panel["x"] - LEFT_OF_TILES) // TILE_STEP)
            self.x.run("xdotool", "key", "Escape")
        elif kind == OPEN_FILE:
            self.switch_menu("file")
            dialog = self.window(OPEN_FILE)
            self.x.run("xdotool", "windowfocus", "--sync", str(dialog["id"]))
            self.x.run("xdotool", "key", "Escape")
            self.gone(dialog)
        elif kind == FOLDER_CHOOSER:
            self.switch_menu("folder")
            chooser = self.window(FOLDER_CHOOSER)
            self.x.move_pointer(chooser["x"] + 125, chooser["y"] + 167)  # Отмена
            self.x.click()
            self.gone(chooser)
        elif kind == SETTINGS:
            self.switch_menu("settings")
            self.close_window(self.window(SETTINGS))
        elif kind == SKINS:
            self.switch_menu("skins")
            window = self.window(SKINS)
            self.x.move_pointer(window["x"] + 110 + 37, window["y"] + 145 + 12)  # Добавить
            self.x.click()
            chooser = self.window(SKIN_FOLDER)
            self.x.run("xdotool", "windowfocus", "--sync", str(chooser["id"]))
            self.x.run("xdotool", "key", "Escape")
            self.gone(chooser)
            self.close_window(window)
        check(wait_for(lambda: not self.x.popups(), 5), "a menu of the bar stayed open")
        check(self.x.read("links.dat") == links and self.x.read("option.cfg") == options
              and self.x.read("skins.dat") == skins, "opening and closing %s changed a data file" % kind)

    # --- rounds -------------------------------------------------------------------------

    def rounds(self, counts):
        """Every activity's rounds, spread evenly over the run."""
        timeline = []
        for name, (count, action) in counts.items():
            timeline += [((i + 0.5) / count, name, action) for i in range(count)]
        return [(name, action) for _, name, action in sorted(timeline, key=lambda t: (t[0], t[1]))]

    def activities(self, slides, links, settings, colours, openings):
        counts = {"slides": (slides // 2, self.slide_pair), "links": (links, self.link_round),
                  "settings": (settings, self.settings_change), "colour": (colours, self.colour_step)}
        for kind in ("switch_menu", "tile_menu", OPEN_FILE, FOLDER_CHOOSER, SETTINGS, SKINS):
            counts["open_" + NAMES.get(kind, kind)] = (openings, lambda kind=kind: self.open_and_close(kind))
        return self.rounds({k: v for k, v in counts.items() if v[0] > 0})

    def run(self, rounds, label):
        started = time.monotonic()
        for number, (name, action) in enumerate(rounds, 1):
            began = time.monotonic()
            if name != "slides":
                self.settled = False
            try:
                action()
            except SoakFailure as failure:
                raise SoakFailure("%s round %d (%s, after %s): %s" % (
                    label, number, name, rounds[number - 2][0] if number > 1 else "none", failure)) from None
            self.seconds[name] = self.seconds.get(name, 0) + time.monotonic() - began
            if self.args.progress and (number % 25 == 0 or number == len(rounds)):
                print("  %s: %d of %d rounds, %.0f s" % (label, number, len(rounds), time.monotonic() - started),
                      flush=True)
        return time.monotonic() - started

    def quiet(self):
        """The bar up, no window or menu of it open, the pointer away; then a pause."""
        self.away()
        check(self.hidden(15), "the bar did not go back up")
        check(wait_for(lambda: [w for w in self.x.windows() if w["height"] != 63] == [], 10),
              "a window of the bar stayed open")
        time.sleep(self.args.settle)

    def close(self):
        self.switch_menu("close")
        check(wait_for(lambda: self.x.program.poll() is not None, 180), "the bar did not end after Закрыть")
        return self.x.program.returncode


# --- figures ------------------------------------------------------------------------------

X_KINDS = ("windows", "pixmaps", "GCs", "pictures", "fonts", "cursors", "colormaps", "passive grabs",
           "glyphsets", "unknowns")


def rss_by_kind(pid):
    """Where the resident pages lie: the heap, other anonymous memory (stacks, the window's
    shared picture, libraries' written data), or files' pages (code, fonts, caches), which the
    kernel can drop and read again."""
    kinds = {"rss_heap_kb": 0, "rss_other_anonymous_kb": 0, "rss_file_kb": 0}
    kind = None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if re.match(r"[0-9a-f]+-[0-9a-f]+$", fields[0]):
                name = fields[5] if len(fields) > 5 else ""
                # Shared-memory segments (the window's picture) show as deleted files.
                in_file = name.startswith("/") and not name.startswith(("/SYSV", "/memfd:")) \
                    and not line.rstrip().endswith("(deleted)")
                kind = "rss_heap_kb" if name == "[heap]" else "rss_file_kb" if in_file else "rss_other_anonymous_kb"
            elif fields[0] == "Rss:":
                kinds[kind] += int(fields[1])
    return kinds


def measure(x, pid):
    figures = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss", "Private_Dirty"):
                figures[key.lower() + "_kb"] = int(rest.split()[0])
    figures.update(rss_by_kind(pid))
    figures["fds"] = len(os.listdir("/proc/%d/fd" % pid))
    figures["threads"] = len(os.listdir("/proc/%d/task" % pid))
    out = x.run("xrestop", "-b", "-m", "1")
    block = re.search(r"\( PID:\s*%d\s*\):\n((?:\t.*\n?)+)" % pid, out)
    check(block, "xrestop shows no client with the bar's process id:\n" + out)
    values = dict((k.strip(), v.strip()) for k, v in
                  (line.split(":", 1) for line in block.group(1).splitlines() if ":" in line))
    total = 0
    for kind in X_KINDS:
        figures["x_" + kind.replace(" ", "_").lower()] = int(values[kind])
        total += int(values[kind])
    figures["x_resources"] = total
    figures["x_pixmap_bytes"] = int(values["pixmap bytes"])
    return figures


def report(before, after, args, seconds, times):
    rows = [("RSS (KiB)", "rss_kb"), ("  of it the heap", "rss_heap_kb"),
            ("  of it other anonymous memory", "rss_other_anonymous_kb"), ("  of it files' pages", "rss_file_kb"),
            ("PSS (KiB)", "pss_kb"), ("private dirty (KiB)", "private_dirty_kb"),
            ("open file descriptors", "fds"), ("threads", "threads"), ("X windows", "x_windows"),
            ("X pixmaps", "x_pixmaps"), ("X GCs", "x_gcs"), ("X pictures", "x_pictures"),
            ("X resources, all kinds", "x_resources"), ("X pixmap bytes", "x_pixmap_bytes")]
    print("| measure | before | after | change |")
    print("|---|---|---|---|")
    for label, key in rows:
        print("| %s | %d | %d | %+d |" % (label, before[key], after[key], after[key] - before[key]))
    for key in sorted(before):
        print("before_%s=%d" % (key, before[key]))
        print("after_%s=%d" % (key, after[key]))
    print("seconds=%.0f" % seconds)
    for name in sorted(times):
        print("seconds_%s=%.0f" % (name, times[name]))

    failures = []
    if args.budget:
        budget_kb = args.budget_mib * 1024
        print("budget_kb=%d" % budget_kb)
        for key in ("rss_kb", "pss_kb", "private_dirty_kb"):
            print("%s_growth_kb=%d" % (key[:-3], after[key] - before[key]))
        # Growth is judged by the program's own memory: its private dirty pages (heap, stacks,
        # written data, its window's picture). RSS and PSS also count pages of files and
        # libraries that the kernel drops and reads again, and PSS a share of each page mapped
        # by other processes as well, which moves as they come and go on a shared machine.
        grown = after["private_dirty_kb"] - before["private_dirty_kb"]
        if grown > budget_kb:
            failures.append("private dirty memory grew by %d KiB, more than %g MiB" % (grown, args.budget_mib))
    for key in ("fds", "threads", "x_windows", "x_pixmaps", "x_gcs", "x_pictures", "x_resources"):
        if after[key] != before[key]:
            failures.append("%s: %d before, %d after" % (key, before[key], after[key]))
    return failures


def session(attempts=5):
    """An X session with openbox; on a busy machine the window manager may come up too late
    for the first try."""
    for attempt in range(attempts):
        x = XSession(window_manager=True)
        try:
            return x.start()
        except RuntimeError as error:
            x.close()
            if attempt + 1 == attempts:
                raise
            print("X session: %s; trying again" % error, file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.environ.get("TRELLANE_SOAK_BINARY", ""),
                        help="the bar built for the soak (bench/soak/Trellane of a build)")
    parser.add_argument("--slides", type=int, default=1000, help="slides, each one way (default 1000)")
    parser.add_argument("--links", type=int, default=200, help="links added and as many removed (200)")
    parser.add_argument("--settings", type=int, default=100, help="changes in the settings window (100)")
    parser.add_argument("--colour-steps", type=int, default=24, help="hourly colour steps (24)")
    parser.add_argument("--openings", type=int, default=50, help="openings of each window (50)")
    parser.add_argument("--hold", type=int, default=1000, help="hold time in option.cfg, ms (1000)")
    parser.add_argument("--response", type=int, default=200, help="response time in option.cfg, ms (200)")
    parser.add_argument("--start-hour", type=int, default=12, help="the clock's hour at start (12)")
    parser.add_argument("--colour-timeout", type=float, default=15, help="seconds to wait for a colour step")
    parser.add_argument("--settle", type=float, default=2, help="quiet seconds before each measurement")
    parser.add_argument("--budget-mib", type=float, default=0.5, help="allowed growth of private dirty memory (0.5 MiB)")
    parser.add_argument("--no-budget", dest="budget", action="store_false",
                        help="check no memory budget (a sanitizer build's heap grows by design)")
    parser.add_argument("--progress", action="store_true", help="print progress every 25 rounds")
    parser.add_argument("--shots", default="", help="a folder for a screenshot of a failed step")
    parser.add_argument("--session-folder", default="",
                        help="where the session's home and data live (default: the system's temporary "
                             "folder); the open-file dialog lists every folder along the paths typed into it")
    args = parser.parse_args()
    if not args.binary or not os.access(args.binary, os.X_OK):
        sys.exit("no soak build of the bar: give --binary or TRELLANE_SOAK_BINARY")
    if not os.path.exists(FAKETIME):
        sys.exit("libfaketime is not installed (%s)" % FAKETIME)
    if args.slides % 2:
        sys.exit("--slides counts both ways: give an even number")

    if args.session_folder:
        os.makedirs(args.session_folder, exist_ok=True)
        tempfile.tempdir = os.path.abspath(args.session_folder)
    x = session()
    try:
        soak = Soak(x, args)
        failures = []
        try:
            soak.prepare()
            soak.launch()
            print("Soak of %s (process %d): a slide is one way, down or up" % (args.binary, soak.pid))
            warm = soak.activities(2, 2, 3, 1, 1)
            soak.run(warm, "warm-up")
            soak.quiet()
            before = measure(x, soak.pid)
            print("before: after a warm-up round of every activity (%d rounds: 1 slide each way, "
                  "2 links each way, 3 settings changes, 1 colour step, 1 opening of each window; "
                  "the first opening of a window builds it once): RSS %d KiB, PSS %d KiB, %d descriptors, "
                  "%d threads, %d X resources" % (len(warm), before["rss_kb"], before["pss_kb"], before["fds"],
                                                  before["threads"], before["x_resources"]), flush=True)
            done_before = dict(soak.done)
            opened_before = dict(soak.opened)
            errors_before = soak.expected_errors
            soak.seconds = {}
            rounds = soak.activities(args.slides, args.links, args.settings, args.colour_steps, args.openings)
            seconds = soak.run(rounds, "soak")
            soak.quiet()
            after = measure(x, soak.pid)
            print("after: at the end, %d rounds later, the bar quiet for %g s" % (len(rounds), args.settle))

            done = {k: soak.done[k] - done_before[k] for k in soak.done}
            opened = {k: soak.opened[k] - opened_before.get(k, 0) for k in soak.opened}
            for key, value in done.items():
                print("%s=%d" % (key, value))
            for key in sorted(opened):
                print("opened_%s=%d" % (key, opened[key]))
            wanted = dict(slides_down=args.slides // 2, slides_up=args.slides // 2, links_added=args.links,
                          links_removed=args.links, settings_changes=args.settings,
                          colour_steps=args.colour_steps)
            for key, value in wanted.items():
                if done[key] != value:
                    failures.append("%s: %d done, %d asked for" % (key, done[key], value))
            if args.colour_steps:
                distinct = len(set(soak.right_ends[-args.colour_steps:]))
                print("colour_steps_distinct=%d" % distinct)
                if distinct != min(args.colour_steps, 24):
                    failures.append("the colour steps showed %d distinct right ends" % distinct)
            failures += report(before, after, args, seconds, soak.seconds)

            errors = x.error_lines()
            unexpected = [e for e in errors if "Trellane" not in e.split(":", 1)[1]]
            if len(errors) != soak.expected_errors or unexpected:
                failures.append("the bar reported %d errors, %d expected from the deletes' restarts: %s"
                                % (len(errors), soak.expected_errors, unexpected or errors[-3:]))
            print("restart_failures_reported=%d" % (soak.expected_errors - errors_before))
            print("strip_retouches=%d (a second movement on the strip before the bar came down)"
                  % soak.retouches)
            status = soak.close()
            print("exit_status=%d" % status)
            if status != 0:
                failures.append("the bar ended with status %d" % status)
        except SoakFailure as failure:
            failures.append("step failed: %s" % failure)
            if args.shots:
                os.makedirs(args.shots, exist_ok=True)
                shot = os.path.join(args.shots, "soak-failure.png")
                x.run("import", "-window", "root", shot)
                print("the screen at the failure: %s" % shot, file=sys.stderr)
            print("the bar's windows: %s" % x.windows(), file=sys.stderr)
            print("stderr of the bar (last lines):\n" + "\n".join(x.stderr().splitlines()[-10:]), file=sys.stderr)
        for failure in failures:
            print("FAIL: " + failure, file=sys.stderr)
        print("soak=%s" % ("fail" if failures else "pass"))
        return 1 if failures else 0
    finally:
        x.close()


if __name__ == "__main__":
    sys.exit(main())
