#!/usr/bin/env python3
"""Writes the instruction database 80x86.zif from the pattern table x86.tab.

Every pattern line is expanded into the operand forms that the operand parser classifies
(registers, direct and based memory with or without segment override, values, labels) and each
form becomes one INSTR line with its 31-position data string. The expansion also yields one
sample instruction per form, in our spelling and in NASM's, which the encoding check uses.

usage: gen80x86.py [--out FILE] [--check FILE]
"""
import argparse
import copy
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

REG8 = [("AL", 8, 0), ("CL", 11, 1), ("DL", 124, 2), ("BL", 125, 3), ("AH", 126, 4),
        ("CH", 127, 5), ("DH", 128, 6), ("BH", 129, 7)]
REG16 = [("AX", 9, 0), ("CX", 130, 1), ("DX", 12, 2), ("BX", 15, 3), ("SP", 131, 4),
         ("BP", 132, 5), ("SI", 13, 6), ("DI", 14, 7)]
REG32 = [("EAX", 10, 0), ("ECX", 133, 1), ("EDX", 134, 2), ("EBX", 135, 3), ("ESP", 136, 4),
         ("EBP", 137, 5), ("ESI", 138, 6), ("EDI", 139, 7)]
SREG = [("ES", 25, 0), ("CS", 26, 1), ("SS", 27, 2), ("DS", 28, 3), ("FS", 29, 4), ("GS", 30, 5)]
CREG = [("CR0", 140, 0), ("CR2", 141, 2), ("CR3", 142, 3), ("CR4", 143, 4)]
DREG = [("DR0", 144, 0), ("DR1", 145, 1), ("DR2", 146, 2), ("DR3", 147, 3), ("DR6", 148, 6),
        ("DR7", 149, 7)]
TREG = [("TR3", 150, 3), ("TR4", 151, 4), ("TR5", 152, 5), ("TR6", 153, 6), ("TR7", 154, 7)]
OVERRIDE = {"ES": "26", "CS": "2E", "SS": "36", "DS": "3E", "FS": "64", "GS": "65"}
SEGBASES = ["@CODE", "@DATA", "@SSEG", "@BSS", "@FSEG", "@GSEG"]
STRWORDS = ["INS", "INSB", "INSW", "INSD", "MOVS", "MOVSB", "MOVSW", "MOVSD", "OUTS", "OUTSB",
            "OUTSW", "OUTSD", "LODS", "LODSB", "LODSW", "LODSD", "STOS", "STOSB", "STOSW",
            "STOSD", "CMPS", "CMPSB", "CMPSW", "CMPSD", "SCAS", "SCASB", "SCASW", "SCASD"]
CONDITIONS = [("O", 0), ("NO", 1), ("B", 2), ("C", 2), ("NAE", 2), ("AE", 3), ("NB", 3),
              ("NC", 3), ("E", 4), ("Z", 4), ("NE", 5), ("NZ", 5), ("BE", 6), ("NA", 6),
              ("A", 7), ("NBE", 7), ("S", 8), ("NS", 9), ("P", 10), ("PE", 10), ("NP", 11),
              ("PO", 11), ("L", 12), ("NGE", 12), ("GE", 13), ("NL", 13), ("LE", 14),
              ("NG", 14), ("G", 15), ("NLE", 15)]
SIZE_WORD = {0: "BYTE", 1: "WORD", 2: "DWORD"}
NASM_SIZE = {0: "byte", 1: "word", 2: "dword"}
IMM_SAMPLE = {0: "5", 1: "1234h", 2: "12345678h"}


class Form:
    """One concrete operand form: its type code and how it is encoded and spelled."""

    def __init__(self, code, cat, **kw):
        self.code = code
        self.cat = cat  # none reg mem imm rel far word
        self.reg = kw.get("reg")  # register number, None for a register class
        self.regname = kw.get("regname")  # sample register
        self.mcat = kw.get("mcat")  # direct dvalue fixed
        self.modrm = kw.get("modrm", 0)  # mod and rm bits of fixed forms
        self.disp = kw.get("disp")  # None, "name" or "value": the displacement field
        self.override = kw.get("override")
        self.a16 = kw.get("a16", False)  # 16-bit register addressing
        self.level = kw.get("level", 0)
        self.zel = kw.get("zel")  # our spelling (format with {size} for sized memory)
        self.nasm = kw.get("nasm")  # NASM spelling of the address, [..]
        self.size = kw.get("size")  # immediate size or sized memory size
        self.relsize = kw.get("relsize")
        self.sized = kw.get("sized", False)
        self.memsize = kw.get("memsize")


