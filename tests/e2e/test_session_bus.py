"""The bar in sessions with and without a D-Bus session bus: it starts no bus of its own (the
D-Bus library would autolaunch dbus-launch and a daemon that outlive it), and the programs it
opens see the session's environment as it was."""

import os
import shutil
import time
import unittest

from test_link_commands import LinkSession
from xsession import wait_for


def processes_on(display):
    """(pid, name) of the processes whose environment names this display."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                environ = f.read().split(b"\0")
            with open("/proc/%s/comm" % entry) as f:
                name = f.read().strip()
        except OSError:
            continue
        if b"DISPLAY=" + display.encode() in environ:
            found.append((int(entry), name))
    return found


class SessionBus(LinkSession):
    window_manager = False

    def environment_of_an_opened_program(self):
        """Starts the bar with one link to a script, clicks it, and returns the environment the
        script ran with."""
        seen = os.path.join(self.x.tmp, "environment.txt")
        script = self.x.write("tools/env.sh", "#!/bin/sh\nenv > '%s.part'\nmv '%s.part' '%s'\n"
                              % (seen, seen, seen))
        os.chmod(script, 0o755)
        self.start_bar(script.encode() + b"\r\n")
        panel = self.x.reveal()
        self.click_tile(panel, 0)
        self.assertTrue(wait_for(lambda: os.path.exists(seen), 10), "the link was not opened")
        with open(seen) as f:
            return dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)

    def test_without_a_bus_none_is_started_and_opened_programs_see_none(self):
        if not shutil.which("dbus-launch"):
            self.skipTest("dbus-launch (dbus-x11) is not installed: nothing could autolaunch")
        # A plain startx: no address, and no bus socket in the runtime directory.
        self.x.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        environment = self.environment_of_an_opened_program()
        self.assertNotIn("DBUS_SESSION_BUS_ADDRESS", environment,
                         "a program the bar opens must find the session as it was")
        # A menu: more widgets, made after start-up.
        self.open_switch_menu(self.x.panel(), 1)
        self.x.run("xdotool", "key", "Escape")
        time.sleep(1)
        display = self.x.env["DISPLAY"]
        strays = [p for p in processes_on(display)
                  if p[1] in ("dbus-launch", "dbus-daemon") and p[0] != self.x.program.pid]
        self.assertEqual(strays, [], "the bar started a message bus of its own")

    def test_with_a_bus_opened_programs_get_its_address(self):
        address = self.x.start_session_bus()
        self.x.env["DBUS_SESSION_BUS_ADDRESS"] = address
        environment = self.environment_of_an_opened_program()
        self.assertEqual(environment.get("DBUS_SESSION_BUS_ADDRESS"), address)


if __name__ == "__main__":
    unittest.main()
