#!/usr/bin/env bash
# Builds the coverage-guided fuzz targets with clang, AddressSanitizer and UBSan in build-fuzz/
# (or $ZORVEL_FUZZ_BUILD_DIR) and runs each of them for a while, all at once.
#
#   scripts/fuzz.sh [--time=<seconds>] [--seed=<n>] [target ...]
#
# --time   how long each target runs (default 60 s)
# --seed   the fuzzer's random seed, for a repeatable run (default: a new one each run)
# target   the targets to run (default: all; the names are in the build's fuzz-targets.txt)
#
# Each target starts from its committed corpus (tests/fuzz/corpus/<name>/, read only) and keeps
# what it learns in build-fuzz/corpus/<name>/ for the next run. A finding (a crash, a sanitizer
# report, a failed check, a hang or a run-away allocation) stops the target, is saved under
# build-fuzz/findings/<name>/ and fails the script; copy the input into the committed corpus
# once it is fixed, so that the ordinary test run replays it.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ZORVEL_FUZZ_BUILD_DIR:-$root/build-fuzz}"

usage() {
    echo "usage: scripts/fuzz.sh [--time=<seconds>] [--seed=<n>] [target ...]" >&2
    exit 2
}

seconds=60
seed=0
targets=()

for argument in "$@"; do
    case "$argument" in
    --time=*) seconds="${argument#--time=}" ;;
    --seed=*) seed="${argument#--seed=}" ;;
    -*) usage ;;
    *) targets+=("$argument") ;;
    esac
done

[[ "$seconds" =~ ^[1-9][0-9]*$ && "$seed" =~ ^[0-9]+$ ]] || usage

"$root/scripts/install-deps.sh" --fuzz

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEL_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build_dir"

declare -A corpus_of
while read -r name corpus; do
    corpus_of["$name"]="$corpus"
done <"$build_dir/fuzz-targets.txt"

if ((${#targets[@]} == 0)); then
    mapfile -t targets < <(printf '%s\n' "${!corpus_of[@]}" | sort)
fi

for name in "${targets[@]}"; do
    [[ -n "${corpus_of[$name]:-}" ]] || {
        echo "fuzz.sh: no target $name (there are: ${!corpus_of[*]})" >&2
        exit 2
    }
done

# The same checks as the sanitized tests, and frames named by clang's own symbolizer.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer

# One input may take at most this long and this much memory before it counts as a finding.
input_timeout_seconds=20
memory_limit_mb=2048

run_target() {
    local name="$1" work="$build_dir/corpus/$1" findings="$build_dir/findings/$1"
    mkdir -p "$work" "$findings"

    "$build_dir/tests/fuzz/$name" -max_total_time="$seconds" -seed="$seed" \
        -timeout="$input_timeout_seconds" -rss_limit_mb="$memory_limit_mb" \
        -malloc_limit_mb="$memory_limit_mb" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "${corpus_of[$name]}" \
        >"$build_dir/logs/$name.log" 2>&1
}

mkdir -p "$build_dir/logs"
echo "Fuzzing ${targets[*]} for $seconds s each (seed $seed); logs in $build_dir/logs"

declare -A pid_of
for name in "${targets[@]}"; do
    run_target "$name" &
    pid_of["$name"]=$!
done

failed=0
for name in "${targets[@]}"; do
    log="$build_dir/logs/$name.log"

    if wait "${pid_of[$name]}"; then
        # libFuzzer's last progress line holds the coverage; its final statistics the speed.
        coverage="$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)"
        runs="$(grep -oE 'stat::number_of_executed_units: +[0-9]+' "$log" | grep -oE '[0-9]+$' || true)"
        speed="$(grep -oE 'stat::average_exec_per_sec: +[0-9]+' "$log" | grep -oE '[0-9]+$' || true)"
        echo "$name: no finding; ${runs:-?} runs, ${speed:-?} per second, ${coverage:-coverage unknown}"
    else
        failed=1
        echo "$name: FINDING; the last lines of $log:" >&2
        tail -n 40 "$log" >&2
        echo "$name: the input is in $build_dir/findings/$name/" >&2
    fi
done

exit "$failed"
