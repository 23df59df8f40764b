"""The per-user set-up that ./run.sh runs: what it writes for a new user, that a second run
replaces nothing, how it names the data directory, and that its entries start the bar."""

import hashlib
import os
import shutil
import subprocess
import tempfile
import unittest

from desktopfiles import exec_arguments, read_entry
from faults import AS_NOBODY, hand_to_nobody
from xsession import BINARY, SessionTest, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "resources")
SETUP = os.path.join(RESOURCES, "desktop", "trellane-setup")
ICONS = os.path.join(RESOURCES, "desktop", "icons")
SIZES = ["16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"]
SKINS = ["Amber", "Graphite", "Ocean"]


def run_setup(env, program=None):
    """The set-up as ./run.sh runs it."""
    result = subprocess.run(
        [SETUP, "--program", program or BINARY, "--skins", os.path.join(RESOURCES, "skins"),
         "--entry", os.path.join(RESOURCES, "desktop", "trellane.desktop"), "--menu", ICONS],
        env=env, capture_output=True)
    if result.returncode != 0:
        raise AssertionError("the set-up failed: " + result.stderr.decode(errors="replace"))
    return result


def tree(folder):
    """Every file, folder and link under folder: its mode and a digest of its bytes, or the
    link's target."""
    found = {}
    for base, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(base, name)
            info = os.lstat(path)
            if os.path.islink(path):
                found[os.path.relpath(path, folder)] = ("link", os.readlink(path))
            elif os.path.isfile(path):
                found[os.path.relpath(path, folder)] = (oct(info.st_mode),
                                                        hashlib.sha256(read(path)).hexdigest())
            else:
                found[os.path.relpath(path, folder)] = (oct(info.st_mode), None)
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content)


class UserFolders:
    """A home folder of a new user, with the XDG folders inside it."""

    def __init__(self, test, home_name="home"):
        self.tmp = tempfile.mkdtemp(prefix="trellane-setup-")
        test.addCleanup(shutil.rmtree, self.tmp, True)
        self.home = os.path.join(self.tmp, home_name)
        os.makedirs(self.home)
        self.config_home = os.path.join(self.home, ".config")
        self.data_home = os.path.join(self.home, ".local", "share")
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.config_home,
                        XDG_DATA_HOME=self.data_home)
        self.conf = os.path.join(self.config_home, "Vorskar", "Trellane.conf")
        self.data = os.path.join(self.data_home, "Trellane")
        self.autostart = os.path.join(self.config_home, "autostart", "trellane.desktop")
        self.menu_entry = os.path.join(self.data_home, "applications", "trellane.desktop")

    def icon(self, size):
        return os.path.join(self.data_home, "icons", "hicolor", size, "apps", "trellane.png")


