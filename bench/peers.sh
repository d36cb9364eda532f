#!/usr/bin/env bash
# Times zelto (headless) and zeltocon against FASM, NASM and YASM on one generated real-mode
# program after checking that all five give the same bytes; see peers.py. Not part of the
# test suite. Measure Release builds:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-rel --target zelto zeltocon
# Usage: bench/peers.sh [build-dir] [--sizes 10,200000,1000000] [--runs N] [--tools LIST]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
if [[ $# -gt 0 && $1 != --* ]]; then
    build=$1
    shift
fi
exec python3 "$root/bench/peers.py" --zelto "$build/buildrunner/zelto" \
    --zeltocon "$build/console/zeltocon" "$@"
