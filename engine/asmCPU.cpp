#include "asmCPU.h"

#include "Engine.h"
#include "asmError.h"
#include "asmParse.h"

namespace engine {

void ResetProcessors(Engine& e) {
    e.CPU.ProcessorTable.clear();
    e.CPU.ProcessorIndex.clear();
    e.CPU.CurrentProcessor = -1;
}

std::int64_t FindProcessor(const Engine& e, std::string_view name) {
    return FindInIndex(e.CPU.ProcessorIndex, name);
}

bool DefineProcessor(Engine& e, std::string_view name, std::int64_t value) {
    ProcessorModule& p = e.CPU;
    if (FindProcessor(e, name) >= 0) {
        ReportAsmError(e, "Processor already exists [" + std::string(name) + "]!");
        return false;
    }
    p.ProcessorIndex.emplace(std::string(name), p.ProcessorCount());
    p.ProcessorTable.push_back(TProcessor{std::string(name), value});
    if (p.CurrentProcessor < 0) p.CurrentProcessor = 0;
    return true;
}

bool SelectProcessorByName(Engine& e, std::string_view name) {
    const std::int64_t idx = FindProcessor(e, name);
    if (idx < 0) return false;
    e.CPU.CurrentProcessor = idx;
    return true;
}

bool CurrentProcessorValue(const Engine& e, std::int64_t& value) {
    const ProcessorModule& p = e.CPU;
    if (p.CurrentProcessor < 0 || p.CurrentProcessor >= p.ProcessorCount()) return false;
    value = p.ProcessorTable[static_cast<std::size_t>(p.CurrentProcessor)].value;
    return true;
}

void HandleProcessor(Engine& e) {
    const std::string name = LineGetName(e);
    if (e.Errors.StatementErrorFlag) return;
    if (name.empty()) {
        ReportAsmError(e, "Processor name expected!");
        return;
    }
    const std::int64_t value = EvalSized(e, SIZE_NONE);
    if (e.Errors.StatementErrorFlag) return;
    DefineProcessor(e, name, value);
}

} // namespace engine
