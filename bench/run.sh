#!/usr/bin/env bash
# Measures Trellane against a bare Qt window of the bar's size, each on an X server of its own:
# start-up, memory, idle cost in the program and in the X server, the slides, and the shape
# rebuild with 51 tiles. Prints medians and ratios and writes them into README.md under
# "## Performance".
#
#   bench/run.sh              the full run (7 runs after a warm-up, 60 s idle windows; ~20 min)
#   bench/run.sh --quick      3 runs and 10 s idle windows; README.md is left alone
#   bench/run.sh --no-readme  the full run without touching README.md
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

quick=false
write_readme=true
for arg in "$@"; do
    case $arg in
        --quick) quick=true; write_readme=false ;;
        --no-readme) write_readme=false ;;
        --readme) write_readme=true ;;
        -h | --help) sed -n '2,10p' "$0"; exit 0 ;;
        *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done

if $quick; then
    runs=3 idle_s=10 slides=1 shape_iterations=100
else
    runs=7 idle_s=60 slides=3 shape_iterations=500
fi
memory_at_s=5
settle_s=10     # the idle window starts this long after exec, past start-up's deferred work
hold_ms=1200    # short, so that the slide up comes soon after the slide down has ended
response_ms=400
screen_w=1280 screen_h=1024
rest=640,600    # away from the bar and from the top edge

# --- packages and build -------------------------------------------------------------------
source ./deps.sh
declare -p BENCH_PACKAGES &>/dev/null || BENCH_PACKAGES=(libxcb-xtest0-dev)
install_packages "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

build=$repo/build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELLANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" \
    --target Trellane trellane_bare_window trellane_shape_bench trellane_xwatch trellane_startup_steps \
    trellane_sleep_loop
trellane=$build/app/Trellane
bare=$build/bench/trellane_bare_window
xwatch=$build/bench/trellane_xwatch
shape_bench=$build/bench/trellane_shape_bench
startup_steps=$build/bench/trellane_startup_steps
sleep_loop=$build/bench/trellane_sleep_loop
[[ -x $xwatch ]] || { echo "bench/xwatch.cpp was not built: is libxcb1-dev installed?" >&2; exit 1; }

# What was measured: the commit, and whether the program's sources had changes beyond it.
revision=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if [[ -n $(git status --porcelain -- . ':!bench' ':!README.md' 2>/dev/null) ]]; then
    revision+=" with uncommitted changes"
fi
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

