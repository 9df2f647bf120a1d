#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite under a private
# X server.
#
#   scripts/test.sh              in build/ (or $ZORVEL_BUILD_DIR)
#   scripts/test.sh --sanitize   under AddressSanitizer and UndefinedBehaviorSanitizer, in
#                                build-asan/ (or $ZORVEL_ASAN_BUILD_DIR)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
    echo "usage: scripts/test.sh [--sanitize]" >&2
    exit 2
}

build_options=()
build_dir="${ZORVEL_BUILD_DIR:-$root/build}"

if (($# > 1)); then
    usage
elif (($# == 1)); then
    [[ "$1" == "--sanitize" ]] || usage
    build_options=(--sanitize)
    build_dir="${ZORVEL_ASAN_BUILD_DIR:-$root/build-asan}"
fi

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "${build_options[@]}"

cd "$build_dir"
"$root/scripts/with-display.sh" ctest --output-on-failure --timeout 600 -j "$(nproc)"
