#!/usr/bin/env bash
# Installs what Zorvel needs, builds it, installs the bundle into ~/.vst3 and loads it there
# through the host layer to show what a host sees.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ZORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

bundle="$build_dir/source/Zorvel_artefacts/Release/VST3/Zorvel.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Zorvel.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Zorvel.vst3"

"$build_dir/host/zorvel-host" info "$HOME/.vst3/Zorvel.vst3"