results=$build/bench-results/$(date +%Y%m%d-%H%M%S)
mkdir -p "$results"
tmp=$(mktemp -d /tmp/trellane-bench.XXXXXX)
servers=()
cleanup() {
    local pid
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# --- sessions: a private home and data directory per configuration ------------------------
configs=(bare links0 links51)
declare -A label=([bare]="bare Qt window" [links0]="Trellane, 0 links" [links51]="Trellane, 51 links")
declare -A program=([bare]=$bare [links0]=$trellane [links51]=$trellane)

# Files and folders of many kinds, as a user's links would name them; prints the 51 paths.
make_fixture() {
    local home=$1 f
    mkdir -p "$home"/{Documents,Downloads,Music,Pictures,Videos,Desktop,projects,"Photos 2023",backup.old,bin}
    mkdir -p "$home/.local/share/applications"
    local apps=$home/.local/share/applications
    local entry
    for entry in "terminal:Terminal:utilities-terminal" "editor:Text Editor:accessories-text-editor" \
        "files:Files:system-file-manager" "calculator:Calculator:accessories-calculator" \
        "game:Old Game:no-such-icon-anywhere"; do
        IFS=: read -r f name icon <<<"$entry"
        printf '[Desktop Entry]\nType=Application\nName=%s\nExec=true\nIcon=%s\n' "$name" "$icon" >"$apps/$f.desktop"
    done
    cp /usr/share/icons/Adwaita/32x32/legacy/web-browser-symbolic.symbolic.png "$home/Pictures/browser.png" 2>/dev/null ||
        printf '\x89PNG\r\n\x1a\n' >"$home/Pictures/browser.png"
    printf '[Desktop Entry]\nType=Application\nName=Browser\nExec=true\nIcon=%s\n' "$home/Pictures/browser.png" >"$home/Desktop/browser.desktop"

    printf '#!/bin/sh\necho backing up\n' >"$home/bin/run-backup.sh"
    printf '#!/usr/bin/env python3\nprint("hello")\n' >"$home/bin/start.py"
    cp /usr/bin/true "$home/bin/tool"
    chmod +x "$home/bin/run-backup.sh" "$home/bin/start.py" "$home/bin/tool"

    local d=$home/Documents
    printf '%%PDF-1.4\n%%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%%%EOF\n' >"$d/report.pdf"
    printf 'PK\x03\x04' >"$d/letter.odt"
    printf 'PK\x03\x04' >"$d/budget.xlsx"
    printf 'PK\x03\x04' >"$d/slides.pptx"
    printf 'PK\x03\x04' >"$d/thesis.docx"
    printf 'shopping: bread, milk\n' >"$d/notes.txt"
    printf '# Notes\n' >"$d/README.md"
    printf 'a,b,c\n1,2,3\n' >"$d/data.csv"
    printf '{"a": 1}\n' >"$d/config.json"
    printf '<?xml version="1.0"?>\n<feed/>\n' >"$d/feed.xml"
    local p=$home/projects
    printf '<!DOCTYPE html>\n<html><body></body></html>\n' >"$p/page.html"
    printf 'body { color: red; }\n' >"$p/style.css"
    printf 'console.log(1);\n' >"$p/app.js"
    printf 'int main(void) { return 0; }\n' >"$p/main.c"
    printf 'int main() { return 0; }\n' >"$p/main.cpp"
    printf '#pragma once\n' >"$p/util.h"
    printf 'print("hi")\n' >"$p/script.py"
    printf 'all:\n\ttrue\n' >"$p/Makefile"
    local pic=$home/Pictures
    printf '\xff\xd8\xff\xe0\x00\x10JFIF\x00' >"$pic/photo.jpg"
    printf '\x89PNG\r\n\x1a\n' >"$pic/picture.png"
    printf '<svg xmlns="http://www.w3.org/2000/svg"/>\n' >"$pic/drawing.svg"
    printf 'GIF89a' >"$pic/image.gif"
    printf 'ID3\x03\x00' >"$home/Music/song.mp3"
    printf 'OggS' >"$home/Music/sound.ogg"
    printf 'RIFF\x24\x00\x00\x00WAVEfmt ' >"$home/Music/voice.wav"
    printf '\x00\x00\x00\x18ftypmp42' >"$home/Videos/movie.mp4"
    printf '\x1a\x45\xdf\xa3' >"$home/Videos/clip.mkv"
    local dl=$home/Downloads
    printf 'PK\x03\x04' >"$dl/archive.zip"
    printf '\x1f\x8b\x08\x00' >"$dl/backup.tar.gz"
    printf '!<arch>\ndebian-binary   ' >"$dl/package.deb"
    : >"$dl/disk.iso"
    printf '\x00\x01\x00\x00' >"$dl/font.ttf"

    # 10 folders, 6 desktop entries, 3 programs, 32 files: 51 links, the bar's maximum.
    printf '%s\n' "$home" "$home/Documents" "$home/Downloads" "$home/Music" "$home/Pictures" \
        "$home/Videos" "$home/Desktop" "$home/projects" "$home/Photos 2023" "$home/backup.old" \
        "$apps/terminal.desktop" "$apps/editor.desktop" "$apps/files.desktop" \
        "$apps/calculator.desktop" "$apps/game.desktop" "$home/Desktop/browser.desktop" \
        "$home/bin/run-backup.sh" "$home/bin/start.py" "$home/bin/tool" \
        "$d"/{report.pdf,letter.odt,budget.xlsx,slides.pptx,thesis.docx,notes.txt,README.md,data.csv,config.json,feed.xml} \
        "$p"/{page.html,style.css,app.js,main.c,main.cpp,util.h,script.py,Makefile} \
        "$pic"/{photo.jpg,picture.png,drawing.svg,image.gif} \
        "$home/Music"/{song.mp3,sound.ogg,voice.wav} "$home/Videos"/{movie.mp4,clip.mkv} \
        "$dl"/{archive.zip,backup.tar.gz,package.deb,disk.iso,font.ttf}
}

prepare_session() {
    local config=$1 dir=$tmp/$1
    mkdir -p "$dir/home/.config/Vorskar" "$dir/data" "$dir/runtime"
    chmod 700 "$dir/runtime"
    printf '[General]\ninDir="%s"\n' "$dir/data" >"$dir/home/.config/Vorskar/Trellane.conf"
    printf '\r\n' >"$dir/data/skin.dat" # the built-in look
    : >"$dir/data/skins.dat"
    : >"$dir/data/links.dat"
    if [[ $config == links51 ]]; then
        make_fixture "$dir/home" | sed 's/$/\r/' >"$dir/data/links.dat"
        local count
        count=$(wc -l <"$dir/data/links.dat")
        ((count == 51)) || { echo "the fixture has $count links, not 51" >&2; exit 1; }
    fi
}

set_options() { printf '%s' "$2" >"$tmp/$1/data/option.cfg"; }

# Runs a command in a configuration's session on the given display.
in_session() {
    local config=$1 display=$2 dir=$tmp/$1
    shift 2
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CURRENT_DESKTOP -u SESSION_MANAGER \
        DISPLAY="$display" HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
        XDG_DATA_HOME="$dir/home/.local/share" XDG_RUNTIME_DIR="$dir/runtime" \
        DBUS_SESSION_BUS_ADDRESS=disabled: LC_ALL=C.UTF-8 "$@"
}

# Starts an Xvfb of its own; sets xvfb_pid and xvfb_display.
start_xvfb() {
    local file
    file=$(mktemp "$tmp/displayfd.XXXXXX")
    Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset 3>"$file" >/dev/null 2>&1 &
    xvfb_pid=$!
    servers+=("$xvfb_pid")
    local i
    for ((i = 0; i < 200; i++)); do
        grep -q '^[0-9][0-9]*$' "$file" && break
        sleep 0.05
    done
    grep -q '^[0-9][0-9]*$' "$file" || { echo "Xvfb did not start" >&2; exit 1; }
    xvfb_display=:$(head -n 1 "$file")
}

stop_xvfb() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Where the pointer touches the bar's visible strip: the middle picture of the bar, a little
# right of the screen's centre as the end-to-end tests do it.
declare -A strip=([bare]=642,3 [links0]=642,3 [links51]=642,3)

for config in "${configs[@]}"; do prepare_session "$config"; done

# --- start-up, memory and slides: the configurations take turns --------------------------
# Each has an X server of its own for all its runs; run i of every configuration comes before
# run i+1 of any, so that a busy spell on the machine falls on all of them alike.
declare -A start_display start_server
start_run() {
    local config=$1 i=$2 slide_args=()
    if [[ $config != bare ]]; then
        slide_args=(--slides "$slides" --hold "$hold_ms" --strip "${strip[$config]}")
    fi
    in_session "$config" "${start_display[$config]}" "$xwatch" --height 63 --memory-at "$memory_at_s" \
        --rest "$rest" "${slide_args[@]}" --log "$results/$config.start.$i.log" \
        -- "${program[$config]}" >"$results/$config.start.$i.txt" ||
        echo "warning: $config run $i: $(grep -h error "$results/$config.start.$i.txt" | head -n 1)" >&2
    # The pauses alone, under the same load as the slides just measured.
    if [[ $config != bare ]]; then "$sleep_loop" >"$results/$config.sleeps.$i.txt"; fi
}

# --- idle: all configurations at once, each on its own X server ---------------------------
idle_runs() {
    local config=$1 i
    start_xvfb
    for ((i = 1; i <= runs; i++)); do
        in_session "$config" "$xvfb_display" "$xwatch" --height 63 --memory-at 0 --rest "$rest" \
            --settle "$settle_s" --idle "$idle_s" --xserver-pid "$xvfb_pid" \
            --log "$results/$config.idle.$i.log" -- "${program[$config]}" >"$results/$config.idle.$i.txt" ||
            echo "warning: $config idle run $i failed" >&2
    done
    stop_xvfb "$xvfb_pid"
}

echo "== start-up, memory and slides ($runs runs after a warm-up each, the configurations in turn)"
for config in "${configs[@]}"; do
    set_options "$config" "255 $hold_ms $response_ms"
    start_xvfb
    start_display[$config]=$xvfb_display
    start_server[$config]=$xvfb_pid
done
for ((i = 0; i <= runs; i++)); do # run 0 warms the caches and is not counted
    for config in "${configs[@]}"; do start_run "$config" "$i"; done
done
for config in "${configs[@]}"; do
    stop_xvfb "${start_server[$config]}"
    echo "   ${label[$config]}: done"
done

echo "== idle (${idle_s} s windows, $runs runs, the configurations in parallel)"
idle_pids=()
for config in "${configs[@]}"; do
    set_options "$config" "255 3000 $response_ms"
    idle_runs "$config" &
    idle_pids+=($!)
done
for pid in "${idle_pids[@]}"; do wait "$pid"; done

echo "== start-up step by step ($runs runs after a warm-up each)"
for config in links0 links51; do
    start_xvfb
    for ((i = 0; i <= runs; i++)); do
        in_session "$config" "$xvfb_display" "$startup_steps" >"$results/$config.steps.$i.txt" \
            2>"$results/$config.steps.$i.log" || echo "warning: $config start-up steps run $i failed" >&2
    done
    stop_xvfb "$xvfb_pid"
done

echo "== shape rebuild with 51 tiles ($shape_iterations times)"
set_options links51 "255 3000 $response_ms"
start_xvfb
in_session links51 "$xvfb_display" "$shape_bench" "$shape_iterations" >"$results/shape.txt" 2>"$results/shape.log"
stop_xvfb "$xvfb_pid"

load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# --- figures ------------------------------------------------------------------------------
# All samples of a key in the given files, one a line.
samples() {
    local key=$1
    shift
    cat "$@" 2>/dev/null | sed -n "s/^$key=//p"
}
median() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "nan"; exit }
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
start_files() { local i; for ((i = 1; i <= runs; i++)); do echo "$results/$1.start.$i.txt"; done; }
idle_files() { local i; for ((i = 1; i <= runs; i++)); do echo "$results/$1.idle.$i.txt"; done; }
start_median() { local files; mapfile -t files < <(start_files "$1"); samples "$2" "${files[@]}" | median; }
idle_median() { local files; mapfile -t files < <(idle_files "$1"); samples "$2" "${files[@]}" | median; }
count_samples() { local files; mapfile -t files < <(start_files "$1"); samples "$2" "${files[@]}" | wc -l; }

