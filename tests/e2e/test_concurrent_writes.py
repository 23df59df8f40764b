"""links.dat written by somebody else while the bar adds and deletes links through its menus:
a script appends a line every few milliseconds around each command, and no line of either is
lost."""

import os
import threading
import time

from test_link_commands import LinkSession, STEP
from xsession import wait_for


class Appender:
    """Appends "/appended/<n>" lines the way `echo … >> links.dat` does, while switched on."""

    def __init__(self, path, interval=0.01):
        self.path, self.interval = path, interval
        self.count = 0
        self.on = threading.Event()
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stopped.is_set():
            if self.on.wait(0.05):
                with open(self.path, "ab") as f:
                    f.write(b"/appended/%d\r\n" % self.count)
                self.count += 1
                time.sleep(self.interval)

    def stop(self):
        self.on.clear()
        self.stopped.set()
        self.thread.join()

    def lines(self):
        return [b"/appended/%d" % n for n in range(self.count)]


class ConcurrentWrites(LinkSession):
    def settled_tiles(self):
        """Waits until the bar shows every line of links.dat, the appended ones as tiles of
        their own, and returns how many tiles that is."""
        tiles = lambda: len(self.x.read("links.dat").split(b"\r\n")) - 1
        self.assertTrue(self.x.wait_panel(lambda p: p["width"] == 176 + STEP * tiles(), 10),
                        "the bar did not take up the lines in links.dat")
        return tiles()

    def test_no_line_is_lost_around_adds_and_deletes(self):
        os.symlink(os.environ["TRELLANE_BINARY"], os.path.join(self.x.data, "Trellane"))
        chosen = [self.x.write("first.txt", "x"), self.x.write("second.txt", "x")]
        self.start_bar(b"/tmp\r\n/etc\r\n")
        links = os.path.join(self.x.data, "links.dat")
        appender = Appender(links)
        self.addCleanup(appender.stop)

        for path in chosen:
            tiles = self.settled_tiles()
            panel = self.x.reveal()
            self.open_switch_menu(panel, tiles)
            self.x.run("xdotool", "key", "Down", "Right", "Return")  # Добавить ▸ Файл
            dialog = wait_for(lambda: [w for w in self.x.windows() if w["title"] != "Trellane"], 10)
            self.assertTrue(dialog, "the open-file dialog did not appear")
            self.assertTrue(self.x.choose_in_open_file_dialog(dialog[0]["id"], path,
                                                              before_return=appender.on.set),
                            "the open-file dialog stayed open")
            self.assertTrue(wait_for(lambda: path.encode() in self.x.read("links.dat"), 10))
            appender.on.clear()

        # Deleting /etc: the tile's menu, then "Удалить"; the bar starts anew.
        self.settled_tiles()
        panel = self.x.reveal()
        self.click_tile(panel, 1, button=3)
        self.assertTrue(wait_for(self.x.popups, 5), "no menu opened on the tile")
        appender.on.set()
        self.x.run("xdotool", "key", "Down", "Return")
        self.assertTrue(wait_for(lambda: b"/etc\r\n" not in self.x.read("links.dat"), 10))
        appender.stop()

        lines = self.x.read("links.dat").split(b"\r\n")[:-1]
        self.assertEqual(sorted(line for line in lines if line.startswith(b"/appended/")),
                         sorted(appender.lines()), "a line the script appended was lost")
        self.assertEqual([line for line in lines if not line.startswith(b"/appended/")],
                         [b"/tmp", chosen[0].encode(), chosen[1].encode()])
        self.assertGreater(appender.count, 0)
        self.settled_tiles()
        self.assertEqual(self.x.error_lines(), [])
