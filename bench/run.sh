#!/usr/bin/env bash
# Measures Trellane against a bare Qt window of the bar's size in the sessions users have: with
# and without a window manager (openbox; GNOME's Mutter; i3), with and without a D-Bus session
# bus, and with a screen reader's accessibility bus. Beside them, the bare window grown to the
# bar's width drawing its 51 captions, what every bar draws, is the floor of drawing and
# memory. Each program in each session has an X server of its own. Start-up (mapped, first
# paint, settled), memory, the processes a program leaves behind, idle cost in the program and
# in the X server, the slides, and the shape rebuild with 51 tiles. Prints medians and ratios
# and writes them into README.md under "## Performance".
#
#   bench/run.sh              the full run (7 runs after a warm-up, 60 s idle windows; ~30 min)
#   bench/run.sh --quick      3 runs and 10 s idle windows; README.md is left alone
#   bench/run.sh --no-readme  the full run without touching README.md
#   bench/run.sh --peers      also measures plank, a dock, with the same 51 files as launchers
#   bench/run.sh --soak ...   the endurance run instead (bench/soak.sh; its options follow)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

if [[ ${1:-} == --soak ]]; then
    shift
    exec "$repo/bench/soak.sh" "$@"
fi

quick=false
write_readme=true
peers=false
for arg in "$@"; do
    case $arg in
        --quick) quick=true; write_readme=false ;;
        --no-readme) write_readme=false ;;
        --readme) write_readme=true ;;
        --peers) peers=true ;;
        -h | --help) sed -n '2,15p' "$0"; exit 0 ;;
        *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done

if $quick; then
    runs=3 idle_s=10 slides=2 shape_iterations=100
else
    runs=7 idle_s=60 slides=3 shape_iterations=500
fi
memory_at_s=5
settle_s=10     # the idle window starts this long after exec, past start-up's deferred work
quiet_ms=1000   # settled: nothing drawn for this long
hold_ms=1200    # short, so that the slide up comes soon after the slide down has ended
response_ms=400
screen_w=1280 screen_h=1024
rest=640,600    # away from the bar and from the top edge

# --- packages and build -------------------------------------------------------------------
source ./deps.sh
install_packages "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
if $peers && ! command -v plank >/dev/null; then
    echo "--peers: plank is not installed; measuring without it" >&2
    peers=false
fi

build=$repo/build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELLANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" \
    --target Trellane trellane_bare_window trellane_captions_window trellane_shape_bench trellane_xwatch \
    trellane_startup_steps trellane_sleep_loop
# A freshly linked program's pages are dirty in the page cache until written back, and would
# count as its private memory.
sync
trellane=$build/app/Trellane
bare=$build/bench/trellane_bare_window
captions_window=$build/bench/trellane_captions_window
xwatch=$build/bench/trellane_xwatch
shape_bench=$build/bench/trellane_shape_bench
startup_steps=$build/bench/trellane_startup_steps
sleep_loop=$build/bench/trellane_sleep_loop
[[ -x $xwatch ]] || { echo "bench/xwatch.cpp was not built: are libxcb1-dev and libxcb-record0-dev installed?" >&2; exit 1; }

# What was measured: the commit, and whether the program's sources had changes beyond it.
revision=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if [[ -n $(git status --porcelain -- . ':!bench' ':!README.md' 2>/dev/null) ]]; then
    revision+=" with uncommitted changes"
fi
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

