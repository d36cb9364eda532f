#!/usr/bin/env python3
"""Assembles the DOS examples with zeltocon and runs them in DOSBox without a display; each
program's output is redirected to a file in the mounted folder and checked.

usage: dosbox_run.py ZELTOCON WORKDIR [--show]
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples", "zeltocon")

# program file, example source, expected output
PROGRAMS = [
    ("HELLO.COM", "hello.asm", "Hello from ZeltoCon!\r\n"),
    ("HEXSUM.EXE", "hexsum.asm", "Sum of the table: BD8Ah\r\n"),
    # The stack pointer is the one STACK asked for, and the deep recursion adds up right.
    ("STACK.EXE", "stack.asm", "SP=0800 SUM=B05E\r\n"),
]


def assemble(zeltocon, work, source):
    shutil.copy(os.path.join(EXAMPLES, source), os.path.join(work, source))
    r = subprocess.run([zeltocon, source], cwd=work, capture_output=True, text=True,
                       timeout=60)
    if r.returncode != 0:
        raise SystemExit("zeltocon failed on %s:\n%s" % (source, r.stdout))


def run_dosbox(work):
    lines = ["[sdl]", "fullscreen=false", "output=surface", "[mixer]", "nosound=true",
             "[speaker]", "pcspeaker=false", "tandy=off", "[cpu]", "cycles=max",
             "[autoexec]", "mount c \"%s\"" % work, "c:"]
    for program, _, _ in PROGRAMS:
        lines.append("%s > %s" % (program, os.path.splitext(program)[0] + ".OUT"))
    lines.append("exit")
    conf = os.path.join(work, "run.conf")
    with open(conf, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    env["HOME"] = home  # DOSBox writes its own configuration there
    try:
        subprocess.run(["dosbox", "-conf", conf, "-noconsole", "-exit"], cwd=work, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    except subprocess.TimeoutExpired:
        print("DOSBox did not finish within 120 seconds")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    zeltocon, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    show = "--show" in sys.argv[3:]
    if shutil.which("dosbox") is None:
        print("dosbox is not installed (scripts/packages.txt lists it)")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for _, source, _ in PROGRAMS:
        assemble(zeltocon, work, source)
    run_dosbox(work)
    ok = True
    for program, _, expected in PROGRAMS:
        path = os.path.join(work, os.path.splitext(program)[0] + ".OUT")
        got = open(path, "rb").read().decode("latin-1") if os.path.exists(path) else None
        if show and got is not None:
            sys.stdout.write(got)
        if got != expected:
            print("%s printed %r, expected %r" % (program, got, expected))
            ok = False
        elif not show:
            print("%s printed %r" % (program, got))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