def memory_forms():
    """All memory forms: (sized size or None, Form)."""
    out = []
    out.append((None, Form(61, "mem", mcat="direct", disp="name", zel="VAR", nasm="[VAR]")))
    for s in range(3):
        out.append((s, Form(62 + s, "mem", mcat="direct", disp="name",
                            zel=SIZE_WORD[s] + " VAR", nasm="[VAR]")))
    for i, (seg, _, _) in enumerate(SREG):
        lvl = 3 if seg in ("FS", "GS") else 0
        out.append((None, Form(49 + i, "mem", mcat="direct", disp="name", override=seg,
                               level=lvl, zel=seg + ":VAR", nasm="[%s:VAR]" % seg.lower())))
        out.append((None, Form(55 + i, "mem", mcat="dvalue", disp="value", override=seg,
                               level=lvl, zel=seg + ":1234h",
                               nasm="[%s:1234h]" % seg.lower())))
        for j, (r, rm) in enumerate([("SI", 4), ("DI", 5), ("BX", 7)]):
            out.append((None, Form(31 + 3 * i + j, "mem", mcat="fixed", modrm=rm, override=seg,
                                   a16=True, level=lvl, zel="%s:%s" % (seg, r),
                                   nasm="[%s:%s]" % (seg.lower(), r.lower()))))
    for s in range(3):
        for j, (r, rm) in enumerate([("SI", 4), ("DI", 5), ("BX", 7)]):
            out.append((s, Form(16 + 3 * s + j, "mem", mcat="fixed", modrm=rm, a16=True,
                                zel="%s PTR %s" % (SIZE_WORD[s], r), nasm="[%s]" % r.lower())))
    pairs = [("BX+SI", 0), ("BX+DI", 1), ("BP+SI", 2), ("BP+DI", 3)]
    singles = [("SI", 4), ("DI", 5), ("BP", 6), ("BX", 7)]
    for j, (p, rm) in enumerate(pairs):
        out.append((None, Form(104 + j, "mem", mcat="fixed", modrm=rm, a16=True, zel=p,
                               nasm="[%s]" % p.lower())))
        out.append((None, Form(108 + j, "mem", mcat="fixed", modrm=0x80 | rm, a16=True,
                               disp="name", zel=p + "+VAR", nasm="[%s+VAR]" % p.lower())))
        out.append((None, Form(116 + j, "mem", mcat="fixed", modrm=0x80 | rm, a16=True,
                               disp="value", zel=p + "+1234h",
                               nasm="[%s+1234h]" % p.lower())))
    for j, (p, rm) in enumerate(singles):
        out.append((None, Form(112 + j, "mem", mcat="fixed", modrm=0x80 | rm, a16=True,
                               disp="name", zel=p + "+VAR", nasm="[%s+VAR]" % p.lower())))
        out.append((None, Form(120 + j, "mem", mcat="fixed", modrm=0x80 | rm, a16=True,
                               disp="value", zel=p + "+1234h",
                               nasm="[%s+1234h]" % p.lower())))
    return out


