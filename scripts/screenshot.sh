#!/usr/bin/env bash
# Starts zeltoide on a virtual X display (with openbox as window manager when installed) and
# saves a picture of the screen. With a file to open, the splash is closed and the file is
# opened as a user would: Ctrl+O, its path typed into the Open dialog, Enter (needs xdotool).
# Usage: scripts/screenshot.sh [build-dir] [picture.png] [seconds to wait] [file to open | scene]
#        scripts/screenshot.sh --windows [build-dir] [folder]
# --windows saves pictures of windows in use instead (the file encryptor with its boxes, picture
# windows): the window tests drive them as a user would, with real message boxes, and grab the
# screen at each step, into folder (default shots/).
#
# A scene prepares files and then acts as a user would, taking pictures on the way; each
# picture is saved next to picture.png with the step's name added (zeltoide-<step>.png):
#   library  an installed library on the "Lib" tab, opened in its window, its settings page,
#            and the library dialog.
# These scenes use xdotool and name their pictures zeltoide-<scene>-<step>.png:
#   packages   a project with files packed with "Create Package...", a package extracted with
#              "Extract...", then a broken package refused
#   compilers  the compiler editor: a slot stored and moved, an export refused without a name
#   todo       the to-do list: shown, rows added through the action dialog, one ticked off
#   files      the "Files" tab in the root folder holding samples: a file previewed and copied
#   hex        a hex viewer from File > New > "&Hex Viewer" showing a sample through Open...
#   web        the help page (F1, from a help folder written here), a link followed, Go Back
#   config     the configuration dialog and two of its pages, then the file-type editor
# SHOT_ACTIONS="..." replaces a scene's actions: ";"-separated steps "click X Y",
# "dclick X Y", "key NAME" (an X key name), "sleep SECONDS", "shot NAME" (the screen) and
# "wshot NAME TITLE" (the one window of that title: the server draws windows such as the
# about window and the dialogs apart from the screen, so they show black in a "shot").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
windows=
if [[ "${1:-}" == --windows ]]; then
    windows=1
    shift
fi
build=$(cd "${1:-$root/build}" && pwd)
out=$(realpath -m "${2:-$root/zeltoide.png}")
wait=${3:-3}
scene=
open_file=
case ${4:-} in
"") ;;
library | packages | compilers | todo | files | hex | web | config) scene=$4 ;;
*) open_file=$(realpath -m "$4") ;;
esac
ide="$build/IDE/zeltoide"
[[ -n "$windows" ]] && { out=$(realpath -m "${2:-$root/shots}"); ide="$build/tests/ide/ide_filetools_tests"; }
[[ -x "$ide" ]] || { echo "screenshot: $ide not built (run scripts/setup.sh)" >&2; exit 1; }
if [[ -n "$open_file" ]] && ! command -v xdotool >/dev/null; then
    echo "screenshot: opening a file needs xdotool" >&2
    exit 1
fi
case $scene in
packages | compilers | todo | files | hex | web | config)
    for tool in openbox xdotool; do
        command -v "$tool" >/dev/null || { echo "screenshot: $scene needs $tool" >&2; exit 1; }
    done
    ;;
esac

work=$(mktemp -d)
xvfb_pid=
wm_pid=
ide_pid=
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

shot() { # name -> picture beside $out ("" for $out itself)
    local file=$out
    [[ -n "$1" ]] && file="${out%.png}-$1.png"
    DISPLAY=":$display" xwd -root -silent | convert xwd:- "png:$file"
    echo "screenshot: $file"
}

wshot() { # name title -> picture of the one window of that title
    local file="${out%.png}-$1.png"
    DISPLAY=":$display" xwd -silent -name "$2" | convert xwd:- "png:$file"
    echo "screenshot: $file"
}

# Pointer and keys through the XTest extension.
xtest() {
    DISPLAY=":$display" python3 - "$@" <<'EOF'
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
t = ctypes.cdll.LoadLibrary("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_ulong]
t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
d = x.XOpenDisplay(None)
what, args = sys.argv[1], sys.argv[2:]
if what in ("click", "dclick"):
    t.XTestFakeMotionEvent(d, -1, int(args[0]), int(args[1]), 0)
    x.XFlush(d)
    time.sleep(0.1)
    for _ in range(2 if what == "dclick" else 1):
        t.XTestFakeButtonEvent(d, 1, 1, 0)
        t.XTestFakeButtonEvent(d, 1, 0, 0)
        x.XFlush(d)
        time.sleep(0.05)
elif what == "key":
    code = x.XKeysymToKeycode(d, x.XStringToKeysym(args[0].encode()))
    t.XTestFakeKeyEvent(d, code, 1, 0)
    t.XTestFakeKeyEvent(d, code, 0, 0)
    x.XFlush(d)
EOF
}

run_actions() {
    local step
    IFS=';' read -r -a steps <<<"$1"
    for step in "${steps[@]}"; do
        read -r -a w <<<"$step"
        [[ ${#w[@]} -eq 0 ]] && continue
        case ${w[0]} in
        click | dclick | key) xtest "${w[@]}" ;;
        sleep) sleep "${w[1]}" ;;
        shot) shot "${w[1]:-}" ;;
        wshot) wshot "${w[1]}" "${w[*]:2}" ;;
        *) echo "screenshot: unknown step '$step'" >&2; exit 1 ;;
        esac
    done
}

