#include "ConFuzz.h"

#include <memory>

#include "FuzzSupport.h"
#include "conAssembler.h"

namespace zfuzz {

void RunConsole(std::string_view source, std::string_view database) {
    const std::string src = WriteScratch("prog.asm", source);
    const std::string db = WriteScratch("db.zif", database);
    con::TextTerminal terminal;
    auto assembler = std::make_unique<con::Assembler>(terminal);
    assembler->ConsoleMain({src, "-i:" + db, "-o:com", Scratch() + "prog.com"});
}

const std::string& SmallDatabase() {
    static const std::string db =
        KeepInstrs(ReadSourceFile("data/80x86.zif"), "INSTR", FewMnemonics());
    return db;
}

} // namespace zfuzz