def bracketed_forms():
    """The bracketed spellings that the engine's operand parser classifies on their own. An
    integer equate inside brackets ([VAL], [ES:BX+SI+VAL]) stays a name there, and the encoder
    folds it into the number, as in the unbracketed twins."""
    out = []
    for j, (r, rm) in enumerate([("SI", 4), ("DI", 5), ("BX", 7)]):
        out.append((None, Form(155 + j, "mem", mcat="fixed", modrm=rm, a16=True,
                               zel="[%s]" % r, nasm="[%s]" % r.lower())))
    out.append((None, Form(158, "mem", mcat="direct", disp="name", zel="[VAR]", nasm="[VAR]")))
    out.append((None, Form(159, "mem", mcat="dvalue", disp="value", zel="[VAL]", nasm="[VAL]")))
    pairs = [("BX+SI", 0), ("BX+DI", 1), ("BP+SI", 2), ("BP+DI", 3)]
    singles = [("SI", 4), ("DI", 5), ("BP", 6), ("BX", 7)]
    for i, (seg, _, _) in enumerate(SREG):
        lvl = 3 if seg in ("FS", "GS") else 0
        base = 160 + 20 * i
        for j, (p, rm) in enumerate(pairs):
            out.append((None, Form(base + j, "mem", mcat="fixed", modrm=rm, a16=True,
                                   override=seg, level=lvl, zel="[%s:%s]" % (seg, p),
                                   nasm="[%s:%s]" % (seg.lower(), p.lower()))))
            out.append((None, Form(base + 4 + j, "mem", mcat="fixed", modrm=0x80 | rm,
                                   a16=True, disp="name", override=seg, level=lvl,
                                   zel="[%s:%s+VAR]" % (seg, p),
                                   nasm="[%s:%s+VAR]" % (seg.lower(), p.lower()))))
            out.append((None, Form(base + 12 + j, "mem", mcat="fixed", modrm=0x80 | rm,
                                   a16=True, disp="value", override=seg, level=lvl,
                                   zel="[%s:%s+VAL]" % (seg, p),
                                   nasm="[%s:%s+VAL]" % (seg.lower(), p.lower()))))
        for j, (p, rm) in enumerate(singles):
            out.append((None, Form(base + 8 + j, "mem", mcat="fixed", modrm=0x80 | rm,
                                   a16=True, disp="name", override=seg, level=lvl,
                                   zel="[%s:%s+VAR]" % (seg, p),
                                   nasm="[%s:%s+VAR]" % (seg.lower(), p.lower()))))
            out.append((None, Form(base + 16 + j, "mem", mcat="fixed", modrm=0x80 | rm,
                                   a16=True, disp="value", override=seg, level=lvl,
                                   zel="[%s:%s+VAL]" % (seg, p),
                                   nasm="[%s:%s+VAL]" % (seg.lower(), p.lower()))))
    return out


MEMORY = memory_forms()
ENGINE_MEMORY = MEMORY + bracketed_forms()
DIRECT_CODES = {61, 62, 63, 64, 158, 159} | set(range(49, 61))


CLASSES = {"r8": (REG8, 1, 0, "CH"), "r16": (REG16, 2, 1, "BP"), "r32": (REG32, 3, 2, "EBP"),
           "sreg": (SREG, 4, 1, "ES"), "cr": (CREG, 5, None, "CR2"),
           "dr": (DREG, 6, None, "DR1"), "tr": (TREG, 7, None, "TR6")}
FIXED_REGS = {name: (code, num, size) for regs, size in
            [(REG8, 0), (REG16, 1), (REG32, 2), (SREG, 1)] for name, code, num in regs}
RM_SAMPLE = {0: "DH", 1: "SI", 2: "ESI"}
RM_SIZE = {"rm8": 0, "rm16": 1, "rm32": 2}


def operand_size(op):
    """The operand size an operand pattern gives its partner, or None."""
    if op in ("r8", "rm8", "AL"):
        return 0
    if op in ("r16", "rm16", "AX", "sreg") or op in ("ES", "CS", "SS", "DS", "FS", "GS"):
        return 1
    if op in ("r32", "rm32", "EAX"):
        return 2
    return None


