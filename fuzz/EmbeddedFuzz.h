// Embedded files of the package and compiler harnesses: put on disk to be packed again, and
// compared with what reads back.
#pragma once

#include <string>

#include "FuzzSupport.h"
#include "asmPack.h"

namespace zfuzz {

// The path of an embedded file once written to a folder of the scratch folder; empty for none.
inline std::string PutOnDisk(const ide::TEmbeddedFile& file, const std::string& folder) {
    if (file.name.empty()) return {};
    return WriteScratch(folder + "/" + file.name, file.data);
}

inline bool Same(const ide::TEmbeddedFile& a, const ide::TEmbeddedFile& b) {
    return a.name == b.name && a.data == b.data;
}

} // namespace zfuzz
