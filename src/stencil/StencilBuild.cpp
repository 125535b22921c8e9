#include "stencil/StencilBuild.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "converter/CppConvert.h"
#include "converter/DLL.h"
#include "converter/PluginPrefix.h"
#include "framework/Fatal.h"
#include "framework/Globals.h"
#include "framework/TypeReplacement.h"
#include "stencil/StencilChecks.h"
#include "stencil/StencilStore.h"

namespace StencilBuild {

namespace {

using Clock = std::chrono::steady_clock;

// The errors a report names before it points to the log.
constexpr std::size_t kErrorsShown = 3;

Status status;
DLL::BuildHandle pending;
Clock::time_point started;
CppData building;  // the record being built, as its script read back

double SecondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

std::string WorkingPath(const std::string& name) { return std::string(Globals.workingDirectory) + "/" + name; }

// The line of the generated source at which each function's body begins
// ("{" and the body's first line), found from the definitions the builder
// writes: "void Name(Entity* self, Entity* other)" for handlers, the header
// for helpers, each followed by a line that begins with "{".
struct Placed {
    std::string function;
    int braceLine = 0;  // from 1
};

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<Placed> Bodies(const std::vector<std::string>& lines, const CppData& record) {
    std::vector<Placed> found;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.back() == ';' || lines[i + 1].rfind('{', 0) != 0) continue;
        for (const CppFunctions& f : record.functions) {
            const bool handler = f.functionType != "HELPER";
            const bool match =
                handler ? line == "void " + f.name + "(Entity* self, Entity* other)"
                        : line.find(" " + f.name + "(") != std::string::npos || line.rfind(f.name + "(", 0) == 0;
            if (match) {
                found.push_back({f.name, static_cast<int>(i) + 2});
                break;
            }
        }
    }
    return found;
}

// Whether text holds word as a whole identifier.
bool HoldsWord(const std::string& text, const std::string& word) {
    if (word.empty()) return false;
    auto identifier = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at > 0 && identifier(text[at - 1]);
        const bool after = at + word.size() < text.size() && identifier(text[at + word.size()]);
        if (!before && !after) return true;
    }
    return false;
}

// A line of the generated code outside the bodies, in the stencil's terms:
// the declaration of one of its functions, or a line that names one of its
// variables (its member, its value, its binding).
void PlaceOutsideBodies(const std::string& generated, const CppData& record, Problem& problem) {
    // A declaration or a definition's first line: the name before the "(".
    const bool declaration = generated.find('(') != std::string::npos;
    for (std::size_t i = 0; declaration && i < record.functions.size(); ++i)
        if (HoldsWord(generated.substr(0, generated.find('(')), record.functions[i].name)) {
            problem.place = Problem::Place::FunctionRow;
            problem.function = record.functions[i].name;
            problem.row = i;
            problem.column = StencilChecks::kSecondColumn;
            return;
        }
    for (std::size_t i = 0; i < record.varNames.size(); ++i)
        if (HoldsWord(generated, record.varNames[i])) {
            problem.place = Problem::Place::VariableRow;
            problem.variable = record.varNames[i];
            problem.row = i;
            // A value is given with "="; a declaration names the type.
            problem.column =
                generated.find('=') != std::string::npos ? StencilChecks::kThirdColumn : StencilChecks::kFirstColumn;
            return;
        }
}

// Where the generated source's line lies: in which body, at which line of
// it, or at which row of the stencil.
Problem Place(const std::vector<std::string>& lines, const std::vector<Placed>& bodies, const CppData& record, int line,
              const std::string& text) {
    Problem problem;
    problem.line = line;
    problem.text = text;
    const std::string generated =
        line >= 1 && line <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line - 1)] : "";
    const Placed* inside = nullptr;
    for (const Placed& body : bodies)
        if (body.braceLine <= line) inside = &body;
    // The body ends before the next definition or the generated code.
    for (int k = inside != nullptr ? inside->braceLine : line;
         inside != nullptr && k < line && k <= static_cast<int>(lines.size()); ++k) {
        const std::string& l = lines[static_cast<std::size_t>(k - 1)];
        if (l.rfind("extern \"C\"", 0) == 0 || l.rfind("struct _DATA", 0) == 0 ||
            l.rfind("\t// Function bound to ", 0) == 0 || l.rfind("\t// Helper function", 0) == 0)
            inside = nullptr;
    }
    if (inside == nullptr) {
        PlaceOutsideBodies(generated, record, problem);
        return problem;
    }
    problem.place = Problem::Place::Body;
    problem.function = inside->function;
    problem.line = line - inside->braceLine + 1;
    problem.column = StencilChecks::kThirdColumn;
    for (std::size_t i = 0; i < record.functions.size(); ++i)
        if (record.functions[i].name == inside->function) problem.row = i;
    return problem;
}

