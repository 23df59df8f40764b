"""Several monitors (Xorg's dummy driver): the bar lives at the top of the primary monitor,
centred on it, wherever that monitor lies in the X screen."""

import subprocess
import time

from xsession import SessionTest, wait_for

BAR_LEFT = 552  # the bar of design width, centred on a 1280-wide primary monitor


class MonitorSession(SessionTest):
    window_manager = True

    def start_bar(self):
        self.x.standard_files(options=b"255 1500 200")
        self.x.launch()
        return self.x.wait_panel(lambda p: True)

    def on_top(self, wid):
        order = self.x.stacking_order()
        return bool(order) and order[-1] == wid

    def cover(self, x, y):
        """An ordinary window at (x, y), brought to the front."""
        xterm = subprocess.Popen(["xterm", "-geometry", "150x20+%d+%d" % (x, y), "-title", "cover"],
                                 env=self.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (xterm.terminate(), xterm.wait(5)))
        wid = wait_for(lambda: self.x.run("xdotool", "search", "--onlyvisible", "--name", "^cover$").split())
        self.assertTrue(wid, "xterm did not appear")
        wid = int(wid[0])
        self.x.run("xdotool", "windowactivate", "--sync", str(wid))
        self.assertTrue(wait_for(lambda: self.on_top(wid)))
        return wid

    def assert_edge_raises_only_at(self, bar, elsewhere, edge):
        self.x.move_pointer(*elsewhere)
        cover = self.cover(0, 0)
        time.sleep(1.0)  # five polls
        self.assertTrue(self.on_top(cover), "a pointer at %s is not above the bar" % (elsewhere,))
        self.x.move_pointer(*edge)
        self.assertTrue(wait_for(lambda: self.on_top(bar["id"]), 5),
                        "a pointer at %s must bring the bar in front" % (edge,))
        self.x.run("xdotool", "windowkill", str(cover))
        self.assertTrue(wait_for(lambda: cover not in self.x.stacking_order()))


class PrimaryRightOfAnother(MonitorSession):
    # A 1024-wide monitor on the left, the primary one, 1280 wide, on its right.
    monitors = [(0, 0, 1024, 768, False), (1024, 0, 1280, 1024, True)]

    def test_bar_waits_slides_and_answers_the_edge_on_the_primary(self):
        bar = self.start_bar()
        self.assertEqual((bar["x"], bar["y"]), (1024 + BAR_LEFT, -55))
        # The top edge above the bar is the primary's: its middle, not the X screen's left part.
        self.assert_edge_raises_only_at(bar, elsewhere=(640, 0), edge=(1024 + 640, 0))
        self.x.move_pointer(1024 + 640, 400)
        self.x.move_pointer(bar["x"] + 90, 3)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 5), "the bar did not slide down")
        self.assertEqual(self.x.panel()["x"], 1024 + BAR_LEFT)
        self.x.move_pointer(1024 + 640, 500)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 6), "the bar did not slide up")
        self.assertEqual(self.x.error_lines(), [])


class PrimaryBelowAnother(MonitorSession):
    # A monitor above the primary one: the desktop's top lies 768 rows above the primary's.
    monitors = [(0, 0, 1280, 768, False), (0, 768, 1280, 1024, True)]

    def test_bar_waits_above_the_primary_and_a_slide_cannot_reach_the_desktop_top(self):
        bar = self.start_bar()
        # 55 rows above the primary's top: on the upper monitor, its lowest 8 rows on the primary.
        self.assertEqual((bar["x"], bar["y"]), (BAR_LEFT, 768 - 55))
        # Rows above the primary's top, on the upper monitor, belong to the hot zone too.
        self.assert_edge_raises_only_at(bar, elsewhere=(640, 768 + 2), edge=(640, 100))
        # The desktop's top lies above the hidden bar, so there is nothing to slide down to.
        self.x.move_pointer(640, 768 + 400)
        self.x.move_pointer(bar["x"] + 90, 768 + 3)
        time.sleep(1.5)
        self.assertEqual(self.x.panel()["y"], 768 - 55)
        self.assertEqual(self.x.error_lines(), [])


class PrimaryLowerThanItsNeighbour(MonitorSession):
    # The left monitor reaches 30 rows higher than the primary on its right.
    monitors = [(0, 0, 1024, 768, False), (1024, 30, 1280, 1024, True)]

    def test_slide_down_stops_below_the_desktop_top_and_returns(self):
        bar = self.start_bar()
        self.assertEqual((bar["x"], bar["y"]), (1024 + BAR_LEFT, 30 - 55))
        self.x.move_pointer(1024 + 640, 400)
        self.x.move_pointer(bar["x"] + 90, 30 + 3)
        # The slide's steps 0, 1, 2, ... from -55 pass -30 at -27.
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 30 - 27, 5), "the bar did not slide down")
        self.x.move_pointer(1024 + 640, 500)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 30 - 55, 6), "the bar did not slide up")
