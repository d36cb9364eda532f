#!/usr/bin/env python3
"""Assembles the engine's DOS examples with engine_run and the data sources of data/, runs
them in DOSBox without a display and checks what they print.

usage: engine_dosbox_run.py ENGINE_RUN WORKDIR
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, HERE)
import dosbox_run  # noqa: E402

# program file, example source, expected output
PROGRAMS = [
    ("HELLO_C.COM", "hello_com.asm", "Hello from a COM program!\r\n"),
    ("HELLO_E.EXE", "hello_exe.asm", "Hello from an EXE program!\r\n" * 3),
    # The stack pointer is the one .STACK asked for, and the deep recursion adds up right.
    ("STACK_E.EXE", "stack_exe.asm", "SP=0800 SUM=B05E\r\n"),
]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    runner, work = (os.path.abspath(a) for a in sys.argv[1:])
    if shutil.which("dosbox") is None:
        print("dosbox is not installed (scripts/packages.txt lists it)")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(ROOT, "data")
    for program, source, _ in PROGRAMS:
        out = os.path.join(work, os.path.splitext(program)[0])
        r = subprocess.run([runner, os.path.join(data, "init.zds"), os.path.join(data, "end.zds"),
                            os.path.join(ROOT, "examples", "engine", source), out],
                           capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            print("the engine failed on %s:\n%s" % (source, r.stdout))
            return 1
    dosbox_run.PROGRAMS = PROGRAMS
    dosbox_run.run_dosbox(work)
    ok = True
    for program, _, expected in PROGRAMS:
        path = os.path.join(work, os.path.splitext(program)[0] + ".OUT")
        got = open(path, "rb").read().decode("latin-1") if os.path.exists(path) else None
        if got != expected:
            print("%s printed %r, expected %r" % (program, got, expected))
            ok = False
        else:
            print("%s printed %r" % (program, got))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