class Setup(unittest.TestCase):
    def setUp(self):
        if not BINARY:
            self.skipTest("TRELLANE_BINARY is not set")
        self.user = UserFolders(self)

    def expected_links(self, *folders):
        links = [self.user.home] + list(folders)
        if os.access("/usr/bin/xterm", os.X_OK):
            links.append("/usr/bin/xterm")
        return b"".join(os.fsencode(link) + b"\r\n" for link in links)

    def test_a_new_user_gets_data_files_entries_and_icons(self):
        user = self.user
        os.makedirs(os.path.join(user.home, "Documents"))
        output = run_setup(user.env).stdout.decode()
        self.assertIn(user.data, output)
        self.assertEqual(read(user.conf), ('[General]\ninDir="%s"\n' % user.data).encode())
        self.assertEqual(read(os.path.join(user.data, "option.cfg")), b"255 3000 400")
        self.assertEqual(read(os.path.join(user.data, "skin.dat")), b"\r\n")
        self.assertEqual(read(os.path.join(user.data, "links.dat")),
                         self.expected_links(os.path.join(user.home, "Documents")))
        self.assertEqual(read(os.path.join(user.data, "skins.dat")),
                         b"".join(os.fsencode(os.path.join(user.data, "skins", name)) + b"\r\n"
                                  for name in SKINS))
        for name in SKINS:
            self.assertEqual(tree(os.path.join(user.data, "skins", name)).keys(),
                             tree(os.path.join(RESOURCES, "skins", name)).keys())
        program = os.path.join(user.data, "Trellane")
        self.assertFalse(os.path.islink(program))
        self.assertEqual(read(program), read(BINARY))
        self.assertTrue(os.access(program, os.X_OK))
        for size in SIZES:
            self.assertEqual(read(user.icon(size)), read(os.path.join(ICONS, size, "apps", "trellane.png")))
        for entry in (user.autostart, user.menu_entry):
            keys = read_entry(entry)
            self.assertEqual(exec_arguments(keys["Exec"]), [program])
            self.assertEqual(keys["TryExec"], program)
            self.assertEqual((keys["Name"], keys["Icon"], keys["Type"]), ("Trellane", "trellane", "Application"))
            if shutil.which("desktop-file-validate"):
                check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
                self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

    def test_a_second_run_replaces_nothing(self):
        user = self.user
        run_setup(user.env)
        first = tree(user.home)
        run_setup(user.env)
        self.assertEqual(tree(user.home), first, "a second run changed files")

        # What a user changes stays as the user left it.
        changed = {
            user.conf: b'[General]\ninDir="%s"\nkept=1\n' % os.fsencode(user.data),
            os.path.join(user.data, "option.cfg"): b"200 5000 100",
            os.path.join(user.data, "links.dat"): b"/tmp\r\n",
            os.path.join(user.data, "skin.dat"): b"Amber\r\n",
            os.path.join(user.data, "skins.dat"): b"%s\r\n" % os.fsencode(os.path.join(user.data, "skins", "Ocean")),
            os.path.join(user.data, "skins", "Ocean", "color.dat"): b"0\r\n" * 24,
            user.autostart: read(user.autostart) + b"Hidden=true\n",
            user.menu_entry: read(user.menu_entry).replace(b"Name=Trellane", b"Name=My bar"),
            user.icon("48x48"): read(user.icon("16x16")),
        }
        for path, content in changed.items():
            write(path, content)
        # What the user removed comes back, and the program is brought up to date.
        removed = [os.path.join(user.data, "skin.dat"), user.icon("256x256"),
                   os.path.join(user.data, "Trellane")]
        for path in removed:
            os.remove(path)
        graphite = os.path.join(user.data, "skins", "Graphite")
        shutil.rmtree(graphite)
        expected = tree(user.home)
        for key, value in first.items():
            if key in map(self.relative, removed) or key.startswith(self.relative(graphite)):
                expected[key] = value
        # The skin copied again is listed again; the one taken out of the list stays out.
        catalogue = os.path.join(user.data, "skins.dat")
        listed = changed[catalogue] + os.fsencode(graphite) + b"\r\n"
        expected[self.relative(catalogue)] = (expected[self.relative(catalogue)][0],
                                              hashlib.sha256(listed).hexdigest())
        run_setup(user.env)
        self.assertEqual(tree(user.home), expected)

    def relative(self, path):
        return os.path.relpath(path, self.user.home)

    def test_the_data_directory_in_the_settings(self):
        user = self.user
        plain = os.path.join(user.tmp, "plain")
        elsewhere = os.path.join(user.tmp, 'my "links", 100%\\ü')
        quoted = elsewhere.replace("\\", "\\\\").replace('"', '\\"')
        made = '[General]\ninDir="%s"\n' % user.data
        cases = [
            # (settings before, settings after, data directory)
            ("[General]\ninDir=%s \n" % plain, None, plain),
            ('[General]\r\ninDir = "%s"\r\n' % quoted, None, elsewhere),
            ("", made, user.data),
            ("[General]\ninDir=\n[Other]\ninDir=x\nkey=1\n", made + "[Other]\ninDir=x\nkey=1\n", user.data),
            ('inDir=""\ntop=1\n[Other]\nk=2\n', made + "top=1\n[Other]\nk=2\n", user.data),
            ("[Other]\nk=2\n[General]\nlast=3\n", '[Other]\nk=2\n[General]\ninDir="%s"\nlast=3\n' % user.data,
             user.data),
        ]
        for before, after, data in cases:
            with self.subTest(before=before):
                for path in (user.conf, user.data, data):
                    if os.path.isdir(path):
                        shutil.rmtree(path)
                    elif os.path.exists(path):
                        os.remove(path)
                write(user.conf, before.encode())
                run_setup(user.env)
                self.assertEqual(read(user.conf).decode(), before if after is None else after)
                self.assertEqual(read(os.path.join(data, "option.cfg")), b"255 3000 400")
                self.assertEqual(read(os.path.join(data, "Trellane")), read(BINARY))

    def test_settings_kept_elsewhere_stay_linked(self):
        user = self.user
        kept = os.path.join(user.tmp, "dotfiles", "Trellane.conf")
        write(kept, b"[Other]\nk=2\n")
        os.makedirs(os.path.dirname(user.conf))
        os.symlink(kept, user.conf)
        run_setup(user.env)
        self.assertTrue(os.path.islink(user.conf))
        self.assertEqual(read(kept), b'[General]\ninDir="%s"\n[Other]\nk=2\n' % os.fsencode(user.data))


