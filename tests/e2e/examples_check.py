#!/usr/bin/env python3
"""Assembles every ZeltoCon example and checks the shape of each output: the COM program's
bytes, the MZ header and relocation of the EXE, the boot sector's size and signature, and the
ZXF file's magic.

usage: examples_check.py ZELTOCON WORKDIR
"""
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples", "zeltocon")


def assemble(zeltocon, work, source, output):
    shutil.copy(os.path.join(EXAMPLES, source), os.path.join(work, source))
    r = subprocess.run([zeltocon, source], cwd=work, capture_output=True, text=True,
                       timeout=60)
    path = os.path.join(work, output)
    if r.returncode != 0 or not os.path.exists(path):
        raise AssertionError("zeltocon failed on %s:\n%s" % (source, r.stdout))
    with open(path, "rb") as fh:
        return fh.read()


def main():
    zeltocon, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = []

    def expect(cond, what):
        if not cond:
            failures.append(what)

    com = assemble(zeltocon, work, "hello.asm", "hello.com")
    # JMP BEGIN; the text; MOV DX, 103h; MOV AH, 9; INT 21h; MOV AX, 4C00h; INT 21h
    text = b"Hello from ZeltoCon!\r\n$"
    expect(com == b"\xe9" + struct.pack("<H", len(text)) + text +
           b"\xba\x03\x01\xb4\x09\xcd\x21\xb8\x00\x4c\xcd\x21", "hello.com bytes: %r" % com)

    exe = assemble(zeltocon, work, "hexsum.asm", "hexsum.exe")
    expect(exe[:2] == b"MZ", "hexsum.exe has no MZ signature")
    relocs, header = struct.unpack_from("<HH", exe, 6)
    expect(relocs == 1, "hexsum.exe has %d relocations, expected 1" % relocs)
    if relocs >= 1:
        table = struct.unpack_from("<H", exe, 0x18)[0]
        offset, segment = struct.unpack_from("<HH", exe, table)
        image = exe[header * 16:]
        # The relocated word is the operand of MOV AX, @DATA (B8 at the entry point).
        expect(segment == 0 and image[offset - 1] == 0xB8,
               "hexsum.exe relocation at %04X:%04X" % (segment, offset))

    boot = assemble(zeltocon, work, "boot.asm", "boot.bin")
    expect(len(boot) == 512 and boot[510:] == b"\x55\xaa", "boot.bin size or signature")

    zxf = assemble(zeltocon, work, "window.asm", "window.zxf")
    expect(zxf.startswith(b"ZXF_0.01WINDOW"), "window.zxf magic: %r" % zxf[:16])

    for f in failures:
        print(f)
    print("examples: %s" % ("ok" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
