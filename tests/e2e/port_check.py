#!/usr/bin/env python3
"""The worked port of examples/port: the NASM original (assembled by nasm), its engine port
(engine_run with data/init.zds and end.zds) and its ZeltoCon port (zeltocon); the two ports
give the same bytes, and the three programs print the same table in DOSBox. Then the
statements that data/README.md names for a program coming from MASM or NASM, each in a COM
program, with the bytes each assembler makes of it or the messages it refuses it with.

usage: port_check.py ZELTOCON ENGINE_RUN WORKDIR
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
DATA = os.path.join(ROOT, "data")
PORT = os.path.join(ROOT, "examples", "port")
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, HERE)
import dosbox_run  # noqa: E402

LIMIT = 12
TABLE = ("     N   N*N\r\n" +
         "".join("%6d%6d\r\n" % (n, n * n) for n in range(1, LIMIT + 1)) +
         "Sum of the squares:%6d\r\n" % sum(n * n for n in range(1, LIMIT + 1)))

# (engine source, ZeltoCon source or None for the same, what the engine gives, what ZeltoCon
# gives or None for the same), each source after the lines that start a COM program at 100h.
# What is given is the program's bytes in hexadecimal, or a list of messages of a refusal (a
# message listed twice is reported at least twice; one ending in a line end names no line).
CASES = [
    # A name alone is memory; the address is OFFSET (of a name defined earlier) or LEA.
    ("msg DB 'Hi$'\nMOV DX, msg\nMOV DX, OFFSET msg\nLEA DX, msg", None,
     "48 69 24 8B 16 00 01 BA 00 01 8D 16 00 01", None),
    ("LEA DX, msg\nmsg DB 0", None, "8D 16 04 01 00", None),
    # An equate used before its line is taken as memory, without a message.
    ("MOV CX, COUNT\nCOUNT EQU 5\nMOV CX, COUNT", None, "8B 0E 05 00 B9 05 00", None),
    # "$" and labels count without the origin, data names with it.
    ("start:\nmsg DB 'Hi'\nlen EQU $ - OFFSET msg + 100h\nMOV AX, $\nMOV CX, len\n"
     "DW start\nDW start + 100h\nDW msg", None,
     "48 69 B8 02 00 B9 02 00 00 00 00 01 00 01", None),
    ("msg DB 0\nlen EQU $ - msg", None, ["Identifier is not an equate"], None),
    # A label stands alone on its line; a dot is part of an ordinary name.
    ("start: NOP", None, ["Expected end of line"], None),
    ("msg: DB 1", None, ["Expected end of line"], None),
    ("start:\nstart.row:\nLOOP start.row", None, "E2 FE", None),
    (".row:\nLOOP .row\n.row:", None, ["Identifier already exists"], None),
    ("section .text\nNOP", None, ["[SECTION] [.TEXT] without [ENDS]"],
     ['Invalid instructions "SECTION" and/or ".TEXT"!']),
    ("x DW ?", None, ["Identifier not found [?]!"], "00 00"),
    ("bits 16", None, ["Unknown identifier [BITS]!"], ['Invalid instruction "BITS"!']),
    # BYTE before a name is memory; before an expression the sign-extended byte.
    ("N EQU 12\nCMP CX, BYTE (N)\nMOV AL, BYTE N", None, "83 F9 0C A0 0C 00", None),
    # The processor lines.
    (".8086\nNOP", ".086\nNOP", "90", "90"),
    (".086", ".8086", ["Unknown identifier [.086]!"], ['Invalid instruction ".8086"!']),
    # Names that are words of one assembler.
    ("LIMIT EQU 1500\nMOV CX, LIMIT\nMOV DX, LIMIT", None, "B9 DC 05 BA DC 05",
     ['Identifier "EQU" does not exists!', 'Identifier does not exists "LIMIT"!\n',
      'Identifier does not exists "LIMIT"!\n']),
    ("STACK EQU 1500", None, ["Identifier not found [EQU]"], ['Identifier "EQU" does not exists!']),
    ("MAXLEN EQU 1500\nMOV CX, MAXLEN", None, "B9 DC 05", None),
]


def run(args, cwd):
    r = subprocess.run(args, capture_output=True, text=True, cwd=cwd, timeout=60)
    return r.returncode, r.stdout + r.stderr


def engine(program, work, source, name):
    """Assembles with the engine; returns (exit status, messages, output path)."""
    out = os.path.join(work, name)
    status, text = run([program, os.path.join(DATA, "init.zds"), os.path.join(DATA, "end.zds"),
                        source, out], work)
    return status, text, out + ".COM"


def zeltocon(program, work, source, name):
    out = os.path.join(work, name + ".com")  # zeltocon writes the extension of its format
    status, text = run([program, "-i:" + os.path.join(DATA, "80x86.zif"), source, out], work)
    return status, text, out


def check_case(program, kind, work, text, want):
    head = "COM\n.ORG 100h\n" if kind == "engine" else ".COM\nORG 100h\n"
    source = os.path.join(work, "case_%s.asm" % kind)
    with open(source, "w") as fh:
        fh.write(head + text + "\n")
    name = "CASE_%s" % kind[0].upper()
    for ext in (".COM", ".com"):
        if os.path.exists(os.path.join(work, name + ext)):
            os.remove(os.path.join(work, name + ext))
    assemble = engine if kind == "engine" else zeltocon
    status, messages, out = assemble(program, work, source, name)
    if isinstance(want, str):
        got = open(out, "rb").read().hex(" ").upper() if status == 0 else None
        if got == want:
            return None
        return "gave %s" % (got if got is not None else "exit %d: %s" % (status, messages))
    missing = [m for m in set(want) if messages.count(m) < want.count(m)]
    if status != 0 and not missing and not os.path.exists(out):
        return None
    return "exit %d, %s missing from: %s" % (status, missing, messages)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    con, eng, work = (os.path.abspath(a) for a in sys.argv[1:])
    for tool in ("nasm", "dosbox"):
        if shutil.which(tool) is None:
            print("%s is not installed (scripts/packages.txt lists it)" % tool)
            return 1
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = []

    # The three programs, under names DOS can hold.
    status, text = run(["nasm", "-f", "bin", "-o", os.path.join(work, "SQ_NASM.COM"),
                        os.path.join(PORT, "squares_nasm.asm")], work)
    if status != 0:
        failures.append("nasm failed on squares_nasm.asm:\n" + text)
    status, text, eng_out = engine(eng, work, os.path.join(PORT, "squares_engine.asm"), "SQ_ENG")
    if status != 0:
        failures.append("the engine failed on squares_engine.asm:\n" + text)
    status, text, con_out = zeltocon(con, work, os.path.join(PORT, "squares_zeltocon.asm"),
                                     "SQ_CON")
    if status != 0:
        failures.append("zeltocon failed on squares_zeltocon.asm:\n" + text)
    if not failures:
        with open(eng_out, "rb") as a, open(con_out, "rb") as b:
            if a.read() != b.read():
                failures.append("the engine's and ZeltoCon's ports differ in their bytes")
        programs = [(p, None, TABLE) for p in ("SQ_NASM.COM", "SQ_ENG.COM", "SQ_CON.COM")]
        dosbox_run.PROGRAMS = programs
        dosbox_run.run_dosbox(work)
        for program, _, expected in programs:
            path = os.path.join(work, os.path.splitext(program)[0] + ".OUT")
            got = open(path, "rb").read().decode("latin-1") if os.path.exists(path) else None
            if got != expected:
                failures.append("%s printed %r, expected %r" % (program, got, expected))

    for eng_text, con_text, eng_want, con_want in CASES:
        con_text = eng_text if con_text is None else con_text
        con_want = eng_want if con_want is None else con_want
        for kind, program, text, want in (("engine", eng, eng_text, eng_want),
                                          ("zeltocon", con, con_text, con_want)):
            wrong = check_case(program, kind, work, text, want)
            if wrong is not None:
                failures.append("%s, %r: want %s, %s" % (kind, text, want, wrong))

    for f in failures:
        print(f)
    print("port: %s" % ("ok" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