def expand(op, partner, memory=MEMORY, implied=False):
    """Concrete forms of one operand pattern; partner is the other pattern. implied: the
    instruction fixes the memory size, so memory without a size fits too."""
    if op == "-":
        return [Form(0, "none")]
    if op in CLASSES:
        regs, cls, size, sample = CLASSES[op]
        return [Form(cls, "reg", regname=sample, size=size)]
    if op in FIXED_REGS:
        code, num, size = FIXED_REGS[op]
        return [Form(code, "reg", reg=num, regname=op, size=size)]
    if op == "mem16":  # the memory forms of rm16
        return [f for f in expand("rm16", partner, memory, implied) if f.cat == "mem"]
    if op in RM_SIZE or op in ("m8", "m16", "m32", "m", "mv"):
        size = {"m8": 0, "m16": 1, "m32": 2}.get(op, RM_SIZE.get(op))
        forms = []
        if op in RM_SIZE:
            regs, cls, _, _ = CLASSES["r" + op[2:]]
            forms.append(Form(cls, "reg", regname=RM_SAMPLE[size], size=size))
        partner_size = operand_size(partner)
        for msize, f in memory:
            if op == "m":
                ok = True
            elif op == "mv":
                ok = msize is None
            elif msize is None:
                ok = implied or partner_size == size or partner == "imm%d" % (8 << size)
            else:
                ok = msize == size
            if ok:
                g = copy.copy(f)
                g.memsize = msize if msize is not None else size
                g.sized = msize is not None
                forms.append(g)
        return forms
    if op in ("moffs8", "moffs16", "moffs32"):
        size = {"moffs8": 0, "moffs16": 1, "moffs32": 2}[op]
        out = []
        for msize, f in memory:
            if f.code in DIRECT_CODES and (msize is None or msize == size):
                g = copy.copy(f)
                g.memsize = size
                g.sized = msize is not None
                out.append(g)
        return out
    if op in ("imm8", "imm16", "imm32", "immv", "cnt8"):
        size = {"imm8": 0, "imm16": 1, "imm32": 2, "immv": "v", "cnt8": 0}[op]
        out = [Form(65, "imm", size=size)]
        if size != "v":
            out.append(Form(66 + size, "imm", size=size, sized=True))
        return out
    if op == "simm8":
        return [Form(66, "imm", size=0, sized=True)]
    if op == "one":
        return [Form(69, "imm", size="one")]
    if op in ("rel8", "relv"):
        return [Form(61, "rel", relsize=op)]
    if op == "rel8b":
        return [Form(62, "rel", relsize="rel8", sized=True)]
    if op == "relw":
        return [Form(63, "rel", relsize="relv", sized=True)]
    if op == "far":
        return [Form(255, "far")]
    if op in SEGBASES:
        return [Form(70 + SEGBASES.index(op), "word", regname=op)]
    if op in STRWORDS:
        return [Form(76 + STRWORDS.index(op), "word", regname=op)]
    raise SystemExit("unknown operand pattern " + op)


class Entry:
    def __init__(self, mnem, t1, t2, data, level, samples):
        self.mnem, self.t1, self.t2, self.data, self.level = mnem, t1, t2, data, level
        self.samples = samples  # {16: (ours, nasm) or None, 32: ...}


