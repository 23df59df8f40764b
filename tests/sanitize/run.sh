#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan, runs
# the test suite under them with leak detection, then checks the real bar for leaks from its
# start with 51 links to its close, and after a short soak (bench/soak.py) of every activity.
# Exits non-zero on any failed test or sanitizer report.
#
#   tests/sanitize/run.sh [--build | --test]
#
# --build only makes the build; --test then runs what the plain call runs after it, keeping
# the reports that the build's listing of the tests may have left.
set -euo pipefail
mode=${1:-}
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/tests/sanitize"
build="$root/build-asan"
source "$root/tests/buildoptions.sh"

# Every report goes to a file of its own (<prefix>.<pid>) as well as failing its process:
# a program that the end-to-end suites start and then stop would otherwise have its report
# read by no one.
logs="$build/sanitizer-logs"
[[ $mode == --test ]] || rm -rf "$logs"
mkdir -p "$logs"
# The tests that run the bar at another hour preload libfaketime ahead of the sanitizer's
# runtime; it intercepts only the clock, which the sanitizer leaves alone.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:verify_asan_link_order=0:log_path=$logs/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$logs/ubsan"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"

# The soak's build of the bar (bench/soak/Trellane) steps its hourly colour every second; the
# program and the suite keep the designed interval.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${TEST_BUILD_OPTIONS[@]}" -DTRELLANE_SANITIZE=ON \
    -DTRELLANE_BUILD_TESTS=ON -DTRELLANE_HOURLY_COLOUR_INTERVAL_MS=1000 >/dev/null
# The build itself runs the test programs to list their tests, so the options above apply.
cmake --build "$build" -j "$(nproc)"
[[ $mode == --build ]] && exit 0

status=0
# The table of desktops again for one of each kind of the bar's window (unmanaged, a dock, an
# unmanaged one under a Wayland compositor), not for all nine.
export TRELLANE_SESSIONS=openbox,mutter,sway
# Beside the suite, each on an X server of its own: the real bar checked for leaks from its
# start with 51 links to its close, then a short soak: slides, links removed and added,
# settings changed, colour steps and every window opened, a few times each, then the bar closed
# through its menu so that LeakSanitizer looks at its exit. The soak's memory grows by design
# here (the sanitizer keeps freed blocks), so only descriptors, threads and X resources are
# held to their figures before.
(
    checked=0
    TRELLANE_BINARY="$build/app/Trellane" python3 "$here/leak_check.py" || checked=1
    python3 "$root/bench/soak.py" --binary "$build/bench/soak/Trellane" --slides 20 --links 5 \
        --settings 5 --colour-steps 3 --openings 3 --no-budget || checked=1
    exit "$checked"
) >"$build/leak-check-and-soak.log" 2>&1 &
beside=$!

# The cross-compiler checks build Windows sources and run none of ours: nothing to sanitize.
(cd "$build" && ctest --output-on-failure -j "$TEST_JOBS" --timeout 600 -E '^(windows_build|volume_mingw)_') ||
    status=1

wait "$beside" || status=1
cat "$build/leak-check-and-soak.log"

reports=("$logs"/*)
if [[ -e "${reports[0]}" ]]; then
    echo "Sanitizer reports:" >&2
    for report in "${reports[@]}"; do
        echo "--- $report" >&2
        cat "$report" >&2
    done
    status=1
fi

if ((status == 0)); then
    echo "Sanitizers: no report"
fi
exit "$status"
