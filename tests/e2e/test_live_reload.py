"""Data files changed on disk while the bar runs: the bar takes them up without a restart, as
a start would apply them, and reports a file it cannot read once per change."""

import os
import re
import struct
import subprocess
import time
import zlib

from test_link_commands import LinkSession
from xsession import SessionTest, wait_for


def png_rgba(width, height, colour):
    """A PNG picture of one RGBA colour."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    row = b"\x00" + bytes(colour) * width
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))

BAR, STEP = 176, 50
ROOT = (0x3A, 0x6E, 0xA5)  # the desktop
# The bar takes a change up within a second; the tests allow a busy machine more.
TAKEN_UP = 5
# How long a change would take to come through, when a test shows that none comes.
SETTLED = 2.0


def in_place(x, name, content):
    """Written into the same file, as most programs write."""
    with open(os.path.join(x.data, name), "r+b") as f:
        f.truncate(0)
        f.write(content)


def renamed_over(x, name, content):
    """Written to a new file that is then renamed over the old one, as many editors save."""
    temporary = os.path.join(x.data, ".%s.swp" % name)
    with open(temporary, "wb") as f:
        f.write(content)
    os.rename(temporary, os.path.join(x.data, name))


def moved_aside(x, name, content):
    """The old file renamed to a backup, a new one written, the backup removed (vim's way)."""
    path = os.path.join(x.data, name)
    os.rename(path, path + "~")
    with open(path, "wb") as f:
        f.write(content)
    os.remove(path + "~")


def links(n):
    return b"".join(b"/tmp\r\n" for _ in range(n))


class LiveReload(SessionTest):

    def start_bar(self, links=b"", options=b"255 30000 200", skin=None):
        skin = skin or self.x.make_skin()
        self.x.standard_files(links=links, options=options, skin=skin.encode() + b"\r\n")
        self.x.launch()
        return self.x.wait_panel(lambda p: p["y"] == -55)

    def width_becomes(self, width, top=-55):
        """The bar as it ends up (it passes other places on the way), once it is this wide."""
        return self.x.wait_panel(lambda p: (p["width"], p["x"], p["y"]) == (width, (1280 - width) // 2, top),
                                 TAKEN_UP)

    def test_links_written_by_hand_and_by_editors_change_the_bar(self):
        self.start_bar(links(1))
        # After a rename the file is another one: a write in place must still be seen.
        cases = [("in place", in_place, 3), ("renamed over", renamed_over, 2),
                 ("in place after a rename", in_place, 4), ("moved aside", moved_aside, 1),
                 ("in place after moving aside", in_place, 2), ("emptied", in_place, 0)]
        for label, write, count in cases:
            with self.subTest(label):
                write(self.x, "links.dat", links(count))
                self.assertTrue(self.width_becomes(BAR + count * STEP),
                                "the bar did not take up links.dat %s: %s" % (label, self.x.panel()))
        self.assertEqual(self.x.error_lines(), [])

    def test_a_bar_that_is_down_stays_down(self):
        self.start_bar(links(1))
        self.x.reveal()
        self.x.move_pointer(640, 600)
        in_place(self.x, "links.dat", links(2))
        self.assertTrue(self.width_becomes(BAR + 2 * STEP, top=0),
                        "links.dat was not taken up, or the bar went up: %s" % self.x.panel())

    def test_options_are_applied_as_a_start_applies_them(self):
        self.start_bar(options=b"255 30000 200")
        renamed_over(self.x, "option.cfg", b"255 1500 200")
        time.sleep(SETTLED)
        self.x.reveal()
        self.x.move_pointer(640, 600)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 10),
                        "the bar did not slide up after the new hold time")
        self.assertEqual(self.x.error_lines(), [])

    def test_a_file_that_fails_to_read_is_reported_once_per_change(self):
        def unreadable_links(x, change):
            # In place of the file a folder, made anew for the second change.
            path = os.path.join(x.data, "links.dat")
            (os.rmdir if os.path.isdir(path) else os.remove)(path)
            os.mkdir(path)

        def broken(name, content):
            # First written in place, then the same bytes renamed over it: a change too.
            return lambda x, change: (in_place, renamed_over)[change](x, name, content)

        cases = [("option.cfg", broken("option.cfg", b"255 30000 x"), "Invalid numeric input."),
                 ("skin.dat", broken("skin.dat", b""), "List index out of bounds (0)"),
                 ("links.dat", unreadable_links, 'Cannot open file "%s". Is a directory.')]
        for name, change_file, message in cases:
            with self.subTest(name):
                self.start_bar(links(2))
                if "%s" in message:
                    message = message % os.path.join(self.x.data, name)
                for change in range(2):
                    change_file(self.x, change)
                    self.assertEqual(self.x.dismiss_error_boxes(1), 1, "no error box; stderr: " + self.x.stderr())
                    # A change to another file brings no new report.
                    in_place(self.x, "skins.dat", b"/no/skin%d\r\n" % change)
                    time.sleep(SETTLED)
                    self.assertEqual(self.x.error_boxes(), [])
                    self.assertEqual(self.x.error_lines(), ["Trellane: " + message] * (change + 1))
                    self.assertEqual(self.x.panel()["width"], BAR + 2 * STEP, "the bar keeps what it showed")
                self.x.stop_program()
                if os.path.isdir(os.path.join(self.x.data, "links.dat")):
                    os.rmdir(os.path.join(self.x.data, "links.dat"))

    def test_another_skin_recolours_repictures_and_relays_the_bar(self):
        grey = self.x.make_skin("grey", colour=(128, 128, 128), key=0x00402010)
        self.start_bar(links(2), skin=grey)
        # The new skin's left end is half see-through: it shows the new key colour blended in.
        red, alpha, key = (200, 40, 40), 128, 0x00102030
        tinted = self.x.make_skin("tinted", key=key, tile_step=60)
        self.x.write(os.path.join("tinted", "left.png"), png_rgba(238, 63, red + (alpha,)))
        renamed_over(self.x, "skin.dat", tinted.encode() + b"\r\n")
        self.assertTrue(self.width_becomes(BAR + 2 * 60), "the new skin's tile step was not taken up")
        panel = self.x.reveal(column=20)
        self.x.move_pointer(640, 600)
        key_rgb = (key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF)
        blended = tuple(round(c * alpha / 255 + k * (255 - alpha) / 255) for c, k in zip(red, key_rgb))
        seen = self.x.screenshot().pixel(panel["x"] + 20, 30)
        self.assertTrue(all(abs(a - b) <= 3 for a, b in zip(seen, blended)),
                        "the left end shows %r, not the new picture over the new colour %r" % (seen, blended))

        # A folder that is no complete skin: the bar's own design and layout again.
        in_place(self.x, "skin.dat", b"/no/such/skin\r\n")
        panel = self.width_becomes(BAR + 2 * STEP, top=0)
        self.assertTrue(panel, "the default tile step was not taken up, or the bar went up: %s" % self.x.panel())
        seen = self.x.screenshot().pixel(panel["x"] + 20, 30)
        self.assertFalse(all(abs(a - b) <= 3 for a, b in zip(seen, blended)) or seen == ROOT,
                         "the designed left end is not shown: %r" % (seen,))
        self.assertEqual(self.x.error_lines(), [])


