#include "asmModel.h"

#include "asmError.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmSeg.h"

namespace engine {
namespace {

// One "(" segment bits limit fill round [ON|OFF] ")" group, after its "(".
bool ReadGroup(Engine& e, ModelModule& m, ValuePoolModule& pool) {
    std::string segment;
    if (!LineGetName(e, segment)) return false;
    if (segment.empty()) {
        ReportAsmError(e, "Segment name expected!");
        return false;
    }
    SegmentSettings item;
    for (std::int64_t* field : {&item.bits, &item.limit, &item.fillSize, &item.roundSize}) {
        if (!EvalSized(e, SIZE_NONE, *field)) return false;
    }
    std::string word;
    if (!LineGetName(e, word)) return false;
    if (word == "OFF") {
        item.output = false;
    } else if (!word.empty() && word != "ON") {
        ReportAsmError(e, "[ON] or [OFF] expected, but [" + word + "] found!");
        return false;
    }
    if (LineNextNonBlank(e) != ')') {
        ReportAsmError(e, "[ ) ] expected!");
        return false;
    }
    LineTakeChar(e);
    const std::int64_t seg = FindSegment(e, segment);
    if (seg < 0) {
        ReportAsmError(e, "Segment not found [" + segment + "]!");
        return false;
    }
    AppendPoolValue(pool, seg);
    m.ModelItemTable.push_back(item);
    return true;
}

Status ReadModelName(Engine& e, std::string& name) {
    if (!LineGetName(e, name)) return Status::Failed();
    if (name.empty()) return ReportAsmError(e, "Model name expected!");
    return Status::Ok();
}

} // namespace

void ResetModels(ModelModule& m) {
    m.ModelTable.Clear();
    m.ModelItemTable.clear();
}

std::int64_t FindModel(const ModelModule& m, std::string_view name) {
    return m.ModelTable.Find(name);
}

void AddModel(Engine& e, ModelModule& m, ValuePoolModule& pool, std::string_view name) {
    if (FindModel(m, name) >= 0) {
        ReportAsmError(e, "Model already exists [" + std::string(name) + "]!");
        return;
    }
    TModel model{std::string(name), pool.ValuePoolCount(), m.ModelItemCount(), 0};
    for (;;) {
        if (LineNextNonBlank(e) != '(') break;
        LineTakeChar(e);
        if (!ReadGroup(e, m, pool)) return;
        ++model.itemCount;
    }
    if (StatementFailed(e)) return;
    m.ModelTable.Add(std::move(model));
}

void SelectModel(Engine& e, const ModelModule& m, const ValuePoolModule& pool, SegmentModule& segs,
                 std::string_view name) {
    const std::int64_t idx = FindModel(m, name);
    if (idx < 0) {
        ReportAsmError(e, "Model not found [" + std::string(name) + "]!");
        return;
    }
    const TModel& model = m.ModelTable[static_cast<std::size_t>(idx)];
    for (std::int64_t i = 0; i < model.itemCount; ++i) {
        const std::int64_t p = model.poolStart + i;
        const std::int64_t k = model.firstItem + i;
        if (p < 0 || p >= pool.ValuePoolCount() || k < 0 || k >= m.ModelItemCount()) break;
        const SegmentSettings& item = m.ModelItemTable[static_cast<std::size_t>(k)];
        ApplySegmentSettings(segs, pool.ValuePool[static_cast<std::size_t>(p)], item);
    }
}

void HandleAddModel(Engine& e, ModelModule& m, ValuePoolModule& pool) {
    std::string name;
    if (ReadModelName(e, name)) AddModel(e, m, pool, name);
}

void HandleModel(Engine& e, const ModelModule& m, const ValuePoolModule& pool,
                 SegmentModule& segs) {
    std::string name;
    if (ReadModelName(e, name)) SelectModel(e, m, pool, segs, name);
}

} // namespace engine
