// The file system's state and string operations on string equates (.DISK, .STRING).
#pragma once

namespace engine {

struct Engine;

void HandleDisk(Engine& e);   // .DISK item target [argument]
void HandleString(Engine& e); // .STRING item equate [argument]

} // namespace engine
