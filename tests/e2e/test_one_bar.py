"""One bar per data directory: a second start while a bar runs shows no second bar but brings
the running one to the front and down, and a bar that was killed blocks no later start."""

import hashlib
import os
import re
import subprocess

from faults import AS_NOBODY, hand_to_nobody, launch_as
from xsession import BINARY, SessionTest, wait_for


class OneBar(SessionTest):
    window_manager = True

    def start_bar(self):
        skin = self.x.make_skin()
        self.x.standard_files(links=b"/tmp\r\n", options=b"255 30000 200", skin=skin.encode() + b"\r\n")
        self.x.launch()
        return self.x.wait_panel(lambda p: p["y"] == -55)

    def start_again(self, data=None):
        """Starts the program once more, for the data directory named `data` (the session's
        own by default), and waits for it to end."""
        if data:
            self.x.register_data_dir(data)
        return subprocess.run([BINARY], env=self.x.env, capture_output=True, timeout=30)

    def bars(self):
        return [w for w in self.x.windows() if w["title"] == "Trellane" and w["height"] == 63]

    def cover_top_with_window(self):
        xterm = subprocess.Popen(["xterm", "-geometry", "150x20+0+0", "-title", "cover"],
                                 env=self.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(xterm.terminate)
        wid = wait_for(lambda: self.x.run("xdotool", "search", "--onlyvisible", "--name", "^cover$").split())
        self.assertTrue(wid, "xterm did not appear")
        wid = int(wid[0])
        self.x.run("xdotool", "windowactivate", "--sync", str(wid))
        self.assertTrue(wait_for(lambda: self.on_top(wid)))
        return wid

    def on_top(self, wid):
        order = self.x.stacking_order()
        return bool(order) and order[-1] == wid

    def test_a_second_start_brings_the_running_bar_to_the_front_and_ends(self):
        panel = self.start_bar()
        self.x.move_pointer(640, 600)  # away from the top edge, which would raise the bar too
        link = os.path.join(self.x.tmp, "another name")
        os.symlink(self.x.data, link)
        # Under its own name and under another name of the same folder.
        for data in (self.x.data, link):
            with self.subTest(data):
                cover = self.cover_top_with_window()
                self.assertFalse(self.on_top(panel["id"]))
                result = self.start_again(data)
                self.assertEqual(result.returncode, 0)
                self.assertRegex(result.stderr.decode(),
                                 r'^Trellane: A bar for "%s" is already running \(process %d\); '
                                 r'it was brought to the front\.\n$' % (re.escape(data), self.x.program.pid))
                self.assertTrue(wait_for(lambda: self.on_top(panel["id"]), 5), "the running bar was not raised")
                self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 10),
                                "a second start brings the running bar down")
                self.assertEqual(len(self.bars()), 1)
                self.x.run("xdotool", "windowkill", str(cover))
        self.assertIsNone(self.x.program.poll(), "the running bar ended")
        self.assertEqual(self.x.error_lines(), [])

        # Another data directory has a bar of its own.
        other = os.path.join(self.x.tmp, "other")
        os.makedirs(other)
        for name in ("links.dat", "skins.dat"):
            open(os.path.join(other, name), "wb").close()
        with open(os.path.join(other, "option.cfg"), "wb") as f:
            f.write(b"255 30000 200")
        with open(os.path.join(other, "skin.dat"), "wb") as f:
            f.write(b"/no/skin\r\n")
        self.x.register_data_dir(other)
        second = subprocess.Popen([BINARY], env=self.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(second.wait)
        self.addCleanup(second.terminate)
        self.assertTrue(wait_for(lambda: len(self.bars()) == 2, 15), "no bar for another data directory")

    def test_one_bar_whatever_the_environment_says(self):
        """The lock is found from the data directory alone: a second start with another
        runtime folder, or with none, finds the running bar."""
        self.start_bar()
        elsewhere = os.path.join(self.x.tmp, "elsewhere")
        os.mkdir(elsewhere, 0o700)
        without = dict(self.x.env)
        del without["XDG_RUNTIME_DIR"]
        for label, env in (("another runtime folder", dict(self.x.env, XDG_RUNTIME_DIR=elsewhere)),
                           ("no runtime folder", without)):
            with self.subTest(label):
                result = subprocess.run([BINARY], env=env, capture_output=True, timeout=30)
                self.assertEqual(result.returncode, 0)
                self.assertIn(b"is already running", result.stderr)
                self.assertEqual(len(self.bars()), 1)
        self.assertIsNone(self.x.program.poll(), "the running bar ended")

    def test_a_read_only_data_directory_without_a_runtime_folder(self):
        """An ordinary user whose data directory is read-only and who has no runtime folder
        still gets one bar."""
        self.x.standard_files(links=b"/tmp\r\n", options=b"255 30000 200")
        os.chmod(self.x.tmp, 0o755)
        hand_to_nobody(self.x.home, self.x.data)
        os.chmod(self.x.data, 0o555)
        self.addCleanup(os.chmod, self.x.data, 0o755)
        env = dict(self.x.env)
        del env["XDG_RUNTIME_DIR"]
        launch_as(self.x, AS_NOBODY, env)
        self.assertTrue(self.x.wait_panel(lambda p: True, 15), "no bar; stderr: " + self.x.stderr())
        second = subprocess.run(AS_NOBODY + [BINARY], env=env, capture_output=True, timeout=30)
        self.assertIn(b"is already running", second.stderr)
        self.assertEqual(len(self.bars()), 1)

    def test_a_lock_planted_by_another_user_blocks_nothing(self):
        """Another user makes the lock's name in a runtime folder that both may write to,
        and holds it: the bar starts all the same and stays the only one."""
        shared = os.path.join(self.x.tmp, "shared-runtime")
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        os.chmod(self.x.tmp, 0o755)
        self.x.env["XDG_RUNTIME_DIR"] = shared
        skin = self.x.make_skin()
        self.x.standard_files(links=b"/tmp\r\n", options=b"255 30000 200", skin=skin.encode() + b"\r\n")
        # The name a bar would give its lock there, held by the other user's process.
        key = hashlib.sha256(os.fsencode(os.path.realpath(self.x.data))).hexdigest()[:32]
        planted = os.path.join(shared, "trellane-%s.lock" % key)
        holder = subprocess.Popen(
            AS_NOBODY + ["python3", "-c",
                         "import fcntl, os, sys, time\n"
                         "f = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o666)\n"
                         "fcntl.flock(f, fcntl.LOCK_EX)\n"
                         "os.write(f, b'%d\\n' % os.getpid())\n"
                         "print('held', flush=True)\n"
                         "time.sleep(600)\n", planted],
            stdout=subprocess.PIPE)
        self.addCleanup(holder.wait)
        self.addCleanup(holder.kill)
        self.assertEqual(holder.stdout.readline().strip(), b"held")
        self.x.launch()
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == -55), "the bar did not start")
        self.assertIsNone(holder.poll(), "the other user's process was signalled")
        result = subprocess.run([BINARY], env=self.x.env, capture_output=True, timeout=30)
        self.assertIn(b"is already running (process %d)" % self.x.program.pid, result.stderr)
        self.assertEqual(len(self.bars()), 1)
        self.assertIsNone(self.x.program.poll())

    def test_a_killed_bar_does_not_block_the_next_start(self):
        self.start_bar()
        killed = self.x.program
        killed.kill()
        killed.wait()
        self.assertTrue(wait_for(lambda: not self.bars(), 5))
        self.x.launch()  # waits for its bar
        self.assertEqual(len(self.bars()), 1)
        self.assertIsNone(self.x.program.poll())
        # The new bar holds the data directory now.
        self.assertEqual(self.start_again().returncode, 0)
        self.assertEqual(len(self.bars()), 1)
