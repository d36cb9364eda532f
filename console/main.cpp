// zeltocon: the console assembler.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "zelto/console.h"

namespace {

// Where the default database is looked for: next to the program, then in the data folder of
// an installation (relative to the program, then the configured one).
std::vector<std::string> DatabaseFolders() {
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        folders.push_back(program.parent_path().string());
        folders.push_back((program.parent_path().parent_path() / "share" / "zelto").string());
    }
#ifdef ZELTO_DATA_DIR
    if (std::find(folders.begin(), folders.end(), ZELTO_DATA_DIR) == folders.end()) {
        folders.emplace_back(ZELTO_DATA_DIR);
    }
#endif
    return folders;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_TIME, ""); // EQUD and EQUT use the user's date and time formats
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    con::ConsoleTerminal terminal(stdout, STDIN_FILENO);
    con::Console console(terminal);
    console.SetDatabaseFolders(DatabaseFolders());
    const int status = console.Run(args).status;
    // Every file is written and closed by now. The tables are many small blocks that the
    // system takes back at once; freeing them one by one cost more than the last lines.
    terminal.Finish();
    std::fflush(nullptr);
    std::_Exit(status);
}
