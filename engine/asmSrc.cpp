#include "asmSrc.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

#include "Block16.h"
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
    src.indent = 0;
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

// Where the line that begins at `at` ends in bytes that hold a CR: at its first CR or LF, or
// at the end of the bytes. A window at a time, so that neither search runs far past the line.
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

// Where the first LF at or after i in the n bytes at p is (n when none), a block at a time: a
// call of memchr costs more than the scan of most lines. Each block looked at is also copied to
// out, in order from out on, so that out receives the text up to there and up to 31 bytes more.
// p may be read 31 bytes past n.
std::size_t CopyToLf(const char* p, std::size_t i, std::size_t n, char* out) {
    using zfs::Block16;
    if (i >= n) return n;
    // Most lines of sources end within their first block, most of tables in two more.
    const Block16 first = Block16::Load(p + i);
    first.Store(out);
    if (const unsigned found = first.Equal('\n'))
        return std::min(n, i + static_cast<std::size_t>(std::countr_zero(found)));
    for (i += 16, out += 16; i < n; i += 32, out += 32) {
        const Block16 a = Block16::Load(p + i);
        const Block16 b = Block16::Load(p + i + 16);
        a.Store(out);
        b.Store(out + 16);
        if (const unsigned found = a.Equal('\n') | b.Equal('\n') << 16)
            return std::min(n, i + static_cast<std::size_t>(std::countr_zero(found)));
    }
    return n;
}

// Splits pieces of a file into a LoadedFile, in order.
class LineSplitter {
  public:
    // Bytes a piece may be read past its end: a line's text is copied a block at a time.
    static constexpr std::size_t Slack = 32;

    explicit LineSplitter(LoadedFile& f) : f_(f) {}

    // Room for what splitting n more bytes may store: an LF alone becomes two bytes, and a
    // text's last block may be written whole.
    void Reserve(std::size_t n) {
        const std::size_t need = 2 * n + 2 + Slack;
        if (f_.room - f_.used >= need) return;
        const std::size_t room = std::max(f_.used + need, 2 * f_.room);
        auto bytes = std::unique_ptr<char[]>(new char[room]);
        if (f_.used > 0) std::memcpy(bytes.get(), f_.bytes.get(), f_.used);
        f_.bytes = std::move(bytes);
        f_.room = room;
    }

    // Stores the lines of the n bytes at p that end in them, all of them when last (the rest
    // is a last line without end); how many bytes those were. Reserve(n) first; p may be read
    // up to Slack bytes past n.
    std::size_t Take(const char* p, std::size_t n, bool last) {
        return std::memchr(p, '\r', n) != nullptr ? TakeLines<true>(p, n, last)
                                                  : TakeLines<false>(p, n, last);
    }

  private:
    // Take for bytes with CRs or without: the line steps of the one are spared the other's tests.
    template <bool WithCr> std::size_t TakeLines(const char* p, std::size_t n, bool last) {
        char* const first = f_.bytes.get() + f_.used;
        char* out = first;
        std::int64_t count = f_.lineCount;
        std::size_t at = 0;
        while (at < n) {
            std::size_t i = at;
            if (p[at] == ' ') { // most lines of tables are not indented
                const std::size_t most = std::min(n, at + LoadedFile::MaxIndent);
                constexpr std::uint64_t Spaces = 0x2020202020202020u;
                for (std::uint64_t eight = 0; i + 8 <= most; i += 8) {
                    std::memcpy(&eight, p + i, 8);
                    if (eight != Spaces) break;
                }
                while (i < most && p[i] == ' ') ++i;
            }
            // Without CRs, the text is copied while its LF is looked for, a block at a time;
            // the copy goes past the line's end into room the next line overwrites.
            std::size_t end;
            if constexpr (WithCr) {
                end = LineEndWithCr(std::string_view(p, n), i);
                const std::size_t text = end - i;
                for (std::size_t k = 0; k < text; k += Slack)
                    std::memcpy(out + 1 + k, p + i + k, Slack);
            } else {
                end = CopyToLf(p, i, n, out + 1);
            }
            // Without its end in the piece (or a CR that an LF may follow in the next), the
            // line waits for more bytes.
            if (!last && (end == n || (WithCr && end + 1 == n && p[end] == '\r'))) break;
            if (count % LoadedFile::SampleLines == 0)
                f_.AddSample(f_.used + static_cast<std::size_t>(out - first));
            ++count;
            *out++ = static_cast<char>(i - at);
            out += end - i;
            *out++ = '\n';
            if constexpr (WithCr)
                at = end == n ? n
                              : end + (p[end] == '\r' && end + 1 < n && p[end + 1] == '\n' ? 2 : 1);
            else
                at = end == n ? n : end + 1;
        }
        f_.lineCount = count;
        f_.used += static_cast<std::size_t>(out - first);
        return at;
    }

