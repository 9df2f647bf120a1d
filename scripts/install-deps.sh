#!/usr/bin/env bash
# Installs everything that building, testing and benchmarking Zorvel needs, from Debian's
# packages. Safe to run again: it only asks apt when something is missing.
#
#   scripts/install-deps.sh [--fuzz]   --fuzz adds clang's toolchain for the fuzz targets
#
# apt's detailed output goes to a log file whose path is printed; the screen gets one line per
# phase with apt's own progress figures, and the log's last lines if a phase fails.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source juce-tools
    # The host tool reads audio files through libsndfile.
    libsndfile1-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth x11-utils openbox
    # JUCE's Linux fonts read the typeface files directly: without one, no text is drawn.
    fonts-dejavu-core
)

if [[ "${1:-}" == "--fuzz" ]]; then
    # libFuzzer and the sanitizers' runtime come with clang; llvm-14 brings the symbolizer that
    # names the frames of clang's sanitizer reports.
    packages+=(clang-14 libclang-rt-14-dev llvm-14)
elif (($# > 0)); then
    echo "usage: scripts/install-deps.sh [--fuzz]" >&2
    exit 2
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

if [[ $(id -u) -ne 0 ]] && ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: missing packages: ${missing[*]}" >&2
    echo "install-deps.sh: run this script as root, or install sudo, to install them" >&2
    exit 1
fi

log_dir="${ZORVEL_BUILD_DIR:-$root/build}"
mkdir -p "$log_dir"
log="$log_dir/install-deps.log"
: >"$log"

# apt runs as root with debconf's non-interactive frontend. The variable is set by env under
# sudo: sudo resets the environment, so one set in front of sudo never reaches apt.
as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        env DEBIAN_FRONTEND=noninteractive "$@"
    else
        sudo env DEBIAN_FRONTEND=noninteractive "$@"
    fi
}

# apt-get with its machine-readable progress (APT::Status-Fd) on standard output and all its
# other output, dpkg's included, on standard error. The descriptors are set up inside the
# root shell, because sudo closes every descriptor above the standard three.
apt_get() {
    as_root sh -c 'exec apt-get -o APT::Status-Fd=3 "$@" 3>&1 1>&2' apt-get "$@"
}

# Reads apt's status lines ("dlstatus:3:42.5:Retrieving file 3 of 80",
# "pmstatus:libc6:amd64:42.5:Installing ...") and, on a terminal, keeps the phase's line
# showing the percentage: the first number after the item, whose name may hold colons.
show_progress() {
    local title="$1" line field
    local -a fields
    while IFS= read -r line; do
        [[ -t 1 && ($line == dlstatus:* || $line == pmstatus:*) ]] || continue
        IFS=: read -r -a fields <<<"$line"
        for field in "${fields[@]:2}"; do
            if [[ $field =~ ^([0-9]+)(\.[0-9]*)?$ ]]; then
                printf '\r==> %s ... %3d%%' "$title" "${BASH_REMATCH[1]}"
                break
            fi
        done
    done
}

# The phase's line: on a terminal it is redrawn with each figure, elsewhere it is written
# once and its outcome appended.
finish_line() {
    if [[ -t 1 ]]; then
        printf '\r==> %s ... %s\n' "$1" "$2"
    else
        printf '%s\n' "$2"
    fi
}

# Runs one phase: one line on the screen, everything else in the log.
phase() {
    local title="$1" status
    shift
    printf '==> %s ... ' "$title"
    printf '\n==> %s: apt-get %s\n' "$title" "$*" >>"$log"

    set +e
    apt_get "$@" 2>>"$log" | show_progress "$title"
    status="${PIPESTATUS[0]}"
    set -e

    if ((status == 0)); then
        finish_line "$title" "done"
        return
    fi

    finish_line "$title" "failed"
    echo "install-deps.sh: apt-get $1 failed (exit $status); the last lines of $log:" >&2
    tail -n 25 "$log" >&2
    exit "$status"
}

# The size of what is still to be downloaded, from the archive URIs apt would fetch.
download_size() {
    printf '\n==> Sizing the download: apt-get install --print-uris\n' >>"$log"
    as_root apt-get install -qq --print-uris --no-install-recommends "${missing[@]}" 2>>"$log" |
        awk -F"'" 'NF >= 3 { split ($3, f, " "); bytes += f[2]; files++ }
            END { if (files == 0) { printf "all in apt'"'"'s cache already"; exit }
                  unit = bytes >= 1e6 ? "MB" : "kB"; scale = bytes >= 1e6 ? 1e6 : 1e3
                  printf "%.0f %s in %d archive%s", bytes / scale, unit, files,
                      files == 1 ? "" : "s" }'
}

# "1 package", "2 packages".
count_of() {
    if (($1 == 1)); then
        printf '%s %s' "$1" "$2"
    else
        printf '%s %ss' "$1" "$2"
    fi
}

echo "Installing $(count_of ${#missing[@]} "missing package"): ${missing[*]}"
echo "apt's full output goes to $log"

phase "Updating the package lists" update
size="$(download_size)" || size="size unknown"
phase "Downloading the packages ($size)" \
    install -y --download-only --no-install-recommends "${missing[@]}"
phase "Installing and configuring them" install -y --no-install-recommends "${missing[@]}"
echo "Installed: ${missing[*]}"
