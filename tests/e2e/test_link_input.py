"""The link commands under real input: double-clicks, menus dismissed and opened again with a
still pointer, links.dat changed under the running bar, paths that are no valid UTF-8, links
that nothing opens, desktop entries, and a delete whose restart cannot start."""

import os
import time

from test_link_commands import LinkSession, LEFT_OF, STEP
from xsession import png, wait_for


def line_count(path):
    if not os.path.exists(path):
        return 0
    with open(path, "rb") as f:
        return f.read().count(b"\n")


class LinkInput(LinkSession):

    # --- what the tests read back ----------------------------------------------------------

    def popups(self):
        return self.x.popups()

    def right_click_tile(self, panel, index):
        self.click_tile(panel, index, button=3)
        self.assertTrue(wait_for(self.popups, 5), "no menu opened on the tile")

    def choose_delete(self):
        self.x.run("xdotool", "key", "Down", "Return")  # Удалить, the menu's only item

    def settled(self, count, expected, pause=1.0):
        """Waits until count() reaches `expected`, then a while longer for anything that would
        come after it; returns the count then."""
        wait_for(lambda: count() >= expected, 10)
        time.sleep(pause)
        return count()

    def children_of_the_bar(self):
        """Process states of the bar's children (a zombie shows Z)."""
        out = self.x.run("ps", "-o", "stat=", "--ppid", str(self.x.program.pid))
        return out.split()

    def switch_colour(self, panel, tiles):
        """Which switch icon shows: the green one (hover reveal on) or the red one."""
        r, g, b = self.x.screenshot().pixel(panel["x"] + 111 + tiles * STEP + 16, 8 + 20)
        return "green" if g > r + 60 else "red" if r > g + 60 else "neither"

    # --- clicks -------------------------------------------------------------------------------

    def test_a_click_and_a_double_click_each_run_the_program_once(self):
        runs = os.path.join(self.x.tmp, "runs.txt")
        script = self.x.write("tools/count.sh", "#!/bin/sh\necho ran >> '%s'\n" % runs)
        os.chmod(script, 0o755)
        panel = self.start_bar(script.encode() + b"\r\n")
        panel = self.x.reveal()
        self.click_tile(panel, 0)
        self.assertEqual(self.settled(lambda: line_count(runs), 1), 1, "a click must run it once")
        self.x.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        self.assertEqual(self.settled(lambda: line_count(runs), 2), 2,
                         "a double-click must run it once more, not twice")
        # Ended programs are reaped: the bar keeps no zombie.
        self.assertTrue(wait_for(lambda: "Z" not in "".join(self.children_of_the_bar()), 5),
                        self.children_of_the_bar())

    def test_a_resting_pointer_shows_the_tiles_hint(self):
        folder = self.folders(b"<b>x</b>.d")[0]
        panel = self.start_bar(folder + b"\r\n")
        panel = self.x.reveal()
        self.x.move_pointer(panel["x"] + 117 + 16, 11 + 16)
        self.x.move_pointer(panel["x"] + 117 + 17, 11 + 17)
        hint = wait_for(self.popups, 5)
        self.assertTrue(hint, "no hint appeared over the tile")
        self.assertLess(hint[0]["height"], 40, "a one-line hint: %s" % hint)

    def test_a_double_click_on_the_switch_switches_once(self):
        panel = self.start_bar(b"/tmp\r\n")
        panel = self.x.reveal()
        self.assertEqual(self.switch_colour(panel, 1), "green")
        self.x.move_pointer(panel["x"] + 111 + STEP + 16, 8 + 12)
        self.x.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        wait_for(lambda: self.switch_colour(panel, 1) == "red", 5)
        time.sleep(1.0)
        self.assertEqual(self.switch_colour(panel, 1), "red", "a double-click switches once")

    # --- deleting the link the user chose ------------------------------------------------------

    def test_delete_after_a_dismissed_menu_with_a_still_pointer(self):
        os.symlink(os.environ["TRELLANE_BINARY"], os.path.join(self.x.data, "Trellane"))
        a, b, c = self.folders(b"a", b"b", b"c")
        panel = self.start_bar(b"".join(p + b"\r\n" for p in (a, b, c)))
        panel = self.x.reveal()
        self.right_click_tile(panel, 2)
        # The open menu takes the pointer: moving to tile a reaches no tile.
        self.x.move_pointer(panel["x"] + 117 + 17, 11 + 17)
        self.x.click(3)  # dismisses the menu
        self.assertTrue(wait_for(lambda: not self.popups(), 5))
        self.x.click(3)  # the pointer has not moved
        self.assertTrue(wait_for(self.popups, 5), "no menu on tile a")
        self.choose_delete()
        self.assertTrue(wait_for(lambda: self.x.program.poll() is not None, 10), "the bar did not restart")
        self.assertEqual(self.x.read("links.dat"), b + b"\r\n" + c + b"\r\n")

    def test_delete_after_a_line_was_inserted_by_hand(self):
        os.symlink(os.environ["TRELLANE_BINARY"], os.path.join(self.x.data, "Trellane"))
        a, b, c, new = self.folders(b"a", b"b", b"c", b"new")
        panel = self.start_bar(b"".join(p + b"\r\n" for p in (a, b, c)))
        panel = self.x.reveal()
        self.right_click_tile(panel, 1)
        # The edit comes while the tile's menu is open: the bar takes it up only after the
        # menu's command, which acts on the tile it was opened on.
        self.x.write("links.dat", b"".join(p + b"\n" for p in (new, a, b, c)))
        time.sleep(1.5)
        self.choose_delete()
        self.assertTrue(wait_for(lambda: self.x.program.poll() is not None, 10), "the bar did not restart")
        self.assertEqual(self.x.read("links.dat"), b"".join(p + b"\r\n" for p in (new, a, c)))

    # --- paths that are no valid UTF-8 ---------------------------------------------------------

    def test_a_path_that_is_no_utf8_is_opened_run_shown_and_deleted_by_its_bytes(self):
        os.symlink(os.environ["TRELLANE_BINARY"], os.path.join(self.x.data, "Trellane"))
        (folder,) = self.folders(b"caf\xe9 \xff")
        marker = os.path.join(self.x.tmp, "script-ran")
        script = os.path.join(self.x.data.encode(), b"run\xfe.sh")
        with open(script, "w") as f:
            f.write("#!/bin/sh\ntouch '%s'\n" % marker)
        os.chmod(script, 0o755)
        panel = self.start_bar(folder + b"\r\n" + script + b"\r\n/tmp\r\n")
        panel = self.x.reveal()
        # The folder gets its icon: blue in the icon theme, on the grey test skin.
        r, g, b = self.x.screenshot().pixel(panel["x"] + 117 + 16, 11 + 20)
        self.assertGreater(b, r + 40, "no folder icon on the tile")
        self.click_tile(panel, 0)
        self.assertTrue(wait_for(lambda: self.recorded_bytes(), 5), "nothing was opened")
        self.assertEqual(self.recorded_bytes(), [folder])
        self.click_tile(panel, 1)
        self.assertTrue(wait_for(lambda: os.path.exists(marker), 5), "the script did not run")

        self.right_click_tile(panel, 0)
        self.choose_delete()
        self.assertTrue(wait_for(lambda: self.x.program.poll() is not None, 10), "the bar did not restart")
        self.assertEqual(self.x.read("links.dat"), script + b"\r\n/tmp\r\n")
        self.assertEqual(self.x.error_lines(), [])

    # --- the bar under its menu ----------------------------------------------------------------

    def test_the_bar_stays_down_while_its_menu_is_open(self):
        hold = 1.5
        panel = self.start_bar(b"/tmp\r\n/usr\r\n", hold=b"1500")
        panel = self.x.reveal()
        self.right_click_tile(panel, 1)
        time.sleep(2.5 * hold)
        self.assertEqual(self.x.panel()["y"], 0, "the hold time slid the bar from under its menu")
        self.assertTrue(self.popups(), "the menu closed by itself")
        self.x.run("xdotool", "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.popups(), 5))
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, hold + 8),
                        "the hold time did not start again when the menu closed")

    # --- a delete that cannot restart ----------------------------------------------------------

    def test_a_delete_that_cannot_restart_keeps_the_bar_with_the_shorter_list(self):
        a, b, c = self.folders(b"a", b"b", b"c")
        program = os.path.join(self.x.data, "Trellane")
        cases = [
            ("missing", None, "No such file or directory"),
            ("not executable", b"#!/bin/sh\n", "Permission denied"),
        ]
        for label, content, reason in cases:
            with self.subTest(label):
                if content is not None:
                    self.x.write("Trellane", content)
                    os.chmod(program, 0o644)
                self.start_bar(b"".join(p + b"\r\n" for p in (a, b, c)))
                panel = self.x.reveal()
                self.right_click_tile(panel, 1)
                self.choose_delete()
                self.assertEqual(self.x.dismiss_error_boxes(), 1)
                self.assertEqual(self.x.error_lines(), ['Trellane: Cannot run "%s". %s.' % (program, reason)])
                self.assertIsNone(self.x.program.poll(), "the bar closed")
                self.assertEqual(self.x.read("links.dat"), a + b"\r\n" + c + b"\r\n")
                shorter = self.x.wait_panel(lambda p: p["width"] == 176 + 2 * STEP, 10)
                self.assertTrue(shorter, "the bar does not show the shorter list")
                self.assertEqual((shorter["x"], shorter["y"]), (LEFT_OF(276), -55))
                # The tiles are those of the list as it now is.
                panel = self.x.reveal()
                self.click_tile(panel, 1)
                self.assertTrue(wait_for(lambda: self.recorded_bytes(), 5))
                self.assertEqual(self.recorded_bytes(), [c])
                os.remove(self.opened)

    # --- a link that nothing opens ---------------------------------------------------------------

    def test_a_link_that_nothing_opens_gives_one_box(self):
        document = self.x.write("notes.odd", "text")
        panel = self.start_bar(document.encode() + b"\r\n")
        for status in (3, 4):
            with self.subTest(status=status):
                with open(self.opener_status, "w") as f:
                    f.write("%d\n" % status)
                panel = self.x.reveal()
                before = len(self.x.error_lines())
                self.click_tile(panel, 0)
                self.assertTrue(wait_for(lambda: self.x.error_boxes(), 10), "no error box")
                time.sleep(1.0)
                self.assertEqual(len(self.x.error_boxes()), 1)
                self.assertEqual(self.x.error_lines()[before:],
                                 ['Trellane: No application could open "%s"' % document])
                self.assertEqual(self.x.dismiss_error_boxes(), 1)
                self.assertIsNone(self.x.program.poll())

    # --- desktop entries -------------------------------------------------------------------------

    def test_a_desktop_entry_shows_its_name_in_the_session_language_and_its_icon(self):
        share = os.path.join(self.x.tmp, "share")
        os.makedirs(os.path.join(share, "pixmaps"))
        with open(os.path.join(share, "pixmaps", "trellane-test-tool.png"), "wb") as f:
            f.write(png(48, 48, (255, 0, 0)))
        self.x.env["XDG_DATA_DIRS"] = share + ":/usr/share"
        self.x.env["LANGUAGE"] = "ru_RU"
        entry = self.x.write("apps/tool.desktop", (
            "[Desktop Entry]\nType=Application\nExec=true\nIcon=trellane-test-tool\n"
            "Name=Tool\nName[de]=Werkzeugkasten\nName[ru]=Инструментарий\n"))
        # A file named as the caption should read, to compare the pictures of the two captions.
        reference = self.x.write("Инструментарий", "")
        step = 120  # captions of ten letters fit between tiles this far apart
        skin = self.x.make_skin(tile_step=step)
        self.x.standard_files(links=(entry + "\r\n" + reference + "\r\n/tmp\r\n").encode(),
                              options=b"255 20000 200", skin=skin.encode() + b"\r\n")
        self.x.launch()
        panel = self.x.reveal()
        self.x.move_pointer(panel["x"] + 117 + 2 * step + 16, 11 + 16)
        self.x.move_pointer(panel["x"] + 117 + 2 * step + 17, 11 + 17)
        # The frame marks the tile last hovered; once it has moved, the two captions are bare.
        def caption(shot, tile):
            left = panel["x"] + 110 + tile * step
            return [shot.pixel(x, y) for y in range(46, 63) for x in range(left, left + step - 10)]

        def same_captions():
            shot = self.x.screenshot()
            return shot if caption(shot, 0) == caption(shot, 1) else None

        shot = wait_for(same_captions, 5)
        self.assertTrue(shot, "the caption is not the entry's Russian name")
        background = caption(shot, 0)[0]
        self.assertTrue(any(p != background for p in caption(shot, 0)), "no caption")
        for dx, dy in ((8, 8), (16, 16), (24, 20)):
            self.assertEqual(shot.pixel(panel["x"] + 117 + dx, 11 + dy), (255, 0, 0),
                             "the entry's icon is not the picture in the pixmaps folder")
