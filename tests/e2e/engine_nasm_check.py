#!/usr/bin/env python3
"""Encoding check of the engine's instruction tables: one sample of every form that
data/genengine.py writes into init.zds (16-bit segments) and init32.zds (32-bit segments),
assembled by the engine (through engine_run) and by NASM, must give the same bytes (prefixes
compared as a set).

usage: engine_nasm_check.py ENGINE_RUN WORKDIR
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "data")
sys.dont_write_bytecode = True  # keep the source folders clean
sys.path.insert(0, DATA)
sys.path.insert(0, HERE)
import genengine  # noqa: E402
import nasm_check  # noqa: E402


def check(runner, work, bits):
    init = os.path.join(DATA, "init.zds" if bits == 16 else "init32.zds")
    entries = genengine.engine_entries(os.path.join(DATA, "x86.tab"), bits)
    ours, nasm, lines = nasm_check.sources(entries, bits)
    # Our header: the flat output, the 80386, VAR at 5678h (a data name counts the origin).
    # The forms take more than 64 KiB: no limit for this file.
    body = ours.split("\n", 5)[5]
    ours = "BIN\n.386\n.LIMIT 0\n.ORG 5678h\nVAR DW 0\nVAL EQU 1234h\n" + body
    name = "forms%d" % bits
    zsrc, nsrc = os.path.join(work, name + ".asm"), os.path.join(work, name + ".nasm")
    zbin, nbin = os.path.join(work, name), os.path.join(work, name + ".nbin")
    nlst = os.path.join(work, name + ".lst")
    with open(zsrc, "w") as fh:
        fh.write(ours)
    with open(nsrc, "w") as fh:
        fh.write(nasm)
    r = subprocess.run(["nasm", "-O0", "-f", "bin", "-o", nbin, "-l", nlst, nsrc],
                       capture_output=True, text=True)
    if r.returncode != 0:
        print("NASM refused the %d-bit forms:\n%s" % (bits, r.stderr[:4000]))
        return False
    r = subprocess.run([runner, init, os.path.join(DATA, "end.zds"), zsrc, zbin],
                       capture_output=True, text=True, cwd=work)
    if r.returncode != 0:
        errors = [m for m in r.stdout.splitlines() if m.startswith(("ERROR", "FATAL"))]
        print("the engine refused the %d-bit forms:\n%s" %
              (bits, "\n".join(errors[:60] or [r.stdout[-4000:]])))
        return False
    with open(zbin + ".BIN", "rb") as fh:
        zb = fh.read()
    with open(nbin, "rb") as fh:
        nb = fh.read()
    if zb == nb:
        print("%d-bit segment: %d forms agree with NASM" % (bits, len(lines)))
        return True
    offsets = nasm_check.listing_offsets(nlst)
    starts = [offsets.get(n) for _, _, n in lines]
    bad = 0
    for i, (text, ntext, _) in enumerate(lines):
        start = starts[i]
        end = starts[i + 1] if i + 1 < len(starts) else len(nb)
        if start is None or end is None:
            continue
        if nasm_check.canonical(zb[start:end]) != nasm_check.canonical(nb[start:end]):
            print("%d-bit: %-40s engine %s  NASM %s (%s)" %
                  (bits, text, zb[start:end].hex(" "), nb[start:end].hex(" "), ntext))
            bad += 1
            if bad >= 40:
                break
    if bad == 0 and len(zb) == len(nb):
        print("%d-bit segment: %d forms agree with NASM (prefix order aside)" %
              (bits, len(lines)))
        return True
    print("%d-bit segment: output differs (%d bytes against %d)" % (bits, len(zb), len(nb)))
    return False


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    runner, work = (os.path.abspath(a) for a in sys.argv[1:])
    if shutil.which("nasm") is None:
        print("nasm is not installed (scripts/packages.txt lists it)")
        return 1
    os.makedirs(work, exist_ok=True)
    ok = True
    for bits in (16, 32):
        ok = check(runner, work, bits) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