class HostileSetup(unittest.TestCase):
    """Homes and settings that a set-up must survive without running anyone's code or
    writing what the program would read otherwise."""

    def setUp(self):
        if not BINARY:
            self.skipTest("TRELLANE_BINARY is not set")

    def run_setup(self, env):
        return subprocess.run(
            [SETUP, "--program", BINARY, "--skins", os.path.join(RESOURCES, "skins"),
             "--entry", os.path.join(RESOURCES, "desktop", "trellane.desktop"), "--menu", ICONS],
            env=env, capture_output=True)

    def test_a_home_whose_name_is_a_command_runs_nothing(self):
        user = UserFolders(self, "x$(touch pwned)`touch pwned2`")
        os.makedirs(os.path.join(user.home, "Docs $(touch pwned3)"))
        # The user's folder settings name it the way xdg-user-dirs writes them.
        write(os.path.join(user.config_home, "user-dirs.dirs"),
              b'XDG_DOCUMENTS_DIR="$HOME/Docs \\$(touch pwned3)"\n')
        for command in ([SETUP, "--program", BINARY], None):
            result = self.run_setup(user.env) if command is None else subprocess.run(
                command, env=user.env, capture_output=True, cwd=user.tmp)
            self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        for root, folders, files in os.walk(user.tmp):
            self.assertFalse({"pwned", "pwned2", "pwned3"} & set(files + folders),
                             "a command in the home's name ran: %s" % root)
        self.assertFalse(os.path.exists("pwned") or os.path.exists(os.path.join(user.home, "pwned")))
        listed = read(os.path.join(user.data, "links.dat"))
        self.assertTrue(listed.startswith(os.fsencode(user.home) + b"\r\n" +
                                          os.fsencode(os.path.join(user.home, "Docs $(touch pwned3)")) + b"\r\n"),
                        listed)

    def test_a_relative_data_directory_is_refused(self):
        user = UserFolders(self)
        write(user.conf, b"[General]\ninDir=relative/folder\n")
        result = subprocess.run([SETUP, "--program", BINARY, "--entry",
                                 os.path.join(RESOURCES, "desktop", "trellane.desktop")],
                                env=user.env, capture_output=True, cwd=user.tmp)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(b"relative/folder", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(user.tmp, "relative")), "files were made from the working folder")
        self.assertFalse(os.path.exists(user.autostart), "an autostart entry was written")
        self.assertEqual(read(user.conf), b"[General]\ninDir=relative/folder\n")

    def test_a_line_break_in_the_home_splits_no_line(self):
        user = UserFolders(self, "two\nlines")
        os.makedirs(os.path.join(user.home, "Documents"))
        result = self.run_setup(user.env)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        for name in ("links.dat", "skins.dat"):
            for line in read(os.path.join(user.data, name)).split(b"\r\n")[:-1]:
                self.assertNotIn(b"\n", line, "%s holds a split line" % name)
                self.assertTrue(line == b"/usr/bin/xterm" or not line.startswith(os.fsencode(user.tmp)),
                                "%s names a folder of the home: %r" % (name, line))

    def test_a_read_only_data_home_is_not_named_in_the_settings(self):
        user = UserFolders(self)
        os.makedirs(user.data_home)
        # An ordinary user's home, since the superuser may write anywhere.
        hand_to_nobody(user.tmp)
        os.chmod(user.data_home, 0o555)
        self.addCleanup(os.chmod, user.data_home, 0o755)
        result = subprocess.run(AS_NOBODY + [SETUP, "--program", BINARY], env=user.env, capture_output=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertFalse(os.path.exists(user.conf), "the settings name a folder that was never made")


class SetupStartsTheBar(SessionTest):
    """The entries that the set-up writes start the bar, which finds its files, also when the
    folders' names hold characters that desktop entries and the settings file quote."""

    def test_entries_start_a_working_bar(self):
        for name in ("plain", 'a "quoted" $HOME `x` 100% \\t ü, ок;#'):
            with self.subTest(home=name):
                user = UserFolders(self, name)
                self.x.env.update(HOME=user.home, XDG_CONFIG_HOME=user.config_home,
                                  XDG_DATA_HOME=user.data_home)
                run_setup(self.x.env)
                listed = read(os.path.join(user.data, "links.dat"))
                self.assertTrue(listed.startswith(os.fsencode(user.home) + b"\r\n"), listed)
                links = listed.count(b"\r\n")
                for entry in (user.menu_entry, user.autostart):
                    command = exec_arguments(read_entry(entry)["Exec"])
                    self.assertEqual(command, [os.path.join(user.data, "Trellane")])
                    self.x.launch(command=command)
                    self.assertTrue(self.x.wait_panel(lambda p: p["width"] == 176 + 50 * links),
                                    "no bar with %d tiles" % links)
                    self.assertEqual(self.x.error_lines(), [])
                    self.x.stop_program()
