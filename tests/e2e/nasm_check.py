#!/usr/bin/env python3
"""Encoding check: every operand form of the instruction database, assembled by zeltocon and by
NASM in a 16-bit and a 32-bit segment, must give the same bytes.

usage: nasm_check.py ZELTOCON DATABASE WORKDIR
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.join(HERE, "..", "..", "data"))
import gen80x86  # noqa: E402


# Our far-only mnemonics are NASM's JMP and CALL with a far operand.
NASM_MNEMONIC = {"JMPF": "jmp", "CALLF": "call"}


def sources(entries, bits):
    # VAR first, at an origin, so that every displacement has a known value of its own.
    ours = [".386", "USE32" if bits == 32 else "USE16", "ORG 5678h", "VAR DW 0", "VAL EQU 1234h"]
    nasm = ["bits %d" % bits, "cpu 386", "org 5678h", "VAR: dw 0", "VAL equ 1234h"]
    lines = []  # (our text, nasm text, nasm line number of the instruction)
    for i, e in enumerate(entries):
        s = e.samples[bits]
        if s is None:
            continue
        o, n, label = s
        text = e.sample_mnem + (" " + o if o else "")
        mnem = NASM_MNEMONIC.get(e.sample_mnem, e.sample_mnem.lower())
        ntext = mnem + (" " + n if n else "")
        if mnem.startswith(("loop", "jcxz", "jecxz")):
            ntext = ntext.replace("short ", "")
        if mnem == "enter":
            ntext = ntext.replace("strict word ", "").replace("strict byte ", "")
        if label:
            ours.append("L%d:" % i)
            nasm.append("L%d:" % i)
            text = text.replace("LBL", "L%d" % i)
            ntext = ntext.replace("LBL", "L%d" % i)
        ours.append(text)
        nasm.append(ntext)
        lines.append((text, ntext, len(nasm)))
    return "\n".join(ours) + "\n", "\n".join(nasm) + "\n", lines


def listing_offsets(path):
    """Source line number -> offset of its first byte, from a NASM listing."""
    offsets = {}
    pattern = re.compile(r"^\s*(\d+)\s+([0-9A-F]{8})\s+[0-9A-F(\[]")
    with open(path, encoding="latin-1") as fh:
        for line in fh:
            m = pattern.match(line)
            if m:
                offsets.setdefault(int(m.group(1)), int(m.group(2), 16))
    return offsets


PREFIXES = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3}


def canonical(code):
    """The instruction with its leading prefix bytes in sorted order."""
    n = 0
    while n < len(code) and code[n] in PREFIXES:
        n += 1
    return bytes(sorted(code[:n])) + code[n:]


def check(zeltocon, database, work, bits, entries):
    ours, nasm, lines = sources(entries, bits)
    zsrc = os.path.join(work, "forms%d.asm" % bits)
    nsrc = os.path.join(work, "forms%d.nasm" % bits)
    with open(zsrc, "w") as fh:
        fh.write(ours)
    with open(nsrc, "w") as fh:
        fh.write(nasm)
    zbin = os.path.join(work, "forms%d.bin" % bits)
    nbin = os.path.join(work, "forms%d.nbin" % bits)
    nlst = os.path.join(work, "forms%d.lst" % bits)
    r = subprocess.run(["nasm", "-O0", "-f", "bin", "-o", nbin, "-l", nlst, nsrc],
                       capture_output=True, text=True)
    if r.returncode != 0:
        print("NASM refused the %d-bit forms:\n%s" % (bits, r.stderr[:4000]))
        return False
    r = subprocess.run([zeltocon, "-i:" + database, zsrc, zbin], capture_output=True,
                       text=True, cwd=work)
    if r.returncode != 0:
        print("zeltocon refused the %d-bit forms:\n%s" % (bits, r.stdout[-6000:]))
        return False
    with open(zbin, "rb") as fh:
        zb = fh.read()
    with open(nbin, "rb") as fh:
        nb = fh.read()
    if zb == nb:
        print("%d-bit segment: %d forms agree with NASM" % (bits, len(lines)))
        return True
    # The encoder writes 67h before 66h; NASM the other way round. Both orders are the same
    # instruction, so prefixes compare as a set.
    offsets = listing_offsets(nlst)
    starts = [offsets.get(n) for _, _, n in lines]
    bad = 0
    for i, (text, ntext, n) in enumerate(lines):
        start = starts[i]
        end = starts[i + 1] if i + 1 < len(starts) else len(nb)
        if start is None or end is None:
            continue
        if canonical(zb[start:end]) != canonical(nb[start:end]):
            print("%d-bit: %-40s zeltocon %s  NASM %s (%s)" %
                  (bits, text, zb[start:end].hex(" "), nb[start:end].hex(" "), ntext))
            bad += 1
            if bad >= 40:
                break
    if bad == 0 and len(zb) == len(nb):
        print("%d-bit segment: %d forms agree with NASM (prefix order aside)" % (bits, len(lines)))
        return True
    print("%d-bit segment: output differs (%d bytes against %d)" % (bits, len(zb), len(nb)))
    return False


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    zeltocon, database, work = (os.path.abspath(a) for a in sys.argv[1:])
    if shutil.which("nasm") is None:
        print("nasm is not installed (scripts/packages.txt lists it)")
        return 1
    os.makedirs(work, exist_ok=True)
    entries = gen80x86.build(os.path.join(HERE, "..", "..", "data", "x86.tab"))
    ok = True
    for bits in (16, 32):
        ok = check(zeltocon, os.path.abspath(database), work, bits, entries) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
