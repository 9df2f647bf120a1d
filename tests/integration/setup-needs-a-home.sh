#!/usr/bin/env bash
# setup.sh with HOME unset or empty: one line on stderr and exit 1, before it installs, builds or
# writes anything. It runs in a stand-in checkout whose install and build scripts only record
# that they ran, so that a failure here never reaches the real ones.
#
# Usage: setup-needs-a-home.sh <setup.sh>
set -euo pipefail

setup="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/zorvel-setup-home.XXXXXX")"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/checkout/scripts" "$work/cwd"
cp "$setup" "$work/checkout/scripts/setup.sh"
for script in install-deps.sh build.sh; do
    printf '#!/bin/sh\ntouch "%s/ran-%s"\n' "$work" "$script" >"$work/checkout/scripts/$script"
    chmod +x "$work/checkout/scripts/$script"
done

failures=0
for home in unset empty; do
    if [[ $home == unset ]]; then
        environment=(env -u HOME)
    else
        environment=(env HOME=)
    fi

    status=0
    (cd "$work/cwd" && "${environment[@]}" ZORVEL_BUILD_DIR="$work/build" \
        bash "$work/checkout/scripts/setup.sh") >"$work/out" 2>"$work/err" || status=$?
    ran="$(cd "$work" && ls -d ran-* build cwd/* 2>/dev/null | tr '\n' ' ' || true)"

    if ((status != 1)) || [[ $(wc -l <"$work/err") -ne 1 ]] || ! grep -q HOME "$work/err" ||
        [[ -s "$work/out" || -n "$ran" ]]; then
        echo "HOME $home: exit $status, ran or wrote: ${ran:-nothing}; stderr:"
        cat "$work/err"
        failures=$((failures + 1))
    fi

    rm -rf "$work"/ran-* "$work/build"
done

echo "setup.sh with HOME unset and empty: $failures failed"
((failures == 0))
