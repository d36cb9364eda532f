#include "asmSeg.h"

#include "asmCode.h"
#include "asmError.h"
#include "asmIdent.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmSec.h"

namespace engine {
namespace {

TSegment* Current(SegmentModule& m) {
    return m.SegmentTable.At(m.CurrentSegmentIndex);
}

// The current segment, or nullptr after "No segments exists [word]!".
TSegment* CurrentOrReport(Engine& e, SegmentModule& m, const std::string& word) {
    TSegment* s = Current(m);
    if (s == nullptr) ReportAsmError(e, "No segments exists [" + word + "]!");
    return s;
}

} // namespace

void ResetSegments(SegmentModule& m) {
    m.SegmentTable.Clear();
    m.CurrentSegmentIndex = -1;
    m.SegmentBytes.clear();
    m.SegmentByteStarts.clear();
    m.StackValue = 0;
}

void DefineSegment(Engine& e, SegmentModule& m, const SectionState& section,
                   std::string_view description, std::string_view name, std::int64_t patternStart,
                   std::int64_t patternLength) {
    if (FindSegment(m, name) >= 0) {
        ReportAsmError(e, "Segment already exists [" + std::string(name) + "]!");
        return;
    }
    TSegment s;
    s.description.assign(description);
    s.name.assign(name);
    s.patternStart = patternStart;
    s.patternLength = patternLength;
    m.SegmentTable.Add(std::move(s));
    if (ActiveSegment(m, section) == -1) m.CurrentSegmentIndex = 0;
}

std::int64_t FindSegment(const SegmentModule& m, std::string_view name) {
    return m.SegmentTable.Find(name);
}

std::int64_t CurrentSegmentSize(const SegmentModule& m) {
    if (m.CurrentSegmentIndex < 0 || m.CurrentSegmentIndex >= m.SegmentCount()) return 0;
    return m.SegmentTable[static_cast<std::size_t>(m.CurrentSegmentIndex)].size;
}

std::int64_t SectionOffset(const SectionState& section) {
    return section.name.empty() ? 0 : section.offset;
}

bool SelectSegmentByName(SegmentModule& m, SectionState& section, std::string_view name) {
    const std::int64_t i = FindSegment(m, name);
    if (i < 0) return false;
    if (!OpenSectionName(section).empty())
        SetSectionSegment(section, i);
    else
        m.CurrentSegmentIndex = i;
    return true;
}

std::uint8_t PatternByte(const ValuePoolModule& pool, const TSegment& s, std::int64_t position) {
    return PoolLowByte(pool, static_cast<std::uint64_t>(s.patternStart) +
                                 static_cast<std::uint64_t>(position));
}

void ApplySegmentSettings(SegmentModule& m, std::int64_t index, const SegmentSettings& settings) {
    if (index < 0 || index >= m.SegmentCount()) return;
    TSegment& seg = m.SegmentTable[static_cast<std::size_t>(index)];
    seg.bits = settings.bits;
    seg.limit = settings.limit;
    seg.fillSize = settings.fillSize;
    seg.roundSize = settings.roundSize;
    seg.output = settings.output;
}

void HandleSegment(Engine& e, SegmentModule& m, const SectionState& section) {
    std::string description;
    if (!EvalString(e, description)) return;
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Segment identifier expected!");
        return;
    }
    std::int64_t start = 0, length = 0;
    std::string pattern;
    if (!LineGetName(e, pattern)) return;
    if (!pattern.empty()) {
        const std::int64_t idx = LookupIdent(e, pattern);
        if (idx < 0) {
            ReportAsmError(e, "Identifier not found [" + pattern + "]!");
            return;
        }
        const TIdent& id = Ident(e, idx);
        if (id.type != IdentType::EQUATE || id.equateType != EquateType::STRING) {
            ReportAsmError(e, "Expected string equate [" + pattern + "]!");
            return;
        }
        start = id.More().poolStart;
        length = id.More().length;
    }
    DefineSegment(e, m, section, description, name, start, length);
}

void HandleSegmentSetting(Engine& e, SegmentModule& m, const std::string& word) {
    TSegment* s = CurrentOrReport(e, m, word);
    if (s == nullptr) return;
    std::int64_t value = 0;
    if (!EvalExpr(e, value)) return;
    if (word == ".LIMIT") {
        s->limit = value;
        return;
    }
    // Fill and round sizes make padding: counts from the source, so bounded.
    if (value > SizeLimit) {
        ReportAsmError(e, "Size limit exceeded [" + word + "]!");
        return;
    }
    s = Current(m);
    if (word == ".ROUNDSEG")
        s->roundSize = value;
    else
        s->fillSize = value;
}

void HandleResetFillPatternPos(Engine& e, SegmentModule& m, const std::string& word) {
    if (TSegment* s = CurrentOrReport(e, m, word)) s->patternPosition = 0;
}

void HandleRoundOrFill(Engine& e, SegmentModule& m, const ValuePoolModule& pool,
                       const std::string& word) {
    if (CurrentOrReport(e, m, word) == nullptr) return;
    std::int64_t n = 0;
    if (!EvalExpr(e, n)) return;
    const bool round = word == ".ROUND";
    const TSegment* s = Current(m);
    std::int64_t count = 0;
    if (round) {
        if (n > 0) {
            const std::int64_t r = s->size % n;
            if (r > 0 && r < n) count = n - r;
        }
    } else if (n > 0 && s->size < n) {
        count = static_cast<std::int64_t>(static_cast<std::uint64_t>(n) -
                                          static_cast<std::uint64_t>(s->size));
    }
    if (count < 0 || count > SizeLimit) {
        ReportAsmError(e, "Size limit exceeded [" + word + "]!");
        return;
    }
    const std::int64_t segIndex = m.CurrentSegmentIndex;
    std::int64_t pos = s->patternPosition;
    for (std::int64_t i = 0; i < count && !StatementFailed(e); ++i) {
        const TSegment& cur = m.SegmentTable[static_cast<std::size_t>(segIndex)];
        std::uint8_t b = 0;
        if (cur.patternLength > 0) {
            if (pos < 0 || pos >= cur.patternLength) pos = 0;
            b = PatternByte(pool, cur, pos);
            if (++pos >= cur.patternLength) pos = 0;
        }
        EmitValueItem(e, SIZE_BYTE, b);
    }
    m.SegmentTable[static_cast<std::size_t>(segIndex)].patternPosition = pos;
}

void HandleOrg(Engine& e, SegmentModule& m, const SectionState& section) {
    const std::int64_t a = ActiveSegment(m, section);
    if (a < 0 || a >= m.SegmentCount()) {
        ReportAsmError(e, "No segment defined, can not use [ORG]!");
        return;
    }
    std::int64_t value = 0;
    if (EvalExpr(e, value)) m.SegmentTable[static_cast<std::size_t>(a)].base = value;
}

void HandleStack(Engine& e, SegmentModule& m) {
    std::int64_t value = 0;
    if (EvalExpr(e, value)) m.StackValue = value;
}

void HandleDefine(Engine& e) {
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Name expected [.DEFINE]!");
        return;
    }
    DefineOtherIdent(e, name);
}

} // namespace engine
