#include "asmSrc.h"

#include <algorithm>
#include <cstring>

#include "DiskCmd.h"
#include "Engine.h"
#include "FileSys.h"
#include "asmError.h"
#include "asmParse.h"

namespace engine {

void ResetSources(Engine& e) {
    SourceModule& s = e.Src;
    s.LineStarts.clear();
    s.FileBuffers.clear();
    s.BufferStarts.clear();
    s.LoadedBytes = 0;
    s.Cursor = {};
    s.SourceTree.clear();
    s.SourceStack.clear();
    s.SourceStack.resize(1);
    s.ScopeCounter = 0;
    s.CurrentSourceIndex = 0;
    s.OuterSourceIndex = 0;
}

void SetupSource(Engine& e, std::string_view name, std::uint8_t kind, std::int64_t scope,
                 std::int64_t slot) {
    TSource& src = e.Src.SourceStack[static_cast<std::size_t>(slot)];
    src.scope = scope;
    src.name.assign(name);
    src.kind = kind;
    src.firstLine = e.Src.SourceLineCount();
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

void LineStartList::push_back(std::uint64_t start) {
    const std::size_t index = count_;
    if (index % GroupLines == 0)
        groups_.push_back({start, std::make_unique_for_overwrite<std::uint32_t[]>(GroupLines)});
    const std::uint64_t offset = start - groups_.back().start;
    std::uint32_t& slot = groups_.back().offsets[index % GroupLines];
    if (offset >= Far) {
        far_.emplace_back(index, start);
        slot = Far;
    } else {
        slot = static_cast<std::uint32_t>(offset);
    }
    ++count_;
}

std::uint64_t LineStartList::operator[](std::size_t index) const {
    const Group& g = groups_[index / GroupLines];
    const std::uint32_t offset = g.offsets[index % GroupLines];
    if (offset != Far) return g.start + offset;
    return std::lower_bound(far_.begin(), far_.end(), index,
                            [](const auto& f, std::size_t i) { return f.first < i; })
        ->second;
}

void LineStartList::clear() {
    groups_.clear();
    count_ = 0;
    far_.clear();
}

void SplitLines(std::string_view text, std::uint64_t base, LineStartList& starts) {
    std::size_t start = 0;
    const std::size_t n = text.size();
    if (n == 0) return;
    if (std::memchr(text.data(), '\r', n) == nullptr) {
        // Line feeds alone, the common case: found a block at a time.
        while (const void* lf = std::memchr(text.data() + start, '\n', n - start)) {
            starts.push_back(base + start);
            start = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
        }
        if (start < n) starts.push_back(base + start);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c != '\n' && c != '\r') continue;
        starts.push_back(base + start);
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) starts.push_back(base + start);
}

std::string_view SourceModule::SourceLine(std::int64_t index) const {
    const auto line = static_cast<std::size_t>(index);
    // Lines are mostly read in order: the line after the one read last starts where the
    // cursor says, in the same file.
    std::uint64_t at = 0;
    if (line == Cursor.line && Cursor.line != Cursor.None) {
        at = Cursor.start;
    } else {
        at = LineStarts[line];
        std::size_t file = LastFile;
        if (file >= FileBuffers.size() || at < BufferStarts[file] ||
            at - BufferStarts[file] >= FileBuffers[file].size()) {
            // The last file that begins at or before the line (an empty file holds no line).
            file = static_cast<std::size_t>(
                std::upper_bound(BufferStarts.begin(), BufferStarts.end(), at) -
                BufferStarts.begin() - 1);
            LastFile = file;
        }
        Cursor.bytes = FileBuffers[file];
        Cursor.fileStart = BufferStarts[file];
    }
    const std::string_view bytes = Cursor.bytes;
    const auto first = static_cast<std::size_t>(at - Cursor.fileStart);
    Cursor.line = Cursor.None;
    // A line followed by one of its file ends where the next begins, less the CR, LF or CR LF
    // that split them: no search.
    if (line + 1 < LineStarts.size()) {
        const std::uint64_t next = LineStarts[line + 1];
        if (next - Cursor.fileStart < bytes.size()) {
            Cursor.line = line + 1;
            Cursor.start = next;
            auto last = static_cast<std::size_t>(next - Cursor.fileStart) - 1;
            if (bytes[last] == '\n' && last > first && bytes[last - 1] == '\r') --last;
            return bytes.substr(first, last - first);
        }
    }
    const std::string_view rest = bytes.substr(first);
    const void* lf = std::memchr(rest.data(), '\n', rest.size());
    std::size_t length = lf == nullptr
                             ? rest.size()
                             : static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data());
    if (const void* cr = std::memchr(rest.data(), '\r', length))
        length = static_cast<std::size_t>(static_cast<const char*>(cr) - rest.data());
    return rest.substr(0, length);
}

