#!/usr/bin/env python3
"""Times the engine (through the test driver engine_run, with the data sources of data/)
against NASM and FASM on one generated program of 200,000 instruction lines, written in each
assembler's own spelling. Prints the median wall time of each, the ratios of the medians and
the peak memory (maximum resident set) of each.

usage: engine_vs_peers.py ENGINE_RUN [--lines N] [--runs N] [--work DIR]
"""
import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, HERE)
from zeltocon_vs_peers import BLOCK, compare  # noqa: E402


def write_sources(work, lines):
    blocks = (lines + len(BLOCK) - 1) // len(BLOCK)
    # The engine's table is for 16-bit segments; the program is far larger than 64 KB, so
    # our segment has no limit, and every jump stays within its block.
    heads = (["BIN", ".386", ".LIMIT 0", "VAR DW 0"], ["bits 16", "cpu 386", "VAR: dw 0"],
             ["use16", "VAR dw 0"])
    names = ("ours.asm", "nasm.asm", "fasm.asm")
    paths = []
    for k, name in enumerate(names):
        out = list(heads[k])
        n = 0
        for i in range(blocks):
            if k == 2 and i and i % 1000 == 0:
                out.append("org 0")  # FASM refuses 16-bit addresses beyond 64 KB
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("engine_run")
    ap.add_argument("--lines", type=int, default=200000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--work")
    args = ap.parse_args()
    runner = os.path.abspath(args.engine_run)
    for tool in ("nasm", "fasm", "/usr/bin/time"):
        if shutil.which(tool) is None:
            raise SystemExit("%s is not installed (scripts/packages.txt lists it)" % tool)
    work = args.work or tempfile.mkdtemp(prefix="zelto-engine-peers-")
    os.makedirs(work, exist_ok=True)
    ours, nasm, fasm = write_sources(work, args.lines)
    tools = [
        ("engine", [runner, os.path.join(DATA, "init.zds"), os.path.join(DATA, "end.zds"), ours,
                    os.path.join(work, "ours")], os.path.join(work, "ours.BIN")),
        ("nasm", ["nasm", "-f", "bin", "-o", os.path.join(work, "nasm.bin"), nasm],
         os.path.join(work, "nasm.bin")),
        ("fasm", ["fasm", fasm, os.path.join(work, "fasm.bin")], os.path.join(work, "fasm.bin")),
    ]
    compare(tools, args.lines, args.runs, work)
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
