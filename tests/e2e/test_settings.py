"""The settings window on a real X server with a window manager: opened from the bar's menu,
holding the bar down while it is open, and sliding it up when it closes."""

import os
import time

from xsession import SessionTest, wait_for

STRIP_Y = 3  # a row of the bar's strip left on the screen
HOLD_MS = 2500
ROOT = (0x3A, 0x6E, 0xA5)  # the desktop


class SettingsWindow(SessionTest):
    window_manager = True

    def setUp(self):
        super().setUp()
        skin = self.x.make_skin()
        self.x.standard_files(options=b"255 %d 200" % HOLD_MS, skin=skin.encode() + b"\r\n")
        self.x.launch()
        self.bar = self.x.wait_panel(lambda p: p["y"] == -55)
        self.assertTrue(self.bar, "the bar did not settle above the screen")

    def settings_window(self):
        for info in self.x.windows():
            if info["title"] == "Настройки":
                return info
        return None

    def open_from_menu(self):
        left = self.bar["x"]
        self.x.move_pointer(640, 300)
        self.x.move_pointer(left + 90, STRIP_Y)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 5), "the bar did not slide down")
        # The switch icon's menu: "Добавить", "Выключить", "Оформление", "Настройки", "Закрыть".
        self.x.move_pointer(left + 111 + 15, 25)
        self.x.click(3)
        wait_for(self.x.popups, 5)  # the menu is open
        self.x.run("xdotool", "key", "Down", "Down", "Down", "Down", "Return")
        window = wait_for(self.settings_window, 5)
        self.assertTrue(window, "the settings window did not open; stderr: " + self.x.stderr())
        return window

    def test_window_holds_the_bar_down_and_closing_slides_it_up(self):
        window = self.open_from_menu()
        self.assertEqual((window["width"], window["height"]), (238, 271))

        # Typing into the response-time box goes to the file at once.
        self.x.move_pointer(window["x"] + 100, window["y"] + 160)
        self.x.click()
        self.x.run("xdotool", "key", "--clearmodifiers", "ctrl+a", "type", "--delay", "50", "900")
        self.assertTrue(wait_for(lambda: self.x.read("option.cfg") == b"255 %d 900" % HOLD_MS, 5),
                        "option.cfg holds %r" % self.x.read("option.cfg"))

        # Well past the hold time, with the pointer away from the bar, it stays down.
        self.x.move_pointer(640, 700)
        self.assertFalse(self.x.wait_panel(lambda p: p["y"] != 0, timeout=HOLD_MS / 1000 + 1),
                         "the bar slid up while the settings window was open")
        self.save_screenshot(window)

        self.x.run("xdotool", "windowactivate", "--sync", str(window["id"]))
        self.x.run("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.assertTrue(wait_for(lambda: not self.settings_window(), 5), "the window did not close")
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 3),
                        "closing the window did not slide the bar up")
        self.assertEqual(self.x.error_lines(), [])

    def captions_cut_out(self, window):
        """The captions' backgrounds let the desktop show: the window has taken the bar's
        colour as its key, the last step of its opening."""
        shot = self.x.screenshot()
        # The title, "Прозрачность" and "О программе": left and top of each caption.
        for left, top in ((70, 0), (20, 30), (15, 185)):
            box = [shot.pixel(window["x"] + left + dx, window["y"] + top + dy)
                   for dx in range(30) for dy in range(12)]
            if ROOT not in box or not any(max(p) < 100 for p in box):
                return False
        return True

    def test_a_change_on_disk_is_taken_up_before_the_next_save(self):
        """option.cfg written by someone else while the window is open: the window's next save
        writes the user's change and keeps what the file now holds, at once or a little later."""
        window = self.open_from_menu()
        # Opening reads the file once and saves what it read; a write before it has done so
        # is overwritten, as the window always did. The user types into a window that shows.
        self.x.move_pointer(640, 900)  # no hint over the window
        self.assertTrue(wait_for(lambda: self.captions_cut_out(window), 5), "the window did not open")
        for label, settle in (("at once", 0), ("once the bar has seen it", 2.0)):
            with self.subTest(label):
                hold = b"7777" if settle == 0 else b"6666"
                self.x.write("option.cfg", b"255 " + hold + b" 200")
                time.sleep(settle)
                self.x.move_pointer(window["x"] + 100, window["y"] + 160)
                self.x.click()
                typed = b"900" if settle == 0 else b"800"
                self.x.run("xdotool", "key", "--clearmodifiers", "ctrl+a", "type", "--delay", "50", typed.decode())
                expected = b"255 " + hold + b" " + typed
                self.assertTrue(wait_for(lambda: self.x.read("option.cfg") == expected, 5),
                                "option.cfg holds %r" % self.x.read("option.cfg"))
        self.assertEqual(self.x.error_lines(), [])

    def test_minimised_window_stays_open_and_holds_the_bar(self):
        window = self.open_from_menu()
        def minimised():
            # Asked again while the window still shows, as a user clicks again: on a loaded
            # machine the first request can reach the window manager before it manages the window.
            if not self.settings_window():
                return True
            self.x.run("xdotool", "windowminimize", str(window["id"]))
            return False
        self.assertTrue(wait_for(minimised, 5, interval=0.5), "the window was not minimised")
        self.x.move_pointer(640, 700)
        self.assertFalse(self.x.wait_panel(lambda p: p["y"] != 0, timeout=HOLD_MS / 1000 + 1),
                         "the bar slid up while the settings window was minimised")

        self.x.run("xdotool", "windowactivate", "--sync", str(window["id"]))
        self.assertTrue(wait_for(self.settings_window, 5), "the window did not come back")
        self.x.run("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.assertTrue(wait_for(lambda: not self.settings_window(), 5), "the window did not close")
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 3),
                        "closing the window did not slide the bar up")
        self.assertEqual(self.x.error_lines(), [])

    def test_captions_show_the_desktop_between_their_letters(self):
        window = self.open_from_menu()
        self.x.move_pointer(640, 900)  # no hint over the window
        self.assertTrue(wait_for(lambda: self.captions_cut_out(window), 5),
                        "a caption's background does not let the desktop show through")
        # Around the captions the background picture stays.
        shot = self.x.screenshot()
        self.assertNotEqual(shot.pixel(window["x"] + 120, window["y"] + 60), ROOT)
        self.assertEqual(self.x.error_lines(), [])

    def save_screenshot(self, window):
        """Keeps a picture of the open window where TRELLANE_E2E_SHOTS names a folder."""
        folder = os.environ.get("TRELLANE_E2E_SHOTS")
        if not folder:
            return
        os.makedirs(folder, exist_ok=True)
        target = os.path.join(folder, "settings-window.png")
        self.x.run("import", "-window", "root", "-crop",
                   "%dx%d+%d+%d" % (window["width"] + 40, window["height"] + 60,
                                    window["x"] - 20, window["y"] - 40), target)
