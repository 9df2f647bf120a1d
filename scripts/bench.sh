#!/usr/bin/env bash
# Builds and runs the processBlock benchmark; extra arguments go to Google Benchmark
# (for example --benchmark_repetitions=5).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ZORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target ZorvelBenchmarks
"$build_dir/bench/ZorvelBenchmarks" "$@"
