#!/usr/bin/env bash
# Runs a command under a private X server with a window manager, as the editor tests need.
#
# JUCE's X11 code expects the window manager's atoms (WM_PROTOCOLS, _NET_WM_STATE and so on)
# to exist; a bare Xvfb has none and forgets interned atoms whenever its last client leaves.
# A small window manager stays connected for the whole run and provides them.
set -euo pipefail

if [[ -n "${ZORVEL_KEEP_DISPLAY:-}" && -n "${DISPLAY:-}" ]]; then
    exec "$@"
fi

display_number=$((90 + RANDOM % 100))
while [[ -e "/tmp/.X11-unix/X${display_number}" || -e "/tmp/.X${display_number}-lock" ]]; do
    display_number=$((display_number + 1))
done

export DISPLAY=":${display_number}"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""

cleanup() {
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!

for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

"$@"
