// The output step: finishing the segments, turning code items into bytes, the counts line,
// the summary and the output file with its header and fill.
#include "conOutput.h"

#include <algorithm>
#include <sys/stat.h>

#include "FileSys.h"
#include "conAssembler.h"

namespace con {

namespace {

std::uint32_t ItemSize(std::uint32_t kind) {
    if (kind >= kBase16 && kind < kBase32) return 2;
    if (kind >= kBase32 && kind < kResetMark) return 4;
    if (kind == 0 || kind > kMem32) return 0;
    const std::uint32_t width = (kind - 1) % 3;
    return width == 0 ? 1 : width == 1 ? 2 : 4;
}

constexpr std::string_view kLimitRegisters[6] = {"CS", "DS", "SS", "ES", "FS", "GS"};

struct SummaryRow {
    std::string_view label;
    std::size_t segment;
};
constexpr SummaryRow kSummaryRows[6] = {
    {"Code Segment", 0}, {"Data Segment", 1}, {"BSS  Segment", 3},
    {"SS   Segment", 2}, {"FS   Segment", 4}, {"GS   Segment", 5},
};

} // namespace

std::array<std::uint32_t, 6> Assembler::SegmentBases(bool paragraphs) const {
    // The segments follow each other in index order; the stack takes StackSize when set.
    const auto& s = code_.Segments();
    const std::uint32_t stack = settings_.StackSize > 0 ? settings_.StackSize : s[2].ByteCount;
    std::array<std::uint32_t, 6> bases{};
    bases[1] = s[0].ByteCount;
    bases[2] = bases[1] + s[1].ByteCount;
    bases[3] = bases[2] + stack;
    bases[4] = bases[3] + s[3].ByteCount;
    bases[5] = bases[4] + s[4].ByteCount;
    if (paragraphs) {
        for (std::uint32_t& b : bases) b >>= 4;
    }
    return bases;
}

std::uint32_t Assembler::ImageSize() const {
    std::uint32_t sum = 0;
    for (const TSegState& s : code_.Segments()) {
        if (s.WriteOut) sum += s.ByteCount;
    }
    // The fill pads the whole file, header included.
    const std::uint32_t fill = settings_.OutputFillSize;
    const std::uint32_t header = header_.Size();
    if (fill > header && fill - header > sum) return fill - header;
    return sum;
}

void Assembler::FinishSegments() {
    for (std::uint8_t s = 0; s < 6; ++s) {
        const TSegState& seg = code_.Segment(s);
        std::uint64_t pad = 0;
        if (seg.FillSize > seg.ByteCount) pad = seg.FillSize - seg.ByteCount;
        if (seg.RoundSize > 1) {
            const std::uint64_t r = (seg.ByteCount + pad) % seg.RoundSize;
            if (r != 0) pad += seg.RoundSize - r;
        }
        if (pad > 0) {
            if (seg.ByteCount + pad > kSizeLimit) {
                diag_.ReportFatalError("Size limit exceeded!");
            } else {
                const auto n = static_cast<std::uint32_t>(pad);
                EmitCode(s, kCodeByte, {}, 0, 0, 0, n);
                code_.PadAtEnd(s, n);
            }
        }
        if (seg.Limit > 0 && seg.ByteCount > seg.Limit) {
            diag_.ReportFatalError("The " + std::string(kLimitRegisters[s]) +
                                   " Segment is larger than the limited size!");
        }
    }
    ResolveCodeNames();
    const std::array<std::uint32_t, 6> bases = SegmentBases(settings_.OutputKind != 7);
    images_.Start(code_.ByteCounts());
    for (const TCode& item : code_.Items()) ApplyFixups(item, bases);
}

namespace {
// Runs at least this long are written from the code store rather than copied into the image;
// shorter ones would make as many writes.
constexpr std::size_t kViewedRun = 4096;
} // namespace

void Assembler::ApplyFixups(const TCode& item, const std::array<std::uint32_t, 6>& bases) {
    diag_.StartLine(); // every failing item reports its own error
    const std::uint32_t kind = item.Kind;
    const std::uint32_t size = ItemSize(kind);
    std::string& out = images_.Of(item.Segment);
    if (kind == kCodeRun) {
        // The run bytes stay as they are until the output is written: a long run is written
        // from them.
        const std::string_view bytes = code_.RunBytes().substr(item.Value, item.Value2);
        if (bytes.size() >= kViewedRun) {
            images_.AddView(item.Segment, bytes);
        } else {
            out.append(bytes);
        }
        return;
    }
    if (kind >= kCodeByte && kind <= kCodeDword) {
        if (size == 1) {
            out.append(item.Repeat, static_cast<char>(item.Value));
        } else {
            for (std::uint32_t r = 0; r < item.Repeat; ++r) AppendLow(out, item.Value, size);
        }
        return;
    }
    if (kind >= kBase16 && kind < kResetMark) {
        const std::uint32_t base = bases[(kind - kBase16) % 6];
        for (std::uint32_t r = 0; r < item.Repeat; ++r) AppendLow(out, base, size);
        return;
    }
    if (kind >= kRel8Name && kind <= kMem32) ApplyReference(item, size, out);
}

// A reference to a name: its address (or an equate's value) with the item's operator, as
// is or relative to the item's own place.
void Assembler::ApplyReference(const TCode& item, std::uint32_t size, std::string& out) {
    const std::uint32_t kind = item.Kind;
    const std::string name(code_.NameOf(item));
    const bool resolved = (kind >= kRel8 && kind <= kRel32) || kind >= kMem8;
    const TIdentData* d = resolved ? &idents_.Record(item.Value2) : idents_.FindData(name);
    if (d == nullptr) {
        diag_.ReportFatalError("Identifier does not exists " + Quoted(name) + "!");
        return;
    }
    std::uint32_t identValue = d->value1;
    if (d->kind == kValueEquate) {
        identValue = d->value2; // a constant: its value, not its place
    } else if (!HasAddress(*d)) {
        diag_.ReportFatalError("Identifier has no address " + Quoted(name) + "!");
        return;
    }
    const std::uint32_t target = ApplyOperator(identValue, item.Op, item.Value);
    const bool relative = kind <= kRel32;
    for (std::uint32_t r = 0; r < item.Repeat; ++r) {
        if (!relative) {
            AppendLow(out, target, size);
            continue;
        }
        // A relative item measures from its own place in the labels' space.
        if (!AppendRelative(out, target, item.Location + r * size, size, diag_)) return;
    }
}

bool AppendRelative(std::string& out, std::uint32_t target, std::uint32_t here, std::uint32_t size,
                    Diagnostics& diag) {
    std::uint32_t field = 0;
    if (!RelativeField(target, here, size, field)) {
        diag.ReportFatalError(size == 1 ? "REL8 address out of range!"
                                        : "REL16 address out of range!");
        return false;
    }
    AppendLow(out, field, size);
    return true;
}

std::string Assembler::OutputFileName() const {
    if (settings_.OutputExtension.empty()) return settings_.OutputFile;
    return StripExtension(settings_.OutputFile) + "." + settings_.OutputExtension;
}

// Neither the source, the database nor any file the source included is replaced.
bool Assembler::OutputReplacesInput(const std::string& name) const {
    const std::string folded = FoldNameCase(name);
    auto isInput = [&](const std::string& input) {
        return folded == FoldNameCase(input) || zfs::SameFile(name, input);
    };
    if (isInput(settings_.InputFile) || isInput(settings_.DatabasePath)) return true;
    const std::set<std::string>& included = sources_.IncludedFiles();
    for (const std::string& file : included) {
        if (folded == file) return true;
    }
    // The included names are kept in capitals, and resolving such a name scans every folder
    // on its path: an output that exists is rather told by the files the run read.
    struct stat st {};
    if (::stat(zfs::ResolvePath(name).c_str(), &st) == 0) {
        const std::pair<std::uint64_t, std::uint64_t> output{static_cast<std::uint64_t>(st.st_dev),
                                                             static_cast<std::uint64_t>(st.st_ino)};
        const auto& read = sources_.FilesRead();
        return std::find(read.begin(), read.end(), output) != read.end();
    }
    return std::any_of(included.begin(), included.end(), isInput);
}

void Assembler::WriteCountsLine() {
    diag_.SetTextColour(kLightGrey);
    if (diag_.ErrorCount() > 0 || diag_.WarningCount() > 0 || settings_.EchoUsed)
        diag_.WriteTextLine("");
    std::string counts = diag_.ErrorCount() == 1
                             ? std::string("1 error, and ")
                             : std::to_string(diag_.ErrorCount()) + " errors, and ";
    counts += diag_.WarningCount() == 1 ? std::string("1 warning.")
                                        : std::to_string(diag_.WarningCount()) + " warnings.";
    diag_.WriteTextLine(counts);
}

// The output file, format and header, and each segment's size.
void Assembler::WriteOutputSummary(const std::string& name) {
    diag_.WriteRuleLine();
    diag_.WriteSummaryLine("Output File", name, kWhite);
    diag_.WriteTextLine("");
    if (!settings_.OutputKindName.empty()) {
        diag_.WriteSummaryLine("Output format", settings_.OutputKindName, kLightGreen);
        diag_.WriteTextLine("");
    }
    if (header_.Size() > 0) {
        diag_.WriteSummaryLine("Header size", std::to_string(header_.Size()), kLightCyan);
        diag_.WriteTextLine("");
    }
    diag_.WriteSummaryPair("SEGMENT", PadRight("SIZE", 10), PadRight("TOTAL SIZE", 10), kLightGrey,
                           kLightGrey);
    for (const SummaryRow& row : kSummaryRows) {
        const TSegState& s = code_.Segment(row.segment);
        diag_.WriteSummaryPair(row.label, PadRight(std::to_string(s.ContentSize), 10),
                               PadRight(std::to_string(s.ByteCount), 10), kYellow, kLightGreen);
    }
    diag_.WriteTextLine("");
}

// The header, the segments written out and the fill, in file order.
std::size_t Assembler::OutputParts(std::string& header, std::string& fill,
                                   std::vector<std::string_view>& parts) {
    std::size_t size = 0;
    if (header_.Size() > 0) {
        diag_.SetTextColour(kLightGrey);
        diag_.WriteTextLine("[Writing Header]");
        header = WriteHeader();
        parts.emplace_back(header);
        size += header.size();
    }
    diag_.SetTextColour(kLightGrey);
    diag_.WriteTextLine("[Writing segments]");
    for (std::size_t s = 0; s < 6; ++s) {
        // An empty segment adds nothing.
        if (!code_.Segment(s).WriteOut) continue;
        const std::size_t first = parts.size();
        images_.Parts(static_cast<std::uint8_t>(s), parts);
        for (std::size_t p = first; p < parts.size(); ++p) size += parts[p].size();
    }
    if (settings_.OutputFillSize > size) {
        fill.assign(settings_.OutputFillSize - size, '\0');
        parts.emplace_back(fill);
        size += fill.size();
    }
    if (settings_.OutputSizeLimit > 0 && size > settings_.OutputSizeLimit) {
        diag_.ReportFatalWarning("Output file is larger than the limited size!");
    }
    return size;
}

bool Assembler::WriteOutput() {
    FinishSegments();
    // Every failure of the output step is counted before the counts line.
    if ((settings_.HeaderKind == 1 && header_.Size() == 0 && code_.Relocations().size() > 65535) ||
        settings_.OutputFillSize > kSizeLimit) {
        diag_.StartLine();
        diag_.ReportFatalError("Size limit exceeded!");
    }
    if (diag_.ErrorCount() == 0) {
        diag_.StartLine();
        BuildFormatHeader();
    }
    const std::string name = OutputFileName();
    if (diag_.ErrorCount() == 0 && OutputReplacesInput(name)) {
        diag_.StartLine();
        diag_.ReportFatalError("The Input- and Output-filename is the same!");
    }
    WriteCountsLine();
    if (diag_.ErrorCount() > 0) return false;
    WriteOutputSummary(name);
    // The images are written as they are, with no copy of the whole output.
    std::string header;
    std::string fill;
    std::vector<std::string_view> parts;
    const std::size_t size = OutputParts(header, fill, parts);
    // The log goes first: a run that fails on it must not leave a new output behind.
    diag_.WriteErrorLog();
    bool written = false;
    {
        zfs::AtomicWriter out(name);
        written = true;
        for (const std::string_view part : parts) written = written && out.Write(part);
        written = written && out.Commit();
    }
    if (!written) {
        diag_.StartLine();
        diag_.ReportFatalError("Can not create output file " + Quoted(name) + "!");
        return false;
    }
    diag_.WriteTextLine("");
    diag_.WriteSummaryLine("Output size ", std::to_string(size), kLightGreen);
    return true;
}

} // namespace con
