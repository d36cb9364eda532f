#!/usr/bin/env python3
"""Writes the engine's initial data source init.zds: the hand-written declarations of
init.base.zds followed by the instruction table expanded from x86.tab by gen80x86.

The engine's entries are ZeltoCon's with these differences: the far address has the type
code 300, the bracketed memory forms have entries of their own, and position 32 (a segment
address in paragraphs) is "1" where position 28 or 29 names a segment. The field sizes are
those of a 16-bit segment, so the table serves 16-bit segments; with --bits 32 they are those
of a 32-bit segment, the source applies the model FLAT before the table (init32.zds), and the
forms of 16-bit segments only are left out.

usage: genengine.py [--bits 16|32] [--out FILE] [--check FILE]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, HERE)
import gen80x86  # noqa: E402

FAR_ENGINE = 300


def engine_entries(table_path, bits=16):
    """The entries in table order, with the engine's type codes."""
    entries = gen80x86.build(table_path, bracketed=True, wide=bits == 32)
    for e in entries:
        if e.far:  # 255 is also the engine's [FS:BP+DI+value]
            e.t1 = FAR_ENGINE
    return entries


def engine_data(data):
    paragraphs = "1" if data[27] != "0" or data[28] != "0" else "0"
    return data + paragraphs


def render(base_text, entries, bits=16):
    lines = [base_text]
    if bits == 32:
        lines.append(".MODEL FLAT\n")
    for e in entries:
        lines.append("INSTR %-8s %3d %3d %s\n" % (e.mnem, e.t1, e.t2, engine_data(e.data)))
    return "".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", default=os.path.join(HERE, "x86.tab"))
    ap.add_argument("--base", default=os.path.join(HERE, "init.base.zds"))
    ap.add_argument("--bits", type=int, choices=(16, 32), default=16)
    ap.add_argument("--out", help="write init.zds (init32.zds with --bits 32) here")
    ap.add_argument("--check", help="fail when this file differs from the generated one")
    args = ap.parse_args()
    with open(args.base, encoding="ascii", newline="") as fh:
        base = fh.read().replace("\r\n", "\n")
    text = render(base, engine_entries(args.table, args.bits), args.bits)
    if args.out:
        tmp = args.out + ".tmp"
        with open(tmp, "w", encoding="ascii", newline="\n") as fh:
            fh.write(text)
        os.replace(tmp, args.out)
    if args.check:
        with open(args.check, encoding="ascii", newline="") as fh:
            old = fh.read()
        if old.replace("\r\n", "\n") != text:
            sys.stderr.write("%s is stale: run data/genengine.py --bits %d --out %s\n" %
                             (args.check, args.bits, args.check))
            return 1
    if not args.out and not args.check:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
