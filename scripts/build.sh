#!/usr/bin/env bash
# Configures and builds everything (plug-in, host layer, tests, benchmarks) in build/.
#
#   scripts/build.sh [--sanitize] [cmake --build arguments ...]
#
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer (ZORVEL_SANITIZE) in a
# directory of its own, build-asan/, without the benchmark. ZORVEL_BUILD_DIR and
# ZORVEL_ASAN_BUILD_DIR choose other directories.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"

sanitize=OFF
if [[ "${1:-}" == "--sanitize" ]]; then
    sanitize=ON
    shift
fi

if [[ "$sanitize" == ON ]]; then
    build_dir="${ZORVEL_ASAN_BUILD_DIR:-$root/build-asan}"
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEL_SANITIZE=ON -DZORVEL_BUILD_BENCHMARKS=OFF)
else
    build_dir="${ZORVEL_BUILD_DIR:-$root/build}"
    options=(-DCMAKE_BUILD_TYPE=Release -DZORVEL_SANITIZE=OFF)
fi

# Sanitized and plain objects never share a directory: switching one over would rebuild it all
# and leave the other configuration stale.
cache="$build_dir/CMakeCache.txt"
if [[ -f "$cache" ]] && grep -q '^ZORVEL_SANITIZE:' "$cache" &&
    ! grep -qx "ZORVEL_SANITIZE:BOOL=$sanitize" "$cache"; then
    echo "build.sh: $build_dir holds a build with ZORVEL_SANITIZE other than $sanitize;" \
        "use another directory" >&2
    exit 1
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$build_dir" -G Ninja "${options[@]}" "${launcher[@]}"
cmake --build "$build_dir" "$@"
