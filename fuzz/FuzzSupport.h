// Shared parts of the fuzz harnesses: a scratch folder for the files a run reads and writes,
// a file-system sandbox, and small data sources cut from the repository's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zfuzz {

// Called once from LLVMFuzzerInitialize. Makes a scratch folder, then (where the kernel
// allows) forbids writing anywhere but there, the working folder and the folders named on
// the command line: an input may name any path, and a harness runs as whoever starts it.
void Setup(int* argc, char*** argv);

// The scratch folder, ending in "/".
const std::string& Scratch();

// Makes a folder in the scratch folder.
void MakeScratchFolder(const std::string& name);

// Writes bytes to a file of the scratch folder and returns its full path.
std::string WriteScratch(const std::string& name, std::string_view bytes);

// A file of the source tree, whole.
std::string ReadSourceFile(const std::string& relative);

// The lines of text whose first word is not `word`, plus the first few of those where it is
// and the second word is one of keep: a small instruction table out of a full one.
std::string KeepInstrs(std::string_view text, std::string_view word,
                       const std::vector<std::string_view>& keep);

// The mnemonics of the small instruction tables.
const std::vector<std::string_view>& FewMnemonics();

} // namespace zfuzz
