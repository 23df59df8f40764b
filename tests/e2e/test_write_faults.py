"""Writes that fail: a full disk, a file-size limit, a write-protected file, a write-protected
data directory holding write-protected files, and a data directory deleted while the program
runs. Each command the user gives then reports the error, leaves the old file byte for byte
and leaves nothing behind.

Each command is driven the way a user gives it. Adding: the switch icon's menu, "Добавить" ▸
"Файл", a path typed into the open-file dialog (the folder chooser ends in the same add
handler, and its tree is harder to steer). Deleting: the tile's menu "Удалить" after hovering
the tile. Settings: the menu's "Настройки", then a new hold time typed. Skin: the menu's
"Оформление", then "Сохранить" with the active skin's row selected."""

import os
import shutil

from faults import (AS_NOBODY, SharedSessionTest, describe_difference, fill_up, hand_to_nobody,
                    launch_as, mount_tmpfs, snapshot, unmount)
from xsession import wait_for

BAR, STEP = 176, 50
LINKS = b"/tmp\r\n/etc\r\n"
CHOSEN = "/etc/hosts"  # a file every user can see, picked in the open-file dialog


class Fault:
    """How a case makes writing fail, and what the program says about it: `list_error` for
    files written as string lists (links.dat, skin.dat), `text_error` for option.cfg."""

    def __init__(self, label, list_reason=None, text_error=None, prefix=(), arrange=None,
                 during=None, as_nobody=False):
        self.label, self.list_reason, self.text_error = label, list_reason, text_error
        self.prefix, self.arrange, self.during, self.as_nobody = list(prefix), arrange, during, as_nobody

    def list_error(self, path):
        if self.list_reason is None:
            return 'Cannot open file "%s". No such file or directory.' % path
        return 'Cannot create file "%s". %s.' % (path, self.list_reason)


def full_disk(test, name):
    reason = mount_tmpfs(test.x.data, 64)
    if reason:
        return "cannot mount a small tmpfs as the data directory (%s)" % reason
    test.addCleanup(unmount, test.x.data)
    test.lay_out_files()
    fill_up(test.x.data)
    return None


def read_only_file(test, name):
    hand_to_nobody(test.x.data)
    os.chmod(os.path.join(test.x.data, name), 0o444)


def read_only_folder_and_file(test, name):
    # A write-protected folder alone is no fault: a writable file in it is written in place.
    read_only_file(test, name)
    os.chmod(test.x.data, 0o555)


def delete_data_dir(test):
    # The bar may make or remove a temporary file of its own meanwhile: the deletion goes on
    # until the folder is gone.
    def deleted():
        shutil.rmtree(test.x.data, ignore_errors=True)
        return not os.path.exists(test.x.data)
    assert wait_for(deleted, 5, interval=0.01), "the data directory could not be deleted"


FAULTS = [
    Fault("full disk", "No space left on device", "Disk full.", arrange=full_disk),
    # SIGXFSZ would end the program; it must turn into an error like a full disk.
    Fault("file-size limit", "File too large", "Disk full.", prefix=["prlimit", "--fsize=1"]),
    Fault("write-protected file", "Permission denied", "File access denied.", arrange=read_only_file,
          as_nobody=True),
    Fault("write-protected data directory and file", "Permission denied", "File access denied.",
          arrange=read_only_folder_and_file, as_nobody=True),
    # The superuser may write any file; a file that no one may write stays as it is all the same.
    Fault("write-protected file, the superuser's bar", "Permission denied", "File access denied.",
          arrange=read_only_file),
    Fault("data directory deleted", None, "Invalid filename.", during=delete_data_dir),
]


