#include "asmOut.h"

#include <algorithm>

#include "DiskCmd.h"
#include "Engine.h"
#include "FileSys.h"
#include "asmCode.h"
#include "asmDisp.h"
#include "asmError.h"
#include "asmFunc.h"
#include "asmHdr.h"
#include "asmParse.h"
#include "asmSeg.h"
#include "asmSrc.h"

namespace engine {
namespace {

TOutput* Current(Engine& e) {
    OutputModule& m = e.Out;
    if (m.CurrentOutputIndex < 0 || m.CurrentOutputIndex >= m.OutputCount()) return nullptr;
    return &m.OutputTable[static_cast<std::size_t>(m.CurrentOutputIndex)];
}

// The current output, or nullptr after "No output selected [word]!".
TOutput* CurrentOrReport(Engine& e) {
    TOutput* o = Current(e);
    if (o == nullptr) ReportAsmError(e, "No output selected [" + e.Main.FirstWord + "]!");
    return o;
}

// Fill and round sizes make bytes of the file: counts from the source, so bounded.
bool WithinLimit(Engine& e, std::int64_t value) {
    if (value <= SizeLimit) return true;
    ReportAsmError(e, "Size limit exceeded [" + e.Main.FirstWord + "]!");
    return false;
}

// A segment with output off keeps its bytes in the segment data but not its size in the
// file's total, so any output-on segment after it would be shifted and its tail cut.
bool OutputOffSegmentsLast(Engine& e) {
    const SegmentModule& s = e.Segs;
    const auto count = static_cast<std::size_t>(s.SegmentCount());
    if (s.SegmentByteStarts.size() != count + 1) return true;
    bool laterOn = false;
    std::vector<bool> onAfter(count, false);
    for (std::size_t i = count; i-- > 0;) {
        onAfter[i] = laterOn;
        if (s.SegmentTable[i].output) laterOn = true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const TSegment& seg = s.SegmentTable[i];
        if (seg.output || !onAfter[i]) continue;
        if (s.SegmentByteStarts[i + 1] > s.SegmentByteStarts[i]) {
            ReportAsmFatal(e, "Segment with output off must come last [" + seg.name + "]!");
            return false;
        }
    }
    return true;
}

} // namespace

void ResetOutputs(Engine& e) {
    e.Out = OutputModule{};
}

std::int64_t FindOutput(const Engine& e, std::string_view name) {
    const auto& index = e.Out.NameIndex;
    if (index.empty()) return -1;
    auto it = index.find(std::string(name));
    return it == index.end() ? -1 : it->second;
}

void DefineOutput(Engine& e, std::string_view description, std::string_view name,
                  std::string_view extension, std::int64_t header, std::int64_t blockSize,
                  std::int64_t sizeLimit, std::int64_t fillSize, std::int64_t roundSize,
                  std::int64_t patternStart, std::int64_t patternLength) {
    OutputModule& m = e.Out;
    if (FindOutput(e, name) >= 0) {
        ReportAsmError(e, "Output already exist [" + std::string(name) + "]!");
        return;
    }
    TOutput o;
    o.description.assign(description);
    o.name.assign(name);
    o.extension.assign(extension);
    o.header = header;
    o.blockSize = blockSize;
    o.sizeLimit = sizeLimit;
    o.fillSize = fillSize;
    o.roundSize = roundSize;
    o.patternStart = patternStart;
    o.patternLength = patternLength;
    m.NameIndex.emplace(o.name, m.OutputCount());
    m.OutputTable.push_back(std::move(o));
    if (m.CurrentOutputIndex < 0) m.CurrentOutputIndex = 0;
}

const TOutput* CurrentOutput(const Engine& e) {
    const OutputModule& m = e.Out;
    if (m.CurrentOutputIndex < 0 || m.CurrentOutputIndex >= m.OutputCount()) return nullptr;
    return &m.OutputTable[static_cast<std::size_t>(m.CurrentOutputIndex)];
}

bool SelectOutputByName(Engine& e, std::string_view name) {
    const std::int64_t i = FindOutput(e, name);
    if (i < 0) return false;
    e.Out.CurrentOutputIndex = i;
    return true;
}

void SizeOutputImage(Engine& e, std::int64_t total, std::int64_t from) {
    OutputModule& m = e.Out;
    if (total < 0) total = 0;
    const auto t = static_cast<std::size_t>(total);
    const std::size_t f = from < 0 ? 0 : static_cast<std::size_t>(from);
    m.OutputImage.resize(t);
    const TOutput* o = CurrentOutput(e);
    const auto& pool = e.Pool.ValuePool;
    std::int64_t k = 0;
    for (std::size_t i = f; i < t; ++i) {
        std::uint8_t b = 0;
        if (o != nullptr && o->patternLength > 0) {
            const std::uint64_t at = static_cast<std::uint64_t>(o->patternStart) +
                                     static_cast<std::uint64_t>(k % o->patternLength);
            b = at < pool.size() ? static_cast<std::uint8_t>(pool[at] & 0xFF) : 0;
            ++k;
        }
        m.OutputImage[i] = b;
    }
}

void GenerateOutputImage(Engine& e, std::int64_t header) {
    DisplayMessage(e, "------ START GENERATING OUTPUT FILE [" + TimeStampText(true) + "] ------");
    OutputModule& m = e.Out;
    const std::int64_t H = header >= 0 && header < e.Hdr.HeaderCount()
                               ? e.Hdr.HeaderTable[static_cast<std::size_t>(header)].size
                               : 0;
    const std::vector<std::uint8_t>& data = e.Segs.SegmentBytes;
    m.OutputImage.resize(static_cast<std::size_t>(H));
    m.OutputImage.insert(m.OutputImage.end(), data.begin(), data.end());
    SizeOutputImage(e, m.TotalSize, H + static_cast<std::int64_t>(data.size()));
    DisplayMessage(e, "------ END GENERATING OUTPUT FILE [" + TimeStampText(true) + "] ------");
}

void WriteOutputFile(Engine& e) {
    DisplayMessage(e, "------ START WRITING OUTPUT FILE [" + TimeStampText(true) + "] ------");
    MainState& main = e.Main;
    const TOutput* o = CurrentOutput(e);
    std::string name = main.OutputFileName;
    if (o != nullptr && !o->extension.empty()) name = RemoveFileExt(name) + "." + o->extension;
    main.OutputFileName = name;
    EngineHost& host = e.Host;
    const bool caseSensitive = main.CaseSensitiveNames;
    // Checked first: a refused name is not shown nor recorded in the project.
    if (IsRunInput(e, name)) {
        ReportAsmFatal(e, "Output file is an input file [" + name + "]!");
    } else {
        const std::string folded = FoldCase(name, caseSensitive);
        if (folded != FoldCase(main.OutputLabelName, caseSensitive)) {
            host.SetOutputFileLabel(BracketPath(name), name);
            main.OutputLabelName = name;
        }
        if (host.ProjectMode() && folded != FoldCase(host.ProjectOutputName(), caseSensitive))
            host.SetProjectOutputName(name);
        const std::vector<std::uint8_t>& image = e.Out.OutputImage;
        const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
        if (!zfs::AtomicWriteFile(RunPath(e, name), bytes))
            ReportAsmFatal(e, "Could not write [" + name + "]!");
        else
            DisplayMessage(e, "Output Size: " + std::to_string(image.size()));
    }
    DisplayMessage(e, "------ END WRITING OUTPUT FILE [" + TimeStampText(true) + "] ------");
    host.RefreshFileList();
}

void BuildOutput(Engine& e) {
    const TOutput* o = CurrentOutput(e);
    if (o == nullptr) {
        ReportAsmFatal(e, "No output selected!");
        return;
    }
    MakeSegmentData(e);
    const std::int64_t header = o->header;
    auto clean = [&] { return e.Errors.ErrorCount == 0; };
    if (clean()) OutputOffSegmentsLast(e);
    if (clean()) PrepareHeader(e, header);
    if (clean()) BuildHeader(e, header);
    if (clean()) GenerateOutputImage(e, header);
    if (!clean()) return;
    if (o->sizeLimit > 0 && e.Out.OutputImageSize() > o->sizeLimit) {
        ReportAsmFatal(e, "Output Size is larger than the limit!");
        return;
    }
    WriteOutputFile(e);
}

void HandleOutput(Engine& e) {
    const std::string description = EvalString(e);
    if (StatementFailed(e.Errors)) return;
    const std::string name = LineGetName(e);
    if (StatementFailed(e.Errors)) return;
    if (name.empty()) {
        ReportAsmError(e, "Output identifier expected!");
        return;
    }
    const std::string extension = EvalString(e);
    if (StatementFailed(e.Errors)) return;
    const std::string headerName = LineGetName(e);
    if (StatementFailed(e.Errors)) return;
    const std::int64_t header = FindHeader(e, headerName);
    if (header < 0) {
        ReportAsmError(e, "Header not found [" + headerName + "]!");
        return;
    }
    std::int64_t sizes[4] = {};
    for (std::int64_t& v : sizes) {
        v = EvalExpr(e);
        if (StatementFailed(e.Errors)) return;
    }
    if (!WithinLimit(e, sizes[2]) || !WithinLimit(e, sizes[3])) return;
    std::int64_t start = 0, length = 0;
    if (!ReadFillPattern(e, start, length)) return;
    DefineOutput(e, description, name, extension, header, sizes[0], sizes[1], sizes[2], sizes[3],
                 start, length);
}

void HandleOutputSetting(Engine& e) {
    if (CurrentOrReport(e) == nullptr) return;
    const std::int64_t value = EvalExpr(e);
    if (StatementFailed(e.Errors)) return;
    const std::string& word = e.Main.FirstWord;
    if ((word == ".OUTFILL" || word == ".OUTROUND") && !WithinLimit(e, value)) return;
    TOutput* o = Current(e);
    if (word == ".OUTLIMIT")
        o->sizeLimit = value;
    else if (word == ".OUTROUND")
        o->roundSize = value;
    else if (word == ".OUTFILL")
        o->fillSize = value;
    else
        o->blockSize = value;
}

void HandleOutputExt(Engine& e) {
    if (CurrentOrReport(e) == nullptr) return;
    const std::string extension = EvalString(e);
    if (!StatementFailed(e.Errors)) Current(e)->extension = extension;
}

} // namespace engine
