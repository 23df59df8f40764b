"""Launch feedback of the real program, by the desktop's start-up notification: a click on a
tile hands the opened program a DESKTOP_STARTUP_ID, and the pointer over the bar is the busy
pointer until that program's window has appeared."""

import os
import re
import struct
import subprocess

from test_link_commands import LinkSession
from xsession import wait_for

CURSORPROBE = os.environ.get("TRELLANE_CURSORPROBE", "")
LAUNCHEE = os.environ.get("TRELLANE_LAUNCHEE", "")
ICONS = "/usr/share/icons"


def cursor_theme_frames(name, theme="default"):
    """Every picture of a cursor of the system's theme (the themes it inherits included), as
    (width, height, pixels in hexadecimal), the way the X server reports a cursor's picture."""
    seen = set()
    while theme and theme not in seen:
        seen.add(theme)
        path = os.path.join(ICONS, theme, "cursors", name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                data = f.read()
            frames = []
            _, _, _, count = struct.unpack_from("<4sIII", data, 0)
            for i in range(count):
                kind, _, position = struct.unpack_from("<III", data, 16 + 12 * i)
                if kind != 0xFFFD0002:  # an image
                    continue
                header, _, _, _, width, height = struct.unpack_from("<IIIIII", data, position)
                pixels = struct.unpack_from("<%dI" % (width * height), data, position + header)
                frames.append((width, height, "".join("%08x" % p for p in pixels)))
            return frames
        index = os.path.join(ICONS, theme, "index.theme")
        theme = None
        if os.path.exists(index):
            with open(index) as f:
                found = re.search(r"^Inherits\s*=\s*([^,\n]+)", f.read(), re.M)
            theme = found.group(1).strip() if found else None
    return []


class LaunchFeedback(LinkSession):

    def setUp(self):
        super().setUp()
        if not CURSORPROBE or not LAUNCHEE:
            self.skipTest("TRELLANE_CURSORPROBE or TRELLANE_LAUNCHEE is not set")
        self.busy_frames = [f for name in ("left_ptr_watch", "progress") for f in cursor_theme_frames(name)]
        self.arrow_frames = cursor_theme_frames("left_ptr")
        if not self.busy_frames or not self.arrow_frames:
            self.skipTest("no cursor theme with left_ptr and left_ptr_watch (adwaita-icon-theme)")
        # The desktop's opener records the start-up id it was handed, then waits for the test
        # to let it start the program, which shows its window.
        self.ids = os.path.join(self.x.tmp, "ids.txt")
        self.go = os.path.join(self.x.tmp, "go")
        with open(os.path.join(self.bin, "xdg-open"), "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$DESKTOP_STARTUP_ID" >> "%s"\n'
                    'for a in "$@"; do printf "%%s\\n" "$a" >> "%s"; done\n'
                    'while [ ! -e "%s" ]; do sleep 0.05; done\n'
                    'exec "%s" launched\n' % (self.ids, self.opened, self.go, LAUNCHEE))

    def cursor(self):
        out = subprocess.run([CURSORPROBE], env=self.x.env, capture_output=True, text=True).stdout.split()
        return (int(out[0]), int(out[1]), out[2]) if len(out) == 3 else None

    def launched_window(self):
        return self.x.run("xdotool", "search", "--onlyvisible", "--name", "^launched$").split()

    def test_the_pointer_is_busy_until_the_opened_programs_window_appears(self):
        folder = self.folders(b"Documents")[0]
        panel = self.start_bar(folder + b"\r\n")
        panel = self.x.reveal()
        self.x.move_pointer(panel["x"] + 117 + 16, 11 + 16)
        self.assertTrue(wait_for(lambda: self.cursor() in self.arrow_frames, 5), "not the arrow over the bar")
        self.x.click()

        self.assertTrue(wait_for(lambda: os.path.exists(self.ids), 10), "the opener did not run")
        with open(self.ids) as f:
            ids = f.readline().strip()
        self.assertTrue(ids, "the opener was handed no DESKTOP_STARTUP_ID")
        self.assertRegex(ids, r"_TIME[1-9][0-9]*$", "the id carries the click's time")
        self.assertEqual(self.recorded(), [folder.decode()])
        # The opener has not started the program yet: the pointer over the bar says it is coming.
        self.assertTrue(wait_for(lambda: self.cursor() in self.busy_frames, 5), "no busy pointer over the bar")
        self.assertEqual(self.launched_window(), [])
        self.assertTrue(self.cursor() in self.busy_frames)

        with open(self.go, "w"):
            pass
        self.assertTrue(wait_for(lambda: self.cursor() in self.arrow_frames, 10),
                        "the pointer stayed busy after the program's window appeared")
        self.assertTrue(self.launched_window(), "the pointer left the busy state before the window appeared")
