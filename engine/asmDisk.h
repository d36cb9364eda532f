// The file system's state and string operations on string equates (.DISK, .STRING).
#pragma once

#include <string>

namespace engine {

struct Engine;
struct ValuePoolModule;

// .DISK item target [argument]; workDir is the run's working folder (empty: the process's).
void HandleDisk(Engine& e, const std::string& workDir);
// .STRING item equate [argument]; a string equate's characters are in the pool.
void HandleString(Engine& e, ValuePoolModule& pool);
// The directive table's entries: the above on e's folder and pool.
void HandleDisk(Engine& e);
void HandleString(Engine& e);

} // namespace engine
