// All run state of the assembler engine: one member per module.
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
