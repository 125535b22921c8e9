// Stencil scripts (a record stored as text) and the conversion entries that
// turn a script into a class header and a plug-in source.
//
// A script is read by the tokenizer's file mode, one scope at a time:
//   //INHERIT From: Parent          (comment lines before the first scope)
//   //INHERIT To: Child
//   OBJECT(BaseType);               (extended objects)
//   #Variables { type name = value; ... }
//   #Globals { ... }  #Engines { ... }  #Objects { ... }  #Differences { ... }
//   // Function bound to event      (or "engine", or "// Helper function")
//   Name { body }                   (a helper: its whole header)
// A section's or function's text is everything between its braces.
#include <filesystem>

#include "converter/CppConvert.h"
#include "framework/AtomicFile.h"

namespace {
// Both ends lose spaces, tabs, carriage returns and line feeds; a text of only these gives an
// empty string, e.g. "  Base \r\n" gives "Base".
std::string Trimmed(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}
// Letters and '_' anywhere, digits only after the first character: "x1" passes, "1x", "a-b" and
// "ns::T" fail, and so does the empty text.
bool IsIdentifier(const std::string& text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}
// The text of an "//INHERIT From: " or "//INHERIT To: " line after its marker.
std::string InheritName(const std::string& line, const std::string& marker) {
    // The caller has already trimmed the line, so the marker sits at position 0 and its length is
    // all that is skipped.
    std::string name = Trimmed(line.substr(marker.size()));
    // A trailing ';' is dropped and the rest trimmed again, so "//INHERIT From: Parent ;" gives
    // "Parent".
    if (!name.empty() && name.back() == ';') name.pop_back();
    return Trimmed(name);
}
// The inherit lines, which stand before the first scope; false when the
// script cannot be read.
bool ReadInheritLines(const std::string& path, CppData& read) {
    // Binary mode keeps a '\r' at the end of each line; Trimmed removes it before the markers are
    // compared.
    std::ifstream head(path, std::ios::binary);
    // Opening a folder may succeed on some platforms, so a directory is refused explicitly and
    // counts as an unreadable script.
    if (!head.is_open() || std::filesystem::is_directory(path)) return false;
    for (std::string line; std::getline(head, line);) {
        // Only lines before the first '{' are looked at, so a marker on the same line as a brace,
        // or inside any scope, is never read.
        if (line.find('{') != std::string::npos) break;
        const std::string text = Trimmed(line);
        // A later "From" line replaces an earlier one, while each "To" line is appended in file
        // order.
        if (text.rfind("//INHERIT From: ", 0) == 0) read.inheritFrom = InheritName(text, "//INHERIT From: ");
        if (text.rfind("//INHERIT To: ", 0) == 0) read.inheritTo.push_back(InheritName(text, "//INHERIT To: "));
    }
    return true;
}
}  // namespace

// Type names are identifiers of at most 64 characters; "" and anything with '/' or '.' fail.
bool CppConvert::IsTypeName(const std::string& name) { return name.size() <= 64 && IsIdentifier(name); }

// Either spelling of a kind maps to its class word, e.g. "EXOBJECT" and "ExObject" both give
// "ExObject"; the match is case-sensitive, so "object" gives an empty result.
std::string CppConvert::ClassWord(const std::string& kind) {
    static const char* const words[][2] = {
        {"OBJECT", "Object"}, {"EXOBJECT", "ExObject"}, {"ENGINE", "Engine"}, {"LEVEL", "Level"}, {"GAME", "Game"}};
    for (const auto& word : words)
        if (kind == word[0] || kind == word[1]) return word[1];
    return {};
}

// The script is read into a fresh record carrying only kind and type name, and the caller's record
// is replaced only on success, so a failed read leaves it untouched.
bool CppConvert::ReadScript(const std::string& path, CppData& record) {
    CppData read;
    read.kind = record.kind;
    read.typeName = record.typeName;
    if (!ReadInheritLines(path, read)) {
        Note("CppConvert ERROR:  the script \"" + path + "\" cannot be read.");
        return false;
    }
    OpenScriptInput(path);
    // convertOk is set true for the read so an earlier failure does not stop it; at the end it is
    // restored ANDed with this read's result, so both a prior failure and this one stay visible.
    const bool okBefore = convertOk;
    convertOk = true;
    ScriptStep step = ScriptStep::Next;
    while (step == ScriptStep::Next) step = ReadScriptScope(read);
    const bool ok = step == ScriptStep::Done;
    // Closing the input and clearing the token list keeps this script's state out of the next
    // tokenizer read (a parent script is read the same way).
    input.close();
    lines.clear();
    convertOk = okBefore && ok;
    if (ok) record = std::move(read);
    return ok;
}

