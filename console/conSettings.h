// ZeltoCon's run settings: what the command line chooses and the directives change. The
// assembler owns them; its driver and directives set them, everything else reads them.
#pragma once

#include <cstdint>
#include <string>

namespace con {

struct RunSettings {
    std::string InputFile;
    std::string OutputFile;
    std::string DatabasePath = "80x86.zif";
    std::uint8_t OutputKind = 0;
    std::string OutputKindName = "BINARY";
    std::uint8_t HeaderKind = 0;
    std::uint32_t OutputFillSize = 0;
    std::uint32_t OutputSizeLimit = 0;
    std::string OutputExtension;
    std::uint8_t ProcessorLevel = 0;
    bool IdentDumpEnabled = false;
    bool KeyWaitEnabled = false;
    std::uint32_t StackSize = 0;
    bool EchoUsed = false;
    std::string ZxfString;
    std::string ZxfStub = "This program must be run in Window mode!";
};

} // namespace con
