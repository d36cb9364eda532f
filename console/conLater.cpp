// Statements whose modules are still to come: the directive processor and the header
// language. Until they exist these words are not recognised and the line processor goes on
// with its other statement forms.
#include "conAssembler.h"

namespace con {

bool Assembler::ParseHeaderDirective() {
    return false;
}
bool Assembler::ProcessDirective() {
    return false;
}

} // namespace con