// clear() resets eof and fail flags a previous read left on the stream; lineNumber 0 makes the
// first line read number 1; tokenizerFlags[0] false means inherited-block markers and lone braces
// are not passed over.
void CppConvert::OpenScriptInput(const std::string& path) {
    if (input.is_open()) input.close();
    input.clear();
    input.open(path, std::ios::binary);
    lineNumber = 0;
    openWrappers = 0;
    tokenizerFlags[0] = false;
}

// kind starts at 1 so comment lines before a header update it; an unmarked comment sets it to 0,
// after which later comments leave it at 0; with no comment at all it stays 1.
CppConvert::ScriptStep CppConvert::ReadScriptScope(CppData& read) {
    int kind = 1;
    scopeLine = 0;
    // -1 means no scope was read: either a statement line holding ';' or the end of input; an
    // unclosed scope also returns -1 but clears convertOk, which is checked first.
    const int code = TokenizeScope(kind, "", false);
    if (!convertOk) return ScriptStep::Failed;
    if (code == -1) return ReadScriptStatement(read);
    // The first entry is the header the tokenizer pushed; the remaining tokens are the text
    // between the braces (the closing brace is not kept in file mode), joined back into one
    // string.
    const std::string header = Trimmed(lines.front());
    lines.pop_front();
    std::string body;
    for (const std::string& token : lines) body += token;
    bool ok = true;
    // Section codes follow the tokenizer's order (1 Variables, 2 Differences, 3 Engines, 4
    // Objects, 5 Globals); 0 is any other header, read as a function.
    switch (code) {
        case 1: ok = ReadScriptVariables(read); break;
        case 2: read.differencesText = body; break;
        case 3: read.enginesText = body; break;
        case 4: read.objectsText = body; break;
        case 5: read.globalsText = body; break;
        default: ok = ReadScriptFunction(read, header, kind, std::move(body)); break;
    }
    return ok && convertOk ? ScriptStep::Next : ScriptStep::Failed;
}

CppConvert::ScriptStep CppConvert::ReadScriptStatement(CppData& read) {
    // Nothing left in the list means the input ended cleanly between scopes.
    if (lines.empty()) return ScriptStep::Done;
    const std::string statement = Trimmed(lines.front());
    // Size above 9 needs at least one character between "OBJECT(" and ");": "OBJECT(Thing);" has
    // size 14, and substr(7, 5) gives "Thing"; a second such statement overwrites the first.
    if (statement.rfind("OBJECT(", 0) == 0 && statement.size() > 9 &&
        statement.compare(statement.size() - 2, 2, ");") == 0) {
        read.baseType = Trimmed(statement.substr(7, statement.size() - 9));
        return ScriptStep::Next;
    }
    ScriptError("statement outside any section: " + statement);
    return ScriptStep::Failed;
}

bool CppConvert::ReadScriptVariables(CppData& read) {
    bool ok = true;
    // Each definition with a name is recorded; an array count becomes part of the type, e.g. type
    // "int", count "4" gives "int[4]", and a definition with an empty name adds nothing.
    const auto rest = ForEachDefinition(
        [&](const std::string& type, const std::string& name, const std::string& value, const std::string& count) {
            if (!convertOk) {
                ok = false;
            } else if (!name.empty() && type.empty()) {
                ok = ScriptError("variable [" + name + "] has no type.");
            } else if (!name.empty()) {
                read.varTypes.push_back(count.empty() ? type : type + "[" + count + "]");
                read.varNames.push_back(name);
                read.varValues.push_back(value);
            }
            return ok;
        });
    std::string after;
    // Tokens after the last recognised definition that are not comments are text missing its ';',
    // e.g. "int a = 1; b" leaves "b" and fails.
    for (auto at = rest; at != lines.end(); ++at)
        if (at->rfind("//", 0) != 0 && at->rfind("/*", 0) != 0) after += *at;
    if (ok && !Trimmed(after).empty()) ok = ScriptError("variable definition without ';': " + Trimmed(after));
    return ok;
}

