"""The Debian package, made with cpack from this build: its files and control data, lintian's
verdict, and a new user who starts the bar from the package's menu entry."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

from desktopfiles import exec_arguments, read_entry
from xsession import SessionTest, wait_for

CPACK_CONFIG = os.environ.get("TRELLANE_CPACK_CONFIG", "")
SIZES = ["16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"]
SKINS = ["Amber", "Graphite", "Ocean"]
PROGRAMS = ["usr/bin/trellane", "usr/lib/trellane/Trellane", "usr/lib/trellane/trellane-setup"]
FILES = set(PROGRAMS + [
    "usr/share/applications/trellane.desktop",
    "usr/share/man/man1/trellane.1.gz",
    "usr/share/doc/trellane/copyright",
    "usr/share/doc/trellane/changelog.gz",
] + ["usr/share/icons/hicolor/%s/apps/trellane.png" % size for size in SIZES]
    + ["usr/share/trellane/skins/%s/%s" % (skin, name) for skin in SKINS
       for name in ("color.dat", "layot.dat", "left.png", "main.png", "right.png")])

_built = {}


def package():
    """Builds the package once for all tests: (path of the .deb, version)."""
    if not CPACK_CONFIG:
        raise unittest.SkipTest("TRELLANE_CPACK_CONFIG is not set")
    if "deb" not in _built:
        with open(CPACK_CONFIG) as f:
            version = re.search(r'set\(CPACK_PACKAGE_VERSION "([^"]+)"\)', f.read()).group(1)
        out = tempfile.mkdtemp(prefix="trellane-package-")
        result = subprocess.run(["cpack", "-G", "DEB", "--config", CPACK_CONFIG, "-B", out],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise AssertionError("cpack failed:\n" + result.stdout + result.stderr)
        arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                              check=True).stdout.strip()
        _built.update(deb=os.path.join(out, "trellane_%s_%s.deb" % (version, arch)),
                      version=version, arch=arch, out=out)
    return _built["deb"]


def tearDownModule():
    if "out" in _built:
        shutil.rmtree(_built["out"], ignore_errors=True)


class Contents(unittest.TestCase):
    def test_files_modes_and_owners(self):
        listing = subprocess.run(["dpkg-deb", "--contents", package()], capture_output=True,
                                 text=True, check=True).stdout
        files = {}
        for line in listing.splitlines():
            mode, owner, size, day, hour, path = line.split(None, 5)
            path = path[2:] if path.startswith("./") else path
            self.assertEqual(owner, "root/root", path)
            if mode.startswith("d"):
                self.assertEqual(mode, "drwxr-xr-x", path)
            else:
                files[path] = mode
        self.assertEqual(set(files), FILES)
        for path, mode in files.items():
            self.assertEqual(mode, "-rwxr-xr-x" if path in PROGRAMS else "-rw-r--r--", path)

    def test_control_data(self):
        fields = {}
        for name in ("Package", "Version", "Architecture", "Depends", "Recommends", "Description"):
            fields[name] = subprocess.run(["dpkg-deb", "--field", package(), name],
                                          capture_output=True, text=True, check=True).stdout.strip()
        self.assertEqual((fields["Package"], fields["Version"], fields["Architecture"]),
                         ("trellane", _built["version"], _built["arch"]))
        depends = [d.split()[0] for d in fields["Depends"].split(", ")]
        # Computed from the program's libraries, and what it loads at run time.
        for needed in ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libxcb1",
                       "qt6-qpa-plugins", "xdg-utils"):
            self.assertIn(needed, depends)
        recommends = [d.split()[0] for d in fields["Recommends"].split(", ")]
        for wanted in ("libasound2", "libqt6svg6", "fonts-freefont-ttf", "qt6-translations-l10n"):
            self.assertIn(wanted, recommends)
        self.assertTrue(fields["Description"].splitlines()[0])
        self.assertGreater(len(fields["Description"].splitlines()), 1, "no long description")

    def test_lintian_finds_no_error(self):
        if not shutil.which("lintian"):
            self.fail("lintian is not installed (./test.sh installs it)")
        result = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", package()],
                                capture_output=True, text=True)
        errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


class NewUser(SessionTest):
    """The package unpacked into a folder of its own, started by a user who has nothing yet,
    the way the desktop's menu starts it."""

    window_manager = True

    def setUp(self):
        super().setUp()
        self.root = os.path.join(self.x.tmp, "root")
        subprocess.run(["dpkg-deb", "--extract", package(), self.root], check=True)
        self.x.env["PATH"] = os.path.join(self.root, "usr", "bin") + ":" + self.x.env["PATH"]
        self.program = os.path.join(self.root, "usr", "lib", "trellane", "Trellane")
        self.data = os.path.join(self.x.home, ".local", "share", "Trellane")
        self.autostart = os.path.join(self.x.home, ".config", "autostart", "trellane.desktop")

    def read(self, name):
        try:
            with open(os.path.join(self.data, name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def start_from_entry(self, entry):
        command = exec_arguments(read_entry(entry)["Exec"])
        self.x.launch(expect_panel=False, command=command)
        links = wait_for(lambda: self.read("links.dat").count(b"\r\n"))
        panel = self.x.wait_panel(lambda p: p["width"] == 176 + 50 * links, 15)
        self.assertTrue(panel, "no bar with %s tiles; stderr: %s" % (links, self.x.stderr()))
        self.assertEqual(self.x.error_lines(), [])
        return panel, links

    def test_menu_entry_sets_up_and_starts_a_working_bar(self):
        panel, links = self.start_from_entry(
            os.path.join(self.root, "usr", "share", "applications", "trellane.desktop"))
        self.assertGreaterEqual(links, 1)
        with open(os.path.join(self.x.home, ".config", "Vorskar", "Trellane.conf")) as f:
            self.assertEqual(f.read(), '[General]\ninDir="%s"\n' % self.data)
        placed = os.path.join(self.data, "Trellane")
        self.assertEqual(os.readlink(placed), self.program)
        self.assertEqual(self.read("skins.dat"), b"".join(os.fsencode(os.path.join(self.data, "skins", s))
                                                          + b"\r\n" for s in SKINS))
        self.assertFalse(os.path.exists(os.path.join(self.x.home, ".local", "share", "applications")),
                         "the package's own menu entry serves; the user needs none")
        self.assertEqual(exec_arguments(read_entry(self.autostart)["Exec"]), ["trellane"])

        # The delete command restarts the bar through the link in the data directory.
        old = self.x.program
        panel = self.x.reveal()
        self.x.move_pointer(panel["x"] + 117 + 16, 11 + 16)
        self.x.move_pointer(panel["x"] + 117 + 17, 11 + 17)
        self.assertTrue(self.x.open_menu("Down", "Return"), "no menu")  # Удалить
        self.assertTrue(wait_for(lambda: old.poll() is not None, 10), "the bar did not close")
        restarted = self.x.wait_panel(lambda p: p["width"] == 176 + 50 * (links - 1), 10)
        self.assertTrue(restarted, "no new bar one tile narrower")
        pid = int(self.x.run("xdotool", "getwindowpid", str(restarted["id"])))
        self.assertEqual(os.readlink("/proc/%d/exe" % pid), self.program)
        os.kill(pid, signal.SIGTERM)

    def test_next_login_keeps_what_the_user_changed(self):
        self.start_from_entry(os.path.join(self.root, "usr", "share", "applications", "trellane.desktop"))
        self.x.stop_program()
        catalogue = os.path.join(self.data, "skins.dat")
        with open(catalogue, "wb") as f:
            f.write(os.fsencode(os.path.join(self.data, "skins", "Ocean")) + b"\r\n")
        os.remove(os.path.join(self.data, "option.cfg"))
        self.start_from_entry(self.autostart)
        self.assertEqual(self.read("skins.dat"), os.fsencode(os.path.join(self.data, "skins", "Ocean")) + b"\r\n")
        self.assertEqual(self.read("option.cfg"), b"255 3000 400", "a missing file is written again")
