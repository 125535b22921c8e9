/*
 * Keeps an in-memory store of stencil records, one CppData per kind and type name, read from the
 * .script files in each kind's folder under Stencils in the user data folder. LoadOnce fills the
 * store on the first lookup and again whenever Globals.userDataFolder has changed; Reload makes
 * the next lookup read again. Each Commit call copies a panel's variables, functions or one body
 * into the stored record. Keep then scans that record with DLL::MakeComplexDLL, writes its script,
 * copies each function's start line back from the saved file and returns a report. Record hands
 * out copies, while Stored gives the committers a reference into the map.
 */
#include "stencil/StencilStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>

#include "converter/CppConvert.h"
#include "converter/DLL.h"
#include "framework/ExObject.h"
#include "framework/Fatal.h"
#include "framework/FileListing.h"
#include "framework/Globals.h"
#include "framework/Object.h"

namespace StencilStore {

namespace {

// word is a record's kind and the first part of its key; folder is that kind's folder under
// Stencils.
struct Kind {
    const char* word;
    const char* folder;
};
const Kind kKinds[] = {
    {"OBJECT", "Objects"}, {"EXOBJECT", "ExObjects"}, {"LEVEL", "Levels"}, {"ENGINE", "Engines"}, {"GAME", "Games"},
};

std::map<std::string, CppData>& Records() {
    static std::map<std::string, CppData> records;
    return records;
}
bool loaded = false;
// The data folder the records were read from: another one (a new run of the
// program in the same process) starts the store afresh.
std::string loadedFrom;

// For example, kind "LEVEL" and name "Menu" give the key "LEVEL Menu".
std::string Key(const std::string& kind, const std::string& name) { return kind + " " + name; }

// Null for an unknown kind, which leaves KindFolder and ScriptPath empty.
const char* FolderOf(const std::string& kind) {
    for (const Kind& k : kKinds)
        if (kind == k.word) return k.folder;
    return nullptr;
}

// A regular file of at most kLongestScript bytes, opened without waiting (a
// pipe or a device under a script's name is never read).
bool ReadableScript(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    static_cast<std::uint64_t>(st.st_size) <= static_cast<std::uint64_t>(kLongestScript);
    ::close(fd);
    return ok;
}

// Reads nothing when KindFolder is empty. The limit counts every file that passes the name checks,
// including unreadable ones, because read is raised before the readability test. A script that
// fails to parse keeps no record, so later lookups treat its type as new.
void LoadKind(const Kind& kind) {
    const std::string folder = KindFolder(kind.word);
    if (folder.empty()) return;
    std::vector<std::string> names;
    std::vector<std::int64_t> times;
    DLL::FindAllFiles(folder.c_str(), "script", names, times);
    std::size_t read = 0;
    for (const std::string& file : names) {
        std::string name;
        if (!DLL::HasExtension(file, "script", name) || !CppConvert::IsTypeName(name)) continue;
        const std::string path = folder + "/" + file;
        if (read == kMostScripts) {
            DebugOutput(("Only the first " + std::to_string(kMostScripts) + " stencil scripts of \"" + folder +
                         "\" are read.\n")
                            .c_str());
            break;
        }
        ++read;
        if (!ReadableScript(path)) {
            DebugOutput(("The stencil script \"" + path + "\" is not a regular file of at most " +
                         std::to_string(kLongestScript) + " bytes; it is left unread.\n")
                            .c_str());
            continue;
        }
        CppData record;
        record.kind = kind.word;
        record.typeName = name;
        // Only the messages added by this read are quoted.
        const std::size_t before = cppConvert.Messages().size();
        if (!cppConvert.ReadScript(path, record)) {
            std::string why;
            const std::vector<std::string>& messages = cppConvert.Messages();
            for (std::size_t i = before; i < messages.size(); ++i) why += "\n  " + messages[i];
            DebugOutput(
                ("The stencil script \"" + path + "\" cannot be read; it is left as it is." + why + "\n").c_str());
            continue;
        }
        Records()[Key(kind.word, name)] = std::move(record);
    }
}

void LoadOnce() {
    // The store is read again when the data folder has changed since the last load. The map is
    // cleared first so records from the old folder do not stay.
    if (loaded && loadedFrom == Globals.userDataFolder) return;
    Records().clear();
    loaded = true;
    loadedFrom = Globals.userDataFolder;
    for (const Kind& kind : kKinds) LoadKind(kind);
}

// A missing record is created from Record, so a new EXOBJECT entry already has its base type. The
// reference into the std::map stays valid while other keys are inserted.
CppData& Stored(const std::string& kind, const std::string& name) {
    LoadOnce();
    auto found = Records().find(Key(kind, name));
    if (found != Records().end()) return found->second;
    CppData& made = Records()[Key(kind, name)];
    made = Record(kind, name);
    return made;
}

// For example, 1 gives "1 variable", and 0 or 3 give "0 variables" and "3 variables".
std::string Counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The record scanned as a commit scans it, saved, and what happened told.
Outcome Keep(CppData& record) {
    Outcome outcome;
    // The build lists are cleared first so that the report covers this record alone.
    DLL::buildErrors.clear();
    DLL::buildWarnings.clear();
    DLL::MakeComplexDLL(record);
    const bool scanFailed = !DLL::buildErrors.empty();
    const std::string path = ScriptPath(record.kind, record.typeName);
    // An empty path, for an unknown kind, no data folder or a name that is no type name, leaves
    // saved false. A directory error is ignored here; a failed write then shows in saved.
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        const std::string text = CppConvert::ScriptText(record);
        outcome.saved = DLL::WriteTextFile(path, text);
        // Each body's first line in the script, as the next run reads it, so
        // that the run's record and the next one's are the same.
        CppData saved;
        saved.kind = record.kind;
        saved.typeName = record.typeName;
        // Start lines are copied only when the reread script has as many functions as the record,
        // so that index i means the same function in both.
        if (outcome.saved && cppConvert.ReadScript(path, saved) && saved.functions.size() == record.functions.size())
            for (std::size_t i = 0; i < saved.functions.size(); ++i)
                record.functions[i].startLine = saved.functions[i].startLine;
    }
    std::string report = "Committed " + record.typeName + ": " +
                         Counted(record.varNames.size(), "variable", "variables") + ", " +
                         Counted(record.functions.size(), "function", "functions") + ".";
    if (outcome.saved)
        report += " Saved as " + path + ".";
    else
        report += " It is kept for this run, but it could not be saved" + (path.empty() ? "" : " as " + path) + ".";
    // The scan's full report is added only when it had errors or warnings.
    if (scanFailed || !DLL::buildWarnings.empty()) report += "\n" + DLL::LastReport();
    outcome.report = report;
    DebugOutput((report + "\n").c_str());
    return outcome;
}

}  // namespace

