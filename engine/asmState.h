// Conditional assembly and loops: the .IF family, .FOR, .WHILE, .BREAK and .CONTINUE. The
// block states live in each source (TSource).
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace engine {

struct Engine;

enum BlockKind : std::uint8_t { BLOCK_BASE = 0, BLOCK_IF = 1, BLOCK_FOR = 2, BLOCK_WHILE = 3 };

using BlockHandler = void (*)(Engine&);

// Every block directive word with its handler.
const std::unordered_map<std::string_view, BlockHandler>& BlockDirectives();
// Handles the line with the handler of its first word when that is a block directive
// (handler not null); true when it did so without error.
bool HandleBlockDirective(Engine& e, BlockHandler handler);
void PushIfState(Engine& e, bool active);
void PushLoopState(Engine& e, bool active);
// End of a source: reports every block left open in it.
void CheckOpenBlocks(Engine& e);
// Whether lines of the current source are processed.
bool InnermostBlockActive(const Engine& e);

} // namespace engine