actions=
case $scene in
"") ;;
library)
    # A library with three members in the user's root folder, listed on the "Lib" tab.
    lib="$work/libs/dos"
    mkdir -p "$lib/inc" "$work/data/zelto" "$work/config/zelto"
    printf '; macros\r\nPRINT MACRO\r\nENDM\r\n' >"$lib/macros.inc"
    printf '; the stack\r\n' >"$lib/inc/stack.inc"
    printf '; the end\r\n' >"$lib/tail.inc"
    python3 - "$lib" <<'EOF'
import struct, sys
lib = sys.argv[1]
S = lambda s: bytes([len(s)]) + s.encode("latin-1")
members = [(lib + "/macros.inc", "", b"\1\1\1", "Print macros"),
           (lib + "/inc/stack.inc", "inc", b"\1\0\1", "Stack set-up"),
           (lib + "/tail.inc", "", b"\0\1\1", "")]
data = b"ZLB_0001" + S("DOS helpers") + S("A. Author") + S("") + S("") + S("Include (*.inc)|*.inc")
data += struct.pack("<H", 7) + b"".join(struct.pack("<H", w) for w in (40, 260, 60, 90, 110, 60, 160))
data += struct.pack("<I", len(members))
for f, folder, flags, desc in members:
    data += S(f) + S(folder) + flags + S(desc)
open(lib + "/dos.zlb", "wb").write(data)
EOF
    printf 'dos\nDOS helpers\n%s\nempty\nNot saved yet\n%s\n' "$lib/dos.zlb" \
        "$work/libs/empty.zlb" >"$work/data/zelto/Lib.dat"
    printf 'actpage=2\nmainx=0\nmainy=0\nmainw=1024\nmainh=740\n' >"$work/config/zelto/config"
    # Close the about window, open the entry, show both pages, then the library dialog.
    actions=${SHOT_ACTIONS:-"click 727 181; sleep 1; shot tab; dclick 42 249; sleep 1;
        shot window; click 349 201; sleep 1; shot settings; click 21 200; sleep 1;
        wshot dialog Create Library..."}
    ;;
files | hex)
    # The root folder, where the file browser starts, holds the samples: the examples'
    # sources and a small binary file; the "Files" tab (the fourth) in front.
    samples="$work/data/zelto"
    mkdir -p "$samples" "$work/config/zelto"
    find "$root/examples" -maxdepth 2 -name '*.asm' -exec cp {} "$samples/" \; 2>/dev/null || true
    printf 'ZELTO\x00\x01\x02\x07\x08\x09\x0a\x0d\x1a hex viewer sample \xe4\xf6\xfc\xff' >"$samples/sample.bin"
    head -c 300 /dev/urandom >>"$samples/sample.bin"
    [[ "$scene" == files ]] && printf 'actpage=3\nprew=200\npreh=160\n' >"$work/config/zelto/config"
    ;;
web)
    # The help folder of the root folder: two pages, one linking the other.
    mkdir -p "$work/data/zelto/Help"
    printf '<html><head><title>ZELTO IDE Help</title></head><body><h1>ZELTO IDE Help</h1>%s\n' \
        '<p>Written by the screenshot script.</p><p><a href="licindex.html">License</a></p>' \
        >"$work/data/zelto/Help/index.html"
    printf '<html><head><title>License</title></head><body><h1>License</h1></body></html>\n' \
        >"$work/data/zelto/Help/licindex.html"
    ;;
esac
[[ -z "$scene" && -n "${SHOT_ACTIONS:-}" ]] && actions=$SHOT_ACTIONS

