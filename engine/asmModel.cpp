#include "asmModel.h"

#include "Engine.h"
#include "asmError.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmSeg.h"

namespace engine {
namespace {

// One "(" segment bits limit fill round [ON|OFF] ")" group, after its "(".
bool ReadGroup(Engine& e) {
    const std::string segment = LineGetName(e);
    if (StatementFailed(e.Errors)) return false;
    if (segment.empty()) {
        ReportAsmError(e, "Segment name expected!");
        return false;
    }
    ModelItem item;
    for (std::int64_t* field : {&item.bits, &item.limitSize, &item.fillSize, &item.roundSize}) {
        *field = EvalSized(e, SIZE_NONE);
        if (StatementFailed(e.Errors)) return false;
    }
    const std::string word = LineGetName(e);
    if (StatementFailed(e.Errors)) return false;
    if (word == "OFF") {
        item.output = false;
    } else if (!word.empty() && word != "ON") {
        ReportAsmError(e, "[ON] or [OFF] expected, but [" + word + "] found!");
        return false;
    }
    LineSkipBlanks(e);
    if (LineChar(e) != ')') {
        ReportAsmError(e, "[ ) ] expected!");
        return false;
    }
    LineNextChar(e);
    const std::int64_t seg = FindSegment(e, segment);
    if (seg < 0) {
        ReportAsmError(e, "Segment not found [" + segment + "]!");
        return false;
    }
    e.Pool.PoolWritePos = -1;
    PutPoolValue(e.Pool, seg);
    e.Models.ModelItemTable.push_back(item);
    return true;
}

std::string ReadModelName(Engine& e) {
    const std::string name = LineGetName(e);
    if (!StatementFailed(e.Errors) && name.empty()) ReportAsmError(e, "Model name expected!");
    return name;
}

} // namespace

void ResetModels(Engine& e) {
    e.Models.ModelTable.clear();
    e.Models.ModelItemTable.clear();
    e.Models.ModelIndex.clear();
}

std::int64_t FindModel(const Engine& e, std::string_view name) {
    return FindInIndex(e.Models.ModelIndex, name);
}

void AddModel(Engine& e, std::string_view name) {
    ModelModule& m = e.Models;
    if (FindModel(e, name) >= 0) {
        ReportAsmError(e, "Model already exists [" + std::string(name) + "]!");
        return;
    }
    TModel model{std::string(name), e.Pool.ValuePoolCount(), m.ModelItemCount(), 0};
    for (;;) {
        LineSkipBlanks(e);
        if (LineChar(e) != '(') break;
        LineNextChar(e);
        if (!ReadGroup(e)) return;
        ++model.itemCount;
    }
    if (StatementFailed(e.Errors)) return;
    m.ModelIndex.emplace(model.name, m.ModelCount());
    m.ModelTable.push_back(std::move(model));
}

void SelectModel(Engine& e, std::string_view name) {
    const std::int64_t idx = FindModel(e, name);
    if (idx < 0) {
        ReportAsmError(e, "Model not found [" + std::string(name) + "]!");
        return;
    }
    const TModel& model = e.Models.ModelTable[static_cast<std::size_t>(idx)];
    for (std::int64_t i = 0; i < model.itemCount; ++i) {
        const std::int64_t p = model.poolStart + i;
        const std::int64_t k = model.firstItem + i;
        if (p < 0 || p >= e.Pool.ValuePoolCount() || k < 0 || k >= e.Models.ModelItemCount()) break;
        const std::int64_t s = e.Pool.ValuePool[static_cast<std::size_t>(p)];
        if (s < 0 || s >= e.Segs.SegmentCount()) continue;
        const ModelItem& item = e.Models.ModelItemTable[static_cast<std::size_t>(k)];
        TSegment& seg = e.Segs.SegmentTable[static_cast<std::size_t>(s)];
        seg.bits = item.bits;
        seg.limit = item.limitSize;
        seg.fillSize = item.fillSize;
        seg.roundSize = item.roundSize;
        seg.output = item.output;
    }
}

void HandleAddModel(Engine& e) {
    const std::string name = ReadModelName(e);
    if (!StatementFailed(e.Errors)) AddModel(e, name);
}

void HandleModel(Engine& e) {
    const std::string name = ReadModelName(e);
    if (!StatementFailed(e.Errors)) SelectModel(e, name);
}

} // namespace engine