    LoadedFile& f_;
};

// Splits what a reader hands in pieces of at most pieceSize bytes (more for a longer line) into
// f, a piece a step, so that one thread may begin a file and another end it.
class PieceSplitter {
  public:
    PieceSplitter(LoadedFile& f, std::uint64_t sizeHint, std::size_t pieceSize, bool populate)
        : f_(f), split_(f) {
        // Room for the whole file as it stands, touched only as far as the lines fill it; a
        // small file takes small pieces, so that it reserves little.
        const std::uint64_t hint = std::min<std::uint64_t>(sizeHint, std::uint64_t{1} << 40);
        size_ = static_cast<std::size_t>(
            std::min<std::uint64_t>(pieceSize, std::max<std::uint64_t>(hint + 1, 4096)));
        split_.Reserve(static_cast<std::size_t>(hint / 2 + hint / 16) + size_);
        // The piece, and after it room the splitter may read, zeroed after each read. Not
        // zero-filled as a whole: that would be a pass over it for every file.
        piece_ = std::make_unique_for_overwrite<char[]>(size_ + LineSplitter::Slack);
        if (populate) zfs::PrefaultForWriting(piece_.get(), size_); // the first read fills it
    }

    bool Ended() const { return ended_; }

    // Reads and splits the next piece: read(to, n) stores up to n bytes and returns how many,
    // 0 at the end, -1 on an error. False on an error. Populate maps the lines' pages in one
    // call, holding the process's memory map meanwhile; a thread beside the pass faults them
    // in one by one instead, and leaves the map to the pass.
    template <typename Read> bool Step(Read&& read, bool populate) {
        // A line longer than the piece: the piece grows.
        if (held_ == size_) {
            auto larger = std::make_unique_for_overwrite<char[]>(2 * size_ + LineSplitter::Slack);
            std::memcpy(larger.get(), piece_.get(), held_);
            piece_ = std::move(larger);
            size_ *= 2;
        }
        const std::int64_t got = read(piece_.get() + held_, size_ - held_);
        if (got < 0) return false;
        const std::size_t n = held_ + static_cast<std::size_t>(got);
        std::memset(piece_.get() + n, 0, LineSplitter::Slack);
        split_.Reserve(n);
        // The piece's lines take about its size (the last piece may map a few pages more).
        if (populate) zfs::PrefaultForWriting(f_.bytes.get() + f_.used, n);
        const std::size_t taken = split_.Take(piece_.get(), n, got == 0);
        if (got > 0) {
            held_ = n - taken;
            std::memmove(piece_.get(), piece_.get() + taken, held_);
            return true;
        }
        // Read past the last LF by LineEnd: Take left room for it.
        std::memset(f_.bytes.get() + f_.used, 0, LineSplitter::Slack);
        f_.samples.shrink_to_fit();
        f_.wideSamples.shrink_to_fit();
        ended_ = true;
        return true;
    }

  private:
    LoadedFile& f_;
    LineSplitter split_;
    std::size_t size_ = 0;
    std::unique_ptr<char[]> piece_;
    std::size_t held_ = 0; // bytes of a line begun in the last piece, at the front
    bool ended_ = false;
};

