#!/usr/bin/env bash
# Start-up cost of headless zelto (offscreen, no window) against zeltocon on a 10-line
# program, in alternating runs; prints both medians and their ratio. Not part of the tests.
# Usage: bench/zelto_startup.sh [build-dir] [--runs N]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
if [[ $# -gt 0 && $1 != --* ]]; then
    build=$1
    shift
fi
for program in buildrunner/zelto console/zeltocon; do
    if [[ ! -x $build/$program ]]; then
        echo "$program is not built in $build" >&2
        exit 1
    fi
done
exec python3 "$root/bench/zelto_startup.py" "$build/buildrunner/zelto" "$build/console/zeltocon" \
    "$root/data" "$@"