bool CppConvert::ReadScriptFunction(CppData& read, const std::string& header, int kind, std::string body) {
    CppFunctions function;
    function.code = std::move(body);
    // baseLine is one past the line that held the header's '{', so startLine is that line's
    // number.
    function.startLine = baseLine - 1;
    if (kind == 2)
        function.functionType = "EVENT";
    else if (kind == 3)
        function.functionType = "ENGINE";
    else if (kind == 4)
        function.functionType = "HELPER";
    else  // no kind comment: a header with a parameter list is a helper
        function.functionType = header.find('(') != std::string::npos ? "HELPER" : "EVENT";
    bool ok = true;
    if (function.functionType == "HELPER") {
        std::string text = header;
        // A helper without both parentheses is not added to the record at all, whereas a helper
        // with a bad name is added and only marks the read failed.
        if (text.find('(') == std::string::npos || text.find(')') == std::string::npos)
            return ScriptError("helper function [" + header + "] has no parameter list.");
        ReadHeader(text, &function);
        if (!IsIdentifier(function.name)) ok = ScriptError("helper function [" + header + "] has no name.");
    } else {
        // An event or engine function returns nothing; its header is its name.
        function.returnType = "void";
        function.name = header;
        // A header such as "On Hit" or "OnHit()" fails here, because an event or engine header
        // must be a bare name.
        if (!IsIdentifier(header)) ok = ScriptError("function name [" + header + "] is no identifier.");
    }
    read.functions.push_back(std::move(function));
    return ok;
}

// Always false, so callers can write ok = ScriptError(...); the line is the tokenizer's current
// one, which for a scope can lie past the faulty text.
bool CppConvert::ScriptError(const std::string& text) {
    Note("CppConvert ERROR Line[" + std::to_string(lineNumber) + "]:  " + text);
    return false;
}

// Writes the form ReadScript reads back: inherit lines before any brace, the OBJECT statement,
// #Variables always (even when empty), and the other sections only when non-empty, each body
// re-wrapped in the braces it was read without.
std::string CppConvert::ScriptText(const CppData& record) {
    std::string text = "// Stencil script\n";
    if (!record.inheritFrom.empty()) text += "//INHERIT From: " + record.inheritFrom + "\n";
    for (const std::string& child : record.inheritTo) text += "//INHERIT To: " + child + "\n";
    if (!record.baseType.empty()) text += "OBJECT(" + record.baseType + ");\n";
    text += "\n#Variables\n{\n";
    for (std::size_t i = 0; i < record.varNames.size(); ++i) {
        // A name with no type at its index is written without a type, which reading back reports
        // as "has no type".
        std::string type = i < record.varTypes.size() ? record.varTypes[i] : std::string{};
        text += VariableLine(type, record.varNames[i], i < record.varValues.size() ? record.varValues[i] : "");
    }
    text += "}\n\n";
    auto section = [&](const char* name, const std::string& body) {
        if (!body.empty()) text += std::string(name) + "\n{" + body + "}\n\n";
    };
    section("#Globals", record.globalsText);
    section("#Engines", record.enginesText);
    section("#Objects", record.objectsText);
    section("#Differences", record.differencesText);
    // The kind comment written is the one FunctionKindOf maps back to the same type; any type
    // other than HELPER or ENGINE is written as an event.
    for (const CppFunctions& function : record.functions) {
        std::string header = function.name;
        if (function.functionType == "HELPER") {
            text += "// Helper function\n";
            std::string parameters;
            for (const auto& [type, name] : function.arguments)
                parameters += (parameters.empty() ? "" : ", ") + (type.empty() ? name : type + " " + name);
            // Return type "int", name "Add" and arguments (int a), (float b) give "int Add(int a,
            // float b)"; an argument with no type is written as its name alone.
            header =
                (function.returnType.empty() ? "" : function.returnType + " ") + function.name + "(" + parameters + ")";
        } else if (function.functionType == "ENGINE") {
            text += "// Function bound to engine\n";
        } else {
            text += "// Function bound to event\n";
        }
        text += header + "\n{" + function.code + "}\n\n";
    }
    return text;
}

bool CppConvert::WriteScript(const std::string& path, const CppData& record) {
    const std::string text = ScriptText(record);
    if (WriteFileReplacing(path, text.data(), text.size())) return true;
    Note("CppConvert ERROR:  could not write \"" + path + "\".");
    return false;
}