std::string RunPath(const Engine& e, std::string_view path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\' || e.Main.WorkDir.empty())
        return std::string(path);
    std::string p = e.Main.WorkDir;
    if (p.back() != '/') p += '/';
    p += path;
    return p;
}

void LoadSourceFile(Engine& e, std::int64_t slot) {
    SourceModule& s = e.Src;
    TSource& src = s.SourceStack[static_cast<std::size_t>(slot)];
    std::string bytes;
    if (!zfs::ReadWholeFile(RunPath(e, src.name), bytes)) {
        ReportAsmError(e, "Can not access file [" + src.name + "]!");
        return;
    }
    s.FileBuffers.push_back(std::move(bytes));
    s.BufferStarts.push_back(s.LoadedBytes);
    const std::int64_t before = s.SourceLineCount();
    SplitLines(s.FileBuffers.back(), s.LoadedBytes, s.LineStarts);
    s.LoadedBytes += s.FileBuffers.back().size();
    src.lineCount = s.SourceLineCount() - before;
}

void AddSourceTreeEntry(Engine& e, std::int32_t kind, std::string_view name, std::int64_t lineCount,
                        std::int64_t firstLine, std::int64_t level) {
    e.Src.SourceTree.push_back(TSourceTree{level, kind, firstLine, lineCount, std::string(name)});
}

bool PushSource(Engine& e, std::string_view name, std::uint8_t kind) {
    SourceModule& s = e.Src;
    if (s.CurrentSourceIndex + 1 >= MaxOpenSources) {
        ReportAsmFatal(e, "Too many nested sources [" + std::string(name) + "]!");
        e.Main.TerminateFlag = true;
        return false;
    }
    ++CurrentSource(s).currentLine;
    ++s.ScopeCounter;
    ++s.CurrentSourceIndex;
    s.SourceStack.resize(static_cast<std::size_t>(s.CurrentSourceIndex) + 1);
    SetupSource(e, name, kind, s.ScopeCounter, s.CurrentSourceIndex);
    return true;
}

void FinishPushSource(Engine& e) {
    TSource& src = CurrentSource(e.Src);
    src.currentLine = 0;
    src.lineView = {};
    src.ownText.clear();
    src.usesOwnText = false;
    src.length = 0;
    src.position = 1;
}

void PopSource(Engine& e) {
    SourceModule& s = e.Src;
    SetMacroArgLevel(e, CurrentSource(s).savedArgLevel);
    --s.CurrentSourceIndex;
    s.SourceStack.resize(static_cast<std::size_t>(s.CurrentSourceIndex) + 1);
    std::int64_t outer = s.CurrentSourceIndex;
    while (outer > 0 && s.SourceStack[static_cast<std::size_t>(outer)].kind != SOURCE_FILE) --outer;
    s.OuterSourceIndex = outer;
}

void FetchSourceLine(Engine& e) {
    SourceModule& s = e.Src;
    TSource& src = CurrentSource(s);
    const std::int64_t index = src.firstLine + src.currentLine - 1;
    src.usesOwnText = false;
    src.lineView =
        (index >= 0 && index < s.SourceLineCount()) ? s.SourceLine(index) : std::string_view();
    src.position = 1;
    src.length = static_cast<std::int64_t>(src.lineView.size());
}

void HandleInclude(Engine& e) {
    std::string name = EvalString(e);
    if (e.Errors.StatementErrorFlag) return;
    if (name.empty()) {
        ReportAsmError(e, "Filename expected!");
        return;
    }
    name = FoldCase(name, e.Main.CaseSensitiveNames);
    if (!zfs::FileExists(RunPath(e, name))) {
        ReportAsmError(e, "File not found [" + name + "]!");
        return;
    }
    ExpectEndOfLine(e);
    if (e.Errors.StatementErrorFlag) return;
    // The included file restores the argument level that held at its INCLUDE when it ends.
    const std::int64_t argLevel = MacroArgLevel(e);
    if (!PushSource(e, name, SOURCE_FILE)) return;
    SourceModule& s = e.Src;
    CurrentSource(s).savedArgLevel = argLevel;
    s.OuterSourceIndex = s.CurrentSourceIndex;
    LoadSourceFile(e, s.CurrentSourceIndex);
    FinishPushSource(e);
    const TSource& src = CurrentSource(s);
    AddSourceTreeEntry(e, TREE_FILE, name, src.lineCount, src.firstLine, s.CurrentSourceIndex);
}

} // namespace engine