# A configuration and data folder of its own, so the user's settings stay untouched.
if [[ -n "$windows" ]]; then
    mkdir -p "$out"
    (cd "$work" && DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        QT_QPA_PLATFORM=xcb ZELTO_SHOTS="$out" "$ide" shots) >"$work/shots.log" 2>&1 ||
        { cat "$work/shots.log" >&2; exit 1; }
    ls "$out"/*.png | sed 's/^/screenshot: /'
    exit 0
fi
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
if [[ -n "$actions" ]]; then
    run_actions "$(tr '\n' ' ' <<<"$actions")"
else
    shot ""
fi

case $scene in
packages | compilers | todo | files | hex | web | config) ;;
*) exit 0 ;;
esac

# The screen as the user sees it: the root window's picture shows other windows than the main
# one as black boxes, so each of them is taken on its own and laid over it, bottom to top.
sshot() { # step name
    local file="${out%.png}-$scene-$1.png" id X Y
    DISPLAY=":$display" xwd -root -silent | convert xwd:- "png:$file"
    for id in $(DISPLAY=":$display" xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*#//; s/,/ /g'); do
        [[ "$(DISPLAY=":$display" xdotool getwindowname "$id")" == "ZELTO IDE" ]] && continue
        X=$(DISPLAY=":$display" xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
        Y=$(DISPLAY=":$display" xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
        DISPLAY=":$display" xwd -silent -id "$id" | convert xwd:- "png:$work/window.png" || continue
        convert "$file" "$work/window.png" -geometry "+$X+$Y" -composite "png:$file"
    done
    echo "screenshot: $file"
}
x() { DISPLAY=":$display" xdotool "$@"; sleep 0.7; }
keys() { for k in "$@"; do x key "$k"; done; }
# Down n times in an open menu, from its first item.
down() { for ((i = 0; i < $1; i++)); do x key Down; done; }
# A file dialog is open: its name box takes the path, Enter confirms.
answer() { x key ctrl+a; x type --delay 15 "$1"; x key Return; }

keys alt+c # the about window's "Close"
todo_bar=602 # the to-do panel's tool bar, when the panel is shown
case "$scene" in
packages)
    mkdir -p "$work/proj/lib"
    printf 'MOV AX, 4C00h\r\nINT 21h\r\n' >"$work/proj/main.asm"
    printf 'COUNT EQU 3\r\n' >"$work/proj/lib/defs.inc"
    printf 'ZPK_0004\x05Fi' >"$work/broken.zpk"
    keys alt+p m # "Select &Main Source..."
    answer "$work/proj/main.asm"
    keys alt+p a # "&Add File..."
    answer "$work/proj/lib/defs.inc"
    # The project box's buttons: Build, Info, Create Package, Extract.
    x mousemove 67 133 click 1
    sleep 1
    sshot create-dialog
    answer "$work/Demo.zpk"
    x mousemove 93 133 click 1
    answer "$work/Demo.zpk"
    sleep 1
    x mousemove 93 133 click 1
    answer "$work/Demo.zpk" # again: each file is asked about
    sleep 1
    sshot overwrite-question
    for _ in 1 2 3 4 5; do keys alt+n; done
    x mousemove 93 133 click 1
    answer "$work/broken.zpk"
    sleep 1
    sshot broken-package
    keys Return
    find "$work/data/zelto/Demo" | sed "s|$work/||" | sort
    ;;
compilers)
    x mousemove 763 57 click 1 # the tool button "Compiler Editor..."
    sleep 1
    sshot editor
    x mousemove 120 207 click 1 # row 3
    x mousemove 300 592 click 1 # "Compiler Name"
    x type --delay 15 "My Assembler"
    keys alt+s # "&Store"
    x mousemove 140 119 click 1 # the spin button up: to row 2
    sshot stored-and-moved
    x mousemove 120 249 click 1 # row 5, empty
    x mousemove 232 119 click 1 # "Export...", without a name
    sleep 1
    sshot export-without-name
    keys Return
    ;;
todo)
    keys alt+w && down 4 && keys Return # "To-Do List"
    sleep 1
    for action in "Write the loader" "Draw the logo" "Test on the 8086"; do
        x mousemove 110 "$todo_bar" click 1 # "Add Action..."
        x type --delay 15 "$action"
        [[ "$action" == "Draw the logo" ]] && sshot action-dialog
        keys Return
    done
    x mousemove 200 "$((todo_bar + 66))" click 1 # row 2
    x mousemove 450 "$todo_bar" click 1          # "Change Status"
    sshot rows
    ;;
files)
    x mousemove 12 632 click 1 # "Enable Preview"
    x mousemove 70 471 click 1 # the first file
    x mousemove 46 415 click 1 # "Copy File": the clipboard indicator holds it
    sshot preview
    ;;
hex)
    keys alt+f n h # File, New, Hex Viewer
    sleep 1
    x mousemove 244 155 click 1 # "Open...", the hex window's first button
    sleep 1
    answer "$samples/sample.bin"
    sleep 1
    sshot sample
    ;;
web)
    keys F1 # "&Help System..."
    sleep 2
    sshot help
    x mousemove 266 251 click 1 # the page's link
    sleep 2
    sshot link
    x mousemove 28 96 click 1 # "Go Back"
    sleep 2
    sshot back
    ;;
config)
    keys alt+t c # "&Config..."
    sleep 1
    sshot config
    keys ctrl+Tab ctrl+Tab
    sshot config-build
    keys ctrl+Tab ctrl+Tab
    sshot config-tools
    keys alt+c            # "&Close"
    keys alt+t x          # "File E&xtensions..."
    sleep 1
    sshot filetypes
    keys alt+c
    ;;
esac
