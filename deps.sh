# Debian packages that Trellane needs; sourced by run.sh and test.sh.

# Building and running the program.
RUN_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev libxcb1-dev libasound2-dev
    # the window's shape in device pixels on a high-density screen
    libxcb-shape0-dev
    fonts-liberation fonts-dejavu-core adwaita-icon-theme xdg-utils
    xvfb x11-utils x11-xserver-utils imagemagick xdotool
)
# SVG icons: many applications' desktop entries name only a scalable icon (xterm's mini.xterm).
RUN_PACKAGES+=(libqt6svg6)
# Stand-ins for the fonts the windows name, measured at the designed sizes (MS Serif: FreeSans)
RUN_PACKAGES+=(fonts-freefont-ttf)
# Calibri's metrics (Carlito)
RUN_PACKAGES+=(fonts-crosextra-carlito)
# Qt's own words in the user's language: the open-file and folder dialogs
RUN_PACKAGES+=(qt6-translations-l10n)
# Following a compositing manager that comes and goes (XFixes selection notices).
RUN_PACKAGES+=(libxcb-xfixes0-dev)
# Launch feedback: the desktop's start-up notification (DESKTOP_STARTUP_ID, the busy pointer).
RUN_PACKAGES+=(libstartup-notification0-dev)

# Building and running the tests, on top of the above.
TEST_PACKAGES=(
    libgtest-dev python3 openbox xterm dbus
    # a session without a bus, where libdbus would autolaunch one through dbus-launch
    dbus-x11
    g++-mingw-w64-x86-64
    clang libclang-rt-14-dev
    # several monitors in the end-to-end tests: Xorg with its dummy driver
    xserver-xorg-core xserver-xorg-video-dummy
    # the Debian package: its dependencies computed (dpkg-shlibdeps) and checked
    dpkg-dev lintian
    # desktop entries checked as desktops read them
    desktop-file-utils
)
# A compositing manager under Xvfb, and another hour of the day for the program under test.
TEST_PACKAGES+=(picom)
# The desktops people run, for the table of sessions (tests/e2e/test_sessions.py): GNOME's
# Mutter, KDE's KWin, Metacity (as in MATE), Xfce's xfwm4, i3, and the Wayland compositors sway
# and Weston (its weston-terminal is a Wayland window) with XWayland. About 520 MB installed
# (kwin-x11 alone 170 MB, mutter 260 MB with its GNOME libraries).
TEST_PACKAGES+=(mutter kwin-x11 metacity xfwm4 i3-wm sway weston xwayland)
TEST_PACKAGES+=(libfaketime)
# A screen reader's view of the bar: the accessibility bus and its reader (AT-SPI)
TEST_PACKAGES+=(at-spi2-core python3-pyatspi)

# Building and running the benchmarks (bench/run.sh), on top of RUN_PACKAGES.
BENCH_PACKAGES=(
    libxcb-xtest0-dev
    # first paint and the moment drawing stops, seen by the X server
    libxcb-record0-dev
    # the sessions users have: a window manager, a message bus (and dbus-launch, whose
    # autolaunch a program must not set off)
    openbox dbus dbus-x11
    # a dock to compare with (bench/run.sh --peers)
    plank
)
# The sanitizer run's short soak: the X resources a client holds, a clock set hour by hour.
TEST_PACKAGES+=(xrestop libfaketime)
# The endurance run (bench/soak.sh): its driver, window manager, X resources and fake clock.
BENCH_PACKAGES+=(python3 openbox xterm xrestop libfaketime)
# GNOME's and i3's sessions of the benchmark, and one with a screen reader's accessibility bus.
BENCH_PACKAGES+=(mutter i3-wm at-spi2-core)

# Installs whatever of the given packages is missing (apt-get update first).
install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
