"""The desktops people run, each in an Xvfb of its own: the window managers of X11 desktops,
and Wayland compositors nested in the X server with the program on their XWayland display.
Under Wayland the pointer is moved, and the screen read, on the outer X server, where the
compositor shows its output at the same place and size as the X screen it gives its clients."""

import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile

from xsession import SCREEN, XServerUnavailable, XSession, read_ppm, wait_for

# sway refuses to run as root: it runs as this user (nobody).
UNPRIVILEGED = 65534

I3_CONFIG = "# i3 config file (v4)\nfont pango:DejaVu Sans 8\n"
SWAY_CONFIG = """xwayland force
output X11-1 resolution %dx%d position 0 0
exec sh -c 'echo "$DISPLAY" > %s'
"""
# Weston's panel lies over the top edge in its default place, above every X window.
WESTON_CONFIG = "[shell]\npanel-position=bottom\n"


def read(path):
    """A file's text so far; empty while it does not exist."""
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


class DesktopSession(XSession):
    """An X session with a desktop's window manager or compositor. `self.env` is the
    program's environment (under Wayland, the XWayland display); `self.screen_env` names the
    X server that the pointer moves on and that is read for what the user sees."""

    def __init__(self, desktop):
        super().__init__()
        self.desktop = desktop
        self.screen_env = self.env
        self.groups = []  # process groups started here, ended at close
        self.folders = []  # removed at close

    def start(self):
        super().start()
        self.screen_env = dict(self.env)
        DESKTOPS[self.desktop].start(self)
        return self

    def close(self):
        self.stop_program()
        for group in reversed(self.groups):
            if group.poll() is None:
                os.killpg(group.pid, signal.SIGTERM)
                try:
                    group.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(group.pid, signal.SIGKILL)
                    group.wait()
        super().close()
        for folder in self.folders:
            shutil.rmtree(folder, ignore_errors=True)

    def spawn(self, command, env=None, log=None, **options):
        """Starts a process group of the session's own: a bus, a compositor and its helpers."""
        output = open(log, "wb") if log else subprocess.DEVNULL
        process = subprocess.Popen(command, env=env or self.screen_env, stdout=output,
                                   stderr=subprocess.STDOUT, start_new_session=True, **options)
        if log:
            output.close()
        self.groups.append(process)
        return process

    def failed(self, what, process, log):
        """The reason a desktop could not start, with the end of its log."""
        status = process.poll()
        tail = read(log)[-600:].strip() if log else ""
        return XServerUnavailable("%s did not start%s: %s" % (
            what, "" if status is None else " (exit status %d)" % status, tail))

    # --- the pointer and the screen are the outer X server's ------------------------------

    def on_screen(self, *args):
        return subprocess.run(args, env=self.screen_env, capture_output=True, text=True).stdout

    def pointer(self):
        out = self.on_screen("xdotool", "getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values.get("X", -1)), int(values.get("Y", -1))

    def move_pointer(self, x, y):
        dx = -1 if x + 1 < self.screen_size[0] else 1
        self.on_screen("xdotool", "mousemove", str(x - dx), str(y))
        wait_for(lambda: self.pointer() == (x - dx, y), timeout=5, interval=0.01)
        self.on_screen("xdotool", "mousemove_relative", "--", str(dx), "0")
        wait_for(lambda: self.pointer() == (x, y), timeout=5, interval=0.01)

    def click(self, button=1):
        self.on_screen("xdotool", "click", str(button))

    def key(self, *keys):
        self.on_screen("xdotool", "key", "--delay", "50", *keys)

    def screenshot(self, window="root"):
        data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                              env=self.screen_env, capture_output=True, check=True).stdout
        return read_ppm(data)


class WindowManager:
    """An X11 window manager, started on its own session bus as a desktop starts it."""
    wayland = False

    def __init__(self, *command, config=None):
        self.command = list(command)
        self.config = config

    def start(self, session):
        command = list(self.command)
        if self.config:
            path = os.path.join(session.tmp, "wm.conf")
            with open(path, "w") as f:
                f.write(self.config)
            command += ["-c", path]
        log = os.path.join(session.tmp, "wm.log")
        wm = session.spawn(["dbus-run-session", "--"] + command, log=log)
        if not wait_for(lambda: wm.poll() is not None or
                        "_NET_SUPPORTING_WM_CHECK(WINDOW)" in session.run("xprop", "-root"), 60):
            raise session.failed(command[0], wm, log)
        if wm.poll() is not None:
            raise session.failed(command[0], wm, log)
        session.wait_for_window_manager()


class Compositor:
    """A Wayland compositor in a window of the X server, with XWayland."""
    wayland = True

    def start(self, session):
        display, extra = self.launch(session)
        session.env["DISPLAY"] = display
        session.env.update(extra)
        # The program's X server answers: XWayland has started.
        if not wait_for(lambda: "name of display" in session.run("xdpyinfo"), 30):
            raise XServerUnavailable("%s: its XWayland display %s does not answer" %
                                     (type(self).__name__, display))


