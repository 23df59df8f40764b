"""The bar from the keyboard: called up by another start or by its own shortcut, it comes down,
holds the keyboard with the frame on a tile, opens links and menus from keys, and gives the
keyboard back on Escape."""

import os
import subprocess

from test_link_commands import STEP, LinkSession
from xsession import BINARY, wait_for

LINKS = ("first", "second", "third")


class Keyboard(LinkSession):
    window_manager = True

    def start_keyboard_bar(self, hold=b"1500"):
        """A bar of three folders' links beside a terminal that has the keyboard."""
        paths = self.folders(*(name.encode() for name in LINKS))
        self.start_bar(b"".join(p + b"\r\n" for p in paths), hold=hold)
        self.x.wait_panel(lambda p: p["y"] == -55)
        self.x.move_pointer(640, 600)  # away from the bar and the top edge
        self.terminal = self.open_terminal()
        return [os.fsdecode(p) for p in paths]

    def open_terminal(self):
        xterm = subprocess.Popen(["xterm", "-geometry", "80x20+100+300", "-title", "typing"],
                                 env=self.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(xterm.wait)
        self.addCleanup(xterm.terminate)
        found = wait_for(lambda: self.x.run("xdotool", "search", "--onlyvisible", "--name", "^typing$").split())
        self.assertTrue(found, "xterm did not appear")
        wid = int(found[0])
        self.x.run("xdotool", "windowactivate", "--sync", str(wid))
        self.assertTrue(wait_for(lambda: self.focused() == wid), "the terminal did not get the keyboard")
        return wid

    def focused(self):
        out = self.x.run("xdotool", "getwindowfocus").strip()
        return int(out) if out.isdigit() else None

    def start_again(self):
        result = subprocess.run([BINARY], env=self.x.env, capture_output=True, timeout=30)
        self.assertEqual(result.returncode, 0)

    def call_up(self):
        """Starts the program again and waits until the bar is down and has the keyboard."""
        self.start_again()
        panel = self.x.wait_panel(lambda p: p["y"] == 0, 10)
        self.assertTrue(panel, "a second start did not bring the bar down")
        self.assertTrue(wait_for(lambda: self.focused() == panel["id"], 10),
                        "the bar did not get the keyboard")
        return panel

    def key(self, *keys):
        self.x.run("xdotool", "key", *keys)

    def test_right_then_return_opens_the_second_tile_once(self):
        paths = self.start_keyboard_bar(hold=b"20000")
        self.call_up()
        self.key("Right")
        self.key("Return")
        self.assertTrue(wait_for(lambda: self.recorded(), 10), "Return opened nothing")
        self.assertFalse(wait_for(lambda: len(self.recorded()) > 1, 2), "opened more than once")
        self.assertEqual(self.recorded(), [paths[1]])
        # The pointer moves the frame to the third tile; the keys go on from there.
        panel = self.x.panel()
        self.x.move_pointer(panel["x"] + 117 + 2 * STEP + 16, 11 + 16)
        self.x.move_pointer(panel["x"] + 117 + 2 * STEP + 17, 11 + 17)
        self.key("Left", "Return")
        self.assertTrue(wait_for(lambda: len(self.recorded()) == 2, 10))
        self.assertEqual(self.recorded(), [paths[1], paths[1]])

    def test_tab_reaches_the_volume_slider(self):
        self.x.fake_mixer(100)
        self.start_keyboard_bar(hold=b"20000")
        self.call_up()
        self.key("Tab", "Right", "Right")
        self.assertTrue(wait_for(lambda: self.x.mixer_levels() == (102, 102), 5),
                        "the card holds %s" % (self.x.mixer_levels(),))
        self.assertEqual(self.recorded(), [], "a key meant for the slider opened a tile")

    def test_the_menu_keys_open_the_framed_places_menu(self):
        self.start_keyboard_bar(hold=b"20000")
        panel = self.call_up()
        tile_left = panel["x"] + 117 + STEP  # the second tile
        menus = {}
        for place, keys in (("tile", ("Right", "shift+F10")), ("switch", ("End", "Menu"))):
            with self.subTest(place):
                self.key(*keys)
                popup = wait_for(self.x.popups, 5)
                self.assertTrue(popup, "no menu opened")
                menus[place] = popup[0]
                self.key("Escape")  # closes the menu; the bar keeps the keyboard
                self.assertTrue(wait_for(lambda: not self.x.popups(), 5))
                self.assertTrue(wait_for(lambda: self.focused() == panel["id"], 5))
        # The tile's one-item menu stands at that tile, the switch's longer one at the switch.
        self.assertEqual(menus["tile"]["x"], tile_left)
        self.assertEqual(menus["switch"]["x"], panel["x"] + 111 + len(LINKS) * STEP)
        self.assertLess(menus["tile"]["height"], menus["switch"]["height"])
        self.assertEqual(self.x.panel()["y"], 0, "a menu does not send the bar up")

    def test_escape_slides_up_and_gives_the_keyboard_back(self):
        self.start_keyboard_bar(hold=b"1000")
        panel = self.call_up()
        # The hold time does not take up a bar that holds the keyboard.
        self.assertIsNone(self.x.wait_panel(lambda p: p["y"] != 0, 3))
        self.key("Escape")
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 10), "Escape did not send the bar up")
        self.assertTrue(wait_for(lambda: self.focused() == self.terminal, 5),
                        "the keyboard did not go back to the terminal")
        self.assertEqual(self.recorded(), [])
        self.assertIsNone(self.x.program.poll())
        self.assertNotEqual(panel["id"], self.terminal)

    def test_turning_to_another_window_lets_the_hold_time_take_the_bar_up(self):
        self.start_keyboard_bar(hold=b"1000")
        self.call_up()
        self.x.run("xdotool", "windowactivate", "--sync", str(self.terminal))
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 10),
                        "the hold time did not take the bar up")
        self.assertEqual(self.focused(), self.terminal)

    def test_the_bars_own_shortcut_calls_it_up_and_can_be_switched_off(self):
        paths = self.start_keyboard_bar(hold=b"20000")
        self.key("super+alt+t")
        panel = self.x.wait_panel(lambda p: p["y"] == 0, 10)
        self.assertTrue(panel, "Super+Alt+T did not bring the bar down")
        self.assertTrue(wait_for(lambda: self.focused() == panel["id"], 10))
        self.key("End", "Left", "Left", "space")  # the switch, then back two tiles
        self.assertTrue(wait_for(lambda: self.recorded(), 10))
        self.assertEqual(self.recorded(), [paths[1]])

        # Switched off in the settings file, beside the data directory.
        self.x.stop_program()
        with open(os.path.join(self.x.home, ".config", "Vorskar", "Trellane.conf"), "a") as conf:
            conf.write("hotKey=none\n")
        self.x.launch()
        self.x.wait_panel(lambda p: p["y"] == -55)
        self.x.run("xdotool", "windowactivate", "--sync", str(self.terminal))
        self.key("super+alt+t")
        self.assertIsNone(self.x.wait_panel(lambda p: p["y"] != -55, 2))
        self.assertEqual(self.focused(), self.terminal)
        self.assertEqual(self.x.error_lines(), [])


    def test_a_bar_wider_than_the_screen_moves_to_show_the_frame(self):
        # 30 tiles: 1676 pixels on a screen 1280 wide, centred at -198, its first tile off it.
        self.start_bar(b"/tmp\r\n" * 30, hold=b"20000")
        self.x.wait_panel(lambda p: p["y"] == -55)
        self.x.move_pointer(640, 600)
        self.start_again()
        # The frame (48 pixels, 8 left of its tile) comes into sight at the screen's edges.
        self.assertTrue(self.x.wait_panel(lambda p: (p["x"], p["y"]) == (-109, 0), 10),
                        "the first tile's frame is not on the screen")
        self.key("End")
        self.assertTrue(self.x.wait_panel(lambda p: p["x"] == 1280 - (111 + 30 * STEP + 40), 5),
                        "the switch's frame is not on the screen")
        self.key("Home")
        self.assertTrue(self.x.wait_panel(lambda p: p["x"] == -109, 5))
        self.key("Escape")
        self.assertTrue(self.x.wait_panel(lambda p: (p["x"], p["y"]) == (-198, -55), 10),
                        "the bar was not centred again once up")


if __name__ == "__main__":
    import unittest
    unittest.main()