// For example, kind "LEVEL" with data folder D gives D + "/Stencils/Levels". The result is empty
// for an unknown kind or an empty data folder.
std::string KindFolder(const std::string& kind) {
    const char* folder = FolderOf(kind);
    if (folder == nullptr || Globals.userDataFolder[0] == '\0') return {};
    return std::string(Globals.userDataFolder) + "/Stencils/" + folder;
}

std::string ScriptPath(const std::string& kind, const std::string& name) {
    const std::string folder = KindFolder(kind);
    if (folder.empty() || !CppConvert::IsTypeName(name)) return {};
    return folder + "/" + name + ".script";
}

// Returns a copy, an empty one for an unknown key, with kind and typeName always set from the
// arguments. An EXOBJECT with no base type takes the base name of the registered extended object
// of that name, if there is one.
CppData Record(const std::string& kind, const std::string& name) {
    LoadOnce();
    auto found = Records().find(Key(kind, name));
    CppData record = found != Records().end() ? found->second : CppData{};
    record.kind = kind;
    record.typeName = name;
    // An extended object is built on the base it is registered with.
    if (kind == "EXOBJECT" && record.baseType.empty()) {
        auto variant = Object::_exobjects.find(name);
        if (variant != Object::_exobjects.end() && variant->second != nullptr)
            record.baseType = variant->second->BaseName();
    }
    return record;
}

bool Has(const std::string& kind, const std::string& name) {
    LoadOnce();
    return Records().count(Key(kind, name)) == 1;
}

// Only the three variable lists are replaced; the stored functions stay as they are.
Outcome CommitVariables(const CppData& panelRecord) {
    CppData& record = Stored(panelRecord.kind, panelRecord.typeName);
    record.varNames = panelRecord.varNames;
    record.varTypes = panelRecord.varTypes;
    record.varValues = panelRecord.varValues;
    return Keep(record);
}

Outcome CommitFunctions(const CppData& panelRecord) {
    CppData& record = Stored(panelRecord.kind, panelRecord.typeName);
    record.functions = panelRecord.functions;
    return Keep(record);
}

// The key comes from the variables record; only the function list is taken from functions.
Outcome CommitAll(const CppData& variables, const CppData& functions) {
    CppData& record = Stored(variables.kind, variables.typeName);
    record.varNames = variables.varNames;
    record.varTypes = variables.varTypes;
    record.varValues = variables.varValues;
    record.functions = functions.functions;
    return Keep(record);
}

bool CommitBody(const std::string& kind, const std::string& typeName, std::size_t index, const std::string& name,
                const std::string& code, Outcome& outcome) {
    // Unlike the other commits, this never creates a record. It returns false, leaving outcome
    // untouched, when there is no stored record, the index is past the functions or the name at
    // that index differs.
    if (!Has(kind, typeName)) return false;
    CppData& record = Stored(kind, typeName);
    if (index >= record.functions.size() || record.functions[index].name != name) return false;
    record.functions[index].code = code;
    outcome = Keep(record);
    return true;
}

// loaded is cleared, so the next lookup reads every kind again even though loadedFrom is
// unchanged.
void Reload() {
    Records().clear();
    loaded = false;
}

}  // namespace StencilStore
