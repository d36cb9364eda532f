#include "asmCPU.h"

#include "asmError.h"
#include "asmParse.h"

namespace engine {

void ResetProcessors(ProcessorModule& p) {
    p.ProcessorTable.Clear();
    p.CurrentProcessor = -1;
}

std::int64_t FindProcessor(const ProcessorModule& p, std::string_view name) {
    return p.ProcessorTable.Find(name);
}

bool DefineProcessor(Engine& e, ProcessorModule& p, std::string_view name, std::int64_t value) {
    if (FindProcessor(p, name) >= 0) {
        ReportAsmError(e, "Processor already exists [" + std::string(name) + "]!");
        return false;
    }
    p.ProcessorTable.Add(TProcessor{std::string(name), value});
    if (p.CurrentProcessor < 0) p.CurrentProcessor = 0;
    return true;
}

bool SelectProcessorByName(ProcessorModule& p, std::string_view name) {
    const std::int64_t idx = FindProcessor(p, name);
    if (idx < 0) return false;
    p.CurrentProcessor = idx;
    return true;
}

void HandleProcessor(Engine& e, ProcessorModule& p) {
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Processor name expected!");
        return;
    }
    std::int64_t value = 0;
    if (!EvalSized(e, SIZE_NONE, value)) return;
    DefineProcessor(e, p, name, value);
}

} // namespace engine
