// Source frames (conSource.h), the line cursor and the token readers.
#include "conSource.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "FileSys.h"
#include "conAssembler.h"

namespace con {

void SourceStack::ClearFrame(TSourceFrame& f) {
    f.file.Close();
    f.lineNumber = 0;
    f.name.clear();
    f.isMacro = false;
    f.lineCount = 0;
    f.countPending = false;
    f.macroStart = 0;
    f.position = 0;
    f.length = 0;
    f.line.clear();
    f.mapped.clear();
    f.text = {};
    f.raw = {};
    f.ifs.Reset();
    for (std::string& p : f.parameters) p.clear();
}

void SourceStack::Clear() {
    SetLevel(0);
    fileLevel_ = 0;
    for (TSourceFrame& f : frames_) ClearFrame(f);
    macroLines_.assign(1, std::string());
    included_.clear();
    filesRead_.clear();
}

bool SourceStack::IsOpen(std::string_view name) const {
    const std::string folded = FoldNameCase(name);
    for (std::uint32_t level = 0; level <= level_; ++level) {
        if (FoldNameCase(frames_[level].name) == folded) return true;
    }
    return false;
}

TSourceFrame& SourceStack::NextFrame() {
    TSourceFrame& f = frames_[level_ + 1];
    ClearFrame(f);
    return f;
}

void SourceStack::EnterFile(std::string_view name) {
    SetLevel(level_ + 1);
    fileLevel_ = level_;
    included_.insert(FoldNameCase(name));
}

void SourceStack::PushMacro(const std::string& name, std::uint32_t start, std::uint32_t count,
                            const std::array<std::string, 16>& parameters) {
    SetLevel(level_ + 1);
    TSourceFrame& f = frames_[level_];
    ClearFrame(f);
    f.name = name;
    f.isMacro = true;
    f.lineCount = count;
    f.macroStart = start;
    f.parameters = parameters;
}

void SourceStack::Pop() {
    ClearFrame(frames_[level_]);
    if (level_ > 0) SetLevel(level_ - 1);
    fileLevel_ = 0;
    for (std::uint32_t level = level_ + 1; level > 0; --level) {
        if (!frames_[level - 1].isMacro) {
            fileLevel_ = level - 1;
            break;
        }
    }
}

void Assembler::ResetSourceFrames() {
    sources_.Clear();
    aliases_.Clear();
    endOfSource_ = false;
    stopRequested_ = false;
}

bool Assembler::IsIncludedFile(const std::string& name) const {
    const std::string folded = FoldNameCase(name);
    for (const std::string& included : sources_.IncludedFiles()) {
        if (included == folded || zfs::SameFile(name, included)) return true;
    }
    return false;
}

bool Assembler::IsRunFile(const std::string& name) const {
    return IsIncludedFile(name) || zfs::SameFile(name, OutputFileName());
}

void Assembler::PushFileFrame(const std::string& name) {
    OpenFileFrame(name, false);
}

void Assembler::OpenFileFrame(const std::string& name, bool required) {
    // Resolved once: a name written in another case costs a folder scan at each use.
    const std::string file = zfs::ResolvePath(name);
    if (!FileExists(file)) {
        if (required) throw IoFailure{name};
        ReportError("File not found " + Quoted(name) + "!");
        return;
    }
    if (sources_.Full()) {
        ReportError("Too many file/macro levels!");
        return;
    }
    if (sources_.IsOpen(name)) {
        ReportError("File " + Quoted(name) + " is already included!");
        return;
    }
    TSourceFrame& f = sources_.NextFrame();
    std::uint32_t count = 0;
    if (!f.file.Open(file, count, f.countPending)) {
        // It passed the existence test but cannot be read now.
        sources_.NextFrame();
        if (required) throw IoFailure{name};
        ReportError("File not found " + Quoted(name) + "!");
        return;
    }
    f.name = name;
    CutShort(f.name);
    f.lineCount = count;
    sources_.NoteFileRead(f.file);
    sources_.EnterFile(name);
}

void Assembler::BeginLine(std::string_view line) {
    TSourceFrame& f = Frame();
    f.line.assign(line.substr(0, kMaxShort));
    BeginLineView(f.line);
}

void AliasTables::MapLine(TSourceFrame& f, std::size_t from) const {
    if (f.text.data() != f.mapped.data() || f.mapped.size() != f.raw.size()) f.mapped.assign(f.raw);
    for (std::size_t i = from; i < f.raw.size(); ++i) f.mapped[i] = Map(f.raw[i]);
    f.text = f.mapped;
}

std::string_view Assembler::ScanTokenAnyForm() {
    SkipBlanks();
    TSourceFrame& f = Frame();
    std::string_view word;
    bool cut = false;
    if (f.position - 1 < f.length && IsNameStartChar(f.text[f.position - 1])) {
        const char* text = f.text.data();
        const std::uint32_t length = f.length;
        const std::uint32_t start = f.position;
        std::uint8_t classes = 0;
        const std::uint32_t pos = NameRunEnd(text, length, start, classes);
        // A word written in capitals without a counter mark is a view of the line itself.
        if ((classes & 8) == 0) {
            word = std::string_view(text + start - 1, pos - start);
        } else {
            word = CopyToken(start, cut);
        }
        f.position = pos;
    }
    // A word longer than any name has no alias.
    if (aliases_.HasWords() && !cut) return aliases_.Replace(word);
    return word;
}

// The word from `start` in upper case with the counter's value for each "#", at most
// kMaxShort characters of it (cut tells whether there were more).
std::string_view Assembler::CopyToken(std::uint32_t start, bool& cut) {
    const TSourceFrame& f = Frame();
    char* out = tokenChars_.data();
    std::size_t size = 0;
    auto put = [&](char c) {
        if (size < kMaxShort) {
            out[size++] = c;
        } else {
            cut = true;
        }
    };
    for (std::uint32_t pos = start; pos <= f.length; ++pos) {
        const char c = f.text[pos - 1];
        if (!IsNameChar(c)) break;
        if (c != '#') {
            put(UpperChar(c));
            continue;
        }
        char digits[16];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, statements_.Counter());
        for (const char* d = digits; d != end; ++d) put(*d);
    }
    return std::string_view(out, size);
}

