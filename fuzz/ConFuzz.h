// One ZeltoCon run per input for the console harnesses.
#pragma once

#include <string>
#include <string_view>

namespace zfuzz {

// Assembles source with the database (both written to the scratch folder) into a COM file.
void RunConsole(std::string_view source, std::string_view database);

// A small database: the repository's, with a few instructions only.
const std::string& SmallDatabase();

} // namespace zfuzz
