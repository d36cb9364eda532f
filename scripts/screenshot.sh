#!/usr/bin/env bash
# Starts zeltoide on a virtual X display (with openbox as window manager when installed) and
# saves a picture of the screen. With a file to open, the splash is closed and the file is
# opened as a user would: Ctrl+O, its path typed into the Open dialog, Enter (needs xdotool).
# Usage: scripts/screenshot.sh [build-dir] [picture.png] [seconds to wait] [file to open]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(realpath -m "${2:-$root/zeltoide.png}")
wait=${3:-3}
open_file=${4:+$(realpath -m "$4")}
ide="$build/IDE/zeltoide"
[[ -x "$ide" ]] || { echo "screenshot: $ide not built (run scripts/setup.sh)" >&2; exit 1; }
if [[ -n "$open_file" ]] && ! command -v xdotool >/dev/null; then
    echo "screenshot: opening a file needs xdotool" >&2
    exit 1
fi

work=$(mktemp -d)
xvfb_pid=
ide_pid=
wm_pid=
cleanup() {
    [[ -n "$ide_pid" ]] && kill "$ide_pid" 2>/dev/null || true
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$fd" display || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
exec {fd}<&-
if command -v openbox >/dev/null; then
    DISPLAY=":$display" openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
fi

# A configuration and data folder of its own, so the user's settings stay untouched.
(cd "$work" && DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    QT_QPA_PLATFORM=xcb \
    exec "$ide") >"$work/ide.log" 2>&1 &
ide_pid=$!
sleep "$wait"
kill -0 "$ide_pid" 2>/dev/null || { echo "screenshot: zeltoide ended early" >&2; cat "$work/ide.log" >&2; exit 1; }
if [[ -n "$open_file" ]]; then
    key() { DISPLAY=":$display" xdotool "$@"; sleep 1; }
    key key alt+c # the splash's "Close"
    key key ctrl+o
    key type --delay 20 "$open_file"
    key key Return
    sleep "$wait"
fi
DISPLAY=":$display" xwd -root -silent | convert xwd:- "png:$out"
echo "screenshot: $out"
