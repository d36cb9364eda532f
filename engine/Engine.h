// All run state of the assembler engine: one member per module.
#pragma once

#include "EngineHost.h"
#include "asmAlias.h"
#include "asmCPU.h"
#include "asmCode.h"
#include "asmDisp.h"
#include "asmError.h"
#include "asmGen.h"
#include "asmFile.h"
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
#include "asmSec.h"
#include "asmSeg.h"
#include "asmSrc.h"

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

} // namespace engine
