// Conditional assembly and loops: the .IF family, .FOR, .WHILE, .BREAK and .CONTINUE. The
// block states live in each source (TSource), changed through the source module's functions.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "asmParse.h"
#include "asmSrc.h"

namespace engine {

struct Engine;
struct MacroModule;
struct MainState;
struct OutputModule;
struct RegisterModule;
struct HeaderModule;
struct ModelModule;
struct ProcessorModule;

// What a block directive works on besides the services of the engine: the current source and
// its blocks, the line's first word (for messages), the expansion's arguments, and the tables
// the .IF forms look in.
struct BlockScope {
    Engine& e;
    SourceModule& sources;
    const AliasModule& aliases;
    const MainState& main;
    const MacroModule& macros;
    const OutputModule& out;
    const RegisterModule& regs;
    const HeaderModule& hdr;
    const ModelModule& models;
    const ProcessorModule& cpu;

    LineScanner Line() const { return {sources, aliases}; }
};

using BlockHandler = void (*)(const BlockScope&);

// Every block directive word with its handler.
const std::unordered_map<std::string_view, BlockHandler>& BlockDirectives();
// Runs a block directive's handler; true when it did so without error.
bool RunBlockDirective(const BlockScope& blk, BlockHandler handler);
// Handles the line with the handler of its first word when that is a block directive
// (handler not null), on the engine's state (Engine.cpp); true when it did so without error.
bool HandleBlockDirective(Engine& e, BlockHandler handler);
// End of a source: reports every block left open in it.
void CheckOpenBlocks(Engine& e, const SourceModule& s, MacroModule& m);
void CheckOpenBlocks(Engine& e);

} // namespace engine