// A whole file through a PieceSplitter; false on an error.
template <typename Read>
bool SplitPieces(LoadedFile& f, std::uint64_t sizeHint, std::size_t pieceSize, Read&& read) {
    PieceSplitter split(f, sizeHint, pieceSize, true);
    while (!split.Ended())
        if (!split.Step(read, true)) return false;
    return true;
}

// The LF that ends the stored line whose text begins at p, 16 bytes at a time: every line read
// ends in an LF, and Slack zero bytes follow the file's last one. Most lines are short, and a
// call of memchr costs more than their scan.
const char* LineEnd(const char* p) {
    static_assert(LineSplitter::Slack >= 16);
    for (;; p += 16) {
        if (const unsigned found = zfs::Block16::Load(p).Equal('\n'))
            return p + std::countr_zero(found);
    }
}

} // namespace

std::int64_t SourceModule::AddFile(std::string_view bytes, std::size_t pieceSize) {
    LoadedFile f;
    std::size_t at = 0;
    (void)SplitPieces(f, bytes.size(), std::max<std::size_t>(pieceSize, 1),
                      [&](char* to, std::size_t n) {
                          n = std::min(n, bytes.size() - at);
                          std::copy_n(bytes.data() + at, n, to);
                          at += n;
                          return static_cast<std::int64_t>(n);
                      });
    return Append(std::move(f));
}

std::int64_t SourceModule::Append(LoadedFile&& f) {
    f.firstLine = LineCount;
    LineCount += f.lineCount;
    return Files.emplace_back(std::move(f)).lineCount;
}

bool LoadFile(const std::string& path, LoadedFile& f) try {
    zfs::FileReader in(path);
    return in.Opened() && SplitPieces(f, in.SizeHint(), SourceModule::PieceSize,
                                      [&](char* to, std::size_t n) { return in.Read(to, n); });
} catch (const std::bad_alloc&) {
    return false; // too large to hold is as unreadable as a failing disk
}

bool SourceModule::AddFileAt(const std::string& path, std::int64_t& lineCount) {
    LoadedFile f;
    if (!LoadFile(path, f)) return false;
    lineCount = Append(std::move(f));
    return true;
}

// A file being loaded by a preload. Whoever holds it splits pieces: the thread takes it for one
// piece at a time, the pass takes it for good, without waiting for a thread that is not running.
struct FilePreload::Loading {
    enum Holder : int { Free, Thread, Pass };
    std::atomic<int> holder{Free};
    std::optional<zfs::FileReader> in;
    LoadedFile file;
    std::optional<PieceSplitter> split;
    bool failed = false;

    explicit Loading(const std::string& path) { in.emplace(path); }
    bool Hold(Holder who) {
        int was = Free;
        return holder.compare_exchange_strong(was, who, std::memory_order_acquire);
    }
    // Splits a piece, the first making the splitter; false once the file ended or failed.
    bool Step(bool populate) {
        if (failed || (split && split->Ended())) return false;
        try {
            if (!split) split.emplace(file, in->SizeHint(), SourceModule::PieceSize, populate);
            if (!split->Step([&](char* to, std::size_t n) { return in->Read(to, n); }, populate))
                failed = true;
        } catch (...) {
            failed = true; // nothing leaves the thread: the pass loads the file anew
        }
        return !failed && !split->Ended();
    }
};

FilePreload::FilePreload(std::string path, const std::atomic<bool>& buildStop)
    : path_(std::move(path)), buildStop_(buildStop) {
    try {
        loading_ = std::make_unique<Loading>(path_);
        // A file of one piece is split when it is taken: a thread would cost about as much.
        const std::uint64_t size = loading_->in->SizeHint();
        if (!loading_->in->Opened() || size <= SourceModule::PieceSize) return;
        // The thread's memory is taken here, from the pass's heap: its calls to map memory
        // would wait for the pass's and hold up the next, and blocks of a vector grown by the
        // thread would stay in a heap of the thread's, unused. The kept starts are reserved
        // for lines of 8 bytes and more.
        loading_->file.samples.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(size, std::uint64_t{1} << 36) / (8 * LoadedFile::SampleLines)));
        loading_->split.emplace(loading_->file, size, SourceModule::PieceSize, false);
        thread_ = std::jthread([this](std::stop_token stop) { Load(stop); });
    } catch (const std::exception&) {
        // No memory or thread to spare: the rest is loaded when the file is taken, or anew.
    }
}

