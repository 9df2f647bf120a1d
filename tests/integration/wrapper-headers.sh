#!/usr/bin/env bash
# Fails when a translation unit of the VST3 wrapper read a header of the installed
# juce_audio_plugin_client module: the wrapper is compiled from the patched copy, and the
# installed headers beside it would be a second copy of the same declarations.
#
#   wrapper-headers.sh <build dir> <installed module dir> <object file>...
set -euo pipefail

build_dir="$1"
installed_module="$2"
shift 2

objects=()
for object in "$@"; do
    objects+=("${object#"$build_dir"/}")
done

# Ninja keeps the headers each object was compiled from.
deps="$(ninja -C "$build_dir" -t deps "${objects[@]}")"

if ! grep -q "patched-juce" <<<"$deps"; then
    echo "wrapper-headers.sh: no headers recorded for the wrapper's objects" >&2
    exit 1
fi

if grep -F "$installed_module" <<<"$deps"; then
    echo "wrapper-headers.sh: the wrapper read the installed module's headers above" >&2
    exit 1
fi
