#include "asmSrc.h"

#include <algorithm>
#include <cstring>

#include "DiskCmd.h"
#include "FileSys.h"
#include "PathName.h"
#include "asmError.h"
#include "asmMacro.h"
#include "asmMain.h"
#include "asmParse.h"

namespace engine {

void ResetSources(SourceModule& s) {
    s.Files.clear();
    s.LineCount = 0;
    s.LastFile = 0;
    s.Cursor = {};
    s.Targets = {};
    s.LeftAt = {};
    s.SourceTree.clear();
    s.SourceStack.clear();
    s.SourceStack.resize(1);
    s.ScopeCounter = 0;
    s.CurrentSourceIndex = 0;
    s.OuterSourceIndex = 0;
}

void SetupSource(SourceModule& s, std::string_view name, std::uint8_t kind, std::int64_t scope,
                 std::int64_t slot) {
    TSource& src = s.SourceStack[static_cast<std::size_t>(slot)];
    src.scope = scope;
    src.name.assign(name);
    src.kind = kind;
    src.firstLine = s.SourceLineCount();
    src.currentLine = 1;
    src.lineCount = 0;
    src.lineView = {};
    src.ownText.clear();
    src.usesOwnText = false;
    src.position = 1;
    src.length = 0;
    src.savedArgLevel = 0;
    src.argCount = 0;
    src.openBlockCount = 0;
    src.skippedBlockCount = 0;
    src.breakFlag = false;
    src.blockStates.assign(1, TState{});
    src.skippedKinds.assign(1, 0);
}

TState& PushBlockState(TSource& src, std::uint8_t kind, bool active, std::int64_t loopStart) {
    ++src.openBlockCount;
    const auto at = static_cast<std::size_t>(src.openBlockCount);
    if (src.blockStates.size() <= at) src.blockStates.resize(at + 1);
    TState& s = src.blockStates[at];
    s.active = active;
    s.kind = kind;
    s.loopStart = loopStart;
    s.variable.clear();
    s.start = s.end = s.current = s.step = 0;
    return s;
}

void PopBlockState(TSource& src, bool keepBreak) {
    --src.openBlockCount;
    InnermostBlock(src).active = !(keepBreak && src.breakFlag);
    if (!keepBreak) src.breakFlag = false;
}

std::int64_t InnermostLoopBlock(const TSource& src) {
    for (std::int64_t i = src.openBlockCount; i >= 1; --i) {
        const std::uint8_t kind = src.blockStates[static_cast<std::size_t>(i)].kind;
        if (kind == BLOCK_FOR || kind == BLOCK_WHILE) return i;
    }
    return 0;
}

void CountSkippedBlock(TSource& src, std::uint8_t kind) {
    ++src.skippedBlockCount;
    const auto at = static_cast<std::size_t>(src.skippedBlockCount);
    if (src.skippedKinds.size() <= at) src.skippedKinds.resize(at + 1);
    src.skippedKinds[at] = kind;
}

namespace {

// LineEnd in a file with a CR alone: a window at a time, so that neither search runs far
// past the line in a file that mixes line ends.
[[gnu::noinline]] std::size_t LineEndWithCr(std::string_view bytes, std::size_t at) {
    constexpr std::size_t Window = 256;
    const char* const base = bytes.data();
    for (std::size_t from = at; from < bytes.size(); from += Window) {
        const char* p = base + from;
        const std::size_t n = std::min(Window, bytes.size() - from);
        const void* cr = std::memchr(p, '\r', n);
        const std::size_t upto =
            cr == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(cr) - p);
        if (const void* lf = std::memchr(p, '\n', upto))
            return static_cast<std::size_t>(static_cast<const char*>(lf) - base);
        if (cr != nullptr) return static_cast<std::size_t>(static_cast<const char*>(cr) - base);
    }
    return bytes.size();
}

// Where the line that begins at `at` ends: at its CR or LF, or at the end of the bytes.
std::size_t LineEnd(std::string_view bytes, std::size_t at, LineEnds ends) {
    if (ends == LineEnds::Mixed) return LineEndWithCr(bytes, at);
    const void* lf = std::memchr(bytes.data() + at, '\n', bytes.size() - at);
    if (lf == nullptr) return bytes.size();
    const auto end = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data());
    return ends == LineEnds::CrLf && end > at && bytes[end - 1] == '\r' ? end - 1 : end;
}

