// ZeltoCon's public face (zelto/console.h) over the assembler.
#include "conAssembler.h"

namespace con {

Console::Console(Terminal& terminal) : assembler_(std::make_unique<Assembler>(terminal)) {}

Console::~Console() = default;

void Console::SetDatabaseFolders(std::vector<std::string> folders) {
    assembler_->SetDatabaseFolders(std::move(folders));
}

RunResult Console::Run(const std::vector<std::string>& args) {
    RunResult result;
    result.status = assembler_->ConsoleMain(args);
    result.errors = assembler_->Diag().ErrorCount();
    result.warnings = assembler_->Diag().WarningCount();
    result.codeItems = assembler_->Code().Items().size();
    result.instructions = assembler_->Instrs().Count();
    return result;
}

} // namespace con
