// All run state of the assembler engine: one member per module.
//
// Only the top sees this whole: the dispatcher with its directive tables (asmMain.cpp) and
// Engine.cpp, which binds each directive to the state of the module that keeps it and the
// lower services to theirs. A module's unit keeps its own state, which it is given by
// reference, and reaches the rest through functions:
// - every statement needs to report an error against the current line (asmError.h), to read
//   the line (the scanner over SourceModule and AliasModule, asmParse.h) and to evaluate
//   expressions over it (asmParse.h). The Engine& a module's function takes is the handle of
//   those services only: the module passes it on and never looks inside (it does not include
//   this header).
// - the state of another module it works with (the value pool for a table's runs, say) is
//   passed to it as a reference of that module's type, and changed only through that
//   module's functions.
// Both are plain references and direct calls: no virtual call or extra hop on a line's way,
// and the scanner's steps below stay inline for the units that read every line.
#pragma once

#include "asmAlias.h"
#include "asmCPU.h"
#include "asmCode.h"
#include "asmDisp.h"
#include "asmError.h"
#include "asmFile.h"
#include "asmGen.h"
#include "asmHdr.h"
#include "asmIdent.h"
#include "asmMacro.h"
#include "asmMain.h"
#include "asmMem.h"
#include "asmModRM.h"
#include "asmModel.h"
#include "asmOut.h"
#include "asmPIE.h"
#include "asmParse.h"
#include "asmProc.h"
#include "asmReg.h"
#include "asmScan.h"
#include "asmSec.h"
#include "asmSeg.h"
#include "asmSrc.h"
#include "zelto/engine.h"

namespace engine {

struct Engine {
    explicit Engine(EngineHost& host) : Host(host) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    EngineHost& Host;
    MainState Main;
    ErrorCounters Errors;
    MessageModule Messages;
    SourceModule Src;
    AliasModule Aliases;
    ParseModule Parse;
    ValuePoolModule Pool;
    IdentModule Idents;
    CodeListModule Code;
    ProcState Proc;
    SectionState Section;
    SegmentModule Segs;
    RegisterModule Regs;
    ProcessorModule CPU;
    ModelModule Models;
    MacroModule Macros;
    GenModule Gen;
    HeaderModule Hdr;
    OutputModule Out;
    ModRMModule ModRM;
    FileModule Files;
    InstrModule Instrs;
};

// The scanner's steps, inline: every statement reads its line through them.

inline bool AtEndOfLine(const Engine& e) {
    const TSource& src = CurrentSource(e.Src);
    return src.position > src.length;
}

inline char LineChar(const Engine& e) {
    const TSource& src = CurrentSource(e.Src);
    // Past the end the line reads as CR, never aliased, so no loop can run past it.
    if (src.position > src.length || src.position < 1) return '\r';
    const char c = src.LineText()[static_cast<std::size_t>(src.position - 1)];
    const std::int16_t t = e.Aliases.CharMap[static_cast<unsigned char>(c)];
    return t < 0 ? c : static_cast<char>(t);
}

inline void LineNextChar(Engine& e) {
    ++CurrentSource(e.Src).position;
}

inline void LineSkipBlanks(Engine& e) {
    // LineChar's reading, with the line looked up once for the whole run of blanks.
    TSource& src = CurrentSource(e.Src);
    const std::string_view text = src.LineText();
    std::int64_t p = src.position;
    if (p >= 1 && e.Aliases.CharAliasTable.empty()) {
        const auto end = static_cast<std::size_t>(src.length > 0 ? src.length : 0);
        src.position = static_cast<std::int64_t>(
                           SkipBlanksIn(text.data(), static_cast<std::size_t>(p - 1), end)) +
                       1;
        return;
    }
    for (; p >= 1 && p <= src.length; ++p) {
        const char c = text[static_cast<std::size_t>(p - 1)];
        const std::int16_t t = e.Aliases.CharMap[static_cast<unsigned char>(c)];
        if (!IsBlank(t < 0 ? c : static_cast<char>(t))) break;
    }
    src.position = p;
}

inline std::int64_t LinePosition(const Engine& e) {
    return CurrentSource(e.Src).position;
}

inline void LineSetPosition(Engine& e, std::int64_t position) {
    CurrentSource(e.Src).position = position;
}

} // namespace engine
