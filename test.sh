#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
source tests/buildoptions.sh
install_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

status=0

build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${TEST_BUILD_OPTIONS[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"

# The suite mostly waits for X servers and the program under test. Meanwhile the readers of
# outside data are fuzzed briefly with sanitizers (tests/fuzz/run.sh runs longer) and the
# sanitizer build is made, at the lowest priority: on the processor time the suite leaves.
background="$build/background"
mkdir -p "$background"
nice -n 19 tests/fuzz/run.sh --runs 20000 >"$background/fuzz.log" 2>&1 &
fuzz=$!
nice -n 19 tests/sanitize/run.sh --build >"$background/sanitize-build.log" 2>&1 &
sanitize_build=$!

(cd "$build" && ctest --output-on-failure -j "$TEST_JOBS" --timeout 600) || status=1

wait "$fuzz" || status=1
cat "$background/fuzz.log"
if ! wait "$sanitize_build"; then
    cat "$background/sanitize-build.log"
    status=1
fi

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer, and a leak check.
tests/sanitize/run.sh --test || status=1

exit "$status"
