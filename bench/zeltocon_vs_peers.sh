#!/usr/bin/env bash
# Times zeltocon against NASM and FASM (from Debian) on one generated program of 200,000
# instruction lines in each assembler's spelling; prints the median times, their ratios and
# the peak memory of each. Not part of the test suite.
# Usage: bench/zeltocon_vs_peers.sh [build-dir] [--runs N] [--lines N]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
if [[ $# -gt 0 && $1 != --* ]]; then
    build=$1
    shift
fi
if [[ ! -x $build/console/zeltocon ]]; then
    echo "zeltocon is not built in $build (scripts/setup.sh builds it)" >&2
    exit 1
fi
exec python3 "$root/bench/zeltocon_vs_peers.py" "$build/console/zeltocon" "$@"
