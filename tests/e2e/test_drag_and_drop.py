"""Drag and drop on the real bar: files dropped from another program's drag (XDND between two
clients), tiles dragged to another place, and the wheel on a bar wider than the screen."""

import os
import select
import subprocess
import time
import urllib.parse

from test_link_commands import LinkSession, LEFT_OF, STEP
from xsession import wait_for

DRAGSOURCE = os.environ.get("TRELLANE_DRAGSOURCE", "")
SOURCE_AT = (100, 600)  # where the drag source's window stands, below the bar


def file_url(path, host=b""):
    return b"file://" + host + urllib.parse.quote_from_bytes(path).encode()


def is_frame(pixel):
    """The highlight frame is pale yellow; the test skin is grey."""
    r, g, b = pixel
    return r > b + 30 and g > b + 30


def is_folder_icon(pixel):
    r, g, b = pixel
    return b > r + 40


class DragAndDrop(LinkSession):

    def bar_with(self, links, hold=b"20000"):
        return self.start_bar(b"".join(p + b"\r\n" for p in links), hold=hold)

    # --- a drag from another program -----------------------------------------------------

    @staticmethod
    def stop(process):
        if process.poll() is None:
            process.kill()
        process.wait()
        if process.stdout:
            process.stdout.close()

    def start_drag(self, *urls):
        """Starts the drag source with these URLs and presses it: its drag has begun."""
        if not DRAGSOURCE:
            self.skipTest("TRELLANE_DRAGSOURCE is not set")
        source = subprocess.Popen([DRAGSOURCE, str(SOURCE_AT[0]), str(SOURCE_AT[1])] + list(urls),
                                  env=self.x.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  bufsize=0)
        self.addCleanup(self.stop, source)
        found = wait_for(lambda: self.x.run("xdotool", "search", "--onlyvisible", "--name",
                                            "^dragsource$").split(), 10)
        self.assertTrue(found, "the drag source did not appear")
        self.x.move_pointer(SOURCE_AT[0] + 100, SOURCE_AT[1] + 60)
        self.x.run("xdotool", "mousedown", "1")
        return source

    def drag_to(self, x, y):
        """Moves a held pointer in steps, as a hand does, so the drag follows it."""
        start = self.x.pointer()
        for part in (1, 2, 3, 4):
            self.x.move_pointer(start[0] + (x - start[0]) * part // 4, start[1] + (y - start[1]) * part // 4)
            time.sleep(0.05)

    def wait_for_answer(self, source, expected=b"link"):
        """Waits until the target under the pointer has answered the drag with this action."""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            ready, _, _ = select.select([source.stdout], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                break
            line = source.stdout.readline()
            if not line:
                break
            if line.strip() == expected:
                return
        self.x.run("xdotool", "mouseup", "1")  # ends the drag, so the next one starts afresh
        self.fail("the bar did not take the drag")

    def drop(self, source):
        self.wait_for_answer(source)
        self.x.run("xdotool", "mouseup", "1")
        # The source stays until the bar is done with its data.
        source.wait(30)

    def test_a_drop_adds_its_files_and_a_drag_on_the_strip_slides_the_bar_down(self):
        folder, other = self.folders(b"caf\xe9 \xff", b"a b")
        document = self.x.write("notes.txt", "x").encode()
        panel = self.bar_with([b"/tmp"])
        self.assertEqual(panel["y"], -55)
        source = self.start_drag(file_url(folder), file_url(document, b"localhost"), file_url(other) + b"/")
        self.drag_to(panel["x"] + 90, 300)
        self.drag_to(panel["x"] + 90, 4)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 5), "the drag did not slide the bar down")
        self.drag_to(panel["x"] + 117 + 16, 30)
        self.drop(source)
        # As the add command does: the lines appended, the bar wider by a tile each, centred
        # and hidden.
        grown = self.x.wait_panel(lambda p: p["width"] == 176 + 4 * STEP, 10)
        self.assertTrue(grown, "the bar did not widen by three tiles")
        self.assertEqual((grown["x"], grown["y"]), (LEFT_OF(176 + 4 * STEP), -55))
        self.assertEqual(self.x.read("links.dat"), b"/tmp\r\n" + folder + b"\r\n" + document + b"\r\n" + other + b"\r\n")
        self.assertEqual(self.x.error_lines(), [])
        # The new tiles are links like the others.
        panel = self.x.reveal()
        self.click_tile(panel, 1)
        self.assertTrue(wait_for(self.recorded_bytes, 5), "the dropped folder's tile opens nothing")
        self.assertEqual(self.recorded_bytes(), [folder])

    def test_refused_drops_change_nothing_and_say_why(self):
        links = [b"/tmp/link%d" % i for i in range(50)]
        document = self.x.write("notes.txt", "x").encode()
        cases = [
            ("not a local file", [b"/tmp"], [file_url(document), b"http://example.com/page.html"],
             'Trellane: Only local files and folders can be added as links, not "http://example.com/page.html"'),
            ("past 51 links", links, [file_url(document), file_url(b"/usr")],
             "Trellane: The bar has no room for more than 51 links."),
        ]
        for label, lines, urls, message in cases:
            with self.subTest(label):
                panel = self.bar_with(lines)
                before = self.x.read("links.dat")
                self.x.reveal(column=640 - panel["x"])
                source = self.start_drag(*urls)
                self.drag_to(640, 30)
                self.drop(source)
                self.assertEqual(self.x.dismiss_error_boxes(), 1, self.x.stderr())
                self.assertEqual(self.x.error_lines(), [message])
                self.assertEqual(self.x.read("links.dat"), before)
                self.assertEqual(self.x.panel()["width"], panel["width"])

    def test_only_existing_files_and_folders_are_taken(self):
        """Paths that name nothing a link can open are refused with the usual message, and
        links.dat stays as it was; a name that is no valid text keeps its bytes."""
        special = os.path.join(self.x.data.encode(), b"special")
        os.makedirs(special)
        os.mkfifo(os.path.join(special, b"pipe"))
        os.symlink(b"loop", os.path.join(special, b"loop"))
        document = self.x.write("notes.txt", "x").encode()
        refused = [
            ("a path that does not exist", file_url(os.path.join(special, b"missing"))),
            ("a FIFO", file_url(os.path.join(special, b"pipe"))),
            ("/dev/zero", file_url(b"/dev/zero")),
            ("/proc/self/mem", file_url(b"/proc/self/mem")),
            ("a link that loops", file_url(os.path.join(special, b"loop"))),
            ("a path of 200,000 bytes", file_url(b"/" + b"a" * 200000)),
        ]
        panel = self.bar_with([b"/tmp"])
        before = self.x.read("links.dat")
        for label, url in refused:
            with self.subTest(label):
                self.x.reveal(column=640 - panel["x"])
                # Handed over in a file: one argument of a command holds at most 128 KiB.
                held = os.path.join(self.x.tmp, "url.txt")
                with open(held, "wb") as f:
                    f.write(url)
                source = self.start_drag(file_url(document), b"@" + held.encode())
                self.drag_to(640, 30)
                self.drop(source)
                self.assertEqual(self.x.dismiss_error_boxes(), 1, self.x.stderr()[-300:])
                message = 'Trellane: Only local files and folders can be added as links, not "%s"' % url.decode()
                self.assertTrue(self.x.error_lines()[-1:] == [message], self.x.stderr()[-300:])
                self.assertEqual(self.x.read("links.dat"), before)
                self.assertEqual(self.x.panel()["width"], panel["width"])

        # The raw bytes of a name that is no UTF-8, as a file manager may hand them over
        # without percent-encoding them, become the link's bytes.
        folder = self.folders(b"caf\xe9 \xfe")[0]
        self.x.reveal(column=640 - panel["x"])
        source = self.start_drag(b"file://" + folder)
        self.drag_to(640, 30)
        self.drop(source)
        self.assertTrue(self.x.wait_panel(lambda p: p["width"] == panel["width"] + STEP, 10),
                        "the folder was not added; stderr: " + self.x.stderr()[-300:])
        self.assertEqual(self.x.read("links.dat"), before + folder + b"\r\n")
        self.assertEqual(len(self.x.error_lines()), len(refused))

    def test_a_nul_in_links_dat_keeps_what_follows_it(self):
        """The bar reads links.dat up to its NUL; a drop and a tile moved along the bar
        rewrite the lines it read and give back every byte from the NUL on."""
        a, b = self.folders(b"a", b"b")
        unread = b"\0junk\r\n/after/the/nul\r\n\xff tail"
        panel = self.start_bar(a + b"\r\n" + b + b"\r\n/tmp" + unread)
        self.assertEqual(panel["width"], 176 + 3 * STEP)
        # A drop adds its line before the NUL, where every reader sees it.
        document = self.x.write("notes.txt", "x").encode()
        self.x.reveal(column=640 - panel["x"])
        source = self.start_drag(file_url(document))
        self.drag_to(panel["x"] + 117 + 16, 30)
        self.drop(source)
        self.assertTrue(self.x.wait_panel(lambda p: p["width"] == 176 + 4 * STEP, 10),
                        "the drop was not added; stderr: " + self.x.stderr())
        self.assertEqual(self.x.read("links.dat"),
                         a + b"\r\n" + b + b"\r\n/tmp\r\n" + document + b"\r\n" + unread)
        # The first tile dragged to the third place.
        panel = self.x.reveal()
        self.press_tile(panel, 0)
        self.drag_to(panel["x"] + 117 + 2 * STEP + 10, 30)
        self.x.run("xdotool", "mouseup", "1")
        expected = b + b"\r\n/tmp\r\n" + a + b"\r\n" + document + b"\r\n" + unread
        self.assertTrue(wait_for(lambda: self.x.read("links.dat") == expected, 5),
                        "links.dat holds %r" % self.x.read("links.dat"))
        self.assertEqual(self.x.error_lines(), [])

    def test_a_drag_at_the_top_edge_raises_a_covered_bar(self):
        panel = self.bar_with([b"/tmp"])
        xterm = subprocess.Popen(["xterm", "-geometry", "230x20+0+0", "-title", "cover"],
                                 env=self.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, xterm)
        cover = wait_for(lambda: self.x.run("xdotool", "search", "--onlyvisible", "--name", "^cover$").split())
        self.assertTrue(cover, "xterm did not appear")
        cover = int(cover[0])
        self.x.run("xdotool", "windowactivate", "--sync", str(cover))
        self.assertTrue(wait_for(lambda: self.x.stacking_order()[-1:] == [cover]))
        source = self.start_drag(file_url(b"/usr"))
        self.drag_to(panel["x"] + 90, 0)
        self.assertTrue(wait_for(lambda: self.x.stacking_order()[-1:] == [panel["id"]], 5),
                        "the edge did not raise the bar during the drag")
        self.drag_to(panel["x"] + 90, 4)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 5), "the drag did not slide the bar down")
        self.drag_to(panel["x"] + 117 + 16, 30)
        self.drop(source)
        self.assertTrue(self.x.wait_panel(lambda p: p["width"] == 176 + 2 * STEP, 10))
        self.assertEqual(self.x.read("links.dat"), b"/tmp\r\n/usr\r\n")

    # --- a tile dragged along the bar --------------------------------------------------------

    def press_tile(self, panel, index):
        self.x.move_pointer(panel["x"] + 117 + index * STEP + 16, 11 + 16)
        self.x.move_pointer(panel["x"] + 117 + index * STEP + 17, 11 + 17)
        self.x.run("xdotool", "mousedown", "1")

    def test_a_tile_dragged_from_first_to_third_place(self):
        a, b, c = self.folders(b"a", b"b", b"c")
        panel = self.bar_with([a, b, c])
        panel = self.x.reveal()
        # The bar's moves and resizes as the X server reports them.
        watch = subprocess.Popen(["stdbuf", "-oL", "xev", "-id", str(panel["id"]), "-event", "structure"],
                                 env=self.x.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, watch)
        time.sleep(0.5)
        self.press_tile(panel, 0)
        self.drag_to(panel["x"] + 117 + 2 * STEP + 10, 30)
        self.x.run("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: self.x.read("links.dat") != b"".join(p + b"\r\n" for p in (a, b, c)), 5),
                        "links.dat was not rewritten")
        self.assertEqual(self.x.read("links.dat"), b"".join(p + b"\r\n" for p in (b, c, a)))
        self.assertEqual(self.x.error_lines(), [])
        self.assertEqual(self.recorded_bytes(), [], "a drag is no click")
        # The bar stays down, with the frame on the moved tile; it never left its place.
        self.assertEqual(self.x.panel()["y"], 0)
        time.sleep(0.5)
        watch.terminate()
        self.assertNotIn(b"ConfigureNotify", watch.communicate(timeout=5)[0],
                         "the bar was moved or resized while its tiles moved")
        shot = self.x.screenshot()
        frame_column = lambda tile: panel["x"] + 117 + tile * STEP - 4
        self.assertTrue(is_frame(shot.pixel(frame_column(2), 11 + 16)), "no frame on the moved tile")
        self.assertFalse(is_frame(shot.pixel(frame_column(0), 11 + 16)), "the frame stayed behind")
        # A plain click opens the tile's link, in the new order.
        self.click_tile(panel, 2)
        self.assertTrue(wait_for(self.recorded_bytes, 5), "a click after the drag opened nothing")
        self.assertEqual(self.recorded_bytes(), [a])
        os.remove(self.opened)
        # The bar started again shows the new order.
        self.x.launch()
        panel = self.x.reveal()
        self.click_tile(panel, 0)
        self.assertTrue(wait_for(self.recorded_bytes, 5))
        self.assertEqual(self.recorded_bytes(), [b])

    def test_a_held_tile_keeps_the_bar_down_shows_its_place_and_off_the_bar_changes_nothing(self):
        hold = 1.5
        folder = self.folders(b"f")[0]
        panel = self.bar_with([folder, b"/etc/hosts", b"/etc/passwd"], hold=b"1500")
        before = self.x.read("links.dat")
        panel = self.x.reveal()
        self.press_tile(panel, 0)
        self.drag_to(panel["x"] + 117 + 2 * STEP + 10, 30)
        time.sleep(2.5 * hold)
        self.assertEqual(self.x.panel()["y"], 0, "the bar slid up from under a held tile")
        # The folder's icon stands where it would land, with the frame.
        shot = self.x.screenshot()
        icon = lambda tile: shot.pixel(panel["x"] + 117 + tile * STEP + 16, 11 + 20)
        self.assertTrue(is_folder_icon(icon(2)), "the tile is not shown where it would land")
        self.assertFalse(is_folder_icon(icon(0)))
        self.assertTrue(is_frame(shot.pixel(panel["x"] + 117 + 2 * STEP - 4, 11 + 16)))
        # Off the bar everything is where it was, and a release there changes nothing.
        self.drag_to(panel["x"] + 117 + 2 * STEP + 10, 300)
        self.assertTrue(wait_for(lambda: is_folder_icon(self.x.screenshot().pixel(panel["x"] + 117 + 16, 11 + 20)), 5))
        self.x.run("xdotool", "mouseup", "1")
        time.sleep(1.0)
        self.assertEqual(self.x.read("links.dat"), before)
        self.assertEqual(self.recorded_bytes(), [])
        self.assertEqual(self.x.error_lines(), [])
        # The hold time runs again once the tile is let go.
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, hold + 8))

    # --- the wheel on a bar wider than the screen ----------------------------------------------

    def wheel(self, button, times=1):
        self.x.run("xdotool", "click", "--repeat", str(times), "--delay", "10", str(button))

    def test_the_wheel_brings_the_switch_icon_of_a_30_link_bar_onto_the_screen(self):
        self.x.fake_mixer(128)  # the wheel over the slider sets a simulated card's volume
        width = 176 + 30 * STEP
        centred = LEFT_OF(width)
        panel = self.bar_with([b"/tmp"] * 30, hold=b"5000")
        self.assertEqual((panel["width"], panel["x"]), (width, centred))
        self.assertGreater(panel["x"] + 111 + 30 * STEP, 1280, "the switch icon starts off the screen")
        self.x.reveal(column=-centred + 600)
        # Over the tiles the wheel shifts the bar, no further than its right end on the
        # screen's right edge.
        self.x.move_pointer(640, 30)
        self.wheel(5, 12)
        shifted = self.x.wait_panel(lambda p: p["x"] == 1280 - width, 5)
        self.assertTrue(shifted, "the wheel did not bring the right end onto the screen")
        switch = (shifted["x"] + 111 + 30 * STEP + 15, 25)
        self.assertLess(switch[0], 1280)
        self.x.move_pointer(*switch)
        self.x.click(3)
        self.assertTrue(wait_for(self.x.popups, 5), "the switch icon's menu did not open")
        self.x.run("xdotool", "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.x.popups(), 5))
        # Back the other way, no further than the left end on the left edge; then one step in.
        self.x.move_pointer(640, 30)
        self.wheel(4, 20)
        self.assertTrue(self.x.wait_panel(lambda p: p["x"] == 0, 5), "the wheel did not bring the left end in")
        self.wheel(5)
        self.assertTrue(self.x.wait_panel(lambda p: p["x"] == -STEP, 5))
        # Over the volume slider the wheel is the slider's, also where its range ends and it
        # lets the turns through.
        self.x.move_pointer(-STEP + 70, 17)
        for button in (5, 4):
            self.wheel(button, 90)
            time.sleep(0.5)
            self.assertEqual(self.x.panel()["x"], -STEP, "the wheel over the slider shifted the bar")
        # Sliding up centres it again.
        self.x.move_pointer(640, 500)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55, 15))
        self.assertTrue(self.x.wait_panel(lambda p: p["x"] == centred, 5), "the bar is not centred again")