// How the bytes' lines end.
LineEnds EndsOf(std::string_view bytes) {
    LineEnds ends = LineEnds::Lf;
    for (std::size_t at = 0; (at = bytes.find('\r', at)) != std::string_view::npos; ++at) {
        if (at + 1 == bytes.size() || bytes[at + 1] != '\n') return LineEnds::Mixed;
        ends = LineEnds::CrLf;
    }
    return ends;
}

// Where the line after the one that ends at `end` begins (the end of the bytes after the
// last line).
std::size_t NextStart(std::string_view bytes, std::size_t end) {
    if (end >= bytes.size()) return bytes.size();
    if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') return end + 2;
    return end + 1;
}

} // namespace

std::int64_t SourceModule::AddFile(std::string bytes) {
    LoadedFile& f = Files.emplace_back();
    f.bytes = std::move(bytes);
    f.firstLine = LineCount;
    const std::string_view text = f.bytes;
    f.ends = EndsOf(text);
    std::int64_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        if (count % LoadedFile::SampleLines == 0) f.samples.push_back(at);
        at = NextStart(text, LineEnd(text, at, f.ends));
    }
    f.samples.shrink_to_fit();
    f.lineCount = count;
    LineCount += count;
    return count;
}

void SourceModule::SeekLine(std::int64_t index) const {
    const auto slot = [](auto& cursors, std::int64_t line) -> LineCursor& {
        return cursors[static_cast<std::size_t>(line) % cursors.size()];
    };
    if (Cursor.line != LineCursor::None) slot(LeftAt, Cursor.line) = Cursor;
    for (auto* cursors : {&Targets, &LeftAt}) {
        if (slot(*cursors, index).line == index) {
            Cursor = slot(*cursors, index);
            return;
        }
    }
    std::size_t file = LastFile;
    if (file >= Files.size() || index < Files[file].firstLine ||
        index >= Files[file].firstLine + Files[file].lineCount) {
        // The last file whose lines begin at or before the line (an empty file has none).
        const auto after =
            std::upper_bound(Files.begin(), Files.end(), index,
                             [](std::int64_t i, const LoadedFile& f) { return i < f.firstLine; });
        file = static_cast<std::size_t>(after - Files.begin() - 1);
        LastFile = file;
    }
    const LoadedFile& f = Files[file];
    const std::int64_t k = index - f.firstLine;
    std::size_t at =
        static_cast<std::size_t>(f.samples[static_cast<std::size_t>(k / LoadedFile::SampleLines)]);
    for (std::int64_t skip = k % LoadedFile::SampleLines; skip > 0; --skip)
        at = NextStart(f.bytes, LineEnd(f.bytes, at, f.ends));
    Cursor = {index, &f, at};
    slot(Targets, index) = Cursor;
}

std::string_view SourceModule::SourceLine(std::int64_t index) const {
    if (index != Cursor.line) SeekLine(index);
    const LoadedFile& f = *Cursor.file;
    const std::size_t at = Cursor.start;
    const std::size_t end = LineEnd(f.bytes, at, f.ends);
    Cursor.line = index + 1 < f.firstLine + f.lineCount ? index + 1 : LineCursor::None;
    Cursor.start = NextStart(f.bytes, end);
    return {f.bytes.data() + at, end - at};
}

std::string RunPath(std::string_view workDir, std::string_view path) {
    if (path.empty() || zfs::IsFolderSeparator(path[0]) || workDir.empty())
        return std::string(path);
    std::string p(workDir);
    if (p.back() != '/') p += '/';
    p += path;
    return p;
}

void LoadSourceFile(Engine& e, SourceModule& s, std::string_view workDir, std::int64_t slot) {
    TSource& src = s.SourceStack[static_cast<std::size_t>(slot)];
    std::string bytes;
    if (!zfs::ReadWholeFile(RunPath(workDir, src.name), bytes)) {
        ReportAsmError(e, "Can not access file [" + src.name + "]!");
        return;
    }
    src.lineCount = s.AddFile(std::move(bytes));
}

