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
config_dir="${XDG_CONFIG_HOME:-$HOME/.config}/Vorskar"
config="$config_dir/Trellane.conf"
data_dir=""
if [[ -f $config ]]; then
    data_dir=$(sed -n 's/^inDir=//p' "$config" | head -n 1)
    data_dir=${data_dir#\"}
    data_dir=${data_dir%\"}
fi
if [[ -z $data_dir ]]; then
    data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Trellane"
    mkdir -p "$config_dir"
    escaped=${data_dir//\\/\\\\}
    escaped=${escaped//\"/\\\"}
    if [[ -s $config ]] && grep -q '^\[General\]' "$config"; then
        sed -i "/^\[General\]/a inDir=\"${escaped//\//\\/}\"" "$config"
    else
        printf '[General]\ninDir="%s"\n' "$escaped" >>"$config"
    fi
    echo "Trellane keeps its files in $data_dir"
fi
mkdir -p "$data_dir"

# Writes a file only where none exists: the user's own files are never replaced.
create_once() {
    local file="$data_dir/$1"
    [[ -e $file ]] || printf '%b' "$2" >"$file"
}
create_once option.cfg '255 3000 400'
# An empty first line names no skin: the bar wears its own pictures until one is chosen.
create_once skin.dat '\r\n'
if [[ ! -e $data_dir/links.dat ]]; then
    links="$HOME\r\n"
    documents=$(xdg-user-dir DOCUMENTS 2>/dev/null || true)
    for folder in "$documents" "$HOME/Documents" "$HOME/Downloads"; do
        if [[ -n $folder && $folder != "$HOME" && -d $folder && $links != *"$folder\r\n"* ]]; then
            links+="$folder\r\n"
        fi
    done
    [[ -x /usr/bin/xterm ]] && links+="/usr/bin/xterm\r\n"
    create_once links.dat "$links"
fi
create_once skins.dat ''
# Our skins, each copied once and listed in the catalogue once.
if [[ -d resources/skins ]]; then
    for skin in resources/skins/*/; do
        name=$(basename "$skin")
        target="$data_dir/skins/$name"
        if [[ ! -e $target ]]; then
            mkdir -p "$data_dir/skins"
            cp -r "$skin" "$target"
        fi
        grep -qxF "$target"$'\r' "$data_dir/skins.dat" 2>/dev/null ||
            printf '%s\r\n' "$target" >>"$data_dir/skins.dat"
    done
fi
# The delete command restarts the program from the data directory.
install -m 755 "$build/app/Trellane" "$data_dir/Trellane"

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
