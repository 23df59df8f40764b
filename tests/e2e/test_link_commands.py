"""The link commands of the real program: opening, adding and deleting links from its menus."""

import os
import re
import stat
import subprocess
import urllib.parse

from xsession import SessionTest, wait_for

LEFT_OF = lambda width: (1280 - width) // 2
STEP = 50


class LinkSession(SessionTest):
    """A bar under a window manager, with a desktop opener that records what it is handed and
    then exits with the status written to `self.opener_status` (0 unless a test says)."""
    window_manager = True

    def setUp(self):
        super().setUp()
        self.bin = os.path.join(self.x.tmp, "bin")
        os.makedirs(self.bin)
        self.opened = os.path.join(self.x.tmp, "opened.txt")
        self.opener_status = os.path.join(self.x.tmp, "opener-status")
        opener = os.path.join(self.bin, "xdg-open")
        with open(opener, "w") as f:
            f.write('#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a" >> "%s"; done\n'
                    'exit $(cat "%s" 2>/dev/null || echo 0)\n' % (self.opened, self.opener_status))
        os.chmod(opener, 0o755)
        self.x.env["PATH"] = self.bin + ":" + self.x.env["PATH"]

    def start_bar(self, links, hold=b"20000"):
        skin = self.x.make_skin()
        self.x.standard_files(links=links, options=b"255 " + hold + b" 200", skin=skin.encode() + b"\r\n")
        self.x.launch()
        return self.x.panel()

    def folders(self, *names):
        """New folders in the data directory, by name (bytes); returns their paths."""
        paths = []
        for name in names:
            path = os.path.join(self.x.data.encode(), name)
            os.makedirs(path)
            paths.append(path)
        return paths

    def click_tile(self, panel, index, button=1):
        self.x.move_pointer(panel["x"] + 117 + index * STEP + 16, 11 + 16)
        self.x.move_pointer(panel["x"] + 117 + index * STEP + 17, 11 + 17)
        self.x.click(button)

    def open_switch_menu(self, panel, tiles):
        self.x.move_pointer(panel["x"] + 111 + tiles * STEP + 15, 25)
        self.assertTrue(self.x.open_menu(), "no menu")

    def recorded(self):
        return [os.fsdecode(path) for path in self.recorded_bytes()]

    def recorded_bytes(self):
        """The paths of the file: URLs that the opener was handed, percent-decoded to bytes."""
        if not os.path.exists(self.opened):
            return []
        with open(self.opened, "rb") as f:
            return [urllib.parse.unquote_to_bytes(urllib.parse.urlparse(line.strip()).path)
                    for line in f if line.strip()]


