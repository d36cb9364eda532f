#include "asmOut.h"

#include <algorithm>

#include "asmCode.h"
#include "asmDisp.h"
#include "asmError.h"
#include "asmFunc.h"
#include "asmHdr.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmSeg.h"
#include "zelto/engine.h"

namespace engine {
namespace {

TOutput* Current(OutputModule& m) {
    return m.OutputTable.At(m.CurrentOutputIndex);
}

// The current output, or nullptr after "No output selected [word]!".
TOutput* CurrentOrReport(Engine& e, OutputModule& m, const std::string& word) {
    TOutput* o = Current(m);
    if (o == nullptr) ReportAsmError(e, "No output selected [" + word + "]!");
    return o;
}

// Fill and round sizes make bytes of the file: counts from the source, so bounded.
bool WithinLimit(Engine& e, const std::string& word, std::int64_t value) {
    if (value <= SizeLimit) return true;
    ReportAsmError(e, "Size limit exceeded [" + word + "]!");
    return false;
}

// A segment with output off keeps its bytes in the segment data but not its size in the
// file's total, so any output-on segment after it would be shifted and its tail cut.
bool OutputOffSegmentsLast(Engine& e, const SegmentModule& s) {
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

void ResetOutputs(OutputModule& m) {
    m = OutputModule{};
}

std::int64_t FindOutput(const OutputModule& m, std::string_view name) {
    return m.OutputTable.Find(name);
}

void DefineOutput(Engine& e, OutputModule& m, std::string_view description, std::string_view name,
                  std::string_view extension, std::int64_t header, std::int64_t blockSize,
                  std::int64_t sizeLimit, std::int64_t fillSize, std::int64_t roundSize,
                  std::int64_t patternStart, std::int64_t patternLength) {
    if (FindOutput(m, name) >= 0) {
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
    m.OutputTable.Add(std::move(o));
    if (m.CurrentOutputIndex < 0) m.CurrentOutputIndex = 0;
}

const TOutput* CurrentOutput(const OutputModule& m) {
    return m.OutputTable.At(m.CurrentOutputIndex);
}

bool SelectOutputByName(OutputModule& m, std::string_view name) {
    const std::int64_t i = FindOutput(m, name);
    if (i < 0) return false;
    m.CurrentOutputIndex = i;
    return true;
}

std::uint8_t OutputImageByte(const OutputModule& m, const SegmentModule& segs, std::int64_t i) {
    const auto head = static_cast<std::int64_t>(m.ImageHead.size());
    if (i < head) return m.ImageHead[static_cast<std::size_t>(i)];
    i -= head;
    if (i < m.ImageDataSize) return segs.SegmentBytes[static_cast<std::size_t>(i)];
    return m.ImageFill[static_cast<std::size_t>(i - m.ImageDataSize)];
}

std::vector<std::uint8_t> OutputImageBytes(const OutputModule& m, const SegmentModule& segs) {
    std::vector<std::uint8_t> out(m.ImageHead);
    out.insert(out.end(), segs.SegmentBytes.begin(),
               segs.SegmentBytes.begin() + static_cast<std::ptrdiff_t>(m.ImageDataSize));
    out.insert(out.end(), m.ImageFill.begin(), m.ImageFill.end());
    return out;
}

namespace {

// The file is the header (cut or padded with zeros to its size), the segment data and the
// output's fill pattern (cycling from its first entry) or zeros, cut to the total size.
void GenerateOutputImage(Engine& e, OutputModule& m, const ValuePoolModule& pool,
                         std::int64_t headerSize, const std::vector<std::uint8_t>& data) {
    DisplayMessage(e, "------ START GENERATING OUTPUT FILE [" + TimeStampText(true) + "] ------");
    const std::uint64_t total = m.TotalSize < 0 ? 0 : static_cast<std::uint64_t>(m.TotalSize);
    const std::uint64_t head =
        std::min(headerSize < 0 ? 0 : static_cast<std::uint64_t>(headerSize), total);
    m.ImageHead.resize(static_cast<std::size_t>(head));
    const std::uint64_t used = std::min<std::uint64_t>(data.size(), total - head);
    m.ImageDataSize = static_cast<std::int64_t>(used);
    m.ImageFill.resize(static_cast<std::size_t>(total - head - used));
    const TOutput* o = CurrentOutput(m);
    std::int64_t k = 0;
    for (std::uint8_t& b : m.ImageFill) {
        b = 0;
        if (o != nullptr && o->patternLength > 0) {
            const std::uint64_t at = static_cast<std::uint64_t>(o->patternStart) +
                                     static_cast<std::uint64_t>(k % o->patternLength);
            b = PoolLowByte(pool, at);
            ++k;
        }
    }
    DisplayMessage(e, "------ END GENERATING OUTPUT FILE [" + TimeStampText(true) + "] ------");
}

} // namespace

void BuildOutput(Engine& e, OutputModule& m, const SegmentModule& segs, HeaderModule& hdr,
                 ValuePoolModule& pool) {
    const TOutput* o = CurrentOutput(m);
    if (o == nullptr) {
        ReportAsmFatal(e, "No output selected!");
        return;
    }
    MakeSegmentData(e);
    const std::int64_t header = o->header;
    auto clean = [&] { return ErrorCount(e) == 0; };
    if (clean()) OutputOffSegmentsLast(e, segs);
    if (clean()) PrepareHeader(e, hdr, pool, header);
    if (clean()) {
        m.ImageDataSize = 0;
        m.ImageFill.clear();
        BuildHeader(e, hdr, pool, segs, o, header, m.TotalSize, m.ImageHead);
    }
    if (clean()) GenerateOutputImage(e, m, pool, HeaderSize(hdr, header), segs.SegmentBytes);
    if (!clean()) return;
    if (o->sizeLimit > 0 && m.OutputImageSize() > o->sizeLimit) {
        ReportAsmFatal(e, "Output Size is larger than the limit!");
        return;
    }
    WriteOutputFile(e);
}

void HandleOutput(Engine& e, OutputModule& m, const HeaderModule& hdr, const std::string& word) {
    std::string description;
    if (!EvalString(e, description)) return;
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Output identifier expected!");
        return;
    }
    std::string extension;
    if (!EvalString(e, extension)) return;
    std::string headerName;
    if (!LineGetName(e, headerName)) return;
    const std::int64_t header = FindHeader(hdr, headerName);
    if (header < 0) {
        ReportAsmError(e, "Header not found [" + headerName + "]!");
        return;
    }
    std::int64_t sizes[4] = {};
    for (std::int64_t& v : sizes) {
        if (!EvalExpr(e, v)) return;
    }
    if (!WithinLimit(e, word, sizes[2]) || !WithinLimit(e, word, sizes[3])) return;
    std::int64_t start = 0, length = 0;
    if (!ReadFillPattern(e, start, length)) return;
    DefineOutput(e, m, description, name, extension, header, sizes[0], sizes[1], sizes[2], sizes[3],
                 start, length);
}

void HandleOutputSetting(Engine& e, OutputModule& m, const std::string& word) {
    if (CurrentOrReport(e, m, word) == nullptr) return;
    std::int64_t value = 0;
    if (!EvalExpr(e, value)) return;
    if ((word == ".OUTFILL" || word == ".OUTROUND") && !WithinLimit(e, word, value)) return;
    TOutput* o = Current(m);
    if (word == ".OUTLIMIT")
        o->sizeLimit = value;
    else if (word == ".OUTROUND")
        o->roundSize = value;
    else if (word == ".OUTFILL")
        o->fillSize = value;
    else
        o->blockSize = value;
}

void HandleOutputExt(Engine& e, OutputModule& m, const std::string& word) {
    if (CurrentOrReport(e, m, word) == nullptr) return;
    std::string extension;
    if (EvalString(e, extension)) Current(m)->extension = extension;
}

} // namespace engine