FilePreload::~FilePreload() = default;

void FilePreload::Load(const std::stop_token& stop) {
    Loading& l = *loading_;
    for (bool more = true; more;) {
        if (stop.stop_requested() || buildStop_.load(std::memory_order_relaxed) ||
            !l.Hold(Loading::Thread))
            return;
        more = l.Step(false); // faulted in page by page: the memory map stays the pass's
        l.holder.store(Loading::Free, std::memory_order_release);
        l.holder.notify_one();
    }
}

std::optional<LoadedFile> FilePreload::Take() {
    if (!loading_) return std::nullopt;
    Loading& l = *loading_;
    thread_.request_stop(); // the thread ends after the piece it may be on
    while (!l.Hold(Loading::Pass)) {
        if (l.holder.load(std::memory_order_relaxed) == Loading::Pass) return std::nullopt;
        l.holder.wait(Loading::Thread, std::memory_order_relaxed);
    }
    std::optional<LoadedFile> f;
    if (l.in->Opened()) {
        while (l.Step(true)) {
        }
        if (!l.failed) f.emplace(std::move(l.file));
    }
    l.split.reset();
    l.in.reset();
    return f;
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
    std::size_t at = f.Sample(static_cast<std::size_t>(k / LoadedFile::SampleLines));
    const char* const bytes = f.bytes.get();
    for (std::int64_t skip = k % LoadedFile::SampleLines; skip > 0; --skip)
        at = static_cast<std::size_t>(
                 static_cast<const char*>(std::memchr(bytes + at + 1, '\n', f.used - at - 1)) -
                 bytes) +
             1;
    Cursor = {index, &f, at};
    slot(Targets, index) = Cursor;
}

StoredLine SourceModule::StoredSourceLine(std::int64_t index) const {
    if (index != Cursor.line) SeekLine(index);
    const LoadedFile& f = *Cursor.file;
    const char* const line = f.bytes.get() + Cursor.start;
    const char* const end = LineEnd(line + 1);
    Cursor.line = index + 1 < f.firstLine + f.lineCount ? index + 1 : LineCursor::None;
    Cursor.start = static_cast<std::size_t>(end + 1 - f.bytes.get());
    return {{line + 1, static_cast<std::size_t>(end - line - 1)},
            static_cast<std::uint8_t>(line[0])};
}

std::string SourceModule::SourceLine(std::int64_t index) const {
    const StoredLine line = StoredSourceLine(index);
    std::string text(line.indent, ' ');
    return text.append(line.text);
}

std::string RunPath(std::string_view workDir, std::string_view path) {
    if (path.empty() || zfs::IsFolderSeparator(path[0]) || workDir.empty())
        return std::string(path);
    std::string p(workDir);
    if (p.back() != '/') p += '/';
    p += path;
    return p;
}

void LoadSourceFile(Engine& e, SourceModule& s, std::string_view workDir, std::int64_t slot,
                    FilePreload* preload) {
    TSource& src = s.SourceStack[static_cast<std::size_t>(slot)];
    const std::string path = RunPath(workDir, src.name);
    if (preload != nullptr && preload->Path() == path) {
        if (std::optional<LoadedFile> f = preload->Take()) {
            src.lineCount = s.Append(std::move(*f));
            return;
        }
    }
    std::int64_t lines = 0;
    if (!s.AddFileAt(path, lines)) {
        ReportAsmError(e, "Can not access file [" + src.name + "]!");
        return;
    }
    src.lineCount = lines;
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
    src.indent = 0;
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
    src.lineView = {};
    src.indent = 0;
    if (index >= 0 && index < s.SourceLineCount()) {
        const StoredLine line = s.StoredSourceLine(index);
        src.lineView = line.text;
        src.indent = line.indent;
    }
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
