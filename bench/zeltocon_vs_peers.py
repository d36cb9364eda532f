#!/usr/bin/env python3
"""Times zeltocon against NASM and FASM on one generated program of 200,000 instruction lines,
written in each assembler's own spelling. Prints the median wall time of each, the ratios of
the medians and the peak memory (maximum resident set) of each.

usage: zeltocon_vs_peers.py ZELTOCON [--lines N] [--runs N] [--work DIR]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# One block of instructions: (ours, NASM's, FASM's); "{i}" is the block number.
BLOCK = [
    ("MOV AX, BX", "mov ax, bx", "mov ax, bx"),
    ("MOV CX, 1234h", "mov cx, 1234h", "mov cx, 1234h"),
    ("ADD AX, CX", "add ax, cx", "add ax, cx"),
    ("SUB DX, BYTE 5", "sub dx, byte 5", "sub dx, 5"),
    ("MOV VAR, AX", "mov [VAR], ax", "mov [VAR], ax"),
    ("MOV BX, WORD VAR", "mov bx, word [VAR]", "mov bx, word [VAR]"),
    ("INC SI", "inc si", "inc si"),
    ("DEC DI", "dec di", "dec di"),
    ("PUSH AX", "push ax", "push ax"),
    ("POP DX", "pop dx", "pop dx"),
    ("SHL AX, 1", "shl ax, 1", "shl ax, 1"),
    ("CMP AX, 10h", "cmp ax, 10h", "cmp ax, 10h"),
    ("JNZ L{i}", "jnz L{i}", "jnz L{i}"),
    ("XOR AX, AX", "xor ax, ax", "xor ax, ax"),
    ("AND BX, 0FFh", "and bx, 0FFh", "and bx, 0FFh"),
    ("OR CX, DX", "or cx, dx", "or cx, dx"),
    ("MOV AL, BX+SI", "mov al, [bx+si]", "mov al, [bx+si]"),
    ("MOV BX+DI+4, DL", "mov [bx+di+4], dl", "mov [bx+di+4], dl"),
    ("LOOP L{i}", "loop L{i}", "loop L{i}"),
    ("TEST AL, 1", "test al, 1", "test al, 1"),
]


def write_sources(work, lines):
    blocks = (lines + len(BLOCK) - 1) // len(BLOCK)
    # 32-bit code: the program is far larger than 64 KB, which 16-bit jumps cannot span.
    heads = ([".386", "USE32", "VAR DW 0"], ["bits 32", "VAR: dw 0"], ["use32", "VAR dw 0"])
    names = ("ours.asm", "nasm.asm", "fasm.asm")
    paths = []
    for k, name in enumerate(names):
        out = list(heads[k])
        n = 0
        for i in range(blocks):
            out.append("L%d:" % i)
            for entry in BLOCK:
                if n == lines:
                    break
                out.append("        " + entry[k].format(i=i))
                n += 1
        path = os.path.join(work, name)
        with open(path, "w") as fh:
            fh.write("\n".join(out) + "\n")
        paths.append(path)
    return paths


def run_once(cmd, cwd):
    """Wall seconds and peak resident kilobytes of one run (GNU time reports the peak of the
    program alone; a child of this script would inherit the script's own high-water mark)."""
    report = os.path.join(cwd, "time.txt")
    start = time.perf_counter()
    r = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + cmd, cwd=cwd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    elapsed = time.perf_counter() - start
    if r.returncode != 0:
        raise SystemExit("%s failed (%d): %s" % (cmd[0], r.returncode, r.stderr[-2000:]))
    with open(report) as fh:
        peak = int(fh.read().split()[-1])
    return elapsed, peak


def compare(tools, lines, runs, work):
    """Times each (name, command, output) in turn; the first is ours, compared with the rest."""
    print("%d instruction lines, %d runs each, in %s" % (lines, runs, work))
    results = {}
    for name, cmd, output in tools:
        run_once(cmd, work)  # warm the page cache
        times, peaks = [], []
        for _ in range(runs):
            t, m = run_once(cmd, work)
            times.append(t)
            peaks.append(m)
        results[name] = (statistics.median(times), max(peaks))
        print("%-9s median %8.3f s   peak memory %8.1f MB   output %d bytes" %
              (name, results[name][0], results[name][1] / 1024.0, os.path.getsize(output)))
    ours = tools[0][0]
    for name, _, _ in tools[1:]:
        print("%s / %s: time %.2f, memory %.2f" %
              (ours, name, results[ours][0] / results[name][0], results[ours][1] / results[name][1]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zeltocon")
    ap.add_argument("--lines", type=int, default=200000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--work")
    args = ap.parse_args()
    zeltocon = os.path.abspath(args.zeltocon)
    for tool in ("nasm", "fasm", "/usr/bin/time"):
        if shutil.which(tool) is None:
            raise SystemExit("%s is not installed (scripts/packages.txt lists it)" % tool)
    work = args.work or tempfile.mkdtemp(prefix="zelto-peers-")
    os.makedirs(work, exist_ok=True)
    ours, nasm, fasm = write_sources(work, args.lines)
    tools = [
        ("zeltocon", [zeltocon, ours, os.path.join(work, "ours.bin")]),
        ("nasm", ["nasm", "-f", "bin", "-o", os.path.join(work, "nasm.bin"), nasm]),
        ("fasm", ["fasm", fasm, os.path.join(work, "fasm.bin")]),
    ]
    tools = [(name, cmd, cmd[-1] if name != "nasm" else cmd[4]) for name, cmd in tools]
    compare(tools, args.lines, args.runs, work)
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
