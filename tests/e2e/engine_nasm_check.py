#!/usr/bin/env python3
"""Encoding check of the engine's instruction table: one sample of every form that
data/genengine.py writes into init.zds, assembled by the engine (through engine_run) and by
NASM in a 16-bit segment, must give the same bytes (prefixes compared as a set).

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


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    runner, work = (os.path.abspath(a) for a in sys.argv[1:])
    if shutil.which("nasm") is None:
        print("nasm is not installed (scripts/packages.txt lists it)")
        return 1
    os.makedirs(work, exist_ok=True)
    entries = genengine.engine_entries(os.path.join(DATA, "x86.tab"))
    ours, nasm, lines = nasm_check.sources(entries, 16)
    # Our header: the flat output, the 80386, VAR at 5678h (a data name counts the origin).
    body = ours.split("\n", 4)[4]
    # The forms take more than 64 KiB: no limit for this file.
    ours = "BIN\n.386\n.LIMIT 0\n.ORG 5678h\nVAR DW 0\n" + body
    zsrc, nsrc = os.path.join(work, "forms16.asm"), os.path.join(work, "forms16.nasm")
    zbin, nbin = os.path.join(work, "forms16"), os.path.join(work, "forms16.nbin")
    nlst = os.path.join(work, "forms16.lst")
    with open(zsrc, "w") as fh:
        fh.write(ours)
    with open(nsrc, "w") as fh:
        fh.write(nasm)
    r = subprocess.run(["nasm", "-O0", "-f", "bin", "-o", nbin, "-l", nlst, nsrc],
                       capture_output=True, text=True)
    if r.returncode != 0:
        print("NASM refused the forms:\n%s" % r.stderr[:4000])
        return 1
    r = subprocess.run([runner, os.path.join(DATA, "init.zds"), os.path.join(DATA, "end.zds"),
                        zsrc, zbin], capture_output=True, text=True, cwd=work)
    if r.returncode != 0:
        errors = [m for m in r.stdout.splitlines() if m.startswith(("ERROR", "FATAL"))]
        print("the engine refused the forms:\n%s" % "\n".join(errors[:60] or [r.stdout[-4000:]]))
        return 1
    with open(zbin + ".BIN", "rb") as fh:
        zb = fh.read()
    with open(nbin, "rb") as fh:
        nb = fh.read()
    if zb == nb:
        print("16-bit segment: %d forms agree with NASM" % len(lines))
        return 0
    offsets = nasm_check.listing_offsets(nlst)
    starts = [offsets.get(n) for _, _, n in lines]
    bad = 0
    for i, (text, ntext, _) in enumerate(lines):
        start = starts[i]
        end = starts[i + 1] if i + 1 < len(starts) else len(nb)
        if start is None or end is None:
            continue
        if nasm_check.canonical(zb[start:end]) != nasm_check.canonical(nb[start:end]):
            print("%-40s engine %s  NASM %s (%s)" %
                  (text, zb[start:end].hex(" "), nb[start:end].hex(" "), ntext))
            bad += 1
            if bad >= 40:
                break
    if bad == 0 and len(zb) == len(nb):
        print("16-bit segment: %d forms agree with NASM (prefix order aside)" % len(lines))
        return 0
    print("output differs (%d bytes against %d)" % (len(zb), len(nb)))
    return 1


if __name__ == "__main__":
    sys.exit(main())
