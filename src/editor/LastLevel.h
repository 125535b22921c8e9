#pragma once
// The level a maker last worked on in the level editor, kept between runs in
// "LevelEditor.txt" beside the save file, so that the editor opens it again
// at the next start rather than "Default".
#include <string>

namespace LastLevel {

// The kept name; empty when none is kept, or the file is missing, damaged or
// names no valid level.
std::string Read();

// Keeps name as the last level worked on; the file is written only when the
// name differs from the one kept. False when it could not be written (the
// old file stays).
bool Keep(const std::string& name);

std::string FilePath();

}  // namespace LastLevel
