#!/usr/bin/env python3
"""Statements whose bytes are known from the x86 encoding itself, not from data/x86.tab:
each is assembled by zeltocon (with data/80x86.zif) and by the engine (with data/init.zds or
init32.zds) in a 16-bit and a 32-bit segment and must give exactly these bytes, or be
refused with the message given.

usage: known_bytes.py ZELTOCON ENGINE_RUN WORKDIR
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "data")

ILLEGAL = "Illegal use of"
NO_REGISTER_MEMORY = "SI, DI or BX expected!"

# (statement, bytes in a 16-bit segment, bytes in a 32-bit segment); a text that is not hex
# is the message of a refusal. Both assemblers spell these statements alike.
CASES = [
    # A word immediate stays a word in a 32-bit segment; the selector of a far address too.
    ("RET 4", "C2 04 00", "C2 04 00"),
    ("RETN 4", "C2 04 00", "C2 04 00"),
    ("RETF 100h", "CA 00 01", "CA 00 01"),
    ("RET", "C3", "C3"),
    ("ENTER 1234h, 1", "C8 34 12 01", "C8 34 12 01"),
    ("JMP 1234h:5678h", "EA 78 56 34 12", "EA 78 56 00 00 34 12"),
    ("CALL 1234h:5678h", "9A 78 56 34 12", "9A 78 56 00 00 34 12"),
    # Memory through SI, DI and BX only; ESI, EDI and EBX have no form here.
    ("XOR DWORD PTR SI, EDI", "66 31 3C", "67 31 3C"),
    ("XOR DWORD PTR ESI, EDI", NO_REGISTER_MEMORY, NO_REGISTER_MEMORY),
    ("SUB DWORD PTR EDI, DWORD 0Eh", NO_REGISTER_MEMORY, NO_REGISTER_MEMORY),
    ("LGS EAX, ES:EBX", NO_REGISTER_MEMORY, NO_REGISTER_MEMORY),
    ("MOV AX, WORD CX", NO_REGISTER_MEMORY, NO_REGISTER_MEMORY),
    # An operand the instruction has no place for is refused, never dropped.
    ("IMUL AL, 5", ILLEGAL, ILLEGAL),
    ("INC AX, 5", ILLEGAL, ILLEGAL),
    ("PUSH AX, 5", ILLEGAL, ILLEGAL),
    ("CLC 5", ILLEGAL, ILLEGAL),
    ("NEG AL, VAR", ILLEGAL, ILLEGAL),
    ("RET VAR", ILLEGAL, ILLEGAL),
    ("SETZ AL, 5", ILLEGAL, ILLEGAL),
    ("RET 4, 5", ILLEGAL, ILLEGAL),
    ("RETF 1234h:5678h", ILLEGAL, ILLEGAL),
    ("REP MOVS", ILLEGAL, ILLEGAL),
    # Forms that need no size word: the instruction or the segment fixes it.
    ("JMP BX+SI", "FF 20", "67 FF 20"),
    ("CALL BP+12h", "FF 96 12 00", "67 FF 96 12 00"),
    ("SETZ BX+DI", "0F 94 01", "67 0F 94 01"),
    ("MOVZX AX, BP+SI", "0F B6 02", "67 66 0F B6 02"),
    ("LLDT ES:VAR", "26 0F 00 16 06 00", "26 0F 00 15 08 00 00 00"),  # VAR follows
    ("LAR EAX, ECX", "66 0F 02 C1", "0F 02 C1"),
    ("SLDT EAX", "66 0F 00 C0", "0F 00 C0"),
    # A segment override before a string instruction, or alone before the next line.
    ("ES LODSB", "26 AC", "26 AC"),
    ("FS MOVSW", "64 A5", "64 66 A5"),
    ("ES\nMOV AX, BX+SI", "26 8B 00", "26 67 66 8B 00"),
    # Three operands, through the macros of the data sources.
    ("SHLD AX, BX, 5", "0F A4 D8 05", "66 0F A4 D8 05"),
    ("SHRD EAX, ECX, CL", "66 0F AD C8", "0F AD C8"),
    ("SHLD SI+4, DX, CL", "0F A5 94 04 00", "67 66 0F A5 94 04 00"),
    ("IMUL AX, BX, 1234h", "69 C3 34 12", "66 69 C3 34 12"),
    ("IMUL EAX, ECX, 12345678h", "66 69 C1 78 56 34 12", "69 C1 78 56 34 12"),
    ("IMUL CX", "F7 E9", "66 F7 E9"),
    ("IMUL AX, BX, 5, 6", ILLEGAL, ILLEGAL),
    ("SHRD AX, BX, 5, 6", ILLEGAL, ILLEGAL),
]


def is_hex(text):
    return all(len(w) == 2 and all(c in "0123456789ABCDEF" for c in w) for w in text.split())


def zeltocon(program, work, line, bits):
    src = os.path.join(work, "z%d.asm" % bits)
    out = os.path.join(work, "z%d.bin" % bits)
    if os.path.exists(out):
        os.remove(out)
    with open(src, "w") as fh:
        fh.write(".386\n%s\n%s\nVAR DW 0\n" % ("USE32" if bits == 32 else "USE16", line))
    r = subprocess.run([program, "-i:" + os.path.join(DATA, "80x86.zif"), src, out],
                       capture_output=True, text=True, cwd=work)
    return r.returncode, r.stdout, out


def engine(program, work, line, bits):
    src = os.path.join(work, "e%d.asm" % bits)
    out = os.path.join(work, "e%d" % bits)
    if os.path.exists(out + ".BIN"):
        os.remove(out + ".BIN")
    with open(src, "w") as fh:
        fh.write("BIN\n.386\n%s\nVAR DW 0\n" % line)
    init = os.path.join(DATA, "init.zds" if bits == 16 else "init32.zds")
    r = subprocess.run([program, init, os.path.join(DATA, "end.zds"), src, out],
                       capture_output=True, text=True, cwd=work)
    return r.returncode, r.stdout, out + ".BIN"


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    programs = {"zeltocon": (zeltocon, os.path.abspath(sys.argv[1])),
                "engine": (engine, os.path.abspath(sys.argv[2]))}
    work = os.path.abspath(sys.argv[3])
    os.makedirs(work, exist_ok=True)
    bad = 0
    for line, want16, want32 in CASES:
        for bits, want in ((16, want16), (32, want32)):
            for name, (run, program) in programs.items():
                status, text, out = run(program, work, line, bits)
                if is_hex(want):
                    got = open(out, "rb").read()[:-2].hex(" ").upper() if status == 0 else None
                    ok = got == want
                    shown = got if got is not None else "refused: " + text.strip()[-300:]
                else:
                    ok = status != 0 and want in text and not os.path.exists(out)
                    shown = "exit %d: %s" % (status, text.strip()[-300:])
                if not ok:
                    print("%s, %d-bit: %-32s want %s, got %s" % (name, bits, line, want, shown))
                    bad += 1
    total = len(CASES) * 4
    print("%d of %d statements as expected" % (total - bad, total))
    return 0 if bad == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
