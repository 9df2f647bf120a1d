#!/usr/bin/env bash
# Several private X displays started at once: each run gets a server of its own with its window
# manager on it, so that no run's windows land on another run's server.
#
# Usage: private-displays.sh <with-display.sh> [runs]
set -euo pipefail

with_display="$1"
runs="${2:-6}"
results="$(mktemp -d "${TMPDIR:-/tmp}/zorvel-displays.XXXXXX")"
trap 'rm -rf "$results"' EXIT

pids=()
for run in $(seq 1 "$runs"); do
    # shellcheck disable=SC2016 # DISPLAY is the private one, expanded inside
    env -u ZORVEL_KEEP_DISPLAY "$with_display" \
        sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" && echo "$DISPLAY"' \
        >"$results/$run" 2>&1 &
    pids+=("$!")
done

failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=$((failed + 1))
done

reported="$(cat "$results"/* | grep -c '^:[0-9]*$' | tr -d ' ')"
distinct_displays="$(cat "$results"/* | grep '^:[0-9]*$' | sort -u | wc -l | tr -d ' ')"
echo "$runs private displays started at once: $failed failed, $distinct_displays distinct displays"

if ((failed > 0 || reported != runs || distinct_displays != runs)); then
    cat "$results"/* >&2
    exit 1
fi
