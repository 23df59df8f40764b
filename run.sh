#!/usr/bin/env bash
# Installs what Trellane needs, builds it in Release, sets it up for the current user (once,
# never touching existing files) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
repo=$(pwd)
source ./deps.sh
install_packages "${RUN_PACKAGES[@]}"

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELLANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

# --- per-user set-up, as an installer would do it ------------------------------------------
# The data directory and its files, our skins, the program, the menu and autostart entries and
# the icons; written only where missing (the program is always brought up to date).
resources/desktop/trellane-setup --program "$build/app/Trellane" --skins resources/skins \
    --entry resources/desktop/trellane.desktop --menu resources/desktop/icons
data_dir=$(resources/desktop/trellane-setup --print-data-dir)

# --- start ------------------------------------------------------------------------------
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    # No screen here: show the bar on a virtual one and keep a picture of it.
    shot="$repo/$build/trellane-screenshot.png"
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
        xsetroot -solid "#3a6ea5" 2>/dev/null || true
        "$1" & program=$!
        sleep 2
        xdotool mousemove 600 2 2>/dev/null; sleep 0.05; xdotool mousemove 602 3 2>/dev/null; sleep 1.2
        import -window root "$2.full.png"
        convert "$2.full.png" -crop 1280x120+0+0 +repage "$2"
        rm -f "$2.full.png"
        kill $program' _ "$data_dir/Trellane" "$shot"
    echo "No display: Trellane ran on a virtual screen. Screenshot: $shot"
    exit 0
fi
exec "$data_dir/Trellane"
