"""However a dialog of the program ends, it lets go of the display: no popup of the program
stays on the screen, no grab of the pointer or the keyboard stays, and the first touch of the
bar's strip afterwards brings the bar down."""

import os
import re

from xsession import SessionTest, wait_for

# Another client's try at grabbing the pointer and the keyboard (tests/e2e/grabprobe.cpp).
PROBE = os.environ.get("TRELLANE_GRABPROBE", "")
STEP = 50
HOLD_MS = 1500


class DialogsLetGo(SessionTest):
    window_manager = True

    def setUp(self):
        super().setUp()
        if not PROBE:
            self.skipTest("TRELLANE_GRABPROBE is not set")
        skin = self.x.make_skin()
        # A short hold time: the bar is back up by the time a dialog ends, so that the reveal
        # afterwards is the first touch of its strip.
        self.x.standard_files(links=b"/etc\r\n", options=b"255 %d 200" % HOLD_MS,
                              skin=skin.encode() + b"\r\n")
        self.tiles = 1
        self.x.launch()

    # --- what holds the display -----------------------------------------------------------

    def popups(self):
        """Mapped override-redirect windows of the program (menus, completion lists, tips),
        but for the bar, which no window manager manages either."""
        found = []
        bar = self.x.panel_window()
        for line in self.x.run("xwininfo", "-root", "-children").splitlines():
            match = re.match(r'\s*(0x[0-9a-f]+) .*\("Trellane" "Trellane"\)', line)
            if not match or (bar and int(match.group(1), 16) == bar["id"]):
                continue
            info = self.x.run("xwininfo", "-id", match.group(1))
            if "Override Redirect State: yes" in info and "IsViewable" in info:
                found.append(line.strip())
        return found

    def grabs(self):
        return self.x.run(PROBE).split()

    def assert_let_go(self, how):
        self.assertEqual(self.popups(), [], "%s: a popup of the program stays mapped" % how)
        self.assertEqual(self.grabs(), ["pointer", "Success", "keyboard", "Success"],
                         "%s: the program still holds a grab" % how)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, HOLD_MS / 1000 + 5),
                        "%s: the bar did not go back up" % how)
        self.x.reveal()  # fails when the first touch of the strip does not bring it down

    # --- driving the windows ------------------------------------------------------------

    def menu_item(self, *keys):
        """Brings the bar down and picks an item of the switch icon's menu with the keys."""
        panel = self.x.reveal()
        self.x.move_pointer(panel["x"] + 111 + self.tiles * STEP + 15, 25)
        self.x.click(3)
        wait_for(self.x.popups, 5)  # the menu is open
        self.x.run("xdotool", "key", *keys)

    def window_titled(self, title):
        return wait_for(lambda: next((w for w in self.x.windows() if w["title"] == title), None), 10)

    def gone(self, window):
        return wait_for(lambda: self.x.closed(window["id"]), 3)

    def frame(self, window):
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)",
                           self.x.run("xwininfo", "-id", str(window["id"]), "-tree"))
        return self.x.window_info(int(parent.group(1), 16))

    def click_close_button(self, window):
        """A real click on the close button at the right end of openbox's title bar."""
        frame = self.frame(window)
        self.x.move_pointer(frame["x"] + frame["width"] - 12, frame["y"] + 10)
        self.x.click()

    def end_until_gone(self, window, action):
        """Repeats `action` a few times: the first press or click may only close a popup."""
        for _ in range(3):
            action()
            if self.gone(window):
                return
        self.fail("the window %r did not close" % window["title"])

    # --- the tests ------------------------------------------------------------------------

    def test_open_file_dialog(self):
        chosen = self.x.write("notes.txt", "x")
        links = b"/etc\r\n"
        for how in ("Return", "Open", "Escape", "close button"):
            with self.subTest(how=how):
                self.menu_item("Down", "Right", "Return")  # Добавить ▸ Файл
                dialog = self.window_titled("Open")
                self.assertTrue(dialog, "the open-file dialog did not appear")
                self.x.type_into_dialog(dialog["id"], chosen, delay=20)
                if how == "Return":
                    self.end_until_gone(dialog, lambda: self.x.run("xdotool", "key", "Return"))
                elif how == "Open":
                    # The button stands right of the file name box.
                    right, bottom = dialog["x"] + dialog["width"], dialog["y"] + dialog["height"]
                    self.end_until_gone(dialog, lambda: (self.x.move_pointer(right - 50, bottom - 54),
                                                         self.x.click()))
                elif how == "Escape":
                    self.end_until_gone(dialog, lambda: self.x.run("xdotool", "key", "Escape"))
                else:
                    self.end_until_gone(dialog, lambda: self.click_close_button(dialog))
                self.assertTrue(self.gone(dialog), "the dialog did not close")
                if how in ("Return", "Open"):
                    links += chosen.encode() + b"\r\n"
                    self.tiles += 1
                    self.assertTrue(self.x.wait_panel(lambda p: p["width"] == 176 + self.tiles * STEP),
                                    "the bar did not widen")
                self.assertEqual(self.x.read("links.dat"), links)
                self.assert_let_go(how)
        self.assertEqual(self.x.error_lines(), [])

    def test_folder_chooser(self):
        for how in ("Ок", "close button"):
            with self.subTest(how=how):
                self.menu_item("Down", "Right", "Down", "Return")  # Добавить ▸ Папку
                chooser = self.window_titled("Выберите папку")
                self.assertTrue(chooser, "the folder chooser did not appear")
                self.x.run("xdotool", "windowfocus", "--sync", str(chooser["id"]))
                self.x.select_in_folder_chooser(chooser, "tmp")
                if how == "Ок":
                    self.x.move_pointer(chooser["x"] + 40, chooser["y"] + 167)
                    self.x.click()
                    self.tiles += 1
                else:
                    self.click_close_button(chooser)
                self.assertTrue(self.gone(chooser), "the folder chooser did not close")
                self.assert_let_go(how)
        self.assertEqual(self.x.read("links.dat"), b"/etc\r\n/tmp\r\n")
        self.assertEqual(self.x.error_lines(), [])

    def test_settings_window(self):
        self.menu_item("Down", "Down", "Down", "Down", "Return")  # Настройки
        window = self.window_titled("Настройки")
        self.assertTrue(window, "the settings window did not appear")
        self.x.move_pointer(window["x"] + 100, window["y"] + 95)  # the hold-time box
        self.x.click()
        self.x.run("xdotool", "key", "--clearmodifiers", "End", "BackSpace", "type", "0")
        self.assertTrue(wait_for(lambda: self.x.read("option.cfg") == b"255 1500 200", 5),
                        "option.cfg holds %r" % self.x.read("option.cfg"))
        self.click_close_button(window)
        self.assertTrue(self.gone(window), "the settings window did not close")
        self.assert_let_go("settings window")
        self.assertEqual(self.x.error_lines(), [])

    def test_skin_window_and_its_folder_dialog(self):
        folder = os.path.join(self.x.data, "more skins")
        os.makedirs(folder)
        self.menu_item("Down", "Down", "Down", "Return")  # Оформление
        window = self.window_titled("Скин")
        self.assertTrue(window, "the skin window did not appear")
        self.x.move_pointer(window["x"] + 110 + 37, window["y"] + 145 + 12)  # "Добавить"
        self.x.click()
        chooser = self.window_titled("Выберите каталог Скина")
        self.assertTrue(chooser, "the folder dialog did not appear")
        self.x.run("xdotool", "windowfocus", "--sync", str(chooser["id"]))
        self.x.run("xdotool", "key", "ctrl+a")
        self.x.type_into_dialog(chooser["id"], folder, delay=20)
        self.x.run("xdotool", "key", "Return")
        self.assertTrue(wait_for(lambda: self.x.read("skins.dat") == folder.encode() + b"\r\n", 5),
                        "skins.dat holds %r" % self.x.read("skins.dat"))
        self.assertTrue(self.gone(chooser), "the folder dialog did not close")
        self.click_close_button(window)
        self.assertTrue(self.gone(window), "the skin window did not close")
        self.assert_let_go("skin window")
        self.assertEqual(self.x.error_lines(), [])