class LinkCommands(LinkSession):

    def test_click_opens_exactly_the_link(self):
        marker = os.path.join(self.x.tmp, "script-ran")
        script = self.x.write("tools/run me.sh", "#!/bin/sh\ntouch '%s'\n" % marker)
        os.chmod(script, 0o755)
        document = self.x.write("docs/a b;$(touch pwned) 'q\".txt", "text")
        folder = os.path.join(self.x.data, "-folder ü")
        os.makedirs(folder)
        panel = self.start_bar(("%s\r\n%s\r\n%s\r\n" % (script, document, folder)).encode())
        panel = self.x.reveal()
        self.click_tile(panel, 0)
        self.assertTrue(wait_for(lambda: os.path.exists(marker), 5), "the script did not run")
        self.click_tile(panel, 1)
        self.click_tile(panel, 2)
        self.assertTrue(wait_for(lambda: len(self.recorded()) == 2, 5))
        self.assertEqual(self.recorded(), [document, folder])
        self.assertFalse(os.path.exists(os.path.join(self.x.data, "docs", "pwned")))
        self.assertFalse(os.path.exists("pwned"))
        self.assertEqual(self.x.panel()["y"], 0, "a click does not hide the bar")

    def test_add_a_file_through_the_dialog(self):
        chosen = self.x.write("notes.txt", "x")
        panel = self.start_bar(b"/tmp\r\n")
        panel = self.x.reveal()
        self.open_switch_menu(panel, 1)
        self.x.run("xdotool", "key", "Down", "Right", "Return")  # Добавить ▸ Файл
        dialog = wait_for(lambda: [w for w in self.x.windows() if w["title"] != "Trellane"], 10)
        self.assertTrue(dialog, "the open-file dialog did not appear")
        self.assertTrue(self.x.choose_in_open_file_dialog(dialog[0]["id"], chosen, delay=20),
                        "the open-file dialog stayed open")
        grown = self.x.wait_panel(lambda p: p["width"] == 176 + 2 * STEP, 10)
        self.assertTrue(grown, "the bar did not widen by one tile")
        self.assertEqual((grown["x"], grown["y"]), (LEFT_OF(276), -55))
        self.assertEqual(self.x.read("links.dat"), b"/tmp\r\n" + chosen.encode() + b"\r\n")

    def test_delete_restarts_with_one_tile_less(self):
        os.symlink(os.environ["TRELLANE_BINARY"], os.path.join(self.x.data, "Trellane"))
        panel = self.start_bar(b"/tmp\r\n/etc\r\n/usr\r\n")
        old_pid = self.x.program.pid
        panel = self.x.reveal()
        # Hovering the tile first makes it the current link.
        self.x.move_pointer(panel["x"] + 117 + STEP + 16, 11 + 16)
        self.x.move_pointer(panel["x"] + 117 + STEP + 17, 11 + 17)
        self.assertTrue(self.x.open_menu("Down", "Return"), "no menu")  # Удалить
        self.assertTrue(wait_for(lambda: self.x.program.poll() is not None, 10), "the old bar did not close")
        self.assertEqual(self.x.read("links.dat"), b"/tmp\r\n/usr\r\n")
        restarted = self.x.wait_panel(lambda p: p["width"] == 176 + 2 * STEP, 10)
        self.assertTrue(restarted, "no new bar one tile narrower")
        self.assertNotEqual(old_pid, None)
        # One bar, the new one, which now has the data directory: another start ends at once.
        bars = [w for w in self.x.windows() if w["title"] == "Trellane" and w["height"] == 63]
        self.assertEqual([w["id"] for w in bars], [restarted["id"]])
        # The new bar has the bar's own shortcut: the old one let go of it before it ended.
        self.x.run("xdotool", "key", "super+alt+t")
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 10), "the shortcut did not call the new bar up")
        self.assertEqual(self.x.error_lines(), [])
        pid = re.search(r"= (\d+)", self.x.run("xprop", "-id", str(restarted["id"]), "_NET_WM_PID"))
        self.assertNotEqual(int(pid.group(1)), old_pid)
        again = subprocess.run([os.environ["TRELLANE_BINARY"]], env=self.x.env, capture_output=True, timeout=30)
        self.assertEqual(again.returncode, 0)
        self.assertIn(b"(process %s)" % pid.group(1).encode(), again.stderr)

    def choose_folder(self, action):
        """Opens the folder chooser from the menu, selects /tmp, then ends it with `action`."""
        panel = self.x.reveal()
        self.open_switch_menu(panel, 1)
        self.x.run("xdotool", "key", "Down", "Right", "Down", "Return")  # Добавить ▸ Папку
        chooser = wait_for(lambda: [w for w in self.x.windows() if w["title"] == "Выберите папку"], 10)
        self.assertTrue(chooser, "the folder chooser did not appear")
        chooser = chooser[0]
        self.x.select_in_folder_chooser(chooser, "tmp")
        if action == "ok":
            self.x.move_pointer(chooser["x"] + 40, chooser["y"] + 167)
            self.x.click()
        elif action == "cancel":
            self.x.move_pointer(chooser["x"] + 125, chooser["y"] + 167)
            self.x.click()
        else:
            self.x.run("xdotool", "key", "alt+F4")
        self.assertTrue(wait_for(lambda: not [w for w in self.x.windows() if w["title"] == "Выберите папку"], 5))

    def test_folder_chooser(self):
        self.start_bar(b"/etc\r\n")
        for action in ("cancel", "close"):
            self.choose_folder(action)
            self.assertEqual(self.x.read("links.dat"), b"/etc\r\n", action)
        self.choose_folder("ok")
        self.assertTrue(self.x.wait_panel(lambda p: p["width"] == 176 + 2 * STEP, 10))
        self.assertEqual(self.x.read("links.dat"), b"/etc\r\n/tmp\r\n")
