#!/usr/bin/env bash
# Installs what Trellane needs, builds it in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
install_packages "${RUN_PACKAGES[@]}"

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELLANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/app/Trellane"
