#!/usr/bin/env bash
# Times the engine (through the test driver engine_run) against NASM and FASM (from Debian)
# on one generated program of 200,000 instruction lines in each assembler's spelling; prints
# the median times, their ratios and the peak memory of each. Not part of the test suite.
# Usage: bench/engine_vs_peers.sh [build-dir] [--runs N] [--lines N]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
if [[ $# -gt 0 && $1 != --* ]]; then
    build=$1
    shift
fi
if [[ ! -x $build/tests/e2e/engine_run ]]; then
    echo "engine_run is not built in $build (build the tests first)" >&2
    exit 1
fi
exec python3 "$root/bench/engine_vs_peers.py" "$build/tests/e2e/engine_run" "$@"
