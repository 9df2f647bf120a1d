#!/usr/bin/env bash
# Installs everything that building, testing and benchmarking Zorvel needs, from Debian's
# packages. Safe to run again: it only asks apt when something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source juce-tools
    libgtest-dev libbenchmark-dev
    xvfb xauth x11-utils openbox
    # JUCE's Linux fonts read the typeface files directly: without one, no text is drawn.
    fonts-dejavu-core
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo_if_needed() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

echo "Installing: ${missing[*]}"
sudo_if_needed apt-get update -qq
DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -qq --no-install-recommends "${missing[@]}"
