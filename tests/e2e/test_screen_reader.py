"""The bar as a screen reader finds it: the accessibility tree that AT-SPI gives, read with
pyatspi in a session with a message bus and an accessibility bus, as a desktop has them."""

import json
import os
import shutil
import subprocess
import threading
import unittest

from test_link_commands import LinkSession
from xsession import BINARY, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def pyatspi_available():
    return os.path.exists(SYSTEM_PYTHON) and subprocess.run(
        [SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True).returncode == 0


def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)


class ScreenReaderSession(LinkSession):
    """A session bus and the accessibility bus beside the X server, and the bar with its
    accessibility always on."""

    def setUp(self):
        if not pyatspi_available() or not os.path.exists(BUS_LAUNCHER):
            self.skipTest("python3-pyatspi and at-spi2-core are needed")
        super().setUp()
        self.x.env["DBUS_SESSION_BUS_ADDRESS"] = self.x.start_session_bus()
        launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=self.x.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x.processes.append(launcher)
        self.assertTrue(wait_for(lambda: "true" in self.x.run(
            "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
            "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"), 10),
            "the accessibility bus did not start")
        self.x.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def reader(self, *args, **kwargs):
        return [SYSTEM_PYTHON, os.path.join(HERE, "atspi_reader.py")] + list(args)

    def tree(self):
        """The program's accessible tree, once it is there."""
        def read():
            out = subprocess.run(self.reader("tree", str(self.x.program.pid)), env=self.x.env,
                                 capture_output=True, text=True, timeout=60).stdout
            return json.loads(out) if out.strip() else None
        return wait_for(read, 20, 0.5)

    def find(self, predicate, timeout=10):
        """The nodes of the tree that satisfy predicate, once there are any."""
        return wait_for(lambda: [n for n in walk(self.tree() or dict(children=[])) if predicate(n)],
                        timeout, 0.5)

    def call_up(self):
        subprocess.run([BINARY], env=self.x.env, capture_output=True, timeout=30)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 10), "the bar did not come down")


