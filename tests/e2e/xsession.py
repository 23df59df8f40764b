"""An X session for end-to-end tests: Xvfb (and openbox when asked), a private home and data
directory, the real Trellane binary, and what a user sees read back from the X server."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import struct
import unittest
import zlib

import xstacking

BINARY = os.environ.get("TRELLANE_BINARY", "")
# Another hour of the day for the program under test (Debian's libfaketime).
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"
SCREEN = (1280, 1024)


class Image:
    """A screenshot as raw RGB rows."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])


def read_ppm(data):
    # P6 header: magic, width, height, maxval, each separated by whitespace.
    parts = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(parts.group(1)), int(parts.group(2))
    return Image(width, height, data[parts.end():parts.end() + width * height * 3])


def png(width, height, colour):
    """A PNG picture of one opaque RGB colour."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    row = b"\x00" + bytes(colour) * width
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def wait_for(condition, timeout=10.0, interval=0.05):
    """Polls until condition() is truthy; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


XORG_CONFIG = """Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 262144
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual %d %d
    EndSubSection
EndSection
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
"""


class XServerUnavailable(Exception):
    """The X server that a test needs cannot start on this machine."""


class XSession:
    def __init__(self, window_manager=False, root_colour="#3a6ea5", monitors=None, scale=1):
        """monitors: None for one Xvfb screen of SCREEN's size; else (x, y, width, height,
        primary) of each monitor, shown by Xorg's dummy driver. scale: Qt's scale factor for
        the program (QT_SCALE_FACTOR); what the X server shows is that many times larger."""
        self.window_manager = window_manager
        self.monitors = monitors
        self.screen_size = SCREEN
        self.root_colour = root_colour
        self.tmp = tempfile.mkdtemp(prefix="trellane-e2e-")
        self.home = os.path.join(self.tmp, "home")
        self.data = os.path.join(self.tmp, "data")
        runtime = os.path.join(self.tmp, "runtime")
        for folder in (self.home, self.data, runtime):
            os.makedirs(folder)
        os.chmod(runtime, 0o700)
        self.processes = []
        self.program = None
        self.stderr_path = os.path.join(self.tmp, "stderr.txt")
        self.env = dict(os.environ)
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP",
                    "SESSION_MANAGER"):
            self.env.pop(key, None)
        self.env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                        DBUS_SESSION_BUS_ADDRESS="disabled:", LC_ALL="C.UTF-8")
        self.scale = scale
        if scale != 1:
            self.env["QT_SCALE_FACTOR"] = str(scale)

    # --- the X server -------------------------------------------------------------------

    def start(self):
        if self.monitors:
            self.start_xorg()
        else:
            self.start_server(["Xvfb", "-screen", "0", "%dx%dx24" % SCREEN])
        self.run("xsetroot", "-solid", self.root_colour)
        if self.window_manager:
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.processes.append(wm)
            wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run("xprop", "-root"))
            self.wait_for_window_manager()
        return self

    def start_server(self, command):
        """Starts an X server on a free display number, which it reports when it is ready."""
        read_end, write_end = os.pipe()
        try:
            server = subprocess.Popen(
                command + ["-displayfd", str(write_end), "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except OSError as error:
            raise XServerUnavailable("%s cannot start: %s" % (command[0], error))
        finally:
            os.close(write_end)
        self.processes.append(server)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.endswith(b"\n"):
            raise XServerUnavailable("%s did not start" % command[0])
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def start_xorg(self):
        """Xorg with the dummy driver, its frame buffer covered by one output, and the monitors
        laid over it as RandR monitors (Xvfb shows only one)."""
        width = max(x + w for x, y, w, h, primary in self.monitors)
        height = max(y + h for x, y, w, h, primary in self.monitors)
        self.screen_size = (width, height)
        config = os.path.join(self.tmp, "xorg.conf")
        with open(config, "w") as f:
            f.write(XORG_CONFIG % (width, height))
        log = os.path.join(self.tmp, "xorg.log")
        self.start_server(["Xorg", "-config", config, "-logfile", log, "-sharevts", "-novtswitch"])
        mode = "%dx%d" % (width, height)
        steps = [["--newmode", mode, "60", str(width), str(width + 1), str(width + 2),
                  str(width + 3), str(height), str(height + 1), str(height + 2), str(height + 3)],
                 ["--addmode", "DUMMY0", mode], ["--fb", mode], ["--output", "DUMMY0", "--mode", mode]]
        for number, (x, y, w, h, primary) in enumerate(self.monitors):
            # Sizes in millimetres at 96 dpi; the primary one carries the output.
            geometry = "%d/%dx%d/%d+%d+%d" % (w, w * 254 // 960, h, h * 254 // 960, x, y)
            steps.append(["--setmonitor", ("*" if primary else "") + "M%d" % number, geometry,
                          "DUMMY0" if primary else "none"])
        for step in steps:
            result = subprocess.run(["xrandr"] + step, env=self.env, capture_output=True, text=True)
            if result.returncode != 0:
                raise XServerUnavailable("xrandr %s: %s" % (" ".join(step), result.stderr.strip()))
        monitors = self.run("xrandr", "--listmonitors")
        if "Monitors: %d" % len(self.monitors) not in monitors:
            raise XServerUnavailable("Xorg shows other monitors than asked:\n" + monitors)

    def wait_for_window_manager(self):
        """openbox announces itself before it manages windows, and a window mapped in those
        first moments is left unmanaged or dropped. A probe window that it lists in
        _NET_CLIENT_LIST shows that it has started managing."""
        probe = subprocess.Popen(["xterm", "-geometry", "2x1+0+500", "-title", "wm-probe"],
                                 env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            managed = wait_for(lambda: re.search(r"0x[0-9a-f]+",
                                                 self.run("xprop", "-root", "_NET_CLIENT_LIST")),
                               timeout=15)
            if not managed:
                raise RuntimeError("the window manager did not manage a window")
        finally:
            probe.terminate()
            probe.wait(5)
        wait_for(lambda: not re.search(r"0x[0-9a-f]+", self.run("xprop", "-root", "_NET_CLIENT_LIST")),
                 timeout=5)

    def run(self, *args, check=False):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True, check=check)
        return result.stdout

    def stop_program(self):
        if self.program and self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(5)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        if getattr(self, "stderr_file", None):
            self.stderr_file.close()
            self.stderr_file = None

    def close(self):
        self.stop_program()
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()

    def start_session_bus(self):
        """A private session bus, as a desktop session starts one; returns its address."""
        socket = os.path.join(self.tmp, "bus")
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                   "--address=unix:path=" + socket],
                                  env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(daemon)
        if not wait_for(lambda: os.path.exists(socket), 10):
            raise AssertionError("dbus-daemon did not start")
        return "unix:path=" + socket

    # --- the data directory -------------------------------------------------------------

    def register_data_dir(self, path=None):
        folder = os.path.join(self.home, ".config", "Vorskar")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Trellane.conf"), "w") as conf:
            conf.write("[General]\ninDir=%s\n" % (path or self.data))

    def write(self, name, content):
        path = os.path.join(self.data, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content if isinstance(content, bytes) else content.encode())
        return path

    def read(self, name):
        with open(os.path.join(self.data, name), "rb") as f:
            return f.read()

    def make_skin(self, name="skin", colour=(128, 128, 128), key=0x00402010, tile_step=50,
                  icon_top=11, stretch="true"):
        """A complete skin of plain pictures whose every hour has the colour `key` (0x00BBGGRR)."""
        folder = os.path.join(self.data, name)
        self.write(os.path.join(name, "left.png"), png(238, 63, colour))
        self.write(os.path.join(name, "main.png"), png(22, 63, colour))
        self.write(os.path.join(name, "right.png"), png(58, 63, colour))
        self.write(os.path.join(name, "layot.dat"),
                   "%s\r\n%s\r\n%d\r\n%d\r\n7\r\n16777215\r\nDejaVu Sans\r\n" % (name, stretch, icon_top, tile_step))
        self.write(os.path.join(name, "color.dat"), ("%d\r\n" % key) * 24)
        return folder

    def fake_mixer(self, level):
        """A simulated sound card as the program's "default" device, its wave volume at this
        level. Its PCM element spans 0..65535, so that a channel's value is its volume word."""
        plugin = os.environ.get("TRELLANE_FAKE_MIXER_PLUGIN")
        if not plugin:
            raise unittest.SkipTest("TRELLANE_FAKE_MIXER_PLUGIN is not set")
        self.mixer_state = os.path.join(self.tmp, "mixer.txt")
        with open(self.mixer_state, "w") as f:
            f.write("PCM Playback Volume\t2\t0\t65535\t%d\t%d\n" % (level * 256, level * 256))
        config = os.path.join(self.tmp, "asound.conf")
        with open(config, "w") as f:
            f.write('ctl_type.trellanefake { lib "%s" }\n' % plugin)
            f.write('ctl.default { type trellanefake card 100 state "%s" }\n' % self.mixer_state)
        self.env["ALSA_CONFIG_PATH"] = config

    def mixer_levels(self):
        """The simulated card's left and right volume as levels 0..255."""
        with open(self.mixer_state) as f:
            fields = f.readline().rstrip("\n").split("\t")
        return int(fields[4]) >> 8, int(fields[5]) >> 8

    def standard_files(self, links=b"", options=b"255 3000 400", skin=b"/no/skin\r\n"):
        self.register_data_dir()
        self.write("option.cfg", options)
        self.write("links.dat", links)
        self.write("skin.dat", skin)
        self.write("skins.dat", b"")

    # --- the program --------------------------------------------------------------------

    def launch(self, expect_panel=True, command=None):
        """Starts the program, or `command` (an argument list) that starts it in its place."""
        self.stop_program()
        self.stderr_file = open(self.stderr_path, "wb")
        self.program = subprocess.Popen(command or [BINARY], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr_file)
        if expect_panel:
            panel = wait_for(self.panel_window, timeout=15)
            if not panel:
                raise AssertionError("no panel window appeared; stderr: " + self.stderr())
        return self.program

    def launch_at_hour(self, hour, expect_panel=True):
        """Starts the program with its clock, not its timers, at half past `hour`: libfaketime
        is preloaded on the program itself, so that its process id stays the window's. File
        times stay true: a faked clock would have fontconfig rebuild the machine's font caches
        (seconds, and as root over the system's for everyone)."""
        clock = dict(LD_PRELOAD=FAKETIME, FAKETIME="@2026-12-17 %02d:30:00" % hour,
                     FAKETIME_DONT_FAKE_MONOTONIC="1", NO_FAKE_STAT="1")
        self.env.update(clock)
        try:
            return self.launch(expect_panel=expect_panel)
        finally:
            for name in clock:
                del self.env[name]

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def error_lines(self):
        return [line for line in self.stderr().splitlines() if line.startswith("Trellane: ")]

    def windows(self):
        """Top-level client windows of the program: (id, title, x, y, width, height, mapped)."""
        found = []
        # xwininfo gives up on the whole tree when a window goes while it walks it (an error
        # box or a menu closing): it is asked again.
        for _ in range(5):
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, capture_output=True,
                                  text=True)
            if tree.returncode == 0:
                break
        for line in tree.stdout.splitlines():
            match = re.match(r'\s*(0x[0-9a-f]+) "(.*)": \((?:"[^"]*" )?"Trellane"\)\s+(\d+)x(\d+)\+', line)
            if match:
                found.append(int(match.group(1), 16))
        result = []
        for wid in found:
            info = self.window_info(wid)
            if info and info["mapped"]:
                result.append(info)
        return result

    def window_info(self, wid):
        out = self.run("xwininfo", "-id", str(wid))
        if "Absolute upper-left X" not in out:
            return None
        def field(name):
            return int(re.search(name + r":\s+(-?\d+)", out).group(1))
        title = re.search(r'xwininfo: Window id: \S+ "(.*)"', out)
        return dict(id=wid, title=title.group(1) if title else "", x=field("Absolute upper-left X"),
                    y=field("Absolute upper-left Y"), width=field("Width"), height=field("Height"),
                    mapped="IsViewable" in out, popup="Override Redirect State: yes" in out)

    def panel_window(self):
        for info in self.windows():
            if info["title"] == "Trellane" and info["height"] == 63 * self.scale:
                return info
        return None

    def panel(self):
        info = self.panel_window()
        if not info:
            raise AssertionError("no panel window; stderr: " + self.stderr())
        return info

    def wait_panel(self, predicate, timeout=10):
        return wait_for(lambda: (lambda p: p if p and predicate(p) else None)(self.panel_window()),
                        timeout)

    def error_boxes(self):
        # Menus and tooltips are windows of the program too, which no window manager manages.
        return [w for w in self.windows()
                if w["title"] == "Trellane" and w["height"] != 63 * self.scale and not w["popup"]]

    def popups(self):
        """The program's open menus and tooltips (the bar, unmanaged too, is none of them)."""
        return [w for w in self.windows()
                if w["popup"] and not (w["title"] == "Trellane" and w["height"] == 63 * self.scale)]

    def dismiss_error_boxes(self, expected=1, timeout=10):
        """Waits for the error boxes and presses Return on each; returns how many there were."""
        boxes = wait_for(lambda: len(self.error_boxes()) >= expected and self.error_boxes(), timeout)
        for box in boxes or []:
            self.run("xdotool", "windowfocus", "--sync", str(box["id"]))
            self.run("xdotool", "key", "--clearmodifiers", "Return")
        wait_for(lambda: not self.error_boxes(), timeout)
        return len(boxes or [])

    def closed(self, wid):
        """Whether the window is gone or no longer mapped."""
        info = self.window_info(wid)
        return not info or not info["mapped"]

    def type_into_dialog(self, dialog, path, delay=10):
        """Types a path into a file dialog's name box. The completion list comes up under the
        box as soon as the dialog has read the folder; this waits for it."""
        self.run("xdotool", "windowfocus", "--sync", str(dialog))
        self.run("xdotool", "type", "--delay", str(delay), path)
        wait_for(self.popups, 3)

    def choose_in_open_file_dialog(self, dialog, path, delay=10, before_return=None):
        """Types a path into the open-file dialog and presses Return until the dialog has
        closed: a Return while the completion list shows may only close the list, as a user
        sees who then presses Return again."""
        self.type_into_dialog(dialog, path, delay)
        if before_return:
            before_return()
        for _ in range(3):
            listed = bool(self.popups())
            self.run("xdotool", "key", "Return")
            if listed:
                # Taken by the completion list, which closes; the next Return is the dialog's.
                wait_for(lambda: not self.popups() or self.closed(dialog), 10)
            if wait_for(lambda: self.closed(dialog), 3 if listed else 10):
                return True
        return False

    def select_in_folder_chooser(self, chooser, name):
        """Selects the folder of that name in the file system's root in the folder chooser,
        with the keyboard as a user does: the root is found by its name among the starting
        folders and opened, then the folder by its name. The tree searches what it shows as
        keys are typed, and a pause starts a new search."""
        self.move_pointer(chooser["x"] + 150, chooser["y"] + 140)  # the tree's empty end
        self.click()
        self.run("xdotool", "key", "Home", "sleep", "0.5", "type", "/")
        self.run("xdotool", "sleep", "0.5", "key", "Right", "sleep", "0.5", "type", name)

    # --- the pointer and the screen -----------------------------------------------------

    def move_pointer(self, x, y):
        """Moves the pointer and waits until it is there. The last pixel is a device movement
        made through XTest, as a mouse makes it: a warp alone (xdotool's mousemove) reaches
        the window under the pointer but makes no raw motion event."""
        dx = -1 if x + 1 < self.screen_size[0] else 1
        self.run("xdotool", "mousemove", str(x - dx), str(y))
        wait_for(lambda: self.pointer() == (x - dx, y), timeout=5, interval=0.01)
        self.run("xdotool", "mousemove_relative", "--", str(dx), "0")
        wait_for(lambda: self.pointer() == (x, y), timeout=5, interval=0.01)

    def pointer(self):
        out = self.run("xdotool", "getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values.get("X", -1)), int(values.get("Y", -1))

    def reveal(self, column=90):
        """Slides the bar down as a user does, by moving the pointer onto its visible strip,
        and returns the bar once it is down."""
        panel = self.panel()
        self.move_pointer(SCREEN[0] // 2, 400)
        self.move_pointer(panel["x"] + column, 3)
        shown = self.wait_panel(lambda p: p["y"] == 0, 5)
        if not shown:
            raise AssertionError("the bar did not slide down")
        return shown

    def click(self, button=1):
        self.run("xdotool", "click", str(button))

    def open_menu(self, *keys):
        """Right-clicks where the pointer is and, once the menu has opened, presses the keys;
        returns the menu's window, or None. The bar handles no click while it slides (a slide
        down blocks for 690 ms from its first step): keys pressed before its menu shows would
        go elsewhere."""
        before = {w["id"] for w in self.popups()}
        self.click(3)
        menu = wait_for(lambda: next((w for w in self.popups() if w["id"] not in before), None), 10)
        if menu and keys:
            self.run("xdotool", "key", *keys)
        return menu

    def screenshot(self, window="root"):
        data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, check=True).stdout
        return read_ppm(data)

    def stacking_order(self):
        """Client windows on the screen from bottom to top, as the X server stacks them: the
        bar, which no window manager manages, among the windows that one does (other
        unmanaged windows, menus and drag icons, are left out)."""
        return [window for window, managed, kind, height
                in xstacking.stacking_order(self.env["DISPLAY"], self.screen_size)
                if managed or (kind == b"Trellane" and height == 63 * self.scale)]


class SessionTest(unittest.TestCase):
    """A test case with a fresh X session per test."""

    window_manager = False
    monitors = None
    scale = 1

    def setUp(self):
        if not BINARY:
            self.skipTest("TRELLANE_BINARY is not set")
        self.x = XSession(window_manager=self.window_manager, monitors=self.monitors,
                          scale=self.scale)
        self.addCleanup(self.x.close)
        try:
            self.x.start()
        except XServerUnavailable as reason:
            if not self.monitors:
                raise
            self.skipTest("several monitors need Xorg with the dummy driver "
                          "(xserver-xorg-video-dummy, run as root): %s" % reason)
