#include "ConFuzz.h"

#include <memory>

#include "FuzzSupport.h"
#include "zelto/console.h"

namespace zfuzz {

void RunConsole(std::string_view source, std::string_view database) {
    const std::string src = WriteScratch("prog.asm", source);
    const std::string db = WriteScratch("db.zif", database);
    con::TextTerminal terminal;
    auto console = std::make_unique<con::Console>(terminal);
    console->Run({src, "-i:" + db, "-o:com", Scratch() + "prog.com"});
}

const std::string& SmallDatabase() {
    static const std::string db =
        KeepInstrs(ReadSourceFile("data/80x86.zif"), "INSTR", FewMnemonics());
    return db;
}

} // namespace zfuzz
