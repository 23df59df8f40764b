"""Tile captions as a user sees them, with the bar's own look and with each skin we ship:
neighbouring ten-letter captions stay apart, a hidden bar shows no caption pixel, and "ё"
keeps its dots."""

import os
import shutil
import subprocess

from xsession import SessionTest, wait_for

SKINS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "skins")

# Names of twelve characters or more give captions of their first ten, without blanks.
WORDS = ["documentation.txt", "библиотека.odt", "муниципалитет", "workstation.conf",
         "жизнеописание", "downloads-2026", "промышленность", "calculator.desktop"]
DOTS = ["ёёёёёёёёёёёё", "ееееееееееее"]
FIRST_CAPTION = 110
CAPTION_TOP = 46
HIDDEN_ROWS = 8  # the bar's rows 55..62 while it waits at Top -55
REFERENCE_COLUMN = 106  # the bar's middle picture, where no control lies


def reveal(x):
    """Slides the bar down as XSession.reveal does, waiting longer: on a busy machine the first
    slide, which lays out the captions' glyphs, can take several seconds."""
    panel = x.panel()
    x.move_pointer(640, 400)
    x.move_pointer(panel["x"] + 90, 3)
    shown = x.wait_panel(lambda p: p["y"] == 0, 30)
    if not shown:
        raise AssertionError("the bar did not slide down")
    return shown


def differs(a, b, by):
    return max(abs(x - y) for x, y in zip(a, b)) > by


class Captions(SessionTest):
    def start(self, skin):
        # Paths that do not exist: their tiles show no icon, which the first slide down would
        # otherwise wait for. Tile 0 is left out of the checks: the highlight frame glows over
        # its caption.
        names = ["x"] + WORDS + DOTS
        paths = [os.path.join(self.x.tmp, "missing", name) for name in names]
        if skin:
            shutil.copytree(os.path.join(SKINS, skin), os.path.join(self.x.data, skin))
            line = os.path.join(self.x.data, skin).encode() + b"\r\n"
            with open(os.path.join(SKINS, skin, "layot.dat"), "rb") as layout:
                step = int(layout.read().split(b"\r\n")[3])
        else:
            line, step = b"/no/skin\r\n", 50
        links = b"".join(path.encode() + b"\r\n" for path in paths)
        # The hold time keeps the bar down while it is looked at, then lets it slide up.
        self.x.standard_files(links=links, options=b"255 4000 200", skin=line)
        self.x.launch()
        panel = self.x.wait_panel(lambda p: p["y"] == -55 and p["width"] == 176 + len(names) * step)
        self.assertTrue(panel, "the bar did not stand at its hidden place")
        return panel, step, len(names)

    def shot(self, name):
        shots = os.environ.get("TRELLANE_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            subprocess.run(["import", "-window", "root", "-crop", "%dx63+%d+0" % (self.width, self.left),
                            os.path.join(shots, name + ".png")], env=self.x.env, check=True)

    def ink_columns(self, shot, rows, first, last):
        """Columns of the bar between first and last that hold a caption pixel in these rows."""
        reference = [shot.pixel(self.left + REFERENCE_COLUMN, row) for row in rows]
        return [column for column in range(first, last)
                if any(differs(shot.pixel(self.left + column, row), background, 24)
                       for row, background in zip(rows, reference))]

    def check_look(self, skin):
        panel, step, count = self.start(skin)
        self.left, self.width = panel["x"], panel["width"]
        last = FIRST_CAPTION + count * step
        faults = []

        reveal(self.x)
        self.x.move_pointer(640, 600)
        shown = self.x.screenshot()
        self.shot("captions-" + (skin or "builtin"))
        band = range(CAPTION_TOP - 2, 55)
        ink = set(self.ink_columns(shown, band, FIRST_CAPTION + step, last))
        self.assertTrue(ink, "no caption was drawn")
        widths = []
        for index in range(1, len(WORDS) + 1):
            start = FIRST_CAPTION + index * step
            following = min(c for c in ink if c >= start + step)
            clear = 0
            while following - 1 - clear not in ink:
                clear += 1
            if clear < 2:
                faults.append("caption %d (%s) runs into the next one" % (index, WORDS[index - 1][:10]))
            widths.append(following - clear - min(c for c in ink if c >= start))
        print("%s: ten-letter captions %d to %d pixels wide, tile step %d"
              % (skin or "built-in look", min(widths), max(widths), step))

        # "ё" beside "е": above the top of "е", the dots of "ё" stand out from what lies behind
        # them.
        dotted = FIRST_CAPTION + (1 + len(WORDS)) * step
        reference = {row: shown.pixel(self.left + REFERENCE_COLUMN, row) for row in band}
        def contrast(left, row):
            return max(max(abs(a - b) for a, b in zip(shown.pixel(self.left + left + column, row),
                                                      reference[row]))
                       for column in range(step - 2))
        letters_top = min(row for row in band if contrast(dotted + step, row) > 24)
        dots = max([contrast(dotted, row) for row in band if row < letters_top] or [0])
        if dots < 48:
            faults.append("the dots of ё vanish: they differ from the bar by %d" % dots)

        # Back above the screen after the hold time: its strip shows the pictures alone.
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 30), "the bar did not slide up")
        strip = self.ink_columns_hidden(self.x.screenshot(), FIRST_CAPTION, last)
        if strip:
            faults.append("caption pixels in %d columns of the strip a hidden bar shows" % len(strip))
        self.assertEqual(faults, [])
        self.assertEqual(self.x.error_lines(), [])

    def ink_columns_hidden(self, shot, first, last):
        rows = range(HIDDEN_ROWS)
        reference = [shot.pixel(self.left + REFERENCE_COLUMN, row) for row in rows]
        return [column for column in range(first, last)
                if any(differs(shot.pixel(self.left + column, row), background, 0)
                       for row, background in zip(rows, reference))]

    def test_builtin_look(self):
        self.check_look(None)

    def test_skins(self):
        for skin in sorted(os.listdir(SKINS)):
            with self.subTest(skin=skin):
                self.check_look(skin)
                self.x.stop_program()
