// Writing the output file.
//
// Seam: this is the small flat writer that stands until the output writers with their
// formats, headers, fill, rounding, limits and the segment summary are built. It resolves
// the code store, turns every item into bytes, prints the counts line and writes the bytes of
// the segments marked for writing, in segment order, through a temporary file.
#include "FileSys.h"
#include "conAssembler.h"

namespace con {

namespace {

void AppendLow(std::string& out, std::uint32_t value, std::uint32_t bytes) {
    for (std::uint32_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

std::uint32_t ItemSize(std::uint32_t kind) {
    switch (kind) {
    case 1:
    case 4:
    case 7:
    case 10:
    case 13:
        return 1;
    case 2:
    case 5:
    case 8:
    case 11:
    case 14:
        return 2;
    case 3:
    case 6:
    case 9:
    case 12:
    case 15:
        return 4;
    default:
        if (kind >= kBase16 && kind < kBase32) return 2;
        if (kind >= kBase32 && kind < kResetMark) return 4;
        return 0;
    }
}

} // namespace

bool Assembler::WriteOutput() {
    ResolveCodeNames();

    // Segment bases: the segments follow each other in index order.
    std::array<std::uint32_t, 6> bases{};
    {
        const auto& s = SegStates;
        const std::uint32_t stack = Settings.StackSize > 0 ? Settings.StackSize : s[2].ByteCount;
        bases[1] = s[0].ByteCount;
        bases[2] = bases[1] + s[1].ByteCount;
        bases[3] = bases[2] + stack;
        bases[4] = bases[3] + s[3].ByteCount;
        bases[5] = bases[4] + s[4].ByteCount;
        if (Settings.OutputKind != 7) {
            for (std::uint32_t& b : bases) b >>= 4;
        }
    }

    std::array<std::string, 6> data;
    for (const TCode& item : CodeItems) {
        const std::uint32_t kind = item.Kind;
        const std::uint32_t size = ItemSize(kind);
        std::string& out = data[item.Segment % 6];
        if (kind >= kCodeByte && kind <= kCodeDword) {
            if (item.Repeat > 1 && kind == kCodeByte) {
                out.append(item.Repeat, static_cast<char>(item.Value));
            } else {
                for (std::uint32_t r = 0; r < item.Repeat; ++r) AppendLow(out, item.Value, size);
            }
            continue;
        }
        if (kind >= kBase16 && kind < kResetMark) {
            const std::uint32_t base = bases[(kind - kBase16) % 6];
            for (std::uint32_t r = 0; r < item.Repeat; ++r) AppendLow(out, base, size);
            continue;
        }
        if (kind < kRel8Name || kind > kMem32) continue;

        LineErrorFlag = false; // every failing item reports its own error
        const std::string name(CodeName(item));
        const bool resolved = (kind >= kRel8 && kind <= kRel32) || kind >= kMem8;
        const TIdentData* d = nullptr;
        if (resolved) {
            d = &IdentData[item.Value2];
        } else {
            d = FindIdentData(name);
        }
        if (d == nullptr) {
            ReportFatalError("Identifier does not exists " + Quoted(name) + "!");
            continue;
        }
        std::uint32_t identValue = d->value1;
        if (d->kind == kValueEquate) {
            identValue = d->value2; // a constant defined later: its value, not its place
        } else if (d->kind == kStringEquate || d->kind == kMacroName) {
            ReportFatalError("Identifier has no address " + Quoted(name) + "!");
            continue;
        }
        const std::uint32_t target = ApplyOperator(identValue, item.Op, item.Value);
        const bool relative = kind <= kRel32;
        for (std::uint32_t r = 0; r < item.Repeat; ++r) {
            if (!relative) {
                AppendLow(out, target, size);
                continue;
            }
            // A relative item measures from its own place in the labels' space.
            const std::uint32_t here = item.Location + r * size;
            if (size == 1) {
                const std::uint32_t d8 = target - (here + 1);
                if (d8 + 128u > 255u) {
                    ReportFatalError("REL8 address out of range!");
                    break;
                }
                AppendLow(out, d8, 1);
            } else if (size == 2) {
                std::uint32_t word;
                if (target < here) {
                    const std::uint32_t back = here - target;
                    if (back > 0xFFFE) {
                        ReportFatalError("REL16 address out of range!");
                        break;
                    }
                    word = 0xFFFE - back;
                } else {
                    word = target - (here + 2);
                    if (word > 0xFFFF) {
                        ReportFatalError("REL16 address out of range!");
                        break;
                    }
                }
                AppendLow(out, word, 2);
            } else {
                AppendLow(out, target - (here + 4), 4);
            }
        }
    }

    std::string name = Settings.OutputFile;
    if (!Settings.OutputExtension.empty()) {
        name = StripExtension(name) + "." + Settings.OutputExtension;
    }
    if (ErrorCount == 0 &&
        (zfs::SameFile(name, Settings.InputFile) || zfs::SameFile(name, Settings.DatabasePath))) {
        LineErrorFlag = false;
        ReportFatalError("The Input- and Output-filename is the same!");
    }

    SetTextColour(kLightGrey);
    if (ErrorCount > 0 || WarningCount > 0 || Settings.EchoUsed) WriteTextLine("");
    std::string counts = ErrorCount == 1 ? std::string("1 error, and ")
                                         : std::to_string(ErrorCount) + " errors, and ";
    counts +=
        WarningCount == 1 ? std::string("1 warning.") : std::to_string(WarningCount) + " warnings.";
    WriteTextLine(counts);
    if (ErrorCount > 0) return false;

    WriteRuleLine();
    WriteSummaryLine("Output File", name, kWhite);
    WriteTextLine("");
    std::string bytes;
    for (std::size_t s = 0; s < 6; ++s) {
        if (SegStates[s].WriteOut) bytes += data[s];
    }
    SetTextColour(kLightGrey);
    WriteTextLine("[Writing segments]");
    if (!zfs::AtomicWriteFile(name, bytes)) {
        LineErrorFlag = false;
        ReportFatalError("Can not create output file " + Quoted(name) + "!");
        return false;
    }
    WriteTextLine("");
    WriteSummaryLine("Output size ", std::to_string(bytes.size()), kLightGreen);
    return true;
}

} // namespace con
