"""A new user's first start: the bar that the set-up made comes down once, so that the user sees
where it lives, and the hold time takes it up; every later start waits hidden."""

import os

from desktopfiles import exec_arguments, read_entry
from test_setup import UserFolders, run_setup
from xsession import SessionTest, wait_for

HIDDEN_TOP = -55


class FirstStart(SessionTest):
    window_manager = True

    def positions_until_reloaded(self, user):
        """The bar's tops from now until it shows a link added to links.dat: the watch on the
        files starts after anything start-up queued for its first moments has run."""
        links = os.path.join(user.data, "links.dat")
        with open(links, "rb") as f:
            listed = f.read()
        width = self.x.panel()["width"]
        with open(links, "ab") as f:
            f.write(b"/tmp\r\n")
        tops = []

        def widened():
            panel = self.x.panel_window()
            if panel:
                tops.append(panel["y"])
            return panel and panel["width"] == width + 50
        self.assertTrue(wait_for(widened, 15, interval=0.02), "the bar did not take up links.dat")
        with open(links, "wb") as f:
            f.write(listed)
        return tops

    def test_the_first_start_after_the_set_up_shows_the_bar_once(self):
        user = UserFolders(self)
        self.x.env.update(HOME=user.home, XDG_CONFIG_HOME=user.config_home, XDG_DATA_HOME=user.data_home)
        run_setup(self.x.env)
        command = exec_arguments(read_entry(user.autostart)["Exec"])
        self.x.move_pointer(640, 900)  # far from the bar

        self.x.launch(command=command)
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == 0, 10), "the first start did not show the bar")
        # Hold time of the set-up's option.cfg: 3 s.
        self.assertTrue(self.x.wait_panel(lambda p: p["y"] == HIDDEN_TOP, 10), "the bar did not go up again")
        self.assertEqual(self.x.error_lines(), [])
        self.x.stop_program()

        # A second set-up for the same user changes nothing, and the next start waits hidden.
        run_setup(self.x.env)
        self.x.launch(command=command)
        tops = self.positions_until_reloaded(user)
        self.assertEqual(set(tops), {HIDDEN_TOP}, "a later start showed the bar")
        self.assertEqual(self.x.error_lines(), [])