int LineOf(const std::string& where) {
    try {
        return std::stoi(where);
    } catch (...) {
        return 0;
    }
}

// A compiler message in the modder's words: the plug-in's own namespace
// and the type's generated record read as the type's name.
std::string ModderWords(std::string text, const std::string& typeName) {
    static const std::regex record(R"(gf_plugin_\w*?tempDLL\d+::_DATA\b)");
    static const std::regex space(R"(gf_plugin_\w*?tempDLL\d+::)");
    static const std::regex kindRecord(R"(\b(ObjectData|ExObjectData|LevelData|EngineData|GameData)::(\w+)::_DATA\b)");
    text = std::regex_replace(text, record, typeName);
    text = std::regex_replace(text, kindRecord, "$2");
    return std::regex_replace(text, space, "");
}

std::string Describe(const Problem& p) {
    switch (p.place) {
        case Problem::Place::Body: return p.function + ", line " + std::to_string(p.line) + ": " + p.text;
        case Problem::Place::VariableRow: return StencilChecks::VariableRow(p.row, p.variable) + ": " + p.text;
        case Problem::Place::FunctionRow: return StencilChecks::FunctionRow(p.row, p.function) + ": " + p.text;
        case Problem::Place::Generated: break;
    }
    return "generated code, line " + std::to_string(p.line) + ": " + p.text;
}

// "1 warning", "2 warnings".
std::string Counted(std::size_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// The build's warnings in the stencil's own terms, placed as its errors
// are: the first few for the report, every one for the log.
void Warnings(std::string& shown, std::string& logged) {
    if (DLL::buildWarnings.empty()) return;
    const std::vector<std::string> lines = Lines(WorkingPath("TEMP.cpp"));
    const std::vector<Placed> bodies = Bodies(lines, building);
    std::size_t count = 0;
    for (const BuildMessage& m : DLL::buildWarnings) {
        std::string line = ModderWords(m.text, status.typeName);
        if (m.file.size() >= 8 && m.file.compare(m.file.size() - 8, 8, "TEMP.cpp") == 0)
            line = Describe(Place(lines, bodies, building, LineOf(m.where), line));
        line = "warning: " + line + "\n";
        logged += line;
        if (count++ < kErrorsShown) shown += line;
    }
    if (count > kErrorsShown)
        shown += "... and " + Counted(count - kErrorsShown, "more warning") + " (the log has them all)\n";
}

void Fail(const std::string& headline, const std::string& details) {
    status.phase = Phase::Failed;
    status.seconds = SecondsSince(started);
    status.report = headline + (details.empty() ? "" : "\n" + details);
    DebugOutput((status.report + "\n").c_str());
}

// The compiler's errors in the stencil's own terms, then what the builder said.
void BuildFailed() {
    const std::vector<std::string> lines = Lines(WorkingPath("TEMP.cpp"));
    const std::vector<Placed> bodies = Bodies(lines, building);
    std::string details;
    std::size_t shown = 0;
    for (const BuildMessage& m : DLL::buildErrors) {
        const std::string words = ModderWords(m.text, status.typeName);
        std::string line = words;
        if (m.file.size() >= 8 && m.file.compare(m.file.size() - 8, 8, "TEMP.cpp") == 0) {
            status.problems.push_back(Place(lines, bodies, building, LineOf(m.where), words));
            line = Describe(status.problems.back());
        }
        // The report line holds a few; the log has them all.
        if (shown++ < kErrorsShown) details += line + "\n";
    }
    if (shown > kErrorsShown)
        details += "... and " + Counted(shown - kErrorsShown, "more error") + " (the log has them all)\n";
    // The builder has logged the compiler's whole report already.
    Fail("The build of " + status.typeName + " failed after " + Seconds(SecondsSince(started)) + " s; the old " +
             status.typeName + " stays in service.",
         details);
}

}  // namespace