def encode(mnem, ops, forms, level, enc, lineno, wide=False, engine=False):
    """The data string of one pattern with concrete forms, or None when it does not apply.
    wide writes the real field sizes of a 32-bit segment (the engine's table for one); engine
    writes the engine's size digits, whose "1" is a word in every segment."""
    pos = {i: "-" for i in range(1, 32)}
    for i in (6, 7, 8, 9, 21, 22, 23, 24, 25, 26, 27, 30, 31):
        pos[i] = "0"
    pos[16] = "0"
    pos[28] = pos[29] = "0"
    opcodes = []
    imms = []
    rels = []
    modrm = None
    for tok in enc:
        if tok.startswith("p:"):
            pos[1], pos[2] = tok[2], tok[3]
        elif tok == "o16":
            pos[9] = "1"
        elif tok == "o32":
            pos[7] = "1"
        elif tok == "a16":
            pos[8] = "1"
        elif tok == "a32":
            pos[6] = "1"
        elif tok == "+r":
            # The register that varies: a class rather than a fixed register.
            k = next((i for i, f in enumerate(forms) if f.cat == "reg" and f.reg is None),
                     next(i for i, f in enumerate(forms) if f.cat == "reg"))
            pos[30 + k] = "1"
        elif tok.startswith("/"):
            modrm = tok[1:]
        elif tok in ("ib", "iw", "id", "iv"):
            imms.append(tok)
        elif tok in ("rb", "rv"):
            rels.append(tok)
        elif tok.startswith("base16:"):
            pos[28] = tok[7]
        elif tok.startswith("base32:"):
            pos[29] = tok[7]
        elif tok.startswith("@3:") or tok == "@nosample":
            pass  # the sample of a three-operand helper (build)
        elif len(tok) == 2:
            opcodes.append(tok)
        else:
            raise SystemExit("line %d: unknown encoding word %s" % (lineno, tok))
    if len(opcodes) > 2:
        raise SystemExit("line %d: more than two opcode bytes" % lineno)
    if len(opcodes) == 1:
        pos[12], pos[13] = opcodes[0]
    elif len(opcodes) == 2:
        pos[12], pos[13] = opcodes[0]
        pos[14], pos[15] = opcodes[1]
    lvl = level
    mem = [k for k, f in enumerate(forms) if f.cat == "mem"]
    regs = [k for k, f in enumerate(forms) if f.cat == "reg"]
    if mem:
        m = forms[mem[0]]
        lvl = max(lvl, m.level)
        if m.override:
            # As the prefix byte the override comes before 66h and 67h, as NASM orders it.
            if pos[1] == "-":
                pos[1], pos[2] = OVERRIDE[m.override]
            else:
                pos[10], pos[11] = OVERRIDE[m.override]
        if m.a16:
            pos[8] = "1"  # 16-bit register addressing needs 67h in a 32-bit segment
        width = "2" if wide and not m.a16 else "1"
        if m.disp == "name":
            pos[24 + mem[0]] = "1"
            pos[4 + mem[0]] = width
        elif m.disp == "value":
            pos[26 + mem[0]] = "1"
            pos[4 + mem[0]] = width
    if modrm is not None:
        if mem:
            k = mem[0]
            m = forms[k]
            if modrm == "r":
                if m.mcat in ("direct", "dvalue"):
                    pos[16] = "1"
                else:
                    pos[16] = "4" if k == 1 else "5"
                    pos[17], pos[18] = "%02X" % m.modrm
            elif modrm.isdigit():
                if m.mcat in ("direct", "dvalue"):
                    pos[16] = "2" if k == 0 else "3"
                    pos[17], pos[18] = "-" + modrm
                else:
                    pos[19], pos[20] = "%02X" % (m.modrm | int(modrm) << 3)
            else:
                raise SystemExit("line %d: /%s with memory" % (lineno, modrm))
        else:
            if modrm == "r":
                if len(regs) != 2:
                    raise SystemExit("line %d: /r needs two operands" % lineno)
                # Standard kind: operand 2 in the reg field, operand 1 in r/m, a segment
                # register as operand 1 in reg. Operand 1 in the reg field otherwise is one
                # register, given as the digit with operand 2.
                if regfield(ops) == 1 and forms[0].code != 4:
                    if forms[0].reg is None:
                        return None
                    pos[16] = "3"
                    pos[17], pos[18] = "-%X" % forms[0].reg
                else:
                    pos[16] = "1"
            elif modrm == "same":
                if forms[0].reg is None:
                    return None
                pos[16] = "2"
                pos[17], pos[18] = "-%X" % forms[0].reg
            else:
                k = regs[0]
                pos[16] = "2" if k == 0 else "3"
                pos[17], pos[18] = "-" + modrm
    imm_slots = [k for k, f in enumerate(forms)
                 if f.cat == "far" or (f.cat == "imm" and f.size != "one")]
    if forms[0].cat == "far":
        imm_slots = [0, 1]
    if len(imms) != len(imm_slots):
        raise SystemExit("line %d: %d immediates for %d operands" % (lineno, len(imms),
                                                                     len(imm_slots)))
    # A word immediate without an operand-size prefix (RET n, ENTER, a far selector) stays a
    # word in a 32-bit segment: ZeltoCon's digit 3, the engine's 1.
    fixed_word = "1" if engine or "o16" in enc else "3"
    for k, tok in zip(imm_slots, imms):
        pos[26 + k] = "1"
        pos[4 + k] = {"ib": "0", "iw": fixed_word, "id": "2", "iv": "2" if wide else "1"}[tok]
    rel_slots = [k for k, f in enumerate(forms) if f.cat == "rel"]
    if len(rels) != len(rel_slots):
        raise SystemExit("line %d: relative target without a label operand" % lineno)
    for k, tok in zip(rel_slots, rels):
        pos[22 + k] = "1"
        pos[4 + k] = "0" if tok == "rb" else ("2" if wide else "1")
    pos[3] = "%X" % lvl
    data = "".join(pos[i] for i in range(1, 32))
    assert len(data) == 31
    return data, lvl


