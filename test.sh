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
(cd "$build" && ctest --output-on-failure -j "$TEST_JOBS" --timeout 600) || status=1

# The readers of outside data, fuzzed briefly with sanitizers (tests/fuzz/run.sh runs longer).
if [[ -x tests/fuzz/run.sh ]]; then
    tests/fuzz/run.sh --runs 20000 || status=1
fi

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer, and a leak check.
if [[ -x tests/sanitize/run.sh ]]; then
    tests/sanitize/run.sh || status=1
fi

exit "$status"
