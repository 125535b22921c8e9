#include "editor/LastLevel.h"

#include "editor/LevelNameRule.h"
#include "framework/AtomicFile.h"
#include "framework/Globals.h"
#include "framework/UserFile.h"

namespace LastLevel {

namespace {

constexpr char kHeader[] = "Glimmerfall level editor 1\n";
constexpr char kLine[] = "last ";
// The header, the line's word and the longest name, with room to spare.
constexpr std::size_t kMaxFileBytes = 256;

// What this run last wrote or read, and in which file, so an unchanged
// name writes nothing.
struct Known {
    std::string file, name;
};
Known& Kept() {
    static Known kept;
    return kept;
}

}  // namespace

std::string FilePath() { return std::string(Globals.userDataFolder) + "/LevelEditor.txt"; }

std::string Read() {
    if (Globals.userDataFolder[0] == '\0') return {};
    std::string text;
    if (!ReadUserFile(FilePath(), kMaxFileBytes, text)) return {};
    const std::string head = std::string(kHeader) + kLine;
    if (text.compare(0, head.size(), head) != 0) return {};
    std::string name = text.substr(head.size());
    if (!name.empty() && name.back() == '\n') name.pop_back();
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (!LevelNameRule::IsValid(name)) return {};
    Kept() = {FilePath(), name};
    return name;
}

bool Keep(const std::string& name) {
    if (Globals.userDataFolder[0] == '\0' || !LevelNameRule::IsValid(name)) return true;
    if (Kept().file == FilePath() && Kept().name == name) return true;
    const std::string text = std::string(kHeader) + kLine + name + "\n";
    if (!WriteFileReplacing(FilePath(), text.data(), text.size())) return false;
    Kept() = {FilePath(), name};
    return true;
}

}  // namespace LastLevel
