"""The tiles' hints under real input: a hint takes no click and no movement from the tiles
beneath it, and none stays on the screen once the bar has slid up."""

from test_link_commands import LinkSession, STEP
from xsession import wait_for

ICON_TOP = 11


def is_frame(pixel):
    """The highlight frame is pale yellow; the test skin is grey."""
    r, g, b = pixel
    return r > b + 30 and g > b + 30


class Hints(LinkSession):

    def rest_on_tile(self, panel, index):
        """Rests the pointer near the top of a tile's icon until its hint shows; returns the
        hint's window."""
        self.x.move_pointer(panel["x"] + 117 + index * STEP + 16, ICON_TOP + 4)
        hints = wait_for(self.x.popups, 5)
        self.assertTrue(hints, "no hint appeared over the tile")
        return hints[0]

    def frame_on(self, panel, index):
        return is_frame(self.x.screenshot().pixel(panel["x"] + 117 + index * STEP - 4, ICON_TOP + 16))

    def test_a_click_where_a_hint_stands_reaches_the_tile_beneath(self):
        # A long name makes a wide hint, which reaches over the next tile's icon.
        a, b = self.folders(b"a folder with a long name", b"b")
        panel = self.start_bar(a + b"\r\n" + b + b"\r\n")
        panel = self.x.reveal()
        start = (panel["x"] + 117 + 16, ICON_TOP + 4)
        hint = self.rest_on_tile(panel, 0)
        self.assertTrue(self.frame_on(panel, 0))
        # The hand moves quickly down and right onto the next tile's icon, into the hint, and
        # clicks a moment later, as a user does.
        target = (panel["x"] + 117 + STEP + 16, ICON_TOP + 26)
        self.assertTrue(hint["x"] <= target[0] < hint["x"] + hint["width"]
                        and hint["y"] <= target[1] < hint["y"] + hint["height"],
                        "the hint %s does not cover the next icon at %s" % (hint, target))
        self.x.run("xdotool", "mousemove_relative", str(target[0] - start[0]), str(target[1] - start[1]),
                   "sleep", "0.15", "click", "1")
        self.assertTrue(wait_for(lambda: self.recorded() == [b.decode()], 5),
                        "the click did not open the tile under the hint: %s" % self.recorded())
        self.assertTrue(wait_for(lambda: self.frame_on(panel, 1), 5), "the frame did not move to the tile")
        self.assertFalse(self.frame_on(panel, 0))
        self.assertEqual(self.recorded(), [b.decode()], "the tile's folder opens once")

    def test_no_window_of_the_bar_stays_once_it_has_slid_up(self):
        folder = self.folders(b"a folder")[0]
        panel = self.start_bar(folder + b"\r\n", hold=b"4000")
        panel = self.x.reveal()
        # The pointer rests on the tile, its hint showing, until the hold time takes the bar up.
        self.rest_on_tile(panel, 0)
        hidden = self.x.wait_panel(lambda p: p["y"] == -55, 10)
        self.assertTrue(hidden, "the bar did not slide up")
        self.assertEqual([w for w in self.x.windows() if w["id"] != hidden["id"]], [],
                         "a window of the bar stays on the screen")
