#!/usr/bin/env bash
# Builds, assembles the COM example examples/zeltocon/hello.asm with zeltocon and runs it in
# DOSBox without a display, then prints what the program wrote.
# Usage: scripts/demo.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$root/scripts/setup.sh" "$build" >"$work/build.log" 2>&1; then
    tail -20 "$work/build.log" >&2
    echo "demo: the build failed" >&2
    exit 1
fi

cp "$root/examples/zeltocon/hello.asm" "$work/"
(cd "$work" && "$build/console/zeltocon" hello.asm) | grep -E "errors|Output size"

cat >"$work/demo.conf" <<CONF
[sdl]
output=surface
[mixer]
nosound=true
[autoexec]
mount c "$work"
c:
HELLO.COM > HELLO.OUT
exit
CONF
HOME="$work" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 60 dosbox -conf "$work/demo.conf" -noconsole -exit >/dev/null 2>&1 || true
if [[ ! -s "$work/HELLO.OUT" ]]; then
    echo "demo: the program printed nothing" >&2
    exit 1
fi
echo "--- HELLO.COM in DOSBox printed:"
tr -d '\r' <"$work/HELLO.OUT"
