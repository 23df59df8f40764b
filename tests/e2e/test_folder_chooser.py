"""The folder chooser starts where a desktop user starts: its top level lists the home folder,
then the standard folders that the user's folder settings name and that exist, then the file
system's root. Driven with the keyboard and the mouse, as a user does, on the real program."""

import os

from xsession import SessionTest, wait_for

STEP = 50
FIRST_ROW = 14  # the middle of the tree's first row, in the window


class FolderChooser(SessionTest):
    window_manager = True

    def setUp(self):
        super().setUp()
        home = self.x.home
        # Documents under a name of the user's language; Music named but missing; Desktop and
        # Downloads at their usual places, named by no setting.
        for folder in ("Desktop", "Документы", "Downloads", "Videos/inner"):
            os.makedirs(os.path.join(home, folder))
        settings = os.path.join(home, ".config", "user-dirs.dirs")
        os.makedirs(os.path.dirname(settings), exist_ok=True)
        with open(settings, "w") as f:
            f.write('XDG_DOCUMENTS_DIR="$HOME/Документы"\nXDG_MUSIC_DIR="$HOME/Музыка"\n'
                    'XDG_VIDEOS_DIR="$(touch %s/ran)"\n' % self.x.tmp)
        self.x.standard_files(options=b"255 60000 200")
        self.x.launch()
        self.tiles = 0

    def choose(self, *keys):
        """Opens the chooser from the bar's menu, clicks the first folder of its tree, moves
        from there with the keys and presses "Ок", as a user does."""
        panel = self.x.reveal()
        self.x.move_pointer(panel["x"] + 111 + self.tiles * STEP + 15, 25)
        self.assertTrue(self.x.open_menu("Down", "Right", "Down", "Return"), "no menu")  # Папку
        chooser = wait_for(lambda: next((w for w in self.x.windows()
                                         if w["title"] == "Выберите папку"), None), 10)
        self.assertTrue(chooser, "the folder chooser did not appear")
        self.x.move_pointer(chooser["x"] + 120, chooser["y"] + FIRST_ROW)
        self.x.click()
        if keys:
            self.x.run("xdotool", "key", "--delay", "100", *keys)
        self.x.move_pointer(chooser["x"] + 40, chooser["y"] + 167)
        self.x.click()
        self.assertTrue(wait_for(lambda: self.x.closed(chooser["id"]), 5),
                        "the folder chooser did not close")
        self.tiles += 1
        self.assertTrue(self.x.wait_panel(lambda p: p["width"] == 176 + self.tiles * STEP, 10),
                        "no tile was added")

    def test_top_level_starts_at_home(self):
        home = os.fsencode(self.x.home)
        added = [home,                           # the first of the top level
                 home + b"/Desktop",             # the next
                 home + "/Документы".encode(),   # named in the settings
                 home + b"/Downloads",
                 home + b"/Videos",              # its setting is no folder: the usual place
                 b"/"]                           # the last, with nothing opened
        self.choose()
        self.choose("Down")
        self.choose("Down", "Down")
        self.choose("Down", "Down", "Down")
        self.choose("Down", "Down", "Down", "Down")
        self.choose("End")
        self.assertEqual(self.x.read("links.dat"), b"".join(path + b"\r\n" for path in added))
        self.assertFalse(os.path.exists(os.path.join(self.x.tmp, "ran")),
                         "the folder settings were run, not read")
        self.assertEqual(self.x.error_lines(), [])
