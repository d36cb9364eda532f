#!/usr/bin/env bash
# Builds, assembles the COM example examples/engine/hello_com.asm with zelto (the build runner,
# headless on Qt's offscreen platform) and the engine's data sources of data/, runs it in DOSBox
# without a display, then prints what the program wrote.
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

cp "$root/examples/engine/hello_com.asm" "$work/hello.asm"
cat >"$work/asmcfg.ini" <<INI
MAINSOURCE=hello.asm
INITSOURCE=$root/data/init.zds
ENDSOURCE=$root/data/end.zds
OUTPUTFILE=HELLO
INI
if ! (cd "$work" && QT_QPA_PLATFORM=offscreen "$build/buildrunner/zelto" >"$work/zelto.log" 2>&1); then
    cat "$work/zelto.log" >&2
    echo "demo: zelto did not build HELLO.COM" >&2
    exit 1
fi
grep -E "^(ERROR|WARNING|Output Size)" "$work/zelto.log"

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
