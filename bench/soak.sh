#!/usr/bin/env bash
# The endurance run: a running bar driven through a day's use in a few minutes (bench/soak.py),
# its memory, file descriptors, threads and X resources taken before and after.
#
#   bench/soak.sh            the full run: 1,000 slides (500 down, 500 up), 200 links added and
#                            200 removed, 100 settings changes, 24 hourly colour steps and 50
#                            openings of each window (about 50 minutes on two shared cores)
#   bench/soak.sh --short    20 slides, 5 links, 5 settings changes, 3 colour steps, 3 openings
#   bench/soak.sh OPTIONS    counts of your own, e.g. --slides 100 --links 10 (see --help)
#
# The bar is built as bench/soak/Trellane in build-bench (TRELLANE_SOAK_BUILD names another
# build folder), with its hourly colour stepping every second; the program itself keeps the
# designed interval. Exits non-zero when a step failed or a budget was broken.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

args=()
for arg in "$@"; do
    case $arg in
        --short) args+=(--slides 20 --links 5 --settings 5 --colour-steps 3 --openings 3) ;;
        -h | --help) sed -n '2,13p' "$0"; python3 bench/soak.py --help; exit 0 ;;
        *) args+=("$arg") ;;
    esac
done

source ./deps.sh
install_packages "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

build=${TRELLANE_SOAK_BUILD:-$repo/build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELLANE_BUILD_TESTS=OFF \
    -DTRELLANE_HOURLY_COLOUR_INTERVAL_MS=1000 >/dev/null
cmake --build "$build" -j "$(nproc)" --target trellane_soak_bar

# The session's home lies in the build folder rather than in /tmp: the open-file dialog lists
# every folder along the path typed into it, and the machine's /tmp may hold anything.
exec python3 bench/soak.py --binary "$build/bench/soak/Trellane" --session-folder "$build/soak-session" \
    --progress "${args[@]}"
