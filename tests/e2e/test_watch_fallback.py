"""Without kernel file watches (inotify's watches or instances used up) the bar still takes up
changes to its data files: it looks at them itself, at a pace that keeps its idle budget, and
says so once."""

import os
import re
import subprocess
import time

from test_live_reload import BAR, STEP, in_place, links
from xsession import BINARY, SessionTest, wait_for


class WithoutKernelWatches(SessionTest):
    """With inotify's watches or instances used up (lowered to 0 in a user namespace of the
    bar's own), the bar looks at its files itself, at a pace that keeps its idle budget, and
    says so once."""

    def setUp(self):
        super().setUp()
        probe = subprocess.run(["unshare", "-U", "-r", "sh", "-c", "echo 0 > /proc/sys/user/max_inotify_watches"],
                               capture_output=True)
        if probe.returncode != 0:
            self.skipTest("no user namespace whose inotify limits can be lowered: %s" % probe.stderr.decode())

    def wake_ups(self, pid):
        """Voluntary context switches of all the program's threads so far."""
        total = 0
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                total += int(re.search(r"voluntary_ctxt_switches:\s+(\d+)", f.read()).group(1))
        return total

    def test_files_are_looked_at_every_ten_seconds(self):
        notice = ("Trellane: The system has no file watch left to give; changes to the data "
                  "files are looked for every 10 seconds.")
        for limit in ("max_inotify_watches", "max_inotify_instances"):
            with self.subTest(limit):
                self.x.standard_files(links=links(1), options=b"255 30000 200")
                command = ["unshare", "-U", "-r", "sh", "-c",
                           'echo 0 > /proc/sys/user/%s && exec "$0"' % limit, BINARY]
                program = self.x.launch(command=command, expect_panel=False)
                self.assertTrue(self.x.wait_panel(lambda p: p["width"] == BAR + STEP, 15),
                                "no bar; stderr: " + self.x.stderr())
                self.x.move_pointer(640, 600)
                self.assertTrue(wait_for(lambda: self.x.error_lines() == [notice], 5), self.x.stderr())
                in_place(self.x, "links.dat", links(2))
                self.assertTrue(self.x.wait_panel(lambda p: p["width"] == BAR + 2 * STEP, 25),
                                "links.dat was not taken up")
                if limit == "max_inotify_instances":
                    # Idle: two looks in 20 seconds, where Qt's own fallback wakes 20 times.
                    before = self.wake_ups(program.pid)
                    time.sleep(20)
                    woken = self.wake_ups(program.pid) - before
                    self.assertLessEqual(woken, 8, "%d wake-ups in 20 s" % woken)
                self.assertEqual(self.x.error_lines(), [notice])
                self.x.stop_program()