def opacity_of(x, window):
    """The window's _NET_WM_WINDOW_OPACITY as the X server holds it, or None."""
    found = re.search(r"= (\d+)", x.run("xprop", "-id", str(window), "_NET_WM_WINDOW_OPACITY"))
    return int(found.group(1)) if found else None


def opacity_value(level):
    """The property a level of option.cfg gives: the level's share of 32 bits."""
    return round(level / 255 * 0xFFFFFFFF)


class LiveReloadKeepsWorking(SessionTest):
    """Live reload after what users and their tools do to the data folder."""

    def start_bar(self, links=b"/tmp\r\n", options=b"255 30000 200"):
        self.x.standard_files(links=links, options=options)
        self.x.launch()
        return self.x.wait_panel(lambda p: p["y"] == -55)

    def test_opacity_reaches_the_window_after_links_dat_changed(self):
        panel = self.start_bar()
        self.x.move_pointer(640, 600)
        def appended():
            with open(os.path.join(self.x.data, "links.dat"), "ab") as f:
                f.write(b"/etc\r\n")
        cases = [("appended", appended),
                 ("edited in place", lambda: in_place(self.x, "links.dat", links(1))),
                 ("renamed over", lambda: renamed_over(self.x, "links.dat", links(3)))]
        for (label, change), level in zip(cases, (200, 100, 150)):
            with self.subTest(label):
                change()
                self.assertTrue(self.x.wait_panel(lambda p: p["width"] != panel["width"], TAKEN_UP),
                                "links.dat was not taken up")
                panel = self.x.panel()
                renamed_over(self.x, "option.cfg", b"%d 30000 200" % level)
                self.assertTrue(wait_for(lambda: opacity_of(self.x, panel["id"]) == opacity_value(level), TAKEN_UP),
                                "the window's opacity is %r, not %d's" % (opacity_of(self.x, panel["id"]), level))
        self.assertEqual(self.x.error_lines(), [])

    def test_a_replaced_data_folder_is_watched_anew(self):
        """A sync tool or a restore puts a copy in the folder's place: a links.dat removed and
        made again there is taken up."""
        self.start_bar(links(1))
        old = self.x.data + ".old"
        os.rename(self.x.data, old)
        subprocess.run(["cp", "-a", old, self.x.data], check=True)
        self.assertTrue(self.x.wait_panel(lambda p: p["width"] == BAR + STEP, TAKEN_UP))
        os.remove(os.path.join(self.x.data, "links.dat"))
        time.sleep(SETTLED)
        self.x.write("links.dat", links(3))
        self.assertTrue(self.x.wait_panel(lambda p: p["width"] == BAR + 3 * STEP, TAKEN_UP),
                        "links.dat made again in the new folder was not taken up: %s" % self.x.panel())
        # The old folder, renamed away, is no longer the bar's.
        with open(os.path.join(old, "links.dat"), "wb") as f:
            f.write(links(5))
        time.sleep(SETTLED)
        self.assertEqual(self.x.panel()["width"], BAR + 3 * STEP)
        self.assertEqual(self.x.error_lines(), [])

    def test_a_storm_of_broken_settings_shows_one_box(self):
        """option.cfg broken and mended again and again: while its box stands, later errors
        of the file go to standard error alone."""
        self.start_bar()
        breaks = 8
        for n in range(breaks):
            renamed_over(self.x, "option.cfg", b"255 30000 oops%d" % n)
            self.assertTrue(wait_for(lambda: len(self.x.error_lines()) == n + 1, TAKEN_UP),
                            "break %d was not reported: %s" % (n, self.x.error_lines()))
            renamed_over(self.x, "option.cfg", b"255 30000 200")
            time.sleep(0.3)
        self.assertEqual(self.x.error_lines(), ["Trellane: Invalid numeric input."] * breaks)
        self.assertEqual(len(self.x.error_boxes()), 1, "boxes: %s" % self.x.error_boxes())
        self.assertEqual(self.x.dismiss_error_boxes(1), 1)
        self.assertEqual(self.x.error_boxes(), [])
        # Once the box is gone, the next break shows one again.
        renamed_over(self.x, "option.cfg", b"255 30000 oops")
        self.assertEqual(self.x.dismiss_error_boxes(1), 1)
        self.assertEqual(len(self.x.error_lines()), breaks + 1)