declare -A fig
for config in "${configs[@]}"; do
    fig[$config.mapped]=$(start_median "$config" mapped_ms)
    fig[$config.rss]=$(start_median "$config" rss_kb)
    fig[$config.pss]=$(start_median "$config" pss_kb)
    fig[$config.dirty]=$(start_median "$config" private_dirty_kb)
    for key in program_cpu_ms_per_min program_wakeups_per_min xserver_cpu_ms_per_min xserver_wakeups_per_min; do
        fig[$config.$key]=$(idle_median "$config" "$key")
    done
    for key in slide_down_ms slide_down_blocked_ms slide_down_configures slide_up_ms \
        slide_up_from_first_move_ms slide_up_configures; do
        fig[$config.$key]=$(start_median "$config" "$key")
    done
    fig[$config.slides]=$(count_samples "$config" slide_up_ms)

done
for key in sleeps_down_ms sleeps_up_ms; do
    fig[$key]=$(cat "$results"/links*.sleeps.[1-9]*.txt | sed -n "s/^$key=//p" | median)
done
fig[shape_median]=$(sed -n 's/^shape_median_ms=//p' "$results/shape.txt")
fig[shape_max]=$(sed -n 's/^shape_max_ms=//p' "$results/shape.txt")
fig[shape_changed_median]=$(sed -n 's/^shape_changed_median_ms=//p' "$results/shape.txt")
fig[shape_changed_max]=$(sed -n 's/^shape_changed_max_ms=//p' "$results/shape.txt")
fig[render_median]=$(sed -n 's/^render_median_ms=//p' "$results/shape.txt")
fig[key_median]=$(sed -n 's/^key_median_ms=//p' "$results/shape.txt")