class WriteFaults(SharedSessionTest):
    window_manager = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The unprivileged user needs to reach its home, a runtime folder of its own and the
        # data directory.
        os.chmod(cls.x.tmp, 0o755)
        runtime = os.path.join(cls.x.tmp, "runtime-nobody")
        os.mkdir(runtime, 0o700)
        hand_to_nobody(cls.x.home, runtime)
        cls.nobody_env = dict(cls.x.env, XDG_RUNTIME_DIR=runtime)

    def lay_out_files(self):
        # skin.dat names the catalogue's one row, which the skin window then selects; its
        # second line would be gone after a save that succeeded.
        self.fresh_files(links=LINKS, options=b"255 60000 200", skin=b"/no/skin\r\nsecond line\r\n")
        self.x.write("skins.dat", b"/no/skin\r\n")
        hand_to_nobody(self.x.home)

    def strike(self):
        """Brings on a fault that strikes while the program runs, once the command is under way."""
        during, self.during = self.during, None
        if during:
            during(self)

    # --- what the user does ------------------------------------------------------------

    def menu_command(self, x, y, *keys):
        """Right-clicks at (x, y), waits for the menu to be mapped, picks an item with the
        keys and waits for the menu to go."""
        before = {w["id"] for w in self.x.windows()}
        self.x.move_pointer(x, y)
        self.x.move_pointer(x + 1, y + 1)  # a motion event over the widget, not just a warp
        self.x.click(3)
        menu = wait_for(lambda: [w["id"] for w in self.x.windows() if w["id"] not in before], 5)
        self.assertTrue(menu, "no menu appeared")
        self.x.run("xdotool", "key", *keys)
        self.assertTrue(wait_for(lambda: menu[0] not in {w["id"] for w in self.x.windows()}, 5))

    def add_link(self, panel):
        self.strike()
        self.menu_command(panel["x"] + 111 + 2 * STEP + 15, 25, "Down", "Right", "Return")  # Добавить ▸ Файл
        dialog = wait_for(lambda: [w for w in self.x.windows() if w["title"] != "Trellane"], 10)
        self.assertTrue(dialog, "the open-file dialog did not appear")
        dialog = str(dialog[0]["id"])
        self.assertTrue(wait_for(lambda: self.x.run("xdotool", "getactivewindow").strip() == dialog, 5),
                        "the open-file dialog did not get the focus")
        self.assertTrue(self.x.choose_in_open_file_dialog(dialog, CHOSEN), "the open-file dialog stayed open")

    def delete_link(self, panel):
        self.strike()
        # The second tile: hovering it on the way makes it the current link.
        self.menu_command(panel["x"] + 117 + STEP + 16, 27, "Down", "Return")  # Удалить

    def save_skin(self, panel):
        self.menu_command(panel["x"] + 111 + 2 * STEP + 15, 25, "Down", "Down", "Down", "Return")  # Оформление
        window = wait_for(self.skin_window, 10)
        self.assertTrue(window, "the skin window did not open")
        self.strike()
        # "Сохранить"; one xdotool call, so that the click follows the motion.
        self.x.run("xdotool", "mousemove", str(window["x"] + 20 + 37), str(window["y"] + 145 + 12),
                   "click", "1")

    def save_settings(self, panel):
        """Opens the settings window, then types a new hold time, which is saved at once.
        Opening saves too, as the window's controls take the file's values: a fault that is
        there from the start makes that save fail first. Returns how many errors the opening
        reported."""
        self.menu_command(panel["x"] + 111 + 2 * STEP + 15, 25, "Down", "Down", "Down", "Down",
                          "Return")  # Настройки
        window = wait_for(self.settings_window, 10)
        self.assertTrue(window, "the settings window did not open")
        opening = 0 if self.during else self.x.dismiss_error_boxes(1)
        self.strike()
        # The hold-time box, all of its text replaced by one digit: one change, one save.
        self.x.run("xdotool", "mousemove", str(window["x"] + 50 + 50), str(window["y"] + 85 + 10),
                   "click", "1")
        self.x.run("xdotool", "key", "--clearmodifiers", "ctrl+a", "5")
        return opening

    def settings_window(self):
        return next((w for w in self.x.windows() if w["title"] == "Настройки"), None)

    def skin_window(self):
        return next((w for w in self.x.windows() if w["title"] == "Скин"), None)

    # --- one case ----------------------------------------------------------------------

    def run_case(self, fault, command, name, error_of):
        self.lay_out_files()
        if fault.arrange:
            skipped = fault.arrange(self, name)
            if skipped:
                self.skipTest(skipped)
        before = snapshot(self.x.data)
        if fault.as_nobody:
            launch_as(self.x, AS_NOBODY + fault.prefix, self.nobody_env)
        else:
            launch_as(self.x, fault.prefix)
        self.assert_running_with_panel(BAR + 2 * STEP)
        self.assertEqual(self.x.error_lines(), [], "start-up must succeed")
        self.during = fault.during
        earlier = command(self.x.reveal()) or 0

        self.assertEqual(self.x.dismiss_error_boxes(1), 1, "no error box; stderr: " + self.x.stderr())
        self.assert_running_with_panel(BAR + 2 * STEP)
        path = os.path.join(self.x.data, name)
        expected = ["Trellane: " + error_of(fault, path)] * (earlier + 1)
        wait_for(lambda: len(self.x.error_lines()) >= len(expected))  # lines come through a pipe
        self.assertEqual(self.x.error_lines(), expected)
        self.x.stop_program()
        if fault.during is delete_data_dir:
            self.assertFalse(os.path.lexists(self.x.data), "the data directory came back")
        else:
            after = snapshot(self.x.data)
            self.assertTrue(before == after, describe_difference(before, after))

    def each_fault(self, command, name, error_of):
        for fault in FAULTS:
            with self.subTest(fault.label):
                try:
                    self.run_case(fault, command, name, error_of)
                finally:
                    self.doCleanups()

    def test_add_link(self):
        self.each_fault(self.add_link, "links.dat", lambda fault, path: fault.list_error(path))

    def test_delete_link(self):
        self.each_fault(self.delete_link, "links.dat", lambda fault, path: fault.list_error(path))

    def test_save_settings(self):
        self.each_fault(self.save_settings, "option.cfg", lambda fault, path: fault.text_error)

    def test_save_active_skin(self):
        self.each_fault(self.save_skin, "skin.dat", lambda fault, path: fault.list_error(path))

    def test_write_protected_folder_with_writable_files(self):
        """The user may write the files but not the folder: every command still saves, in place."""
        self.lay_out_files()
        hand_to_nobody(self.x.data)
        os.chmod(self.x.data, 0o555)
        self.addCleanup(os.chmod, self.x.data, 0o755)
        launch_as(self.x, AS_NOBODY, self.nobody_env)
        self.assert_running_with_panel(BAR + 2 * STEP)
        self.during = None
        self.add_link(self.x.reveal())
        self.assertTrue(wait_for(lambda: self.x.read("links.dat") == LINKS + CHOSEN.encode() + b"\r\n", 10),
                        "links.dat holds %r" % self.x.read("links.dat"))
        self.assertEqual(sorted(os.listdir(self.x.data)), ["links.dat", "option.cfg", "skin.dat", "skins.dat"])
        self.assertEqual(self.x.error_lines(), [])