class ScreenReader(ScreenReaderSession):

    def test_tiles_switch_slider_and_level_display(self):
        try:
            self.x.fake_mixer(180)
        except unittest.SkipTest:
            pass
        folder = os.path.join(self.x.data, "Quarterly reports 2026")
        os.makedirs(folder)
        entry = self.x.write("apps/editor.desktop",
                             "[Desktop Entry]\nType=Application\nName=Text Editor Deluxe\nExec=true\n")
        short = self.x.write("a.txt", "x")
        self.start_bar(("%s\r\n%s\r\n%s\r\n" % (folder, entry, short)).encode())
        self.x.reveal()
        buttons = self.find(lambda n: n["role"] == "push button")
        self.assertEqual([(b["name"], b["description"]) for b in buttons if b["description"]],
                         [("Quarterly reports 2026", folder), ("Text Editor Deluxe", entry),
                          ("a.txt", short)])
        self.assertEqual(self.tree()["children"][0]["role"], "frame")
        switch = [b for b in buttons if not b["description"]]
        self.assertEqual([b["name"] for b in switch if "showing" in b["states"]], ["Выключить"])
        for button in buttons:
            self.assertIn("focusable", button["states"])

        slider = self.find(lambda n: n["role"] == "slider")
        self.assertEqual([s["name"] for s in slider], ["Громкость"])
        self.assertEqual((slider[0]["value"]["minimum"], slider[0]["value"]["maximum"]), (0, 255))
        level = self.find(lambda n: n["role"] == "progress bar")
        self.assertEqual(len(level), 1)
        self.assertEqual(level[0]["value"]["maximum"], 255)
        if hasattr(self.x, "mixer_state"):
            self.assertEqual(slider[0]["value"]["current"], 180)
            self.assertEqual(level[0]["value"]["current"], 180)
        # Captions read as what they show, without the blanks that place them.
        captions = [n["name"] for n in walk(self.tree()) if n["role"] == "label"]
        for caption in ("a.txt", "quarterly "):
            self.assertIn(caption.strip(), captions)

    def test_an_open_menu_is_in_the_tree_with_its_items(self):
        self.start_bar(b"/tmp\r\n")
        panel = self.x.reveal()
        self.open_switch_menu(panel, 1)
        menus = self.find(lambda n: n["role"] in ("menu", "popup menu") and n["children"])
        self.assertTrue(menus, "the open menu is not in the tree")
        self.assertEqual([item["name"] for item in menus[0]["children"]],
                         ["Добавить", "Выключить", "Оформление", "Настройки", "Закрыть"])
        self.assertEqual({item["role"] for item in menus[0]["children"]}, {"menu item"})
        self.x.run("xdotool", "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.x.popups(), 5))
        self.assertEqual(self.find(lambda n: n["role"] in ("menu", "popup menu"), 1), [])

    def test_the_framed_tile_is_announced_as_the_frame_moves(self):
        first = os.path.join(self.x.data, "first folder")
        second = os.path.join(self.x.data, "second folder")
        os.makedirs(first)
        os.makedirs(second)
        self.start_bar(("%s\r\n%s\r\n" % (first, second)).encode())
        self.assertTrue(self.find(lambda n: n["role"] == "push button"), "no tree to listen to")
        listener = subprocess.Popen(self.reader("focus", str(self.x.program.pid)), env=self.x.env,
                                    stdout=subprocess.PIPE, text=True)
        self.addCleanup(listener.wait)
        self.addCleanup(listener.kill)
        heard = []
        reading = threading.Thread(target=lambda: heard.extend(
            json.loads(line).get("name") for line in listener.stdout), daemon=True)
        reading.start()
        self.assertTrue(wait_for(lambda: None in heard, 10), "the listener did not start")
        self.call_up()

        def announced(key, name):
            """Presses the key and waits to hear the name. The program learns of a new listener
            a moment after it registered: a move in between is not announced, so the first
            moves are made again until one is."""
            for _ in range(5):
                del heard[:]
                self.x.run("xdotool", "key", key)
                if wait_for(lambda: name in heard, 3):
                    return True
                self.x.run("xdotool", "key", "End")
            return False

        self.assertTrue(announced("Home", "first folder"), heard)
        self.assertTrue(announced("Right", "second folder"), heard)
        self.assertEqual(heard[-1], "second folder")


    def test_windows_opened_from_the_keyboard_read_with_their_controls(self):
        self.start_bar(b"/tmp\r\n")
        self.call_up()
        bar = self.x.panel()["id"]
        focused = lambda: self.x.run("xdotool", "getwindowfocus").strip()
        # The switch's menu, then Настройки.
        self.x.run("xdotool", "key", "End", "shift+F10")
        self.assertTrue(wait_for(self.x.popups, 5), "no menu")
        self.x.run("xdotool", "key", "Down", "Down", "Down", "Return")
        controls = self.find(lambda n: n["role"] in ("slider", "text") and n["name"], 15)
        self.assertEqual(sorted((n["role"], n["name"]) for n in controls if n["role"] == "text"),
                         [("text", "Время задержания, мСек"),
                          ("text", "Время отклика в неактиве, мСек")])
        self.assertEqual(sorted(n["name"] for n in controls if n["role"] == "slider"),
                         sorted(["Громкость", "Время отклика в неактиве", "Прозрачность"]))
        self.x.run("xdotool", "key", "alt+F4")
        # Closed, the window hands the keyboard back to the bar.
        self.assertTrue(wait_for(lambda: focused() == str(bar), 10), "the bar lost the keyboard")

        # Добавить ▸ Папку.
        self.x.run("xdotool", "key", "shift+F10")
        self.assertTrue(wait_for(self.x.popups, 5), "no menu")
        self.x.run("xdotool", "key", "Right", "Down", "Return")
        trees = self.find(lambda n: n["role"] in ("tree", "tree table") and n["name"], 15)
        self.assertEqual([n["name"] for n in trees], ["Выберите папку"])
        self.x.run("xdotool", "key", "alt+F4")
        self.assertTrue(wait_for(lambda: focused() == str(bar), 10), "the bar lost the keyboard")

        # Оформление: the skin list.
        self.x.run("xdotool", "key", "shift+F10")
        self.assertTrue(wait_for(self.x.popups, 5), "no menu")
        self.x.run("xdotool", "key", "Down", "Down", "Return")
        lists = self.find(lambda n: n["role"] == "list" and n["name"], 15)
        self.assertEqual([n["name"] for n in lists], ["Скин"])
        self.x.run("xdotool", "key", "alt+F4")
        self.assertTrue(wait_for(lambda: focused() == str(bar), 10), "the bar lost the keyboard")


if __name__ == "__main__":
    unittest.main()
