#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
install_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