// Each helper parameter's type is split into words after '*' and '&' become blanks, and "const" is
// skipped; every other word must be a built-in word, a special-type row (the table ends at a null
// type) or a recorded variable type stripped of trailing '*', ' ', '[' and ']'.
bool CppConvert::CheckParameterTypes(const CppData& record) {
    bool ok = true;
    auto known = [&](const std::string& word) {
        static const char* const words[] = {"char",   "short",  "int",         "float",           "double",
                                            "void",   "Entity", "Game",        "Level",           "Engine",
                                            "Object", "bool",   "unsigned",    "signed",          "long",
                                            "Vec2",   "Vec3",   "std::string", "std::vector<int>"};
        for (const char* w : words)
            if (word == w) return true;
        for (const SpecialType* row = specialTypes; row->type != nullptr; ++row)
            if (word == row->type) return true;
        for (const auto& entry : varTypeByName) {
            std::string text = entry.second;
            while (!text.empty() &&
                   (text.back() == '*' || text.back() == ' ' || text.back() == ']' || text.back() == '['))
                text.pop_back();
            if (word == text) return true;
        }
        return false;
    };
    for (const CppFunctions& function : record.functions) {
        if (function.functionType != "HELPER") continue;
        for (const auto& [type, name] : function.arguments) {
            // A lone "void" parameter with no type is the empty list "(void)".
            if (type.empty() && name == "void") continue;
            // The words of the type, its qualifiers and declarators aside.
            std::string words;
            // "const Vec3 &" splits into "const" and "Vec3"; only "Vec3" is checked, and it is
            // known; "std::vector<float>" matches no entry and is reported.
            for (char c : type) words.push_back(c == '*' || c == '&' ? ' ' : c);
            std::size_t at = 0;
            bool any = false;
            while (true) {
                const std::size_t start = words.find_first_not_of(" \t\n", at);
                if (start == std::string::npos) break;
                std::size_t end = words.find_first_of(" \t\n", start);
                if (end == std::string::npos) end = words.size();
                const std::string word = words.substr(start, end - start);
                at = end;
                if (word == "const") continue;
                any = true;
                // Every unknown word is reported rather than stopping at the first, so one pass
                // lists all of them.
                if (!known(word)) {
                    Note("CppConvert ERROR [Function: " + function.name + "]:  parameter type [" + word +
                         "] is unknown.");
                    ok = false;
                }
            }
            if (!any) {
                Note("CppConvert ERROR [Function: " + function.name + "]:  parameter [" + name + "] has no type.");
                ok = false;
            }
        }
    }
    // This only ever clears convertOk; a success never resets an earlier failure.
    if (!ok) convertOk = false;
    return ok;
}

bool CppConvert::Convert(const std::string& classWord, const std::string& script, const std::string& headerPath,
                         const std::string& sourcePath, const std::string& typeName) {
    messages.clear();
    ConvertReset();
    convertOk = true;
    // The type name is checked before any file is opened, so a bad name reads nothing.
    if (!IsTypeName(typeName)) {
        Note("CppConvert ERROR:  type name [" + typeName + "] is not an identifier of up to 64 characters.");
        convertOk = false;
        return false;
    }
    CppData record;
    record.kind = classWord;
    record.typeName = typeName;
    if (!ReadScript(script, record)) {
        convertOk = false;
        return false;
    }
    current = CppData{};
    if (!record.inheritFrom.empty()) {
        const std::filesystem::path own(script);
        // The parent is a sibling file with the script's extension: "stencils/Child.txt" with
        // "From: Base" reads "stencils/Base.txt"; because "../x" fails IsTypeName, the path never
        // leaves the script's folder.
        const std::string parentPath = (own.parent_path() / (record.inheritFrom + own.extension().string())).string();
        CppData parent;
        if (!IsTypeName(record.inheritFrom) || !ReadScript(parentPath, parent)) {
            Note("CppConvert ERROR:  the parent [" + record.inheritFrom + "] of [" + typeName +
                 "] cannot be read from \"" + parentPath + "\".");
            convertOk = false;
            return false;
        }
        // current holds the parent record when there is one, and an empty record otherwise.
        current = std::move(parent);
    }
    // The returned value is not used here, but a failure clears convertOk, which the result of
    // this method reflects.
    CheckParameterTypes(record);
    // The header and the source share one flush to the disk, or the flush of
    // the batch this conversion belongs to.
    if (generatedFiles != nullptr) return BuildComplex(record, headerPath, sourcePath);
    // The batch is local, so generatedFiles is cleared before the batch goes out of scope; Commit
    // then writes both files, and any path it failed to write turns the result false.
    FileBatch files;
    generatedFiles = &files;
    BuildComplex(record, headerPath, sourcePath);
    generatedFiles = nullptr;
    if (!files.Commit()) {
        for (const std::string& path : files.Failed()) Note("CppConvert ERROR:  could not write \"" + path + "\".");
        convertOk = false;
    }
    return convertOk;
}