results=$build/bench-results/$(date +%Y%m%d-%H%M%S)
mkdir -p "$results"
tmp=$(mktemp -d /tmp/trellane-bench.XXXXXX)
cleanup() {
    local f
    for f in "$tmp"/*/session.pids; do
        [[ -e $f ]] && xargs -r kill <"$f" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# --- sessions and programs ----------------------------------------------------------------
sessions=(plain bus wm wmbus a11y mutter i3)
declare -A session_label=([plain]="no window manager, no bus" [bus]="no window manager, a session bus"
    [wm]="openbox, no bus" [wmbus]="openbox, a session bus"
    [a11y]="openbox, a session bus, accessibility on" [mutter]="Mutter (GNOME), a session bus"
    [i3]="i3, no bus")
# The session's window manager, and whether it has a bus (Mutter needs one, and so does the
# accessibility bus, which a screen reader's session runs and every Qt program then talks to).
declare -A session_wm=([wm]="openbox --sm-disable" [wmbus]="openbox --sm-disable"
    [a11y]="openbox --sm-disable" [mutter]="mutter --x11 --replace --sm-disable"
    [i3]="i3 -c $repo/bench/i3.conf")
has_bus() { [[ $1 == bus || $1 == wmbus || $1 == a11y || $1 == mutter ]]; }
programs=(bare captions links51)
$peers && programs+=(plank)
declare -A program_label=([bare]="bare Qt window" [captions]="Qt window, 51 captions"
    [links51]="Trellane, 51 links" [plank]="plank, 51 launchers")
configs=()
for s in "${sessions[@]}"; do for p in "${programs[@]}"; do configs+=("$s.$p"); done; done
session_of() { echo "${1%%.*}"; }
program_of() { echo "${1#*.}"; }

# The 51 files and folders of a user's links (make_fixture).
source "$repo/bench/fixture.sh"

# A private home and data directory per configuration.
prepare_config() {
    local config=$1 dir=$tmp/$1 program
    program=$(program_of "$config")
    mkdir -p "$dir/home/.config/Vorskar" "$dir/data" "$dir/runtime"
    chmod 700 "$dir/runtime"
    printf '[General]\ninDir="%s"\n' "$dir/data" >"$dir/home/.config/Vorskar/Trellane.conf"
    printf '\r\n' >"$dir/data/skin.dat" # the built-in look
    : >"$dir/data/skins.dat"
    : >"$dir/data/links.dat"
    case $program in
        links51 | captions)
            make_fixture "$dir/home" | sed 's/$/\r/' >"$dir/data/links.dat"
            local count
            count=$(wc -l <"$dir/data/links.dat")
            ((count == 51)) || { echo "the fixture has $count links, not 51" >&2; exit 1; }
            ;;
        plank)
            # The same 51 files as the dock's launchers, in its order.
            local launchers=$dir/home/.config/plank/dock1/launchers i=0 path
            mkdir -p "$launchers"
            while IFS= read -r path; do
                i=$((i + 1))
                printf '[PlankDockItemPreferences]\nLauncher=file://%s\n' "$path" >"$launchers/$(printf '%02d' "$i").dockitem"
            done < <(make_fixture "$dir/home")
            ;;
    esac
}

set_options() { printf '%s' "$2" >"$tmp/$1/data/option.cfg"; }

# The environment of a program in its configuration's session.
session_env() {
    local config=$1 dir=$tmp/$1 session program
    session=$(session_of "$config")
    program=$(program_of "$config")
    local bus=()
    case $session in
        bus | wmbus | mutter) bus=(DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus") ;;
        a11y) bus=(DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) ;;
        *)
            # No bus, as after a plain startx. Qt's accessibility asks for one as a window is
            # shown, and the D-Bus library would autolaunch a daemon for a bare Qt window too:
            # the floor runs with the bus turned off, the cheapest a window can start here.
            [[ $program == bare || $program == captions ]] && bus=(DBUS_SESSION_BUS_ADDRESS=disabled:)
            ;;
    esac
    echo env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CURRENT_DESKTOP -u SESSION_MANAGER \
        -u DBUS_SESSION_BUS_ADDRESS -u DBUS_SESSION_BUS_PID \
        DISPLAY="${display[$config]}" HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
        XDG_DATA_HOME="$dir/home/.local/share" XDG_CACHE_HOME="$dir/home/.cache" \
        XDG_RUNTIME_DIR="$dir/runtime" LC_ALL=C.UTF-8 "${bus[@]}"
}
in_session() {
    local config=$1
    shift
    local prefix
    read -ra prefix < <(session_env "$config")
    "${prefix[@]}" "$@"
}

# Starts a configuration's session: an Xvfb of its own, then a bus and a window manager where
# the session has them. Sets display[config] and xserver[config]; the pids go to session.pids.
declare -A display xserver
start_session() {
    local config=$1 dir=$tmp/$1 session file i
    session=$(session_of "$config")
    file=$(mktemp "$tmp/displayfd.XXXXXX")
    Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset 3>"$file" >/dev/null 2>&1 &
    xserver[$config]=$!
    echo "$!" >"$dir/session.pids"
    for ((i = 0; i < 200; i++)); do
        grep -q '^[0-9][0-9]*$' "$file" && break
        sleep 0.05
    done
    grep -q '^[0-9][0-9]*$' "$file" || { echo "Xvfb did not start" >&2; exit 1; }
    display[$config]=:$(head -n 1 "$file")
    if has_bus "$session"; then
        rm -f "$dir/bus"
        in_session "$config" dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/bus" \
            >/dev/null 2>&1 &
        echo "$!" >>"$dir/session.pids"
        for ((i = 0; i < 200; i++)); do [[ -S $dir/bus ]] && break; sleep 0.05; done
        [[ -S $dir/bus ]] || { echo "dbus-daemon did not start" >&2; exit 1; }
    fi
    if [[ $session == a11y ]]; then
        in_session "$config" /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        echo "$!" >>"$dir/session.pids"
        for ((i = 0; i < 200; i++)); do
            in_session "$config" xprop -root AT_SPI_BUS 2>/dev/null | grep -q 'unix:' && break
            sleep 0.05
        done
    fi
    if [[ -n ${session_wm[$session]:-} ]]; then
        local wm
        read -ra wm <<<"${session_wm[$session]}"
        in_session "$config" "${wm[@]}" >/dev/null 2>&1 &
        echo "$!" >>"$dir/session.pids"
        for ((i = 0; i < 600; i++)); do
            in_session "$config" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.05
        done
    fi
}

stop_session() {
    local config=$1 pid
    if [[ -e $tmp/$config/session.pids ]]; then
        while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$tmp/$config/session.pids"
        while read -r pid; do wait "$pid" 2>/dev/null || true; done <"$tmp/$config/session.pids"
        rm -f "$tmp/$config/session.pids"
    fi
}

session_pids() { paste -sd, "$tmp/$1/session.pids"; }

# Processes on a session's display that are not the session's own, after its program ended:
# what the program left behind. Prints their number and ends them, so that every run starts
# in the session as it was.
left_behind() {
    local config=$1 pid count=0
    local known
    known=" $(tr '\n' ' ' <"$tmp/$config/session.pids")"
    local entry
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        [[ $known == *" $pid "* || $pid == "$$" ]] && continue
        tr '\0' '\n' 2>/dev/null <"$entry/environ" | grep -qx "DISPLAY=${display[$config]}" || continue
        count=$((count + 1))
        kill "$pid" 2>/dev/null || true
    done
    echo "$count"
}

command_of_config() {
    case $(program_of "$1") in
        bare) echo "$bare" ;;
        captions) echo "$captions_window $tmp/$1/data/links.dat" ;;
        links51) echo "$trellane" ;;
        plank) echo plank ;;
    esac
}

for config in "${configs[@]}"; do prepare_config "$config"; done

# Where the pointer touches the bar's visible strip: a little right of the screen's centre as
# the end-to-end tests do it.
strip=642,3

watch_args() {
    local config=$1
    case $(program_of "$config") in
        plank) echo --height 0 ;;            # its dock window, whatever its height
        *) echo --height 63 ;;
    esac
}

# --- start-up, memory and slides: the configurations take turns --------------------------
# Each has a session of its own for all its runs; run i of every configuration comes before
# run i+1 of any, so that a busy spell on the machine falls on all of them alike.
start_run() {
    local config=$1 i=$2 slide_args=() out=$results/$1.start.$2.txt
    if [[ $(program_of "$config") == links51 ]]; then
        slide_args=(--slides "$slides" --hold "$hold_ms" --strip "$strip")
    fi
    # shellcheck disable=SC2046
    in_session "$config" "$xwatch" $(watch_args "$config") --memory-at "$memory_at_s" --quiet "$quiet_ms" \
        --rest "$rest" --session-pids "$(session_pids "$config")" "${slide_args[@]}" \
        --log "$results/$config.start.$i.log" -- $(command_of_config "$config") >"$out" ||
        echo "warning: $config run $i: $(grep -h error "$out" | head -n 1)" >&2
    echo "left_behind=$(left_behind "$config")" >>"$out"
    # The pauses alone, under the same load as the slides just measured.
    if [[ $(program_of "$config") == links51 ]]; then "$sleep_loop" >"$results/$config.sleeps.$i.txt"; fi
}

# --- idle: all configurations at once, each in a session of its own -----------------------
idle_runs() {
    local config=$1 i
    start_session "$config"
    for ((i = 1; i <= runs; i++)); do
        # shellcheck disable=SC2046
        in_session "$config" "$xwatch" $(watch_args "$config") --memory-at 0 --quiet "$quiet_ms" --rest "$rest" \
            --settle "$settle_s" --idle "$idle_s" --xserver-pid "${xserver[$config]}" \
            --log "$results/$config.idle.$i.log" -- $(command_of_config "$config") >"$results/$config.idle.$i.txt" ||
            echo "warning: $config idle run $i failed" >&2
        left_behind "$config" >/dev/null
    done
    stop_session "$config"
}

echo "== start-up, memory and slides ($runs runs after a warm-up each, the configurations in turn)"
for config in "${configs[@]}"; do
    set_options "$config" "255 $hold_ms $response_ms"
    start_session "$config"
done
for ((i = 0; i <= runs; i++)); do # run 0 warms the caches and is not counted
    for config in "${configs[@]}"; do start_run "$config" "$i"; done
done
for config in "${configs[@]}"; do stop_session "$config"; done

echo "== idle (${idle_s} s windows, $runs runs, the configurations in parallel)"
idle_pids=()
for config in "${configs[@]}"; do
    set_options "$config" "255 3000 $response_ms"
    idle_runs "$config" &
    idle_pids+=($!)
done
for pid in "${idle_pids[@]}"; do wait "$pid"; done

echo "== start-up step by step ($runs runs after a warm-up each)"
config=plain.links51
start_session "$config"
for ((i = 0; i <= runs; i++)); do
    in_session "$config" "$startup_steps" >"$results/$config.steps.$i.txt" \
        2>"$results/$config.steps.$i.log" || echo "warning: start-up steps run $i failed" >&2
done
stop_session "$config"

echo "== shape rebuild with 51 tiles ($shape_iterations times)"
set_options "$config" "255 3000 $response_ms"
start_session "$config"
in_session "$config" "$shape_bench" "$shape_iterations" >"$results/shape.txt" 2>"$results/shape.log"
stop_session "$config"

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
start_max() { local files; mapfile -t files < <(start_files "$1"); samples "$2" "${files[@]}" | sort -g | tail -n 1; }
count_samples() { local files; mapfile -t files < <(start_files "$1"); samples "$2" "${files[@]}" | wc -l; }
# Per run, the first slide down after start less the median of that run's later ones.
first_slide_excess() {
    local f
    local f first later
    for f in $(start_files "$1"); do
        first=$(sed -n 's/^slide_down_ms=//p' "$f" | head -n 1)
        later=$(sed -n 's/^slide_down_ms=//p' "$f" | tail -n +2 | median)
        if [[ -n $first && $later != nan ]]; then awk -v a="$first" -v b="$later" 'BEGIN { print a - b }'; fi
    done | median
}

declare -A fig
for config in "${configs[@]}"; do
    for key in mapped_ms first_paint_ms settled_ms rss_kb pss_kb private_dirty_kb helpers_pss_kb \
        helpers_private_dirty_kb slide_down_ms slide_down_configures slide_up_ms slide_up_configures; do
        fig[$config.$key]=$(start_median "$config" "$key")
    done
    # Memory: the program and whatever it started on the display besides itself.
    fig[$config.pss_all_kb]=$(awk -v a="${fig[$config.pss_kb]}" -v b="${fig[$config.helpers_pss_kb]}" \
        'BEGIN { if (a == "nan") print "nan"; else print a + (b == "nan" ? 0 : b) }')
    fig[$config.dirty_all_kb]=$(awk -v a="${fig[$config.private_dirty_kb]}" -v b="${fig[$config.helpers_private_dirty_kb]}" \
        'BEGIN { if (a == "nan") print "nan"; else print a + (b == "nan" ? 0 : b) }')
    fig[$config.left_behind]=$(start_max "$config" left_behind)
    fig[$config.first_slide_excess]=$(first_slide_excess "$config")
    fig[$config.slides]=$(count_samples "$config" slide_up_ms)
    for key in program_cpu_ms_per_min program_wakeups_per_min xserver_cpu_ms_per_min xserver_wakeups_per_min; do
        fig[$config.$key]=$(idle_median "$config" "$key")
    done
done
for key in sleeps_down_ms sleeps_up_ms; do
    fig[$key]=$(cat "$results"/*.links51.sleeps.[1-9]*.txt 2>/dev/null | sed -n "s/^$key=//p" | median)
done
for key in shape_median_ms shape_max_ms shape_changed_median_ms shape_changed_max_ms render_median_ms key_median_ms; do
    fig[$key]=$(sed -n "s/^$key=//p" "$results/shape.txt")
done

# Formatting: a number with the given decimals; a ratio; a budget mark.
num() { awk -v v="$1" -v d="$2" 'BEGIN { if (v == "nan" || v == "") print "n/a"; else printf "%.*f", d, v }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan" || a == "" || b == "" || b == 0) print "n/a"; else printf "%.2f×", a / b }'; }
mark() { awk -v ok="$1" 'BEGIN { print (ok ? "✓" : "✗") }'; }
check() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { print (v != "nan" && v != "" && v >= lo && v <= hi) ? 1 : 0 }'; }
mib() { awk -v v="$1" 'BEGIN { if (v == "nan" || v == "") print "n/a"; else printf "%.1f", v / 1024 }'; }

# A figure of a configuration with its ratio to the bare window in the same session.
# Trellane's is marked against its budget, 1.25 × the floor in the same session: the bare
# window for exec → mapped, the window drawing the 51 captions (shown beside the ratio) for
# drawing and memory.
vs_bare() {
    local config=$1 key=$2 format=$3 floor=${4:-bare} session value base r cell
    session=$(session_of "$config")
    value=${fig[$config.$key]}
    base=${fig[$session.bare.$key]}
    if [[ $format == mib ]]; then cell=$(mib "$value"); else cell=$(num "$value" 0); fi
    [[ $(program_of "$config") == bare ]] && { echo "$cell"; return; }
    cell+=" ($(ratio "$value" "$base")"
    if [[ $(program_of "$config") == links51 ]]; then
        base=${fig[$session.$floor.$key]}
        [[ $floor == captions ]] && cell+="; $(ratio "$value" "$base") the captions window"
        r=$(awk -v a="$value" -v b="$base" 'BEGIN { print (a == "nan" || b == "nan" || b == 0) ? "nan" : a / b }')
        cell+=") $(mark "$(check "$r" 0 1.25)")"
    else
        cell+=")"
    fi
    echo "$cell"
}
idle_cell() { echo "$(num "${fig[$1.$2]}" "$3") $(mark "$(check "${fig[$1.$2]}" 0 "$4")")"; }
# The X server's cost of a program: what its X server spends above the bare window's.
xserver_cell() {
    local config=$1 key=$2 decimals=$3 above session
    session=$(session_of "$config")
    [[ $(program_of "$config") == bare ]] && { num "${fig[$config.$key]}" "$decimals"; return; }
    above=$(awk -v a="${fig[$config.$key]}" -v b="${fig[$session.bare.$key]}" 'BEGIN { print a - b }')
    echo "$(num "${fig[$config.$key]}" "$decimals") $(mark "$(check "$above" -1e9 1)")"
}
slide_cell() { echo "$(num "${fig[$1.$2]}" 0) $(mark "$(check "${fig[$1.$2]}" "$3" "$4")")"; }
configures_cell() { echo "$(num "${fig[$1.$2]}" 0) $(mark "$(check "${fig[$1.$2]}" 10 10)")"; }
left_cell() {
    local v=${fig[$1.left_behind]}
    if [[ $(program_of "$1") == links51 ]]; then echo "$(num "$v" 0) $(mark "$(check "$v" 0 0)")"; else num "$v" 0; fi
}

cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/[+-].*//')
plank_version=$(dpkg-query -W -f='${Version}' plank 2>/dev/null || true)

# Trellane against the captions window, lowest and highest ratio over the sessions.
span_vs_captions() {
    local key=$1 s
    for s in "${sessions[@]}"; do
        awk -v a="${fig[$s.links51.$key]}" -v b="${fig[$s.captions.$key]}" \
            'BEGIN { if (a != "nan" && b != "nan" && b > 0) print a / b }'
    done | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END {
        if (NR == 0) print "n/a"; else printf "%.2f–%.2f×", lo, hi }'
}

startup_rows() {
    local config
    for config in "${configs[@]}"; do
        echo "| ${session_label[$(session_of "$config")]} | ${program_label[$(program_of "$config")]} | $(vs_bare "$config" mapped_ms ms) | $(vs_bare "$config" first_paint_ms ms captions) | $(vs_bare "$config" settled_ms ms captions) | $(vs_bare "$config" pss_all_kb mib captions) | $(vs_bare "$config" dirty_all_kb mib captions) | $(left_cell "$config") |"
    done
}
running_rows() {
    local config
    for config in "${configs[@]}"; do
        local p
        p=$(program_of "$config")
        if [[ $p == links51 ]]; then
            echo "| ${session_label[$(session_of "$config")]} | ${program_label[$p]} | $(idle_cell "$config" program_cpu_ms_per_min 1 3) | $(idle_cell "$config" program_wakeups_per_min 0 10) | $(xserver_cell "$config" xserver_cpu_ms_per_min 1) | $(xserver_cell "$config" xserver_wakeups_per_min 0) | $(slide_cell "$config" slide_down_ms 655.5 724.5) / $(configures_cell "$config" slide_down_configures) | $(slide_cell "$config" slide_up_ms 874 966) / $(configures_cell "$config" slide_up_configures) | $(num "${fig[$config.first_slide_excess]}" 1) $(mark "$(check "${fig[$config.first_slide_excess]}" -5 5)") |"
        else
            echo "| ${session_label[$(session_of "$config")]} | ${program_label[$p]} | $(num "${fig[$config.program_cpu_ms_per_min]}" 1) | $(num "${fig[$config.program_wakeups_per_min]}" 0) | $(xserver_cell "$config" xserver_cpu_ms_per_min 1) | $(xserver_cell "$config" xserver_wakeups_per_min 0) | — | — | — |"
        fi
    done
}

peers_line=""
if $peers; then
    peers_line="
- *plank* ${plank_version}: a dock, started with the same 51 files as launchers (its
  \`.dockitem\` files); its memory includes the helpers it started on the display (a bus it
  launched, services the bus started for it, such as bamfdaemon). It does not slide."
fi

table=$(
    cat <<TABLE
<!-- bench-begin -->
Run \`bench/run.sh\` to measure again (\`--quick\` for a short trial that leaves this table
alone, \`--peers\` to add plank, \`--soak\` for the endurance run). Measured on $(date +%Y-%m-%d) at ${revision}:
${cpu_model}, $(nproc) cores, Debian $(cat /etc/debian_version), Qt ${qt_version:-6};
load average ${load_before} before the run and ${load_after} after it (other work shared the machine).
Medians of ${runs} runs after a warm-up, all configurations taking turns run by run. Each
program runs alone in a session of its own: an Xvfb (${screen_w} × ${screen_h}), with or
without a window manager (openbox, GNOME's \`mutter --x11\`, i3), with or without a private
\`dbus-daemon --session\` (in one session also a screen reader's accessibility bus, with Qt's
accessibility on), a private home and data directory. Brackets: ratio to the bare
window in the same session, and for Trellane's drawing and memory also to the window with 51
captions. ✓ and ✗ compare a figure with its budget.

Start-up and memory (budgets for Trellane: exec → mapped ≤ 1.25 × the bare window; first
paint, settled, PSS and private dirty ≤ 1.25 × the window with 51 captions, which draws the
text every bar draws; no process left behind):

| session | program | exec → mapped (ms) | first paint (ms) | settled (ms) | PSS at ${memory_at_s} s (MiB) | private dirty at ${memory_at_s} s (MiB) | processes left behind |
|---|---|---|---|---|---|---|---|
$(startup_rows)

Running (idle windows of ${idle_s} s from ${settle_s} s after start, hover reveal on, response
time ${response_ms} ms, hold time 3000 ms, pointer still and away from the top edge; slides
with hold time ${hold_ms} ms, ${slides} cycles a run):

| session | program | idle CPU, program (ms/min) | idle wake-ups, program (/min) | idle CPU, X server (ms/min) | idle wake-ups, X server (/min) | slide down (ms) / moves | slide up (ms) / moves | first slide down less later ones (ms) |
|---|---|---|---|---|---|---|---|---|
$(running_rows)

Budgets: idle ≤ 3 ms/min and ≤ 10 wake-ups/min in the program, the X server not measurably
above the bare window's (+1); slide down 690 ± 5 %, slide up 920 ± 5 %, 10 moves each; the
first slide within 5 ms of the later ones. Shape rebuild with 51 tiles, median / max:
$(num "${fig[shape_median_ms]}" 2) $(mark "$(check "${fig[shape_median_ms]}" 0 10)") / $(num "${fig[shape_max_ms]}" 2) $(mark "$(check "${fig[shape_max_ms]}" 0 10)") ms (budget ≤ 10).

- *exec → mapped*: from just before the program is started to the MapNotify of its 63-row
  window (under a window manager that frames it, of the frame) as the X server reports it
  (\`bench/xwatch.cpp\`). *First paint* and *settled*: the first and the last drawing request
  into the program's window, stamped by the X server's clock (RECORD), the last being the one
  followed by ${quiet_ms} ms without any. The X server passes recorded requests on only when it
  next writes to a client, so before it judges a program settled the watcher makes it write:
  a window that draws once and then waits, as the bare one does, is seen too.
- *PSS*, *private dirty*: \`/proc/PID/smaps_rollup\` ${memory_at_s} s after start. PSS divides
  each shared page among the processes that map it; private dirty (heap, stacks, written data,
  the window's shared-memory picture) is the program's alone.
- *processes left behind*: processes on the session's display, other than the session's own,
  still running after the program was stopped (at most over the runs). Without a bus, the
  D-Bus library autolaunches one (\`dbus-launch\`, \`dbus-daemon\`) for the first Qt or GLib
  program that asks for it. The bare window and the captions window run with the bus turned
  off in those sessions.
- *Qt window, 51 captions* (\`bench/captionswindow.cpp\`): the bare window at the bar's width
  with 51 links, drawing their captions where the bar draws them in the bar's caption font:
  the floor of the budgets for drawing and memory, as what showing text costs any window.
  Trellane against it in the same session, lowest–highest over the sessions: exec → mapped $(span_vs_captions mapped_ms),
  first paint $(span_vs_captions first_paint_ms), settled $(span_vs_captions settled_ms), PSS at
  ${memory_at_s} s $(span_vs_captions pss_all_kb), private dirty $(span_vs_captions dirty_all_kb).
- *idle*: time on a CPU (\`/proc/PID/task/*/schedstat\`) and voluntary context switches, summed
  over all threads, of the program and of its X server over the same window, per minute.
- *slide down*: from the pointer's arrival on the bar's visible strip (XTest) to the
  program's answer to a \`_NET_WM_PING\` sent during the slide: Qt answers pings only from its
  event loop, which the slide blocks. *Slide up*: the stretch in which the program answered
  no ping. *Moves*: ConfigureNotify of the window during the slide; 10 of the 46 steps move
  it. The 46 pauses alone took $(num "${fig[sleeps_down_ms]}" 0) and $(num "${fig[sleeps_up_ms]}" 0) ms
  (15 and 20 ms each) in the same run (\`bench/sleeploop.cpp\`).
- *shape rebuild*: \`TForm1::updateShape()\` with 51 tiles, ${shape_iterations} times
  (\`bench/shapebench.cpp\`); when the shape did change and went to the server:
  $(num "${fig[shape_changed_median_ms]}" 2) / $(num "${fig[shape_changed_max_ms]}" 2) ms.${peers_line}
<!-- bench-end -->
TABLE
)

# Start-up step by step, medians of the counted runs.
steps_summary() {
    local config=$1 files=() i key out=""
    for ((i = 1; i <= runs; i++)); do files+=("$results/$config.steps.$i.txt"); done
    for key in one_bar qapplication resources_and_icon_theme bar_constructor bar_formcreate \
        show first_paint icons live_reload; do
        out+="$key $(samples "${key}_ms" "${files[@]}" | median | xargs printf '%.1f') ms"
        out+=" (on the processor $(samples "${key}_cpu_ms" "${files[@]}" | median | xargs printf '%.1f') ms,"
        out+=" heap $(samples "${key}_heap_kb" "${files[@]}" | median | xargs printf '%.0f') KiB); "
    done
    echo "$out"
}

echo
echo "$table"
echo
echo "Start-up step by step (medians; bench/startupsteps.cpp), 51 links:"
echo "  $(steps_summary plain.links51)"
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
