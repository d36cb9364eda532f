#!/usr/bin/env python3
"""Times the programs users run, zelto (headless) and zeltocon, against FASM, NASM and YASM on
one generated real-mode program written in each assembler's own spelling.

Before any timing, every tool assembles the program once and its output must be the same bytes
as FASM's; a difference stops the run. The tools are then run in turn, the order rotated from
run to run, so that a change in the machine's load falls on all of them alike; each run's time
is divided by FASM's time of the same run, and the median of those ratios is printed with the
median time and the peak memory (maximum resident set, from GNU time).

usage: peers.py --zelto ZELTO --zeltocon ZELTOCON [--sizes 10,200000,1000000] [--runs N]
                [--tools fasm,nasm,...] [--work DIR]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "data"))

TOOLS = ("fasm", "nasm", "yasm", "zeltocon", "zelto")
SPELLINGS = ("zelto", "zeltocon", "nasm", "yasm", "fasm")

# Real-mode code: moves, ALU, [bx+si+d] loads and stores, push/pop, data bytes and a jump back
# to the block's label; a label every ten lines. Displacements and immediates are chosen so
# that every assembler picks the same encoding (a 16-bit displacement, the accumulator form of
# CMP). Two blocks alternate. Keys: {i} block number, {d} displacement, {v} immediate.
BLOCKS = (
    (
        # zelto, zeltocon, nasm/yasm, fasm
        ("MOV AX, BX", "MOV AX, BX", "mov ax, bx", "mov ax, bx"),
        ("MOV CX, {v}h", "MOV CX, {v}h", "mov cx, {v}h", "mov cx, {v}h"),
        ("ADD AX, CX", "ADD AX, CX", "add ax, cx", "add ax, cx"),
        ("SUB DX, BYTE 5", "SUB DX, BYTE 5", "sub dx, byte 5", "sub dx, 5"),
        ("MOV AL, BX+SI+{d}h", "MOV AL, [BX+SI+{d}h]", "mov al, [bx+si+{d}h]",
         "mov al, [bx+si+{d}h]"),
        ("PUSH AX", "PUSH AX", "push ax", "push ax"),
        ("POP DX", "POP DX", "pop dx", "pop dx"),
        ("DB 1, 2, 3", "DB 1, 2, 3", "db 1, 2, 3", "db 1, 2, 3"),
        ("JNZ L{i}", "JNZ L{i}", "jnz L{i}", "jnz L{i}"),
    ),
    (
        ("XOR AX, AX", "XOR AX, AX", "xor ax, ax", "xor ax, ax"),
        ("MOV CX, BX+SI+{d}h", "MOV CX, [BX+SI+{d}h]", "mov cx, [bx+si+{d}h]",
         "mov cx, [bx+si+{d}h]"),
        ("AND BL, 0Fh", "AND BL, 0Fh", "and bl, 0Fh", "and bl, 0Fh"),
        ("CMP AX, {v}h", "CMP AX, {v}h", "cmp ax, {v}h", "cmp ax, {v}h"),
        ("MOV BX+DI+{d}h, DL", "MOV [BX+DI+{d}h], DL", "mov [bx+di+{d}h], dl",
         "mov [bx+di+{d}h], dl"),
        ("INC SI", "INC SI", "inc si", "inc si"),
        ("OR CX, DX", "OR CX, DX", "or cx, dx", "or cx, dx"),
        ("DB 7, 8", "DB 7, 8", "db 7, 8", "db 7, 8"),
        ("LOOP L{i}", "LOOP L{i}", "loop L{i}", "loop L{i}"),
    ),
)
COLUMN = {"zelto": 0, "zeltocon": 1, "nasm": 2, "yasm": 2, "fasm": 3}
# The output is far larger than 64 KB, which only the relative jumps inside a block span;
# the engine's segment gets no limit, and FASM, which refuses 16-bit addresses beyond 64 KB,
# starts its counter again now and then (that changes no byte).
HEADS = {
    "zelto": ["BIN", ".386", ".LIMIT 0"],
    "zeltocon": [".386"],
    "nasm": ["bits 16", "cpu 386"],
    "yasm": ["bits 16", "cpu 386"],
    "fasm": ["use16"],
}


def program(spelling, lines):
    """The program of `lines` lines (after its few head lines) in one spelling, as text."""
    out = list(HEADS[spelling])
    col = COLUMN[spelling]
    n = i = 0
    while n < lines:
        if spelling == "fasm" and i and i % 2000 == 0:
            out.append("org 0")  # FASM's alone, not counted
        out.append("L%d:" % i)
        n += 1
        # Hexadecimal numbers begin with a digit in every spelling.
        keys = {"i": i, "d": "0%X" % (0x100 + 2 * (i % 0x700)),
                "v": "0%X" % (0x1000 + i % 0xE000)}
        for row in BLOCKS[i % 2]:
            if n == lines:
                break
            out.append("        " + row[col].format(**keys))
            n += 1
        i += 1
    return "\n".join(out) + "\n"


def commands(args, work, lines):
    """name -> (command, output path, environment) for the given program size."""
    tag = str(lines)
    paths = {}
    for s in SPELLINGS:
        path = os.path.join(work, "%s_%s.asm" % (s, tag))
        if not os.path.exists(path):
            with open(path, "w") as fh:
                fh.write(program(s, lines))
        paths[s] = path
    cmds = {}
    out = lambda name: os.path.join(work, "%s_%s.bin" % (name, tag))  # noqa: E731
    # FASM's default work area is too small for a million lines; it touches only what it uses.
    cmds["fasm"] = (["fasm", "-m", "262144", paths["fasm"], out("fasm")], out("fasm"), None)
    cmds["nasm"] = (["nasm", "-f", "bin", "-o", out("nasm"), paths["nasm"]], out("nasm"), None)
    cmds["yasm"] = (["yasm", "-f", "bin", "-o", out("yasm"), paths["yasm"]], out("yasm"), None)
    cmds["zeltocon"] = ([args.zeltocon, paths["zeltocon"], out("zeltocon")], out("zeltocon"),
                        None)
    script = os.path.join(work, "zelto_%s.ini" % tag)
    with open(script, "w") as fh:
        fh.write("MAINSOURCE=%s\nINITSOURCE=%s\nENDSOURCE=%s\nOUTPUTFILE=%s\nAUTOSTART=TRUE\n" %
                 (paths["zelto"], os.path.join(DATA, "init.zds"), os.path.join(DATA, "end.zds"),
                  os.path.join(work, "zelto_" + tag)))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.setdefault("XDG_RUNTIME_DIR", work)
    cmds["zelto"] = ([args.zelto, script], os.path.join(work, "zelto_%s.BIN" % tag), env)
    return cmds


def run(cmd, env, cwd, memory=False):
    """Wall seconds of one run, or with memory=True the peak resident kilobytes (GNU time
    measures the program alone; a child of this script would inherit the script's own peak)."""
    report = os.path.join(cwd, "time.txt")
    argv = (["/usr/bin/time", "-f", "%M", "-o", report] if memory else []) + cmd
    start = time.perf_counter()
    r = subprocess.run(argv, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if r.returncode != 0:
        # ZeltoCon tells why on standard output (a database it cannot find, say).
        said = (r.stdout + r.stderr).decode(errors="replace")
        raise SystemExit("%s failed (%d): %s" % (" ".join(cmd), r.returncode, said[-2000:]))
    if memory:
        with open(report) as fh:
            return int(fh.read().split()[-1])
    return elapsed


def measure(args, tools, work, lines):
    """{tool: (median seconds, median ratio to FASM, peak KiB)} for one program size."""
    cmds = commands(args, work, lines)
    reference = None
    peaks = {}
    for name in tools:
        cmd, output, env = cmds[name]
        if os.path.exists(output):
            os.remove(output)
        peaks[name] = run(cmd, env, work, memory=True)  # also warms the page cache
        with open(output, "rb") as fh:
            data = fh.read()
        if reference is None:
            reference = (name, data)
        elif data != reference[1]:
            where = next((k for k, (a, b) in enumerate(zip(data, reference[1])) if a != b),
                         min(len(data), len(reference[1])))
            raise SystemExit("%s's output differs from %s's at byte %d (%d and %d bytes)" %
                             (name, reference[0], where, len(data), len(reference[1])))
    size = len(reference[1])
    times = {name: [] for name in tools}
    # A start-up takes milliseconds: more runs there.
    runs = args.runs if lines >= 1000 else 3 * args.runs
    for k in range(runs):
        order = tools[k % len(tools):] + tools[:k % len(tools)]
        for name in order:
            cmd, _, env = cmds[name]
            times[name].append(run(cmd, env, work))
    base = times[tools[0]]
    result = {}
    for name in tools:
        ratios = [t / b for t, b in zip(times[name], base)]
        result[name] = (statistics.median(times[name]), statistics.median(ratios), peaks[name])
    return result, size


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zelto")
    ap.add_argument("--zeltocon")
    ap.add_argument("--sizes", default="10,200000,1000000")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--tools", default=",".join(TOOLS),
                    help="comma-separated; fasm, the reference, always runs first")
    ap.add_argument("--work")
    args = ap.parse_args()
    tools = ["fasm"] + [t for t in args.tools.split(",") if t and t != "fasm"]
    for t in tools:
        if t not in TOOLS:
            raise SystemExit("unknown tool %s (one of %s)" % (t, ", ".join(TOOLS)))
        if t in ("zelto", "zeltocon"):
            path = getattr(args, t)
            if not path or not os.access(path, os.X_OK):
                raise SystemExit("%s is not built (give --%s PATH)" % (t, t))
            setattr(args, t, os.path.abspath(path))
        elif shutil.which(t) is None:
            raise SystemExit("%s is not installed (scripts/packages.txt lists it)" % t)
    if not os.access("/usr/bin/time", os.X_OK):
        raise SystemExit("/usr/bin/time is not installed (scripts/packages.txt lists time)")
    sizes = [int(s) for s in args.sizes.split(",")]
    work = args.work or tempfile.mkdtemp(prefix="zelto-peers-")
    os.makedirs(work, exist_ok=True)

    results = {}
    for lines in sizes:
        results[lines], size = measure(args, tools, work, lines)
        print("%d lines: %d bytes, the same from all %d tools" % (lines, size, len(tools)),
              flush=True)
    head = "%-10s" % "tool"
    for lines in sizes:
        head += " | %9s lines  x FASM" % format(lines, ",")
    head += " | " + " | ".join("peak %s" % format(n, ",") for n in sizes if n >= 1000)
    print("%d runs per tool and size (%d below 1,000 lines), alternating; times are medians, "
          "ratios medians of the per-run ratios to FASM" % (args.runs, 3 * args.runs))
    print(head)
    for name in tools:
        row = "%-10s" % name
        for lines in sizes:
            secs, ratio, _ = results[lines][name]
            cell = ("%.1f ms" % (secs * 1e3)) if secs < 0.1 else ("%.3f s" % secs)
            row += " | %15s %6.2f" % (cell, ratio)
        row += " | " + " | ".join("%5.1f MiB" % (results[n][name][2] / 1024.0)
                                  for n in sizes if n >= 1000)
        print(row)
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
