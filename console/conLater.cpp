// Statements whose modules are still to come: conditional assembly, the directive processor,
// the header language, INSTR lines and the instruction encoder. Until they exist these words
// are not recognised and the line processor goes on with its other statement forms.
#include "conAssembler.h"

namespace con {

bool Assembler::HandleConditional() {
    return false;
}
bool Assembler::ParseHeaderDirective() {
    return false;
}
bool Assembler::ProcessDirective() {
    return false;
}
bool Assembler::DefineInstr() {
    return false;
}
void Assembler::AssembleInstr(const std::string&) {}
void Assembler::ClearInstrs() {}

} // namespace con