std::string HeaderPath(const std::string& kind, const std::string& typeName) {
    return WorkingPath(kind + " " + typeName + ".h");
}

std::string SourcePath(const std::string& kind, const std::string& typeName) {
    return WorkingPath("Editor/" + kind + " " + typeName + ".cpp");
}

bool Start(const std::string& kind, const std::string& typeName) {
    if (Busy()) {
        status.report = "A build of " + status.typeName + " is under way; " + typeName + " was not built.";
        return false;
    }
    const int number = status.number + 1;
    status = Status{};
    status.phase = Phase::Building;
    status.kind = kind;
    status.typeName = typeName;
    status.number = number;
    started = Clock::now();
    const std::string script = StencilStore::ScriptPath(kind, typeName);
    if (script.empty() || !std::filesystem::exists(script)) {
        Fail("The script of " + typeName + " is not saved, so it cannot be built.", "");
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(WorkingPath("Editor"), ignored);
    const std::string source = SourcePath(kind, typeName);
    const Clock::time_point convertStart = Clock::now();
    const bool converted = cppConvert.ConvertKind(kind, script, HeaderPath(kind, typeName), source, typeName);
    status.convertSeconds = SecondsSince(convertStart);
    if (!converted) {
        std::string details;
        for (const std::string& m : cppConvert.Messages()) details += m + "\n";
        Fail("The converter refused " + typeName + "; the old " + typeName + " stays in service.", details);
        return false;
    }
    building = CppData{};
    building.kind = kind;
    building.typeName = typeName;
    cppConvert.ReadScript(script, building);
    pending = DLL::StartBuild(source);
    status.report = "Building " + typeName + "...";
    Step();
    return status.phase != Phase::Failed;
}

void Step() {
    // The precompiled prefix, should it be being made, is taken on too.
    PluginPrefix::Step();
    if (pending == nullptr) return;
    const DLL::BuildStep step = DLL::PollBuild(*pending);
    if (step == DLL::BuildStep::Running) {
        status.report = "Building " + status.typeName + "... " + Seconds(SecondsSince(started)) + " s";
        return;
    }
    void* module = DLL::BuiltModule(*pending);
    status.compilerSeconds = DLL::CompilerSeconds(*pending);
    status.prefixed = DLL::BuiltWithPrefix(*pending);
    pending.reset();
    if (step == DLL::BuildStep::Failed) {
        BuildFailed();
        return;
    }
    const std::string& name = status.typeName;
    if (!ReplaceTypeFromPlugin(status.kind, module, name.c_str(), name.c_str())) {
        Fail("The plug-in of " + name + " was built but could not be put into service; the old " + name +
                 " stays in service (the log says why).",
             "");
        return;
    }
    cppConvert.TypeReplaced(building);
    status.phase = Phase::Replaced;
    status.seconds = SecondsSince(started);
    std::string shown, logged;
    Warnings(shown, logged);
    const std::size_t warnings = DLL::buildWarnings.size();
    std::string headline = "built and replaced " + name + " in " + Seconds(status.seconds) + " s";
    if (warnings > 0) headline += " (" + Counted(warnings, "warning") + ")";
    status.report = headline + (shown.empty() ? "" : "\n" + shown);
    DebugOutput((headline + (logged.empty() ? "" : "\n" + logged) + "\n").c_str());
}

const Status& Current() { return status; }

bool Busy() { return pending != nullptr; }

std::string ProblemsIn(const std::string& kind, const std::string& typeName, const std::string& function) {
    if (status.kind != kind || status.typeName != typeName || function.empty()) return {};
    std::string text;
    for (const Problem& p : status.problems)
        if (p.place == Problem::Place::Body && p.function == function)
            text += "line " + std::to_string(p.line) + ": " + p.text + "\n";
    return text;
}

int FirstProblemLine(const std::string& kind, const std::string& typeName, const std::string& function) {
    if (status.kind != kind || status.typeName != typeName || function.empty()) return 0;
    for (const Problem& p : status.problems)
        if (p.place == Problem::Place::Body && p.function == function) return p.line;
    return 0;
}

}  // namespace StencilBuild