def sample(forms, ops, enc, bits):
    """Our and NASM's spelling of one instruction of these forms in a segment of bits."""
    ours, nasm = [], []
    label = None
    osize = 1 if bits == 16 else 2
    for k, f in enumerate(forms):
        if f.cat == "none":
            continue
        if f.cat == "reg":
            ours.append(f.regname)
            nasm.append(f.regname.lower())
        elif f.cat == "mem":
            ours.append(f.zel)
            size = getattr(f, "memsize", None)
            if ops[k] == "mv":
                size = osize
            if ops[k] == "mem16":
                size = 1
            if ops[k] == "m":
                word = "far " if any(t in ("/3", "/5") for t in enc) and "FF" in enc else ""
                nasm.append(word + f.nasm)
            else:
                nasm.append("%s %s" % (NASM_SIZE[size], f.nasm))
        elif f.cat == "imm":
            size = f.size
            if size == "one":
                ours.append("1")
                nasm.append("1")
                continue
            if size == "v":
                size = osize
            text = IMM_SAMPLE[size]
            ours.append(("%s %s" % (SIZE_WORD[size], text)) if getattr(f, "sized", False)
                        else text)
            nasm.append("strict %s %s" % (NASM_SIZE[size], text))
        elif f.cat == "rel":
            label = True
            if f.code == 61:
                ours.append("LBL")
            else:
                ours.append(("BYTE " if f.code == 62 else "WORD ") + "LBL")
            nasm.append(("short " if f.relsize == "rel8" else "near ") + "LBL")
        elif f.cat == "far":
            ours.append("1234h:5678h")
            nasm.append("1234h:5678h")
        elif f.cat == "word":
            if f.code < 76:
                return None  # segment bases have no flat-binary meaning
            ours.append(f.regname)
            nasm.append(f.regname.lower())
    return " , ".join(ours), ", ".join(nasm), label


THIRD = {"ib": ("5", "5"), "CL": ("CL", "cl"), "iw": ("1234h", "strict word 1234h"),
         "id": ("12345678h", "strict dword 12345678h")}


def helper_sample(s, enc):
    """The sample of a helper entry: with the third operand its macro adds, or none."""
    if s is None or "@nosample" in enc:
        return None
    third = next((THIRD[t[3:]] for t in enc if t.startswith("@3:")), None)
    if third is None:
        return s
    ours, nasm, label = s
    return ours + " , " + third[0], nasm + ", " + third[1], label


def read_table(path):
    lines = []
    with open(path, encoding="ascii") as fh:
        for n, raw in enumerate(fh, 1):
            text = raw.split("#", 1)[0].strip()
            if not text:
                continue
            words = text.split()
            if words[0].startswith("@"):
                lines.extend((n, w) for w in macro(words))
            else:
                lines.append((n, words))
    return lines