std::string Assembler::GetToken() {
    return std::string(ScanToken());
}

std::string_view Assembler::ScanWord() {
    SkipBlanks();
    TSourceFrame& f = Frame();
    if (f.position == 0 || f.position > f.length) return {};
    const char* text = f.text.data();
    const std::uint32_t length = f.length;
    const std::uint32_t start = f.position;
    std::uint32_t pos = start;
    // Eight characters at a time (instruction data is 31 long): a byte that equals a
    // separator has its high bit set in the mask, the lowest one is the first separator.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    auto separators = [&](std::uint32_t at) {
        std::uint64_t w;
        std::memcpy(&w, text + at - 1, 8);
        return zeroBytes(w ^ (kOnes * ' ')) | zeroBytes(w ^ (kOnes * '\t')) |
               zeroBytes(w ^ (kOnes * '[')) | zeroBytes(w ^ (kOnes * ']'));
    };
    for (; pos + 7 <= length; pos += 8) {
        if (const std::uint64_t mask = separators(pos); mask != 0) {
            pos += static_cast<std::uint32_t>(std::countr_zero(mask) / 8);
            f.position = pos;
            return std::string_view(text + start - 1, pos - start);
        }
    }
    // The rest as the last eight characters, of which those read already hold no separator
    // (so no borrow of the mask reaches the others).
    if (pos > start && pos <= length) {
        const std::uint32_t at = length - 7;
        const std::uint64_t mask = separators(at) & (~std::uint64_t{0} << (8 * (pos - at)));
        pos = mask != 0 ? at + static_cast<std::uint32_t>(std::countr_zero(mask) / 8) : length + 1;
        f.position = pos;
        return std::string_view(text + start - 1, pos - start);
    }
    while (pos <= length && !IsSeparatorFast(text[pos - 1])) ++pos;
    f.position = pos;
    return std::string_view(text + start - 1, pos - start);
}

std::string Assembler::GetWord() {
    std::string word(ScanWord());
    for (char& c : word) c = UpperChar(c);
    return word;
}

void Assembler::AddAliasChar(char alias, char replacement) {
    if (!aliases_.AddChar(alias, replacement)) return;
    TSourceFrame& f = Frame();
    if (f.position != 0 && f.position <= f.length) aliases_.MapLine(f, f.position - 1);
}

} // namespace con