// All jobs share one batch and are written by one Commit at the end; messages are copied per job
// because each conversion clears them when it starts.
std::vector<CppConvert::ConversionResult> CppConvert::ConvertAll(const std::vector<ConversionJob>& jobs) {
    std::vector<ConversionResult> results;
    FileBatch files;
    generatedFiles = &files;
    for (const ConversionJob& job : jobs) {
        ConversionResult result;
        result.ok = ConvertKind(job.kind, job.script, job.headerPath, job.sourcePath, job.typeName);
        result.messages = messages;
        results.push_back(std::move(result));
    }
    generatedFiles = nullptr;
    if (files.Commit()) return results;
    // A job whose file was not replaced did not convert.
    for (const std::string& path : files.Failed())
        for (std::size_t i = 0; i < jobs.size(); ++i)
            if (jobs[i].headerPath == path || jobs[i].sourcePath == path) {
                results[i].ok = false;
                results[i].messages.push_back("CppConvert ERROR:  could not write \"" + path + "\".");
            }
    return results;
}

bool CppConvert::ConvertKind(const std::string& kind, const std::string& script, const std::string& headerPath,
                             const std::string& sourcePath, const std::string& typeName) {
    const std::string word = ClassWord(kind);
    if (word.empty()) {
        // Messages are cleared so this job's list holds only the kind error, as Convert's own
        // clearing would have done.
        messages.clear();
        Note("CppConvert ERROR:  kind [" + kind + "] is none of Object, ExObject, Engine, Level and Game.");
        convertOk = false;
        return false;
    }
    return Convert(word, script, headerPath, sourcePath, typeName);
}

// The Convert* entries differ only in the fixed class word passed on.
bool CppConvert::ConvertObject(const std::string& script, const std::string& headerPath, const std::string& sourcePath,
                               const std::string& typeName) {
    return Convert("Object", script, headerPath, sourcePath, typeName);
}
bool CppConvert::ConvertEngine(const std::string& script, const std::string& headerPath, const std::string& sourcePath,
                               const std::string& typeName) {
    return Convert("Engine", script, headerPath, sourcePath, typeName);
}
bool CppConvert::ConvertGame(const std::string& script, const std::string& headerPath, const std::string& sourcePath,
                             const std::string& typeName) {
    return Convert("Game", script, headerPath, sourcePath, typeName);
}
bool CppConvert::ConvertLevel(const std::string& script, const std::string& headerPath, const std::string& sourcePath,
                              const std::string& typeName) {
    return Convert("Level", script, headerPath, sourcePath, typeName);
}
bool CppConvert::ConvertExObject(const std::string& script, const std::string& headerPath,
                                 const std::string& sourcePath, const std::string& typeName) {
    return Convert("ExObject", script, headerPath, sourcePath, typeName);
}

void CppConvert::ScanFileForVariables(const CppData& record) {
    // typeNameText is set even when the record is then rejected.
    typeNameText = record.typeName;
    // Names and types are paired by index, so differing counts record nothing and fail the
    // conversion.
    if (record.varNames.size() != record.varTypes.size()) {
        convertOk = false;
        Note("CppConvert ERROR:  the record of [" + record.typeName + "] has " +
             std::to_string(record.varNames.size()) + " variable names and " + std::to_string(record.varTypes.size()) +
             " types.");
        return;
    }
    // A record with an invalid type name records nothing and notes nothing.
    if (!IsTypeName(record.typeName)) return;
    for (std::size_t i = 0; i < record.varNames.size(); ++i) {
        std::string type = record.varTypes[i];
        const std::size_t bracket = type.find('[');
        // An array type is recorded as a pointer: "int[4]" becomes "int *" and "int [4]" becomes
        // "int  *".
        if (bracket != std::string::npos) type = type.substr(0, bracket) + " *";
        RecordVariable(record.typeName, record.varNames[i], type);
    }
}

// The path overload does nothing.
void CppConvert::ScanFileForVariables(const std::string&) {}

void CppConvert::TypeReplaced(const CppData& record) {
    if (!IsTypeName(record.typeName)) return;
    // RecordBoundVariables runs while the type's old variable set is still in place; the set is
    // then emptied so that variables removed from the record do not remain after the rescan.
    RecordBoundVariables();
    varSetsByType[record.typeName].clear();
    ScanFileForVariables(record);
}
