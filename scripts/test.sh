#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite under a private
# X server.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ZORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

cd "$build_dir"
"$root/scripts/with-display.sh" ctest --output-on-failure --timeout 600 -j "$(nproc)"
