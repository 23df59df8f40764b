"""Qt's standard dialogs speak the user's language: the open-file dialog that the bar's menu
opens takes its title from Qt's own translations."""


from test_captions import reveal
from xsession import BINARY, SessionTest, wait_for

# The user's locale, and the title that Qt gives the open-file dialog in its language. The
# tools that read the screen keep a locale of their own, which this machine has.
SESSIONS = [
    (["LC_ALL=C.UTF-8"], "Open"),
    (["LC_ALL=ru_RU.UTF-8", "LANG=ru_RU.UTF-8"], "Открыть"),
    (["-u", "LC_ALL", "LANG=C.UTF-8", "LANGUAGE=ru"], "Открыть"),
]


class StandardDialogs(SessionTest):
    window_manager = True

    def test_open_file_dialog_speaks_the_users_language(self):
        for locale, title in SESSIONS:
            with self.subTest(locale=locale):
                self.x.standard_files(options=b"255 20000 200")
                self.x.launch(command=["env"] + locale + [BINARY])
                panel = reveal(self.x)
                # The switch icon's menu: Добавить ▸ Файл.
                self.x.move_pointer(panel["x"] + 111 + 15, 25)
                self.assertTrue(self.x.open_menu("Down", "Right", "Return"), "no menu")
                dialog = wait_for(lambda: [w for w in self.x.windows() if w["title"] != "Trellane"], 10)
                self.assertTrue(dialog, "the open-file dialog did not appear")
                self.assertEqual([w["title"] for w in dialog], [title])
                self.assertEqual(self.x.error_lines(), [])
                self.x.stop_program()
