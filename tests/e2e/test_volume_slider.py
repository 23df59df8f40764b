"""The volume slider as a user works it: with the mouse and the keyboard, its level read back
from a simulated sound card, and its thumb read from the screen."""

import time

from xsession import SessionTest, wait_for

SLIDER = (30, 12, 71, 11)  # left, top, width, height on the bar
# The slider's own flat colours, by brightness: the trough is at least LIGHT, the arrow buttons
# at least BUTTON, the frame and the lines that part the buttons from the trough darker, and
# the thumb darker than DARK.
LIGHT = 0xE0
BUTTON = 0xB0
DARK = 0x80


class VolumeSlider(SessionTest):
    window_manager = True

    def start_bar(self, level):
        self.x.fake_mixer(level)
        # A long hold time keeps the bar down while it is worked.
        self.x.standard_files(options=b"255 60000 200")
        self.x.launch()
        bar = self.x.reveal()
        self.x.move_pointer(640, 600)  # nothing of the slider is hovered
        return bar

    def kinds(self, bar):
        """What each column of the slider's second row shows: "trough", "button", "thumb" or
        "line" (the frame and the lines that part the buttons from the trough)."""
        left, top, width, _ = SLIDER
        shot = self.x.screenshot()
        kinds = []
        for column in range(width):
            value = sum(shot.pixel(bar["x"] + left + column, bar["y"] + top + 1)) // 3
            kinds.append("trough" if value >= LIGHT else "button" if value >= BUTTON
                         else "line" if value >= DARK else "thumb")
        return kinds

    @staticmethod
    def runs(kinds, kind):
        """The runs of columns of one kind, as (first, last) columns of the slider."""
        runs, start = [], None
        for column, this in enumerate(kinds + [None]):
            if this == kind and start is None:
                start = column
            elif this != kind and start is not None:
                runs.append((start, column - 1))
                start = None
        return runs

    def thumb(self, bar):
        """The left arrow button, the thumb and the right arrow button, as (first, last)
        columns of the slider; between the buttons lie only the trough and the thumb."""
        kinds = self.kinds(bar)
        buttons, thumbs = self.runs(kinds, "button"), self.runs(kinds, "thumb")
        self.assertEqual(len(buttons), 2, "two arrow buttons: %s" % kinds)
        self.assertEqual(len(thumbs), 1, "one thumb: %s" % kinds)
        left_arrow, right_arrow = buttons
        track = kinds[left_arrow[1] + 2:right_arrow[0] - 1]
        self.assertEqual(set(track), {"trough", "thumb"}, "a light trough and the thumb: %s" % kinds)
        return left_arrow, thumbs[0], right_arrow

    def at_slider(self, bar, column, row=5):
        return bar["x"] + SLIDER[0] + column, bar["y"] + SLIDER[1] + row

    def wait_level(self, level):
        self.assertTrue(wait_for(lambda: self.x.mixer_levels() == (level, level), 5),
                        "the card holds %s, not level %d" % (self.x.mixer_levels(), level))

    def test_thumb_is_small_and_travels_the_track(self):
        spans = {}
        for level in (0, 60, 128, 190, 226, 255):
            bar = self.start_bar(level)
            left_arrow, thumb, right_arrow = self.thumb(bar)
            spans[level] = thumb
            track = right_arrow[0] - left_arrow[1] - 3  # between the outlines of the arrows
            self.assertLessEqual(thumb[1] - thumb[0] + 1, max(10, track // 4),
                                 "the thumb at %d is %s of a %d-pixel track" % (level, thumb, track))
            self.x.stop_program()
        self.assertEqual(spans[0][0], left_arrow[1] + 2, "at 0 the thumb starts the track")
        self.assertEqual(spans[226][1], right_arrow[0] - 2, "at 226 it reaches the track's end")
        self.assertEqual(spans[255], spans[226], "and stays there up to 255")
        starts = [spans[level][0] for level in (0, 60, 128, 190, 226)]
        self.assertEqual(starts, sorted(set(starts)), "it moves right as the level rises: %s" % spans)
        middle = (left_arrow[1] + right_arrow[0]) / 2
        self.assertLessEqual(abs((spans[128][0] + spans[128][1]) / 2 - middle), 3, spans[128])

    def test_mouse_and_keys_set_the_volume(self):
        bar = self.start_bar(100)
        self.wait_level(100)
        _, thumb, right_arrow = self.thumb(bar)

        # A click in the trough right of the thumb steps a page of 20.
        self.x.move_pointer(*self.at_slider(bar, thumb[1] + 4))
        self.x.click()
        self.wait_level(120)

        # The thumb dragged to the end of the track gives the last level a page still fits in.
        _, thumb, _ = self.thumb(bar)
        self.x.move_pointer(*self.at_slider(bar, (thumb[0] + thumb[1]) // 2))
        self.x.run("xdotool", "mousedown", "1")
        for _ in range(8):
            self.x.run("xdotool", "mousemove_relative", "--", "6", "0")
        self.x.run("xdotool", "mouseup", "1")
        self.wait_level(226)

        # A click on the bar's picture makes its window active; Tab reaches the slider, and the
        # arrow keys move it one level at a time, on past the thumb's end.
        self.x.move_pointer(640, 600)
        self.x.move_pointer(bar["x"] + 15, bar["y"] + 30)
        self.x.click()
        time.sleep(0.3)
        self.x.run("xdotool", "key", "--delay", "50", "Tab", "Right", "Right", "Right", "Right",
                   "Left")
        self.wait_level(229)
        self.assertEqual(self.x.error_lines(), [])
