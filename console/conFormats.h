// ZeltoCon's output formats, chosen by the -o: options and by the format directives of the
// same words (-o:bin, .BIN).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conSettings.h"

namespace con {

struct OutputFormat {
    std::string_view word;
    std::uint8_t outputKind;
    std::uint8_t headerKind;
    std::uint32_t size; // the size limit and the fill size
    std::string_view name;
    std::string_view extension; // taken by the directive when none is set
};
inline constexpr OutputFormat kOutputFormats[] = {
    {"BIN", 0, 0, 0, "BINARY", "bin"},         {"COM", 1, 0, 0, "COM", "com"},
    {"BOOT", 2, 0, 512, "BOOT SECTOR", "bin"}, {"EXE", 3, 1, 0, "DOS EXE", "exe"},
    {"ZXF", 7, 5, 0, "ZXF 0.01", "zxf"},
};

// The format's kinds, sizes and name, as both ways of choosing it set them.
inline void ApplyOutputFormat(RunSettings& s, const OutputFormat& f) {
    s.OutputKind = f.outputKind;
    s.HeaderKind = f.headerKind;
    s.OutputSizeLimit = f.size;
    s.OutputFillSize = f.size;
    s.OutputKindName = std::string(f.name);
}

} // namespace con
