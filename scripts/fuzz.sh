#!/usr/bin/env bash
# Fuzzes every harness of fuzz/ for the given seconds each (default 60), starting from the
# committed seeds and the corpus grown by earlier runs in build-fuzz/work/. Builds build-fuzz
# with clang first. FUZZ_JOBS=N runs N harnesses at a time (default 1); FUZZ_ONLY="a b" picks
# harnesses by name. Findings land in build-fuzz/work/<name>/.
#
# scripts/fuzz.sh --short <harness> <seconds> is the test suite's pass: every seed once, then
# the given seconds of fuzzing, in a scratch folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

options() { # name -> libFuzzer options shared by both modes
    local name=$1 opts=(-timeout=20 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1)
    [[ -f "$root/fuzz/dict/$name.dict" ]] && opts+=("-dict=$root/fuzz/dict/$name.dict")
    printf '%s\n' "${opts[@]}"
}

seeds() { # name -> the folders of its seeds: its own, and the examples where they fit
    local name=$1
    echo "$root/fuzz/corpus/$name"
    case $name in
    con_source) echo "$root/examples/zeltocon" ;;
    engine_main) echo "$root/examples/engine" ;;
    esac
}

if [[ "${1:-}" == --short ]]; then
    # Absolute: the run below changes into its scratch folder.
    harness=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") seconds=$3
    name=$(basename "$harness" _fuzz)
    work=$(mktemp -d "${TMPDIR:-/tmp}/zelto-fuzz-short-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir "$work/new"
    mapfile -t opts < <(options "$name")
    mapfile -t from < <(seeds "$name")
    cd "$work"
    "$harness" "${opts[@]}" -max_total_time="$seconds" -artifact_prefix="$work/" \
        "$work/new" "${from[@]}" 2>"$work/log" || {
        tail -n 60 "$work/log"
        for f in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
            [[ -f "$f" ]] && { echo "input $f:"; od -c "$f" | head -20; }
        done
        exit 1
    }
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units)' "$work/log" || true
    exit 0
fi

seconds=${1:-60}
build=$root/build-fuzz
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZELTO_FUZZ=ON
fi
cmake --build "$build" -j "$(nproc)"

names=()
for f in "$root"/fuzz/*_fuzz.cpp; do names+=("$(basename "$f" _fuzz.cpp)"); done
[[ -n "${FUZZ_ONLY:-}" ]] && read -r -a names <<<"$FUZZ_ONLY"

run_one() {
    local name=$1 work=$build/work/$1
    mkdir -p "$work/corpus"
    mapfile -t opts < <(options "$name")
    mapfile -t from < <(seeds "$name")
    local rc=0
    (cd "$work" && "$build/fuzz/${name}_fuzz" "${opts[@]}" -max_total_time="$seconds" \
        -artifact_prefix="$work/" "$work/corpus" "${from[@]}" >"$work/log" 2>&1) || rc=$?
    echo "$name: exit $rc, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log" |
        grep -o '[0-9]*$' || echo '?') executions (log: $work/log)"
    return $rc
}

status=0
jobs=${FUZZ_JOBS:-1}
pids=()
for name in "${names[@]}"; do
    run_one "$name" &
    pids+=($!)
    if ((${#pids[@]} >= jobs)); then
        wait "${pids[0]}" || status=1
        pids=("${pids[@]:1}")
    fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
