"""Reveal and hide on a real X server with a window manager, the pointer moved by xdotool."""

import subprocess
import time

from xsession import SessionTest, wait_for

LEFT, STRIP_Y = 552, 3  # the bar of design width on a 1280-wide screen; a row of its strip


class Reveal(SessionTest):
    window_manager = True

    def start_bar(self, options=b"255 1500 200", links=b""):
        skin = self.x.make_skin()
        self.x.standard_files(links=links, options=options, skin=skin.encode() + b"\r\n")
        self.x.launch()
        return self.x.wait_panel(lambda p: p["y"] == -55)

    def cover_top_with_window(self):
        """An ordinary window over the top of the screen, brought to the front."""
        xterm = subprocess.Popen(["xterm", "-geometry", "150x20+0+0", "-title", "cover"],
                                 env=self.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(xterm.terminate)
        wid = wait_for(lambda: self.x.run("xdotool", "search", "--onlyvisible", "--name", "^cover$").split())
        self.assertTrue(wid, "xterm did not appear")
        wid = int(wid[0])
        self.x.run("xdotool", "windowactivate", "--sync", str(wid))
        self.assertTrue(wait_for(lambda: self.on_top(wid)))
        return wid

    def on_top(self, wid):
        order = self.x.stacking_order()
        return bool(order) and order[-1] == wid

    def test_edge_brings_the_bar_in_front_without_keeping_it_there(self):
        panel = self.start_bar()
        cover = self.cover_top_with_window()
        self.x.move_pointer(640, 0)
        self.assertTrue(wait_for(lambda: self.on_top(panel["id"]), 5), "the edge did not raise the bar")
        self.assertEqual(self.x.panel()["y"], -55, "bringing it in front does not move it")
        # Clicking the other window puts it in front again: the bar does not stay on top.
        self.x.move_pointer(300, 100)
        self.x.click()
        self.assertTrue(wait_for(lambda: self.on_top(cover), 5))
        self.assertFalse(self.on_top(panel["id"]))
        state = self.x.run("xprop", "-id", str(panel["id"]), "_NET_WM_STATE")
        self.assertNotIn("_NET_WM_STATE_ABOVE", state)
        # Off the taskbar and the pager, also after being brought in front.
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
        self.assertIn("_NET_WM_STATE_SKIP_PAGER", state)

    def test_pointer_resting_at_the_edge_keeps_bringing_it_in_front(self):
        panel = self.start_bar(options=b"255 3000 200")
        cover = self.cover_top_with_window()
        self.x.move_pointer(640, 1)
        self.assertTrue(wait_for(lambda: self.on_top(panel["id"]), 5))
        # The pointer stays put; another window comes to the front by other means.
        for _ in range(2):
            self.x.run("xdotool", "windowraise", str(cover))
            self.assertTrue(wait_for(lambda: self.on_top(cover), 5))
            self.assertTrue(wait_for(lambda: self.on_top(panel["id"]), 5),
                            "a pointer resting in the hot zone must raise the bar at the next poll")

    def test_strip_slides_down_and_hold_time_slides_up(self):
        panel = self.start_bar(options=b"255 1500 200", links=b"/tmp\r\n")
        self.x.move_pointer(640, 300)
        self.x.move_pointer(panel["x"] + 90, STRIP_Y)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 5), "the bar did not slide down")
        # The tile shows its folder icon (blue in the icon theme) on the grey test skin.
        r, g, b = self.x.screenshot().pixel(panel["x"] + 117 + 16, 11 + 20)
        self.assertGreater(b, r + 40, "no folder icon on the tile")
        self.x.move_pointer(640, 500)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 6), "the bar did not slide back up")

    def test_switched_off_the_edge_does_nothing_but_the_strip_still_slides(self):
        panel = self.start_bar(options=b"255 2500 200")
        self.x.move_pointer(LEFT + 90, STRIP_Y)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 5))
        # The switch's menu; its second item is the switch itself ("Выключить").
        self.x.move_pointer(LEFT + 111 + 15, 25)
        self.x.click(3)
        wait_for(self.x.popups, 5)  # the menu is open
        self.x.run("xdotool", "key", "Down", "Down", "Return")
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 6), "the hold time did not hide it")

        cover = self.cover_top_with_window()
        self.x.move_pointer(640, 0)
        time.sleep(1.0)
        self.assertTrue(self.on_top(cover), "with the hover reveal off the edge must do nothing")
        self.assertFalse(self.on_top(panel["id"]))

        self.x.run("xdotool", "windowkill", str(cover))
        self.assertTrue(wait_for(lambda: cover not in self.x.stacking_order()))
        self.x.move_pointer(640, 300)
        self.x.move_pointer(LEFT + 90, STRIP_Y)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 5), "the strip must still slide it down")

    def test_response_time_zero_never_polls(self):
        panel = self.start_bar(options=b"255 3000 0")
        cover = self.cover_top_with_window()
        self.x.move_pointer(640, 0)
        time.sleep(1.0)
        self.assertTrue(self.on_top(cover))
        self.assertFalse(self.on_top(panel["id"]))
