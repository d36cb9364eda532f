// zeltocon: the console assembler.
#include <clocale>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "conAssembler.h"

int main(int argc, char** argv) {
    std::setlocale(LC_TIME, ""); // EQUD and EQUT use the user's date and time formats
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    con::ConsoleTerminal terminal(stdout, STDIN_FILENO);
    con::Assembler assembler(terminal);
    return assembler.ConsoleMain(args);
}
