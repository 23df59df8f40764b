"""Helpers for the robustness suites: one X server shared by many cases, a data directory
laid out anew for each case, snapshots that never open a FIFO or device, and ways to make
writes fail (a full disk, a file-size limit, an unprivileged user)."""

import os
import shutil
import stat
import subprocess
import threading
import unittest

import xsession
from xsession import XSession, wait_for

NOBODY = 65534  # uid and gid of the unprivileged user that read-only cases run as


def snapshot(folder):
    """Everything under `folder` as {relative path: description}. Regular files are read
    whole; FIFOs, devices and links are described without being opened, so taking a
    snapshot can never block."""
    result = {}
    if not os.path.lexists(folder):
        return result
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            key = os.path.relpath(path, folder)
            st = os.lstat(path)
            mode = stat.S_IMODE(st.st_mode)
            if stat.S_ISLNK(st.st_mode):
                result[key] = ("link", os.readlink(path))
            elif stat.S_ISREG(st.st_mode):
                with open(path, "rb") as f:
                    result[key] = ("file", mode, f.read())
            elif stat.S_ISDIR(st.st_mode):
                result[key] = ("folder", mode)
            elif stat.S_ISFIFO(st.st_mode):
                result[key] = ("fifo", mode)
            else:
                result[key] = ("other", st.st_mode)
    return result


def describe_difference(before, after):
    """A short account of how two snapshots differ, for assertion messages (file contents
    can be megabytes long and must not be printed whole)."""
    lines = []
    for key in sorted(set(before) | set(after)):
        old, new = before.get(key), after.get(key)
        if old == new:
            continue
        if old is None:
            lines.append("new: %s" % key)
        elif new is None:
            lines.append("gone: %s" % key)
        elif old[0] == new[0] == "file" and old[1] != new[1]:
            lines.append("mode of %s: %o -> %o" % (key, old[1], new[1]))
        elif old[0] == new[0] == "file":
            lines.append("changed: %s (%d -> %d bytes, starts %r)" % (key, len(old[2]), len(new[2]),
                                                                     new[2][:60]))
        else:
            lines.append("changed: %s (%s -> %s)" % (key, old[0], new[0]))
    return "; ".join(lines)


def replace_with(path, kind):
    """Puts something that is no regular file where a data file was: a folder, a link to
    /dev/zero (endless) or a FIFO without a writer (a blocking open or read never returns)."""
    if os.path.lexists(path):
        os.remove(path)
    if kind == "folder":
        os.makedirs(path)
        with open(os.path.join(path, "inside"), "wb") as f:
            f.write(b"not for reading\r\n")
    elif kind == "/dev/zero":
        os.symlink("/dev/zero", path)
    elif kind == "fifo":
        os.mkfifo(path)
    else:
        raise ValueError(kind)


def settings_store(x):
    """The file that stands in for the registry key naming the data directory."""
    return os.path.join(x.home, ".config", "Vorskar", "Trellane.conf")


def clear_folder(folder):
    """Empties a folder, whatever its entries are and whatever modes they have."""
    if not os.path.isdir(folder):
        os.makedirs(folder, exist_ok=True)
        return
    os.chmod(folder, 0o755)
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.remove(path)


class SharedSessionTest(unittest.TestCase):
    """Cases that share one X server; each lays out the data directory anew with
    `fresh_files` and starts its own program."""

    window_manager = False

    @classmethod
    def setUpClass(cls):
        if not xsession.BINARY:
            raise unittest.SkipTest("TRELLANE_BINARY is not set")
        cls.x = XSession(window_manager=cls.window_manager).start()

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def tearDown(self):
        self.x.stop_program()

    def fresh_files(self, **files):
        """The standard data files with a link, so that a finished start-up shows one tile;
        keyword arguments override the standard content."""
        self.x.stop_program()
        clear_folder(self.x.data)
        # A case may have put something else where the settings store's file belongs.
        store = settings_store(self.x)
        if os.path.lexists(store) and (os.path.islink(store) or not os.path.isfile(store)):
            shutil.rmtree(store) if os.path.isdir(store) and not os.path.islink(store) else os.remove(store)
        files.setdefault("links", b"/tmp\r\n")
        self.x.standard_files(**files)

    def assert_running_with_panel(self, width=None):
        """The program is alive and shows its bar (of the given width)."""
        panel = self.x.wait_panel(lambda p: width is None or p["width"] == width, 10)
        self.assertIsNone(self.x.program.poll(), "the program ended; stderr: " + self.x.stderr())
        self.assertTrue(panel, "no bar%s; stderr: %s" % (
            "" if width is None else " %d wide (%s)" % (width, self.x.panel_window()), self.x.stderr()))
        return panel


def launch_as(x, prefix, env=None):
    """Starts the program like XSession.launch, with `prefix` (another user, a limit) in
    front of it; waits for nothing. Standard error goes through a pipe, so that a file-size
    limit on the program does not also cut off what it reports."""
    x.stop_program()
    x.stderr_file = open(x.stderr_path, "wb")
    x.program = subprocess.Popen(prefix + [xsession.BINARY], env=env or x.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE)

    def copy(pipe):
        with pipe, open(x.stderr_path, "ab", buffering=0) as out:
            for chunk in iter(lambda: pipe.read1(65536), b""):
                out.write(chunk)

    threading.Thread(target=copy, args=(x.program.stderr,), daemon=True).start()
    return x.program


AS_NOBODY = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]


def hand_to_nobody(*paths):
    """Gives folders and files to the unprivileged user, recursively."""
    for top in paths:
        os.chown(top, NOBODY, NOBODY)
        for root, dirs, files in os.walk(top):
            for name in dirs + files:
                os.lchown(os.path.join(root, name), NOBODY, NOBODY)


def mount_tmpfs(folder, size_kb):
    """Mounts a small tmpfs on `folder`; returns an error text when that is not permitted."""
    result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk,mode=0755" % size_kb,
                             "trellane-full", folder], capture_output=True, text=True)
    if result.returncode != 0:
        return (result.stderr or result.stdout).strip() or "mount failed"
    return None


def unmount(folder):
    subprocess.run(["umount", "-l", folder], capture_output=True)


def fill_up(folder):
    """Writes a filler file until the file system says it is full."""
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as f:
        chunk = b"\0" * 4096
        try:
            while True:
                f.write(chunk)
        except OSError:
            pass
    # Whatever single bytes still fit in a partly used block, take them too.
    with open(os.path.join(folder, "filler"), "ab", buffering=0) as f:
        try:
            while True:
                f.write(b"\0")
        except OSError:
            pass
