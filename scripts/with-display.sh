#!/usr/bin/env bash
# Runs a command under a private X server with a window manager, as the editor tests need.
#
# JUCE's X11 code expects a window manager and its atoms (WM_PROTOCOLS, _NET_WM_STATE and so
# on); a bare Xvfb has none. A small window manager stays connected for the whole run.
#
# The server picks a free display number itself (-displayfd), so runs started at once never
# share a server. If the server or the window manager does not come up, the script says so and
# fails without running the command.
set -euo pipefail

if [[ -n "${ZORVEL_KEEP_DISPLAY:-}" && -n "${DISPLAY:-}" ]]; then
    exec "$@"
fi

startup_seconds=30

work_dir="$(mktemp -d "${TMPDIR:-/tmp}/zorvel-display.XXXXXX")"
xvfb_pid=""
wm_pid=""

cleanup() {
    local pid
    for pid in $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work_dir"
}
trap cleanup EXIT

fail() {
    echo "with-display.sh: $1" >&2
    if [[ -s "$2" ]]; then
        echo "with-display.sh: the last lines of its output:" >&2
        tail -n 20 "$2" >&2
    fi
    exit 1
}

# Xvfb writes the display number to the descriptor once it accepts connections. Without
# -noreset it would reset whenever its last client leaves, such as one of the checks below,
# and refuse the connections that arrive meanwhile (the window manager's among them).
: >"$work_dir/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
    3>"$work_dir/display" >"$work_dir/xvfb.log" 2>&1 &
xvfb_pid=$!

display_number=""
for _ in $(seq 1 $((startup_seconds * 10))); do
    if IFS= read -r line <"$work_dir/display" && [[ "$line" =~ ^[0-9]+$ ]]; then
        display_number="$line"
        break
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb exited before it was ready" "$work_dir/xvfb.log"
    sleep 0.1
done
[[ -n "$display_number" ]] || fail "Xvfb did not start within ${startup_seconds} s" "$work_dir/xvfb.log"

export DISPLAY=":${display_number}"

# Waits until the check passes; fails if the process it waits for exits or time runs out.
wait_until() {
    local what="$1" pid="$2" log="$3"
    shift 3
    for _ in $(seq 1 $((startup_seconds * 10))); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || fail "$what exited on $DISPLAY before it was ready" "$log"
        sleep 0.1
    done
    fail "$what did not come up on $DISPLAY within ${startup_seconds} s" "$log"
}

server_answers() {
    xprop -root >/dev/null 2>&1
}

# The window manager is there once the root window names its check window and that window
# names the manager back (the EWMH handshake).
window_manager_ready() {
    local check
    check="$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*')" ||
        return 1
    xprop -id "$check" -notype _NET_WM_NAME 2>/dev/null | grep -q '='
}

wait_until Xvfb "$xvfb_pid" "$work_dir/xvfb.log" server_answers

openbox --sm-disable >"$work_dir/openbox.log" 2>&1 &
wm_pid=$!
wait_until openbox "$wm_pid" "$work_dir/openbox.log" window_manager_ready

"$@"