def macro(words):
    """Pattern lines of the instruction groups."""
    kind = words[0]
    out = []

    def add(text):
        out.append(text.split())

    if kind == "@ALU":
        m, n = words[1], int(words[2])
        b = 8 * n
        add("%s rm8,r8 0 %02X /r" % (m, b))
        add("%s rm16,r16 0 o16 %02X /r" % (m, b + 1))
        add("%s rm32,r32 3 o32 %02X /r" % (m, b + 1))
        add("%s r8,rm8 0 %02X /r" % (m, b + 2))
        add("%s r16,rm16 0 o16 %02X /r" % (m, b + 3))
        add("%s r32,rm32 3 o32 %02X /r" % (m, b + 3))
        add("%s AL,imm8 0 %02X ib" % (m, b + 4))
        add("%s AX,imm16 0 o16 %02X iw" % (m, b + 5))
        add("%s EAX,imm32 3 o32 %02X id" % (m, b + 5))
        add("%s rm16,simm8 0 o16 83 /%d ib" % (m, n))
        add("%s rm32,simm8 3 o32 83 /%d ib" % (m, n))
        add("%s rm8,imm8 0 80 /%d ib" % (m, n))
        add("%s rm16,imm16 0 o16 81 /%d iw" % (m, n))
        add("%s rm32,imm32 3 o32 81 /%d id" % (m, n))
    elif kind == "@GRP3":
        m, n = words[1], int(words[2])
        add("%s rm8 0 F6 /%d" % (m, n))
        add("%s rm16 0 o16 F7 /%d" % (m, n))
        add("%s rm32 3 o32 F7 /%d" % (m, n))
    elif kind == "@SHIFT":
        m, n = words[1], int(words[2])
        add("%s rm8,one 0 D0 /%d" % (m, n))
        add("%s rm16,one 0 o16 D1 /%d" % (m, n))
        add("%s rm32,one 3 o32 D1 /%d" % (m, n))
        add("%s rm8,CL 0 D2 /%d" % (m, n))
        add("%s rm16,CL 0 o16 D3 /%d" % (m, n))
        add("%s rm32,CL 3 o32 D3 /%d" % (m, n))
        add("%s rm8,cnt8 1 C0 /%d ib" % (m, n))
        add("%s rm16,cnt8 1 o16 C1 /%d ib" % (m, n))
        add("%s rm32,cnt8 3 o32 C1 /%d ib" % (m, n))
    elif kind == "@BT":
        m, n, op = words[1], int(words[2]), words[3]
        add("%s rm16,r16 3 o16 0F %s /r" % (m, op))
        add("%s rm32,r32 3 o32 0F %s /r" % (m, op))
        add("%s rm16,cnt8 3 o16 0F BA /%d ib" % (m, n))
        add("%s rm32,cnt8 3 o32 0F BA /%d ib" % (m, n))
    elif kind == "@SETCC":
        for cc, n in CONDITIONS:
            add("SET%s rm8* 3 0F %02X /0" % (cc, 0x90 + n))
    elif kind == "@JCC":
        for cc, n in CONDITIONS:
            add("J%s rel8 0 %02X rb" % (cc, 0x70 + n))
            add("J%s relw 3 0F %02X rv" % (cc, 0x80 + n))
    elif kind == "@STRING":
        m, op, lvl = words[1], int(words[2], 16), int(words[3])
        add("%sB - %d %02X" % (m, lvl, op))
        add("%sW - %d o16 %02X" % (m, lvl, op + 1))
        add("%sD - 3 o32 %02X" % (m, op + 1))
    elif kind == "@REP":
        m, prefix, bases = words[1], words[2], words[3].split(",")
        for b in bases:
            op = {"MOVS": 0xA4, "CMPS": 0xA6, "SCAS": 0xAE, "LODS": 0xAC, "STOS": 0xAA,
                  "INS": 0x6C, "OUTS": 0x6E}[b]
            lvl = 1 if b in ("INS", "OUTS") else 0
            add("%s %sB %d p:%s %02X" % (m, b, lvl, prefix, op))
            add("%s %sW %d p:%s o16 %02X" % (m, b, lvl, prefix, op + 1))
            add("%s %sD 3 p:%s o32 %02X" % (m, b, prefix, op + 1))
    elif kind == "@SEGPREFIX":
        # A segment override before a string instruction whose source it changes, or alone
        # on its line for the instruction of the next line.
        m, prefix, lvl = words[1], words[2], int(words[3])
        for b in ("MOVS", "CMPS", "LODS", "OUTS"):
            op = {"MOVS": 0xA4, "CMPS": 0xA6, "LODS": 0xAC, "OUTS": 0x6E}[b]
            blvl = max(lvl, 1 if b == "OUTS" else 0)
            add("%s %sB %d p:%s %02X" % (m, b, blvl, prefix, op))
            add("%s %sW %d p:%s o16 %02X" % (m, b, blvl, prefix, op + 1))
            add("%s %sD 3 p:%s o32 %02X" % (m, b, prefix, op + 1))
        add("%s - %d %s" % (m, lvl, prefix))
    else:
        raise SystemExit("unknown group " + kind)
    return out


def regfield(ops):
    """The operand (1 or 2) that a /r encoding puts into the reg field."""
    for k in (0, 1):
        if ops[k] in ("sreg", "cr", "dr", "tr"):
            return k + 1
    for k in (0, 1):
        if ops[k] in ("r8", "r16", "r32"):
            return k + 1
    return 2


def reg_expansions(forms_list, ops, enc):
    """Splits a register class in operand 1 into its registers where the encoding needs the
    register number as a ModR/M digit (operand 1 in the reg field facing a register, and the
    register in both fields)."""
    out = []
    for forms in forms_list:
        f1 = forms[0]
        needs = False
        if f1.cat == "reg" and f1.reg is None and f1.code != 4:
            if "/same" in enc:
                needs = True
            elif "/r" in enc and regfield(ops) == 1 and forms[1].cat == "reg":
                needs = True
        if needs:
            regs = [v[0] for v in CLASSES.values() if v[1] == f1.code][0]
            for name, code, num in regs:
                out.append([Form(code, "reg", reg=num, regname=name, size=f1.size)] + forms[1:])
        else:
            out.append(forms)
    return out


