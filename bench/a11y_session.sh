#!/usr/bin/env bash
# Runs a command as under a screen reader: on a virtual X display, in a D-Bus session of its
# own with the accessibility bus and its registry running and Qt's accessibility forced on.
# With --off the same display and session, accessibility left off, for comparison.
# Usage: bench/a11y_session.sh [--off] command [arguments]
set -euo pipefail
if [[ -z ${A11Y_SESSION_INNER:-} ]]; then
    off=
    if [[ ${1:-} == --off ]]; then
        off=1
        shift
    fi
    [[ $# -gt 0 ]] || { echo "usage: $0 [--off] command [arguments]" >&2; exit 2; }
    for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher \
                /usr/libexec/at-spi2-registryd; do
        command -v "$tool" >/dev/null || { echo "$tool is missing (at-spi2-core, xvfb)" >&2; exit 1; }
    done
    export A11Y_SESSION_INNER=1 A11Y_SESSION_OFF=$off
    exec dbus-run-session -- "$0" "$@"
fi

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

number=90
while [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]]; do number=$((number + 1)); done
display=:$number
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X${display#:} ]] && break
    sleep 0.1
done
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb

if [[ -z $A11Y_SESSION_OFF ]]; then
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    pids+=($!)
    # The registry comes up on the accessibility bus the launcher starts.
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
            grep -q true && break
        sleep 0.1
    done
    /usr/libexec/at-spi2-registryd >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.5
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
else
    export QT_ACCESSIBILITY=0
    unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
fi
"$@"