void AddSourceTreeEntry(SourceModule& s, std::int32_t kind, std::string_view name,
                        std::int64_t lineCount, std::int64_t firstLine, std::int64_t level) {
    s.SourceTree.push_back(TSourceTree{level, kind, firstLine, lineCount, std::string(name)});
}

bool PushSource(Engine& e, SourceModule& s, MainState& main, std::string_view name,
                std::uint8_t kind) {
    if (s.CurrentSourceIndex + 1 >= MaxOpenSources) {
        ReportAsmFatal(e, "Too many nested sources [" + std::string(name) + "]!");
        EndRun(main);
        return false;
    }
    ++CurrentSource(s).currentLine;
    ++s.ScopeCounter;
    ++s.CurrentSourceIndex;
    s.SourceStack.resize(static_cast<std::size_t>(s.CurrentSourceIndex) + 1);
    SetupSource(s, name, kind, s.ScopeCounter, s.CurrentSourceIndex);
    return true;
}

void FinishPushSource(SourceModule& s) {
    TSource& src = CurrentSource(s);
    src.currentLine = 0;
    src.lineView = {};
    src.ownText.clear();
    src.usesOwnText = false;
    src.length = 0;
    src.position = 1;
}

std::int64_t PopSource(SourceModule& s) {
    const std::int64_t argLevel = CurrentSource(s).savedArgLevel;
    --s.CurrentSourceIndex;
    s.SourceStack.resize(static_cast<std::size_t>(s.CurrentSourceIndex) + 1);
    std::int64_t outer = s.CurrentSourceIndex;
    while (outer > 0 && s.SourceStack[static_cast<std::size_t>(outer)].kind != SOURCE_FILE) --outer;
    s.OuterSourceIndex = outer;
    return argLevel;
}

void OpenTopLevelSource(SourceModule& s, std::string_view name) {
    ++s.ScopeCounter;
    s.SourceStack.resize(1);
    s.CurrentSourceIndex = 0;
    s.OuterSourceIndex = 0;
    SetupSource(s, name, SOURCE_FILE, s.ScopeCounter, 0);
}

bool DropSourcesAboveFile(SourceModule& s, std::int64_t& argLevel) {
    if (s.CurrentSourceIndex <= s.OuterSourceIndex) return false;
    argLevel = s.SourceStack[static_cast<std::size_t>(s.OuterSourceIndex) + 1].savedArgLevel;
    s.CurrentSourceIndex = s.OuterSourceIndex;
    s.SourceStack.resize(static_cast<std::size_t>(s.CurrentSourceIndex) + 1);
    return true;
}

void FetchSourceLine(SourceModule& s) {
    TSource& src = CurrentSource(s);
    const std::int64_t index = src.firstLine + src.currentLine - 1;
    src.usesOwnText = false;
    src.lineView =
        (index >= 0 && index < s.SourceLineCount()) ? s.SourceLine(index) : std::string_view();
    src.position = 1;
    src.length = static_cast<std::int64_t>(src.lineView.size());
}

void HandleInclude(Engine& e, SourceModule& s, MainState& main, const MacroModule& macros) {
    std::string name;
    if (!EvalString(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Filename expected!");
        return;
    }
    name = zfs::FoldCase(name, main.CaseSensitiveNames);
    if (!zfs::FileExists(RunPath(main.WorkDir, name))) {
        ReportAsmError(e, "File not found [" + name + "]!");
        return;
    }
    if (!ExpectEndOfLine(e)) return;
    // The included file restores the argument level that held at its INCLUDE when it ends.
    const std::int64_t argLevel = MacroArgLevel(macros);
    if (!PushSource(e, s, main, name, SOURCE_FILE)) return;
    CurrentSource(s).savedArgLevel = argLevel;
    s.OuterSourceIndex = s.CurrentSourceIndex;
    LoadSourceFile(e, s, main.WorkDir, s.CurrentSourceIndex);
    FinishPushSource(s);
    const TSource& src = CurrentSource(s);
    AddSourceTreeEntry(s, TREE_FILE, name, src.lineCount, src.firstLine, s.CurrentSourceIndex);
}

} // namespace engine
