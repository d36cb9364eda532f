#!/usr/bin/env python3
"""Start-up cost of headless zelto against zeltocon on 10-line programs, run in alternation so
that all meet the same machine load; prints the median wall time of each and the ratios.

- zelto: ten data lines over a two-line data source that declares a flat output, so the time
  is the program's own start, script, run and write;
- zelto + system data: a 10-line DOS COM program over the system's data sources, whose
  instruction set the engine reads first (some 21,000 lines);
- zeltocon: the same COM program, with its instruction database.

usage: zelto_startup.py ZELTO ZELTOCON DATA_DIR [--runs N]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FLAT_INIT = '.HEADER "none" NONE\n.OUTPUT "flat binary" FLAT "" NONE 512 0 0 0\n'
DATA = 'SEGMENT "code" CODE\n' + "".join("DB %d, %d\n" % (i, i + 1) for i in range(9))

# The same ten lines in each program's spelling.
OURS = """COM
.ORG 100h
start:
    MOV AH, 9
    LEA DX, msg
    INT 21h
    MOV AX, 4C00h
    INT 21h
msg DB "Hello!", 13, 10, "$"
; end
"""
CON = """.COM
ORG 100h
        JMP BEGIN
MSG     DB 'Hello!', 13, 10, '$'
BEGIN:
        MOV DX, OFFSET MSG
        MOV AH, 9
        INT 21h
        MOV AX, 4C00h
        INT 21h
"""


def run(cmd, cwd, env, output):
    if os.path.exists(output):
        os.remove(output)
    start = time.perf_counter()
    r = subprocess.run(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       text=True)
    elapsed = time.perf_counter() - start
    if r.returncode != 0 or not os.path.exists(output):
        raise SystemExit("%s failed (%d): %s" % (cmd[0], r.returncode, r.stderr[-2000:]))
    return elapsed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zelto")
    ap.add_argument("zeltocon")
    ap.add_argument("data")
    ap.add_argument("--runs", type=int, default=21)
    args = ap.parse_args()
    data = os.path.abspath(args.data)
    work = tempfile.mkdtemp(prefix="zelto-startup-")
    try:
        with open(os.path.join(work, "ours.asm"), "w") as fh:
            fh.write(OURS)
        with open(os.path.join(work, "con.asm"), "w") as fh:
            fh.write(CON)
        with open(os.path.join(work, "flat.zds"), "w") as fh:
            fh.write(FLAT_INIT)
        with open(os.path.join(work, "data.asm"), "w") as fh:
            fh.write(DATA)
        with open(os.path.join(work, "flat.ini"), "w") as fh:
            fh.write("MAINSOURCE=data.asm\nINITSOURCE=flat.zds\nOUTPUTFILE=data.bin\n")
        with open(os.path.join(work, "com.ini"), "w") as fh:
            fh.write("MAINSOURCE=ours.asm\nINITSOURCE=%s\nENDSOURCE=%s\nOUTPUTFILE=ours\n" %
                     (os.path.join(data, "init.zds"), os.path.join(data, "end.zds")))
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        zelto = os.path.abspath(args.zelto)
        programs = [
            ("zelto", [zelto, "flat.ini"], "data.bin"),
            ("zelto + system data", [zelto, "com.ini"], "ours.COM"),
            ("zeltocon", [os.path.abspath(args.zeltocon), "-i:" + os.path.join(data, "80x86.zif"),
                          "con.asm", "con.com"], "con.com"),
        ]
        for _, cmd, out in programs:  # warm the page cache
            run(cmd, work, env, os.path.join(work, out))
        times = {name: [] for name, _, _ in programs}
        for _ in range(args.runs):
            for name, cmd, out in programs:
                times[name].append(run(cmd, work, env, os.path.join(work, out)))
        med = {name: statistics.median(t) for name, t in times.items()}
        print("10-line programs, %d alternating runs each" % args.runs)
        for name, _, _ in programs:
            print("%-20s median %6.1f ms   / zeltocon %5.2f" %
                  (name, med[name] * 1000.0, med[name] / med["zeltocon"]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
