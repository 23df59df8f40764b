"""Data files as users leave them: edited by hand, copied between machines, replaced by
something that is no file at all. Whatever a file holds, the real program keeps running,
reports what the design says for that case, and changes no file."""

import os
import re
import struct
import zlib

from faults import SharedSessionTest, describe_difference, replace_with, settings_store, snapshot
from xsession import png

BAR, STEP = 176, 50  # the bar's design width; each link widens it by the default tile step
DESIGN_LEFT, SCREEN_WIDTH = 319, 1280
MB = 1024 * 1024

# How far start-up got, told by the bar's left edge and its tiles: a step that fails before
# the bar is centred leaves it at its design place; a later one leaves it centred, with the
# tiles made so far. (Its top is no witness: the hold timer may slide it while a box is up.)
EARLY = (DESIGN_LEFT, 0)


def tiles(n):
    return ((SCREEN_WIDTH - BAR - STEP * n) // 2, n)


NO_TILES = tiles(0)


def data_path(name):
    return lambda test: os.path.join(test.x.data, name)


def skin_path(name):
    return lambda test: os.path.join(test.x.data, "skin", name)


def cannot_open(path, reason):
    return lambda test: 'Cannot open file "%s". %s.' % (path(test), reason)


class Prefix(str):
    """An expected message of which only the beginning is ours."""


def not_png(path):
    # The picture reader's own words follow the colon.
    return lambda test: Prefix('"%s" is not a valid PNG picture: ' % path(test))


# --- what the cases put into the data directory ----------------------------------------

def links(content):
    return lambda test: test.x.write("links.dat", content)


def options(content):
    return lambda test: test.x.write("option.cfg", content)


def replaced(name, kind):
    return lambda test: replace_with(os.path.join(test.x.data, name), kind)


def store_replaced(kind):
    return lambda test: replace_with(settings_store(test.x), kind)


def with_skin(name=None, content=None, kind=None):
    """A complete skin made active, with one of its files given other content or replaced."""
    def arrange(test):
        folder = test.x.make_skin("skin")
        test.x.write("skin.dat", folder.encode() + b"\r\n")
        if kind:
            replace_with(os.path.join(folder, name), kind)
        elif name:
            test.x.write(os.path.join("skin", name), content)
    return arrange


def link_targets(test):
    """Links to things whose icon look-up must not read them: a FIFO (also one named like a
    desktop entry), an endless device, a link that loops."""
    special = os.path.join(test.x.data, "special")
    os.makedirs(special)
    os.mkfifo(os.path.join(special, "pipe"))
    os.mkfifo(os.path.join(special, "pipe.desktop"))
    os.symlink("/dev/zero", os.path.join(special, "zero.desktop"))
    os.symlink("loop", os.path.join(special, "loop"))
    lines = [os.path.join(special, name) for name in ("pipe", "pipe.desktop", "zero.desktop", "loop")]
    test.x.write("links.dat", "".join(line + "\r\n" for line in lines + ["/dev/zero"]))


PICTURE = png(238, 63, (90, 90, 90))


def claiming(picture, width, height):
    """The picture with a header that claims another size; its checksum is made right, so
    only the size gives it away."""
    header = b"IHDR" + struct.pack(">II", width, height) + picture[24:29]
    return picture[:12] + header + struct.pack(">I", zlib.crc32(header)) + picture[33:]


def big_png(width, height):
    """A valid PNG of one grey, made row by row so that a large one costs no memory here."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    packer = zlib.compressobj(9)
    row = b"\x00" + b"\x80" * width
    data = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def layout(icon_top=b"11", tile_step=b"50", font_size=b"7"):
    return b"t\r\ntrue\r\n%s\r\n%s\r\n%s\r\n16777215\r\nDejaVu Sans\r\n" % (icon_top, tile_step, font_size)


def not_an_integer(text):
    return lambda test: "'%s' is not a valid integer value." % text


INVALID_NUMBER = lambda test: "Invalid numeric input."
ACCESS_DENIED = lambda test: "File access denied."

# label, arrangement, expected error (None for none), (left, tiles) or None for any bar
CASES = [
    # links.dat
    ("10,000 links: the first 51 get tiles", links(b"".join(b"/tmp/link%05d\r\n" % i for i in range(10000))),
     None, tiles(51)),
    ("a 5 MB line", links(b"/tmp/" + b"x" * (5 * MB) + b"\r\n/usr\r\n"), None, tiles(2)),
    ("a NUL ends the text", links(b"/tmp\r\n/us\0r\r\n/etc\r\n"), None, tiles(2)),
    ("invalid UTF-8", links(b"/tmp/\xff\xfe\xc3(\r\n/usr/\xed\xa0\x80\x80\r\n\xc0\xaf\r\n"), None, tiles(3)),
    ("CRs alone end lines", links(b"/tmp\r/etc\r/usr\r"), None, tiles(3)),
    ("nothing but CRs", links(b"\r" * 5000), None, None),
    ("links to a FIFO, a device and a loop", link_targets, None, tiles(5)),
    # option.cfg
    ("largest numbers", options(b"2147483647 2147483647 2147483647"), None, tiles(1)),
    ("a number past 32 bits", options(b"255 2147483648 400"), INVALID_NUMBER, NO_TILES),
    ("a 40-digit number", options(b"255 3000 " + b"9" * 40), INVALID_NUMBER, NO_TILES),
    ("hex past 32 bits", options(b"255 $100000000 400"), INVALID_NUMBER, NO_TILES),
    ("signs", options(b"+255 -1 -0"), None, tiles(1)),
    ("a double sign", options(b"255 --3000 400"), INVALID_NUMBER, NO_TILES),
    ("a sign alone", options(b"255 + 400"), INVALID_NUMBER, NO_TILES),
    ("hex forms", options(b"$FF 0xBB8 x190 X1 $FFFFFFFF -$80000000"), None, tiles(1)),
    ("hex prefix without digits", options(b"255 0x 400"), INVALID_NUMBER, NO_TILES),
    ("a 33-character run of digits splits in two",
     options(b"0" * 32 + b"5 3000 400"), None, tiles(1)),
    ("a 33-character run of letters", options(b"a" * 33), INVALID_NUMBER, NO_TILES),
    ("a 33-digit number whose first 32 digits overflow", options(b"1" * 33), INVALID_NUMBER, NO_TILES),
    ("code 26 ends the file", options(b"255 3000 400\x1agarbage here"), None, tiles(1)),
    ("code 26 first", options(b"\x1a255 3000 400"), None, tiles(1)),
    ("control characters separate values", options(b"\x01255\x1f3000\t\v\f400\x00"), None, tiles(1)),
    ("code 127 is no separator", options(b"255\x7f3000 400"), INVALID_NUMBER, NO_TILES),
    # the skin folder
    ("a truncated left.png", with_skin("left.png", PICTURE[:100]), not_png(skin_path("left.png")), EARLY),
    ("main.png cut inside its data", with_skin("main.png", png(22, 63, (1, 2, 3))[:-30]),
     not_png(skin_path("main.png")), EARLY),
    ("right.png that is text", with_skin("right.png", b"this is no picture\r\n"),
     not_png(skin_path("right.png")), EARLY),
    ("an empty left.png", with_skin("left.png", b""), not_png(skin_path("left.png")), EARLY),
    ("a PNG claiming 40000 x 40000 pixels", with_skin("left.png", claiming(PICTURE, 40000, 40000)),
     not_png(skin_path("left.png")), EARLY),
    ("layot.dat of 6 lines", with_skin("layot.dat", b"t\r\ntrue\r\n11\r\n50\r\n7\r\n16777215\r\n"),
     lambda test: "List index out of bounds (6)", EARLY),
    ("layot.dat with text for a number", with_skin("layot.dat", b"t\r\ntrue\r\neleven\r\n50\r\n7\r\n0\r\nx\r\n"),
     lambda test: "'eleven' is not a valid integer value.", EARLY),
    ("color.dat with text", with_skin("color.dat", b"dark blue\r\n" * 24),
     lambda test: "'dark blue' is not a valid integer value.", EARLY),
    # numbers and pictures no window could show
    ("a TileStep past any window", with_skin("layot.dat", layout(tile_step=b"100000")),
     not_an_integer("100000"), EARLY),
    ("the first TileStep past a window of 51 links", with_skin("layot.dat", layout(tile_step=b"640")),
     not_an_integer("640"), EARLY),
    ("a TileStep that leaves the middle narrower than nothing", with_skin("layot.dat", layout(tile_step=b"-2")),
     not_an_integer("-2"), EARLY),
    ("an IconTop past any window", with_skin("layot.dat", layout(icon_top=b"$10000")),
     not_an_integer("$10000"), EARLY),
    ("a caption size past any window", with_skin("layot.dat", layout(font_size=b"100000")),
     not_an_integer("100000"), EARLY),
    ("a caption height past any window", with_skin("layot.dat", layout(font_size=b"-40000")),
     not_an_integer("-40000"), EARLY),
    ("a picture 40000 pixels wide", with_skin("main.png", big_png(40000, 1)), not_png(skin_path("main.png")),
     EARLY),
    ("a picture of 8000 x 8000 pixels", with_skin("right.png", big_png(8000, 8000)),
     not_png(skin_path("right.png")), EARLY),
    ("a skin whose color.dat is a FIFO is not complete", with_skin("color.dat", kind="fifo"), None, tiles(1)),
    ("a skin whose left.png leads to /dev/zero is not complete", with_skin("left.png", kind="/dev/zero"),
     None, tiles(1)),
    # data files that are no files
    ("links.dat a folder", replaced("links.dat", "folder"),
     cannot_open(data_path("links.dat"), "Is a directory"), NO_TILES),
    ("links.dat leading to /dev/zero", replaced("links.dat", "/dev/zero"),
     cannot_open(data_path("links.dat"), "Not a regular file"), NO_TILES),
    ("links.dat a FIFO", replaced("links.dat", "fifo"),
     cannot_open(data_path("links.dat"), "Not a regular file"), NO_TILES),
    ("option.cfg a folder", replaced("option.cfg", "folder"), ACCESS_DENIED, NO_TILES),
    ("option.cfg leading to /dev/zero", replaced("option.cfg", "/dev/zero"), ACCESS_DENIED, NO_TILES),
    ("option.cfg a FIFO", replaced("option.cfg", "fifo"), ACCESS_DENIED, NO_TILES),
    ("skin.dat a folder", replaced("skin.dat", "folder"),
     cannot_open(data_path("skin.dat"), "Is a directory"), EARLY),
    ("skin.dat leading to /dev/zero", replaced("skin.dat", "/dev/zero"),
     cannot_open(data_path("skin.dat"), "Not a regular file"), EARLY),
    ("skin.dat a FIFO", replaced("skin.dat", "fifo"),
     cannot_open(data_path("skin.dat"), "Not a regular file"), EARLY),
    # what names the data directory: a key that cannot be opened gives an empty one, so the
    # first file is looked for in the root folder
    ("the settings store a FIFO", store_replaced("fifo"),
     cannot_open(lambda test: "/skin.dat", "No such file or directory"), EARLY),
    ("the settings store a folder", store_replaced("folder"),
     cannot_open(lambda test: "/skin.dat", "No such file or directory"), EARLY),
]


class HostileFiles(SharedSessionTest):
    def test_program_survives_and_reports(self):
        for label, arrange, error, outcome in CASES:
            with self.subTest(label):
                self.fresh_files()
                arrange(self)
                before = snapshot(self.x.data)
                self.x.launch(expect_panel=False)

                if error:
                    self.assertEqual(self.x.dismiss_error_boxes(1), 1,
                                     "no error box; stderr: " + self.x.stderr())
                panel = self.assert_running_with_panel(
                    None if outcome is None else BAR + STEP * outcome[1])
                if outcome:
                    self.assertEqual(panel["x"], outcome[0], "how far start-up got")
                lines = self.x.error_lines()
                expected = error(self) if error else None
                if isinstance(expected, Prefix):
                    self.assertEqual(len(lines), 1, lines)
                    self.assertTrue(lines[0].startswith("Trellane: " + expected), lines)
                else:
                    self.assertEqual(lines, ["Trellane: " + expected] if expected else [])

                self.x.stop_program()
                after = snapshot(self.x.data)
                self.assertTrue(before == after, describe_difference(before, after))

    def test_a_skin_past_any_window_stalls_nothing(self):
        """TileStep 100000 with 51 links once took 13 s and more than a gigabyte before the
        bar showed: the number is refused, the bar comes up at once and stays small."""
        self.fresh_files(links=b"".join(b"/tmp/link%02d\r\n" % i for i in range(51)))
        with_skin("layot.dat", layout(tile_step=b"100000"))(self)
        self.x.launch(expect_panel=False)
        self.assertEqual(self.x.dismiss_error_boxes(1), 1, "no error box; stderr: " + self.x.stderr())
        self.assert_running_with_panel(BAR)
        self.assertEqual(self.x.error_lines(), ["Trellane: '100000' is not a valid integer value."])
        with open("/proc/%d/status" % self.x.program.pid) as f:
            peak = int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1)) * 1024
        self.assertLess(peak, 200 * MB, "the bar took %d MB at its peak" % (peak // MB))
