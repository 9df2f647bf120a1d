#!/usr/bin/env bash
# Configures and builds everything (plug-in, host layer, tests, benchmarks) in build/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ZORVEL_BUILD_DIR:-$root/build}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build "$build_dir" "$@"