class AfterAClickOnAHint(SessionTest):
    """A click that lands on a tile's hint, which closes on the press, leaves no button that
    seems held: a change of the settings is taken up as at any other time."""
    window_manager = True

    def test_a_change_after_a_click_on_a_hint_is_taken_up(self):
        names = [os.path.join(self.x.data, name) for name in ("a-long-folder-name", "b-long-folder-name")]
        for name in names:
            os.makedirs(name)
        self.x.standard_files(links="".join(n + "\r\n" for n in names).encode(), options=b"255 30000 200")
        self.x.launch()
        self.x.wait_panel(lambda p: p["y"] == -55)
        panel = self.x.reveal()
        # The pointer rests on the first tile until its hint shows below it; the hand moves
        # on to the second tile's icon, over which the hint lies, and clicks there.
        first = panel["x"] + 117 + 16
        self.x.move_pointer(first, 20)
        self.x.move_pointer(first + 1, 21)
        hint = wait_for(self.x.popups, 5)
        self.assertTrue(hint, "no hint appeared")
        hint = hint[0]
        target = (panel["x"] + 117 + STEP + 6, hint["y"] + hint["height"] // 2)
        self.assertTrue(hint["x"] <= target[0] < hint["x"] + hint["width"], "the hint is not over the second tile")
        self.x.run("xdotool", "mousemove", str(target[0]), str(target[1]), "sleep", "0.15", "click", "1")
        self.assertTrue(wait_for(lambda: not self.x.popups(), 5), "the hint stayed")
        # A shorter hold time, then the pointer away: the bar slides up after it.
        renamed_over(self.x, "option.cfg", b"255 1000 200")
        self.x.move_pointer(640, 600)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 10),
                        "the new hold time was not taken up after the click")


