// Run driver and statement dispatcher.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "NameIndex.h"

#include "asmReg.h"
#include "zelto/engine.h"

namespace engine {

struct Engine;
struct BlockScope;

// A block directive's handler (asmState.h).
using BlockHandler = void (*)(const BlockScope&);
// A directive or second-word handler: reads the rest of the current line.
using DirectiveHandler = void (*)(Engine&);

// What a first word is in the tables the dispatcher consults besides the identifiers: its
// block-directive and directive handlers, and whether a segment, processor, output or
// instruction entry was ever given that name (the dispatcher then asks that table).
struct WordFacets {
    BlockHandler block = nullptr;
    DirectiveHandler directive = nullptr;
    bool segment = false;
    bool processor = false;
    bool output = false;
    bool mnemonic = false;
    std::int32_t mnemonicNumber = -1; // the instruction index's number of the name, -1 unknown
};

// Every word with a facet, so that a line's first word is classified by one probe keyed by
// its IdentNameHash (which the identifier lookup then reuses). The tables only grow during a
// run; the entries added since the last look are taken in then.
struct KnownWordIndex {
    struct Entry {
        std::string word;
        WordFacets facets;
    };
    std::vector<Entry> Entries;
    zfs::NameIndex Index{256}; // Entries by IdentNameHash
    bool HasDirectives = false;
    std::size_t Segments = 0;
    std::size_t Processors = 0;
    std::size_t Outputs = 0;
    std::size_t Instrs = 0;    // the instruction table's size at the last look
    std::size_t Mnemonics = 0; // its mnemonics taken in, by number

    // The facets of word, added empty when absent; nullptr for the empty word.
    WordFacets* Add(std::string_view word, std::uint64_t hash);
};

struct MainState {
    std::string MainSourceName;
    std::string InitSourceName;
    std::string EndSourceName;
    std::string OutputFileName;
    // The output-file label's path as read at the run's start (empty when the label was).
    std::string OutputLabelName;
    bool CaseSensitiveNames = false;
    bool TerminateFlag = false;
    bool EndFileFlag = false;
    bool ExitSourceFlag = false;
    std::string FirstWord;
    std::string SecondWord;
    // Working directory taken when the run started; relative paths resolve against it.
    std::string WorkDir;
    // Build settings taken when the run started.
    bool DisplayLine = false;
    // Captions last shown in the current-source and current-line labels during this run.
    std::string ShownSourceCaption;
    std::string ShownLineCaption;
    // Files read in the run besides its sources (INCLUDEBIN), for the output check.
    std::vector<std::string> OtherInputs;
    KnownWordIndex KnownWords;
};

// ResetEngine and AssembleAndBuild are the engine's public face, in zelto/engine.h.
// Ends the run after the current statement (a fatal error, .TERMINATE).
inline void EndRun(MainState& m) {
    m.TerminateFlag = true;
}

// True when the line was an INSTR line of the plain shape (TakePlainInstrLine).
bool DispatchLine(Engine& e);
// DispatchLine without its short path for INSTR lines of the plain shape, which it reads
// alike (TakePlainInstrLine).
void DispatchLineInFull(Engine& e);

// Records a file the run read that is not a source (INCLUDEBIN).
void AddRunInput(Engine& e, std::string_view path);
// True when path names a file the run read: the three top-level sources, every included
// file, every recorded input. The output writer refuses such a name.
bool IsRunInput(const Engine& e, std::string_view path);

} // namespace engine
