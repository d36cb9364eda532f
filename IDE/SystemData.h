// Where an IDE program finds the system's data sources.
#pragma once

#include <string>
#include <vector>

namespace ide {

// Next to the program (a build tree), the data folder of the installation the program belongs
// to, then the data folder the build was configured to install into.
std::vector<std::string> SystemDataFolders();

} // namespace ide
