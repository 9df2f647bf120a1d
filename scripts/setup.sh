#!/usr/bin/env bash
# Installs what Zorvel needs, builds it, installs the bundle into ~/.vst3, loads it there
# through the host layer to show what a host sees, and renders a short example to listen to.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ZORVEL_BUILD_DIR:-$root/build}"

# The bundle goes into $HOME/.vst3: without a home that would be /.vst3, replaced as root.
if [[ -z "${HOME:-}" ]]; then
    echo "setup.sh: HOME is unset or empty, so there is no ~/.vst3 to install into" >&2
    exit 1
fi

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

bundle="$build_dir/source/Zorvel_artefacts/Release/VST3/Zorvel.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Zorvel.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Zorvel.vst3"

"$build_dir/host/zorvel-host" info "$HOME/.vst3/Zorvel.vst3"

# The example: a steady tone keyed by a sidechain of decaying pulses, 60 % wet.
example_dir="$build_dir/example"
"$build_dir/host/zorvel-host" example "$example_dir"
"$build_dir/host/zorvel-host" render "$example_dir/tone.wav" "$example_dir/pulses.wav" \
    "$example_dir/zorvel-example.wav" --bundle="$HOME/.vst3/Zorvel.vst3" \
    DetectThreshold=-30 MovingAverage=256 Cutoff=4000 Mix=0.6
echo "Example rendered: $example_dir/zorvel-example.wav"
