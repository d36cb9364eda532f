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
// and the scanner's steps stay inline (asmParse.h) for the units that read every line.
#pragma once

#include "asmAlias.h"
#include "asmCPU.h"
#include "asmCode.h"
#include "asmDX.h"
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
    // The evaluator's reader, bound once: an evaluation is given it as one reference.
    const LineEvalReader Eval{*this, Src, Aliases, Parse, Errors, Pool};
    // What data statements work on, bound once as well.
    const DataScope Data{*this, {Src, Aliases}, Code, Segs, Section, Idents, Pool, Errors, Parse};
    // And what instruction statements work on.
    const InstrScope Encoder{*this, {Src, Aliases}, Eval,    Instrs, Main, Parse,  Errors,
                             Code,  Segs,           Section, Hdr,    CPU,  Macros, Idents};
};

// The scanner's steps on the engine's scanner (asmParse.h), for the units that see it whole.

inline LineScanner Scanner(Engine& e) {
    return {e.Src, e.Aliases};
}
// The state a macro statement works on (asmMacro.h).
inline MacroScope MacroScopeOf(Engine& e) {
    return {e, e.Macros, e.Src, e.Aliases, e.Main, e.Proc, e.Section};
}

inline bool AtEndOfLine(const Engine& e) {
    return AtEndOfLine(e.Src);
}
inline char LineChar(const Engine& e) {
    return LineChar(e.Src, e.Aliases);
}
inline void LineNextChar(Engine& e) {
    LineNextChar(e.Src);
}
inline void LineSkipBlanks(Engine& e) {
    LineSkipBlanks(Scanner(e));
}
inline std::int64_t LinePosition(const Engine& e) {
    return LinePosition(e.Src);
}
inline void LineSetPosition(Engine& e, std::int64_t position) {
    LineSetPosition(e.Src, position);
}

} // namespace engine
