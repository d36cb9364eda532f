// All run state of the assembler engine: one member per module.
#pragma once

#include "EngineHost.h"
#include "asmAlias.h"
#include "asmDisp.h"
#include "asmError.h"
#include "asmIdent.h"
#include "asmMacro.h"
#include "asmMain.h"
#include "asmMem.h"
#include "asmParse.h"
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
    MacroModule Macros;
};

} // namespace engine
