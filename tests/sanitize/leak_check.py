"""Leak check of the real bar: starts it under Xvfb with the full 51 links, then closes it the
way a user does, through its menu item "Закрыть".

Why the menu and not SIGTERM: the program installs no signal handler, so SIGTERM ends it at
once without running exit handlers, and LeakSanitizer, which checks at exit, would never
look. Closing through the menu ends the event loop, destroys the windows and their tiles and
returns from main, so every allocation of ours that is still unreleased then is a leak.

The sanitizer options come from the environment (tests/sanitize/run.sh sets them, with a
log_path so that reports land in files run.sh inspects). Exits non-zero when the program
does not come up, reports an error, does not end by itself, or ends with a failure status."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from xsession import XSession, wait_for  # noqa: E402

TILES = 51
TILE_STEP = 10  # narrow tiles keep the bar of 51 links, and its switch icon, on the screen


def link_paths(x):
    """51 links of many kinds: folders, documents, programs, desktop entries, missing paths."""
    kinds = ["/tmp", "/etc", "/usr/bin", x.home, "/etc/hosts", "/usr/bin/env", "/bin/sh",
             "/nonexistent/file.txt", "/nonexistent/folder"]
    for name, content in (("notes.txt", "text"), ("page.html", "<html></html>"), ("data.json", "{}"),
                          ("tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nIcon=utilities-terminal\nExec=true\n"),
                          ("picture.png", ""), ("archive.tar.gz", ""), ("script.sh", "#!/bin/sh\n"),
                          ("Ünïcode name with blanks ", "x"), ("no-extension", "x")):
        kinds.append(x.write(os.path.join("files", name), content))
    return [kinds[i % len(kinds)] for i in range(TILES)]


def main():
    binary = os.environ.get("TRELLANE_BINARY")
    if not binary:
        sys.exit("TRELLANE_BINARY is not set")
    with XSession() as x:
        skin = x.make_skin(tile_step=TILE_STEP)
        links = "".join(path + "\r\n" for path in link_paths(x)).encode()
        x.standard_files(links=links, options=b"255 60000 200", skin=skin.encode() + b"\r\n")
        x.launch()
        panel = x.wait_panel(lambda p: p["width"] == 176 + TILES * TILE_STEP, 30)
        if not panel:
            sys.exit("the bar with %d tiles did not appear; stderr:\n%s" % (TILES, x.stderr()))
        if x.error_lines():
            sys.exit("start-up reported errors: %s" % x.error_lines())

        # Reveal the bar, then open the switch icon's menu and pick its last item.
        x.move_pointer(640, 400)
        x.move_pointer(panel["x"] + 90, 3)
        if not x.wait_panel(lambda p: p["y"] == 0, 15):
            sys.exit("the bar did not slide down")
        # The last tiles, 40 wide but only TILE_STEP apart, cover the switch icon from the
        # tiles' top row (11) down; its rows above them are its own.
        before = {w["id"] for w in x.windows()}
        switch = panel["x"] + 111 + TILES * TILE_STEP + 15
        x.move_pointer(switch, 9)
        x.move_pointer(switch + 1, 9)
        x.click(3)
        menu = wait_for(lambda: [w for w in x.windows() if w["id"] not in before], 15)
        if not menu:
            sys.exit("the menu did not open")
        if menu[0]["height"] < 60:  # a tile's menu holds one item, the switch icon's five
            sys.exit("a tile's menu opened instead of the switch icon's")
        x.run("xdotool", "key", "Up", "Return")  # Закрыть, the menu's last item

        # Sanitized programs take long to exit: LeakSanitizer walks the whole heap.
        if not wait_for(lambda: x.program.poll() is not None, 120):
            sys.exit("the program did not end after Закрыть")
        status = x.program.returncode
        print("bar with %d links closed through its menu; exit status %d" % (TILES, status))
        if status != 0:
            sys.exit("the program ended with status %d; stderr:\n%s" % (status, x.stderr()))


if __name__ == "__main__":
    main()
