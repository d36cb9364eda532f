// A stand-in for dosbox on the search path. It records its arguments, one a line, and acts out
// what DOSBox does with a program started from drive D: while drive C: is current: the
// program writes a copy of itself as OUT.TXT into the current folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Writes bin/dosbox; record (a plain path) appears once the stub has done its work.
inline void WriteActingDosboxStub(const std::string& bin, const std::string& record) {
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/dosbox") << "#!/bin/sh\n"
                                      "printf '%s\\n' \"$@\" > '"
                                   << record
                                   << ".part'\n"
                                      "c=; d=; run=; current=Z\n"
                                      "for a; do\n"
                                      "  case \"$a\" in\n"
                                      "    'MOUNT C \"'*) c=${a#MOUNT C \\\"}; c=${c%\\\"} ;;\n"
                                      "    'MOUNT D \"'*) d=${a#MOUNT D \\\"}; d=${d%\\\"} ;;\n"
                                      "    C:) current=C ;;\n"
                                      "    'D:\\'*) run=${a#D:\\\\} ;;\n"
                                      "  esac\n"
                                      "done\n"
                                      "if [ $current = C ] && [ -n \"$run\" ]; then\n"
                                      "  cat \"$d/$run\" > \"$c/OUT.TXT\"\n"
                                      "fi\n"
                                      "mv '"
                                   << record << ".part' '" << record << "'\n";
    std::filesystem::permissions(bin + "/dosbox", std::filesystem::perms::owner_all);
}

inline std::vector<std::string> RecordedLines(const std::string& record) {
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the IDE hands DOSBox for a program with a long name: c is the folder mounted as the
// current drive, d the private drive holding the program under its short name.
inline std::vector<std::string> ShortNameArguments(const std::string& c, const std::string& d,
                                                   const std::string& shortName) {
    return {"-c", "MOUNT C \"" + c + "\"", "-c", "C:",
            "-c", "MOUNT D \"" + d + "\"", "-c", "D:\\" + shortName};
}