class Sway(Compositor):
    def launch(self, session):
        # sway refuses to run as root: then it runs as an unprivileged user, in a folder of its
        # own that the user owns and can reach.
        as_root = os.geteuid() == 0
        user = ["setpriv", "--reuid=%d" % UNPRIVILEGED, "--regid=%d" % UNPRIVILEGED,
                "--clear-groups"] if as_root else []
        home = tempfile.mkdtemp(prefix="trellane-sway-")
        session.folders.append(home)
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        config = os.path.join(home, "config")
        display_file = os.path.join(home, "display")
        with open(config, "w") as f:
            f.write(SWAY_CONFIG % (SCREEN[0], SCREEN[1], display_file))
        if as_root:
            for root, folders, files in os.walk(home):
                for name in [root] + [os.path.join(root, n) for n in folders + files]:
                    os.chown(name, UNPRIVILEGED, UNPRIVILEGED)
            os.chmod(home, 0o755)
        env = dict(session.screen_env, HOME=home, XDG_RUNTIME_DIR=runtime, WLR_BACKENDS="x11",
                   WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        log = os.path.join(home, "sway.log")
        sway = session.spawn(user + ["sway", "-c", config], env=env, log=log)
        display = wait_for(lambda: sway.poll() is None and read(display_file).strip(), 30)
        if not display:
            raise session.failed("sway", sway, log)
        if as_root:
            # XWayland lets in only its user's clients: the tests' client is root.
            let_in = user + ["xhost", "+si:localuser:root"]
            if not wait_for(lambda: subprocess.run(let_in, env=dict(env, DISPLAY=display),
                                                   capture_output=True).returncode == 0, 30):
                raise session.failed("sway's XWayland", sway, log)
        sockets = glob.glob(os.path.join(runtime, "wayland-*[0-9]"))
        return display, dict(WAYLAND_DISPLAY=sockets[0]) if sockets else {}


class Weston(Compositor):
    def launch(self, session):
        config = os.path.join(session.tmp, "weston.ini")
        with open(config, "w") as f:
            f.write(WESTON_CONFIG)
        runtime = session.env["XDG_RUNTIME_DIR"]
        log = os.path.join(session.tmp, "weston.log")
        weston = session.spawn(["weston", "--config=" + config, "--backend=x11-backend.so",
                                "--use-pixman", "--xwayland", "--idle-time=0", "--width=%d" % SCREEN[0],
                                "--height=%d" % SCREEN[1], "--log=" + log],
                               env=dict(session.screen_env, XDG_RUNTIME_DIR=runtime))
        found = wait_for(lambda: weston.poll() is None and
                         re.search(r"xserver listening on display (:\d+)", read(log)), 30)
        if not found:
            raise session.failed("weston", weston, log)
        enter_the_window(session)
        sockets = glob.glob(os.path.join(runtime, "wayland-*[0-9]"))
        return found.group(1), dict(WAYLAND_DISPLAY=sockets[0]) if sockets else {}


def enter_the_window(session):
    """Brings the pointer into the compositor's window, as a hand does that moves there.
    Nested Weston follows the pointer only once it has entered its window after Weston has
    started; the pointer of a new X server stands in the middle of the screen, inside the
    window from its first moment. A window of the outer X server shown under the pointer and
    closed again takes the pointer out and back in."""
    x, y = session.pointer()
    over = subprocess.Popen(["xterm", "-geometry", "10x2+%d+%d" % (max(0, x - 20), max(0, y - 10)),
                             "-title", "pointer-enter"], env=session.screen_env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: "pointer-enter" in session.on_screen("xwininfo", "-root", "-children"), 10)
    finally:
        over.kill()
        over.wait()
    wait_for(lambda: "pointer-enter" not in session.on_screen("xwininfo", "-root", "-children"), 10)


class NestedMutter(Compositor):
    def launch(self, session):
        runtime = session.env["XDG_RUNTIME_DIR"]
        log = os.path.join(session.tmp, "mutter.log")
        env = dict(session.screen_env, XDG_RUNTIME_DIR=runtime,
                   MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % SCREEN)
        mutter = session.spawn(["dbus-run-session", "--", "mutter", "--nested", "--wayland"],
                               env=env, log=log)
        found = wait_for(lambda: mutter.poll() is None and
                         re.search(r"Using public X11 display (:\d+)", read(log)), 60)
        if not found:
            raise session.failed("mutter --nested", mutter, log)
        extra = {}
        authority = glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*"))
        if authority:
            extra["XAUTHORITY"] = authority[0]
        sockets = glob.glob(os.path.join(runtime, "wayland-*[0-9]"))
        if sockets:
            extra["WAYLAND_DISPLAY"] = sockets[0]
        return found.group(1), extra


# Each desktop as its session starts it.
DESKTOPS = {
    "openbox": WindowManager("openbox", "--sm-disable"),
    "mutter": WindowManager("mutter", "--x11", "--replace", "--sm-disable"),
    "kwin_x11": WindowManager("kwin_x11", "--replace"),
    "metacity": WindowManager("metacity", "--replace"),
    "xfwm4": WindowManager("xfwm4", "--replace", "--compositor=off"),
    "i3": WindowManager("i3", config=I3_CONFIG),
    "sway": Sway(),
    "weston": Weston(),
    "mutter --nested": NestedMutter(),
}