# Formatting: a number with the given decimals; a ratio to the bare window; a budget mark.
num() { awk -v v="$1" -v d="$2" 'BEGIN { if (v == "nan" || v == "") print "n/a"; else printf "%.*f", d, v }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan" || b == 0) print "n/a"; else printf "%.2f×", a / b }'; }
mark() { awk -v ok="$1" 'BEGIN { print (ok ? "✓" : "✗") }'; }
check() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { print (v != "nan" && v >= lo && v <= hi) ? 1 : 0 }'; }
mib() { awk -v v="$1" 'BEGIN { if (v == "nan") print "n/a"; else printf "%.1f", v / 1024 }'; }

bare_mapped=${fig[bare.mapped]}
bare_pss=${fig[bare.pss]}
row_mapped() {
    local c=$1 r
    r=$(awk -v a="${fig[$c.mapped]}" -v b="$bare_mapped" 'BEGIN { print a / b }')
    if [[ $c == links51 ]]; then
        echo "$(num "${fig[$c.mapped]}" 0) ($(ratio "${fig[$c.mapped]}" "$bare_mapped")) $(mark "$(check "$r" 0 1.6)")"
    else
        echo "$(num "${fig[$c.mapped]}" 0) ($(ratio "${fig[$c.mapped]}" "$bare_mapped"))"
    fi
}
row_pss() {
    local c=$1 r
    r=$(awk -v a="${fig[$c.pss]}" -v b="$bare_pss" 'BEGIN { print a / b }')
    echo "$(mib "${fig[$c.pss]}") ($(ratio "${fig[$c.pss]}" "$bare_pss")) $(mark "$(check "$r" 0 1.3)")"
}
# The X server's cost of a program: what its X server spends above the bare window's.
row_xserver() {
    local c=$1 key=$2 decimals=$3 above
    above=$(awk -v a="${fig[$c.$key]}" -v b="${fig[bare.$key]}" 'BEGIN { print a - b }')
    echo "$(num "${fig[$c.$key]}" "$decimals") $(mark "$(check "$above" -1e9 1)")"
}
idle_cell() { echo "$(num "${fig[$1.$2]}" "$3") $(mark "$(check "${fig[$1.$2]}" 0 "$4")")"; }
slide_cell() { echo "$(num "${fig[$1.$2]}" 0) $(mark "$(check "${fig[$1.$2]}" "$3" "$4")")"; }
configures_cell() { echo "$(num "${fig[$1.$2]}" 0) $(mark "$(check "${fig[$1.$2]}" 10 10)")"; }

cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/[+-].*//')
cycles="${fig[links0.slides]} and ${fig[links51.slides]}"

# Start-up step by step, medians of the counted runs.
steps_summary() {
    local config=$1 files=() i key out=""
    for ((i = 1; i <= runs; i++)); do files+=("$results/$config.steps.$i.txt"); done
    for key in one_bar qapplication resources_and_icon_theme bar_constructor bar_formcreate \
        show first_paint icons live_reload total; do
        out+="$key $(samples "${key}_ms" "${files[@]}" | median | xargs printf '%.1f'); "
    done
    echo "$out"
}

table=$(
    cat <<EOF
<!-- bench-begin -->
Run \`bench/run.sh\` to measure again (\`--quick\` for a short trial that leaves this table
alone). Measured on $(date +%Y-%m-%d) at ${revision}:
${cpu_model}, $(nproc) cores, Debian $(cat /etc/debian_version), Qt ${qt_version:-6};
load average ${load_before} before the run and ${load_after} after it (other work shared the machine).
Medians of ${runs} runs after a warm-up, the three configurations taking turns run by run
(${cycles} slide cycles with 0 and 51 links); idle
windows of ${idle_s} s from ${settle_s} s after start, hover reveal on (response time
${response_ms} ms, hold time 3000 ms), pointer still and away from the top edge. Each program
runs alone on its own Xvfb (${screen_w} × ${screen_h}, no window manager) with a private home
and data directory. ✓ and ✗ compare a figure with its budget.

| measure | ${label[bare]} | ${label[links0]} | ${label[links51]} | budget |
|---|---|---|---|---|
| exec → window mapped (ms) | $(num "$bare_mapped" 0) | $(row_mapped links0) | $(row_mapped links51) | 51 links ≤ 1.6 × bare |
| RSS 5 s after start (MiB) | $(mib "${fig[bare.rss]}") | $(mib "${fig[links0.rss]}") ($(ratio "${fig[links0.rss]}" "${fig[bare.rss]}")) | $(mib "${fig[links51.rss]}") ($(ratio "${fig[links51.rss]}" "${fig[bare.rss]}")) | |
| PSS 5 s after start (MiB) | $(mib "$bare_pss") | $(row_pss links0) | $(row_pss links51) | ≤ 1.3 × bare |
| private dirty 5 s after start (MiB) | $(mib "${fig[bare.dirty]}") | $(mib "${fig[links0.dirty]}") ($(ratio "${fig[links0.dirty]}" "${fig[bare.dirty]}")) | $(mib "${fig[links51.dirty]}") ($(ratio "${fig[links51.dirty]}" "${fig[bare.dirty]}")) | |
| idle CPU, program (ms/min) | $(num "${fig[bare.program_cpu_ms_per_min]}" 1) | $(idle_cell links0 program_cpu_ms_per_min 1 3) | $(idle_cell links51 program_cpu_ms_per_min 1 3) | ≤ 3 |
| idle wake-ups, program (/min) | $(num "${fig[bare.program_wakeups_per_min]}" 0) | $(idle_cell links0 program_wakeups_per_min 0 10) | $(idle_cell links51 program_wakeups_per_min 0 10) | ≤ 10 |
| idle CPU, X server (ms/min) | $(num "${fig[bare.xserver_cpu_ms_per_min]}" 1) | $(row_xserver links0 xserver_cpu_ms_per_min 1) | $(row_xserver links51 xserver_cpu_ms_per_min 1) | not measurably above bare's (+1) |
| idle wake-ups, X server (/min) | $(num "${fig[bare.xserver_wakeups_per_min]}" 0) | $(row_xserver links0 xserver_wakeups_per_min 0) | $(row_xserver links51 xserver_wakeups_per_min 0) | not measurably above bare's (+1) |
| slide down (ms) | — | $(slide_cell links0 slide_down_ms 655.5 724.5) | $(slide_cell links51 slide_down_ms 655.5 724.5) | 690 ± 5 % |
| ConfigureNotify per slide down | — | $(configures_cell links0 slide_down_configures) | $(configures_cell links51 slide_down_configures) | 10, one per moving step |
| slide up (ms) | — | $(slide_cell links0 slide_up_ms 874 966) | $(slide_cell links51 slide_up_ms 874 966) | 920 ± 5 % |
| ConfigureNotify per slide up | — | $(configures_cell links0 slide_up_configures) | $(configures_cell links51 slide_up_configures) | 10, one per moving step |
| shape rebuild, median / max (ms) | — | — | $(num "${fig[shape_median]}" 2) $(mark "$(check "${fig[shape_median]}" 0 10)") / $(num "${fig[shape_max]}" 2) $(mark "$(check "${fig[shape_max]}" 0 10)") | ≤ 10 |

- *exec → window mapped*: from just before the program is started to the MapNotify of its
  63-row window as the X server reports it (\`bench/xwatch.cpp\`). Brackets: ratio to the
  bare window.
- *RSS*, *PSS*, *private dirty*: \`/proc/PID/smaps_rollup\` 5 s after start. PSS divides each
  shared page among the processes that map it, so it falls when other Qt programs run on the
  machine; private dirty (heap, stacks, written data) is the program's alone and steady.
- *idle*: time on a CPU (\`/proc/PID/task/*/schedstat\`) and voluntary context switches (each
  a sleep ended by a wake-up), summed over all threads, of the program and of its X server
  over the same window, per minute.
- *slide down*: from the pointer's arrival on the bar's visible strip (XTest) to the
  program's answer to a \`_NET_WM_PING\` sent during the slide: Qt answers pings only from its
  event loop, which the slide blocks. *Slide up*: the stretch in which the program answered
  no ping, found with one ping kept in flight every millisecond. *ConfigureNotify*: the
  window's moves that reached the X server during the slide; 10 of the 46 steps move it.
  The 46 pauses alone, with nothing moved, took $(num "${fig[sleeps_down_ms]}" 0) and $(num "${fig[sleeps_up_ms]}" 0) ms
  (15 and 20 ms each) in the same run (\`bench/sleeploop.cpp\`).
- *shape rebuild*: \`TForm1::updateShape()\` of a bar with 51 tiles under Xvfb,
  ${shape_iterations} times (\`bench/shapebench.cpp\`). When the shape did change and the new
  mask went to the server: $(num "${fig[shape_changed_median]}" 2) / $(num "${fig[shape_changed_max]}" 2) ms; of the median,
  drawing the tiles takes $(num "${fig[render_median]}" 2) ms and the colour key $(num "${fig[key_median]}" 2) ms.
<!-- bench-end -->
EOF
)

echo
echo "$table"
echo
echo "Start-up step by step (ms, medians; bench/startupsteps.cpp):"
echo "  0 links:  $(steps_summary links0)"
echo "  51 links: $(steps_summary links51)"
echo
echo "Raw figures: $results"
printf '%s\n' "$table" >"$results/table.md"

if $write_readme; then
    readme=$repo/README.md
    if grep -q '^<!-- bench-begin -->$' "$readme"; then
        # Replaces our previous table and nothing else.
        awk -v table="$results/table.md" '
            /^<!-- bench-begin -->$/ { while ((getline line < table) > 0) print line; skip = 1; next }
            /^<!-- bench-end -->$/ { skip = 0; next }
            !skip { print }' "$readme" >"$tmp/README.md"
    else
        { cat "$readme"; printf '\n## Performance\n\n'; cat "$results/table.md"; } >"$tmp/README.md"
    fi
    cat "$tmp/README.md" >"$readme"
    echo "README.md: the table under \"## Performance\" is updated"
fi