def build(table_path, bracketed=False, wide=False):
    """The expanded entries; bracketed adds the engine's bracketed memory forms (and writes
    the engine's size digits), wide gives the field sizes of a 32-bit segment."""
    memory = ENGINE_MEMORY if bracketed else MEMORY
    entries = []
    seen = set()
    for lineno, words in read_table(table_path):
        mnem, opstext, level, enc = words[0], words[1], int(words[2]), words[3:]
        ops = opstext.split(",") if opstext != "-" else ["-"]
        while len(ops) < 2:
            ops.append("-")
        implied = [o.endswith("*") for o in ops]
        ops = [o.rstrip("*") for o in ops]
        f1 = expand(ops[0], ops[1], memory, implied[0])
        f2 = expand(ops[1], ops[0], memory, implied[1])
        combos = [[a, b] for a in f1 for b in f2]
        # Memory to memory is never an operand pair.
        combos = [c for c in combos if not (c[0].cat == "mem" and c[1].cat == "mem")]
        # A register pattern facing a register-or-memory pattern whose register form comes
        # from an earlier line (rm,r before r,rm) keeps only its memory forms.
        if ops[0] in CLASSES and ops[1] in RM_SIZE:
            combos = [c for c in combos if c[1].cat != "reg" or "/r" not in enc or
                      not any(e.mnem == mnem and e.t1 == c[0].code and e.t2 == c[1].code
                              for e in entries)]
        combos = reg_expansions(combos, ops, enc)
        for forms in combos:
            key = (mnem, forms[0].code, forms[1].code)
            if key in seen:
                continue
            result = encode(mnem, ops, forms, level, enc, lineno, wide, bracketed)
            if result is None:
                continue
            seen.add(key)
            data, lvl = result
            samples = {bits: helper_sample(sample(forms, ops, enc, bits), enc)
                       for bits in (16, 32)}
            entries.append(Entry(mnem, forms[0].code, forms[1].code, data, lvl, samples))
            entries[-1].far = forms[0].cat == "far"
            # A helper (IMUL.I, SHLD.CL ..) is written as the instruction its macro makes.
            entries[-1].sample_mnem = mnem.split(".")[0]
    # An entry with type 0 also fits operands whose register code is 0: within a mnemonic,
    # entries that want an operand come before those that want none.
    order = {}
    for i, e in enumerate(entries):
        order.setdefault(e.mnem, i)
    entries.sort(key=lambda e: (order[e.mnem], e.t1 == 0, e.t2 == 0))
    return entries


HEADER = """; 80x86.zif - ZeltoCon's instruction database: the integer instruction set of the
; 8086 to the 80386 in 16- and 32-bit segments.
; Generated by data/gen80x86.py from data/x86.tab; edit the table, not this file.
; INSTR mnemonic type1 type2 data
"""


# The three-operand instructions: macros join the entries of their helper mnemonics and the
# third operand. IMUL is one of them, so its one- and two-operand entries are IMUL.R.
MACROS = """
; SHLD, SHRD and IMUL with three operands (IMUL with one or two goes to IMUL.R)
IMUL MACRO
.IFB 1
IMUL.R >0
.ELSE
.IFB 2
IMUL.R >0, >1
.ELSE
IMUL.I >0, >1
IMUL.V >0, >2
.ENDIF
.ENDIF
.IFNB 3
ERROR 'Illegal use of "IMUL"!'
.ENDIF
IMUL ENDM
"""
for _m in ("SHLD", "SHRD"):
    MACROS += """%s MACRO
.IFIDNI X>2 XCL
%s.CL >0, >1
.ELSE
%s.I >0, >1
DB >2
.ENDIF
.IFNB 3
ERROR 'Illegal use of "%s"!'
.ENDIF
%s ENDM
""" % (_m, _m, _m, _m, _m)


def render(entries):
    lines = [HEADER]
    for e in entries:
        lines.append("INSTR %-8s %3d %3d %s\n" % (e.mnem, e.t1, e.t2, e.data))
    lines.append(MACROS)
    return "".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", default=os.path.join(HERE, "x86.tab"))
    ap.add_argument("--out", help="write the database here")
    ap.add_argument("--check", help="fail when this file differs from the generated database")
    args = ap.parse_args()
    text = render(build(args.table))
    if args.out:
        tmp = args.out + ".tmp"
        with open(tmp, "w", encoding="ascii", newline="\n") as fh:
            fh.write(text)
        os.replace(tmp, args.out)
    if args.check:
        with open(args.check, encoding="ascii", newline="") as fh:
            old = fh.read()
        if old.replace("\r\n", "\n") != text:
            sys.stderr.write("%s is stale: run data/gen80x86.py --out %s\n" %
                             (args.check, args.check))
            return 1
    if not args.out and not args.check:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