class OwnWrites(LinkSession):
    """The bar's own writes change what it shows once, not again when it sees the file change."""

    def test_adding_a_link_does_not_rebuild_the_bar_again(self):
        chosen = self.x.write("notes.txt", "x")
        panel = self.start_bar(links(2))
        events = os.path.join(self.x.tmp, "xev.txt")
        with open(events, "w") as out:
            xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-id", str(panel["id"]), "-event", "structure"],
                                   env=self.x.env, stdout=out, stderr=subprocess.DEVNULL)
        self.addCleanup(xev.wait)
        self.addCleanup(xev.terminate)
        panel = self.x.reveal()
        self.open_switch_menu(panel, 2)
        self.x.run("xdotool", "key", "Down", "Right", "Return")  # Добавить ▸ Файл
        dialog = wait_for(lambda: [w for w in self.x.windows() if w["title"] != "Trellane"], 10)
        self.assertTrue(dialog, "the open-file dialog did not appear")
        self.assertTrue(self.x.choose_in_open_file_dialog(dialog[0]["id"], chosen, delay=20),
                        "the open-file dialog stayed open")
        self.assertTrue(self.x.wait_panel(lambda p: p["width"] == BAR + 3 * STEP, 10), "the link was not added")
        time.sleep(SETTLED)
        with open(events) as f:
            widths = [int(w) for w in re.findall(r"ConfigureNotify event.*?width (\d+), height 63", f.read(), re.S)]
        self.assertIn(BAR + 3 * STEP, widths, "xev saw no reconfiguration")
        # Laying the tiles out anew would first take the bar back to its width without tiles.
        self.assertEqual(sorted(set(widths)), [BAR + 2 * STEP, BAR + 3 * STEP],
                         "the bar was rebuilt after its own add")
        self.assertEqual(self.x.read("links.dat"), links(2) + chosen.encode() + b"\r\n")
        self.assertEqual(self.x.error_lines(), [])


class SkinWindowSave(SessionTest):
    """"Сохранить" in the skin window makes another skin the active one: the bar wears it at
    once, while the window is still open."""
    window_manager = True

    def test_saving_another_skin_gives_the_bar_its_pictures_now(self):
        red = (200, 40, 40)
        grey = self.x.make_skin("grey")
        reddish = self.x.make_skin("red", colour=red, tile_step=60)
        self.x.standard_files(links=links(1), options=b"255 30000 200", skin=grey.encode() + b"\r\n")
        self.x.write("skins.dat", (grey + "\r\n" + reddish + "\r\n").encode())
        self.x.launch()
        panel = self.x.reveal(column=20)
        self.x.move_pointer(panel["x"] + 111 + STEP + 15, 25)
        self.x.click(3)
        wait_for(self.x.popups, 5)  # the menu is open
        self.x.run("xdotool", "key", "Down", "Down", "Down", "Return")  # Оформление
        window = wait_for(lambda: next((w for w in self.x.windows() if w["title"] == "Скин"), None))
        self.assertTrue(window, "the skin window did not open")
        # The second row, then "Сохранить".
        self.x.run("xdotool", "mousemove", str(window["x"] + 20), str(window["y"] + 12 + 13),
                   "click", "1")
        self.x.run("xdotool", "mousemove", str(window["x"] + 20 + 37), str(window["y"] + 145 + 12),
                   "click", "1")
        self.assertTrue(wait_for(lambda: self.x.read("skin.dat") == (reddish + "\r\n").encode(), 5))
        width = BAR + 60
        panel = self.x.wait_panel(lambda p: (p["width"], p["x"], p["y"]) == (width, (1280 - width) // 2, 0),
                                  TAKEN_UP)
        self.assertTrue(panel, "the bar did not take up the saved skin, or went up: %s" % self.x.panel())
        self.assertTrue(wait_for(lambda: self.x.screenshot().pixel(panel["x"] + 20, 30) == red, 5),
                        "the bar does not show the saved skin's pictures")
        self.assertTrue(next((w for w in self.x.windows() if w["title"] == "Скин"), None),
                        "the skin window stays open")
        self.assertEqual(self.x.error_lines(), [])
