// The plug-in builder. The compiler is run from an argument vector (never
// through a shell, CompilerRun), its output read whole into the report, and
// stopped when its work runs past the time limit, or when it stands still
// that long. Built plug-ins are loaded with their own symbols first
// (-Bsymbolic, hidden by default) and never unloaded.
#include "converter/DLL.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "converter/CompilerRun.h"
#include "converter/CppConvert.h"
#include "converter/CppData.h"
#include "converter/PluginPrefix.h"
#include "framework/AtomicFile.h"
#include "framework/Fatal.h"
#include "framework/Globals.h"
#include "framework/TypeReplacement.h"

namespace DLL {
std::map<std::string, void*> StencilDllModules;
int buildCounter = 0;
std::vector<BuildMessage> buildErrors;
std::vector<BuildMessage> buildWarnings;
}  // namespace DLL

namespace {

// A line of this length or more is not read (the line buffer's limit).
constexpr std::size_t kLongestLine = 4999;

std::string lastReport;

std::string WorkingPath(const std::string& name) { return std::string(Globals.workingDirectory) + "/" + name; }

void AddError(const std::string& file, const std::string& text, const std::string& where = "") {
    DLL::buildErrors.push_back({file, text, where});
}

// The report of a build or scan: the header ("File update failed." only
// when something failed), then every error and warning.
std::string ComposeReport() {
    std::string report = DLL::buildErrors.empty() ? "File updated." : "File update failed.";
    if (DLL::buildErrors.empty() && DLL::buildWarnings.empty()) return report;
    auto line = [](const BuildMessage& m) { return m.text + " (" + m.file + ", " + m.where + ")\n"; };
    report += "\n\nErrors:\n\n";
    for (const BuildMessage& m : DLL::buildErrors) report += line(m);
    report += "\nWarnings:\n\n";
    for (const BuildMessage& m : DLL::buildWarnings) report += line(m);
    return report;
}

// Keeps the report; a failed build's goes to the log too.
void KeepReport(bool log = true) {
    lastReport = ComposeReport();
    if (log) DebugOutput((lastReport + "\n").c_str());
}

// The compiler's typographic quotes as the fonts have them: a name it quotes
// keeps its quotes on the screen.
std::string PlainQuotes(std::string text) {
    for (const char* curly : {"\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9C", "\xE2\x80\x9D"}) {
        const char plain = curly[2] == '\x98' || curly[2] == '\x99' ? '\'' : '"';
        for (std::size_t at = text.find(curly); at != std::string::npos; at = text.find(curly, at + 1))
            text.replace(at, 3, 1, plain);
    }
    return text;
}

// The compiler's diagnostics ("file:line:column: error: text") as report lines.
void TakeDiagnostics(const std::string& output) {
    static const std::regex diagnostic(R"(^(.*?):(\d+)(?::(\d+))?: (fatal error|error|warning): (.*)$)");
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        if (!std::regex_match(line, m, diagnostic)) continue;
        const std::string where = m[3].matched ? m[2].str() + ":" + m[3].str() : m[2].str();
        BuildMessage message{m[1].str(), PlainQuotes(m[5].str()), where};
        if (m[4].str() == "warning")
            DLL::buildWarnings.push_back(message);
        else
            DLL::buildErrors.push_back(message);
    }
}

// The converter's own messages of the last conversion or scan.
void TakeConverterMessages(const std::string& file, std::size_t from) {
    const std::vector<std::string>& messages = cppConvert.Messages();
    for (std::size_t i = from; i < messages.size(); ++i) {
        const std::string& text = messages[i];
        if (text.rfind("Warning", 0) == 0)
            DLL::buildWarnings.push_back({file, text, ""});
        else
            DLL::buildErrors.push_back({file, text, ""});
    }
}

// Whether the last build produced a plug-in worth loading.
bool lastBuildOk = false;

// Whether the file at path holds exactly text.
bool HoldsText(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return held == text;
}

bool CopyText(const std::string& destination, const std::string& source) {
    std::string text;
    return DLL::ReadTextFile(source, text) && DLL::WriteTextFile(destination, text);
}

// Builds under way: one at a time, since they share "TEMP.cpp".
int buildsUnderWay = 0;

}  // namespace

// A build under way: the compiler runs as a child process (CompilerRun).
struct DLL::PendingBuild {
    std::string source;
    std::string target;
    std::unique_ptr<CompilerRun> compiler;
    bool compiling = true;
    bool compiled = false;
    bool prefixed = false;  // given the precompiled prefix
    double compilerSeconds = 0.0;
    BuildStep step = BuildStep::Running;
    void* module = nullptr;
    bool counted = false;

    void Uncount() {
        if (counted) --buildsUnderWay;
        counted = false;
    }
    ~PendingBuild() { Uncount(); }
};

void DLL::PendingBuildDeleter::operator()(PendingBuild* build) const { delete build; }

namespace {

using DLL::BuildHandle;
using DLL::BuildStep;
using DLL::PendingBuild;

// The compile is over (or never began): its diagnostics into the lists.
void EndCompile(PendingBuild& build, bool ok) {
    if (build.compiler != nullptr) build.compilerSeconds = build.compiler->ProcessorSeconds();
    build.compiler.reset();
    build.Uncount();
    build.compiling = false;
    build.compiled = ok;
    lastBuildOk = ok;
}

// Everything before the compiler runs, then the compiler started. A build
// that cannot start comes back with its compile already over.
BuildHandle StartCompile(const std::string& source) {
    BuildHandle build(new PendingBuild());
    build->source = source;
    lastBuildOk = false;
    auto refuse = [&](const std::string& why) {
        AddError(source, why);
        EndCompile(*build, false);
        return std::move(build);
    };
    if (buildsUnderWay > 0) return refuse("another plug-in build is under way; nothing was built");

    const std::string name = "tempDLL" + std::to_string(DLL::buildCounter);
    ++DLL::buildCounter;

    // A source that cannot be read must not leave an older "TEMP.cpp" to be
    // built in its place.
    const std::string temp = WorkingPath("TEMP.cpp");
    std::string sourceText;
    if (!DLL::ReadTextFile(source, sourceText))
        return refuse("the source cannot be read (or has a line of " + std::to_string(kLongestLine) +
                      " characters or more); nothing was built");
    std::string project;
    DLL::CopyProjectFile(source, project);

    const PluginBuildSettings& settings = DLL::BuildSettings();
    const std::string compiler = FindProgram(settings.compiler);
    if (compiler.empty()) return refuse("no compiler found: looked for \"" + settings.compiler + "\"");

    std::error_code ignored;
    const std::string editorFolder = WorkingPath("Editor");
    const std::string includeFolder = editorFolder + "/include";
    std::filesystem::create_directories(includeFolder, ignored);
    build->target = editorFolder + "/" + name + ".so";
    std::filesystem::remove(build->target, ignored);

    // The plug-in's enumeration: every name of the program's, then the
    // stencils' variables, as the builder's enumeration header holds them.
    cppConvert.PrepareBuildEnumeration();
    std::string enumeration;
    if (!DLL::ReadTextFile(WorkingPath("ENTITY DLL Enum.h"), enumeration))
        return refuse("the variable enumeration could not be read for the build");
    // The build's inputs with one flush: the source as "TEMP.cpp", and the
    // enumeration where it is not the one of the last build already.
    FileBatch inputs;
    inputs.Add(temp, sourceText.data(), sourceText.size());
    const std::string enumerationCopy = includeFolder + "/ENTITY Enum.h";
    if (!HoldsText(enumerationCopy, enumeration)) inputs.Add(enumerationCopy, enumeration.data(), enumeration.size());
    if (!inputs.Commit()) return refuse("the build's source or its variable enumeration could not be written");

    // The headers every build includes first, compiled once: without a
    // prefix that holds for these headers and this compiler the build parses
    // them itself (slower, never wrong), and one is made for the next builds.
    const std::string prefix = PluginPrefix::Usable(settings);
    if (prefix.empty()) PluginPrefix::Prepare();

    std::vector<std::string> argv{compiler};
    const std::vector<std::string> flags = PluginPrefix::CompileFlags(settings);
    argv.insert(argv.end(), flags.begin(), flags.end());
    argv.insert(argv.end(), {"-shared", "-Wl,-Bsymbolic", "-pipe"});
    // The gold linker, where the system has it, links a plug-in in about
    // half the time of the default one.
    if (!FindProgram("ld.gold").empty()) argv.push_back("-fuse-ld=gold");
    argv.push_back("-DDLL_NAMESPACE=gf_plugin_" + std::to_string(::getpid()) + "_" + name);
    if (!prefix.empty()) argv.insert(argv.end(), {"-include", prefix});
    argv.push_back("-I" + includeFolder);
    argv.push_back("-I" + std::string(Globals.workingDirectory));
    for (const std::string& folder : settings.includeFolders) argv.push_back("-I" + folder);
    argv.insert(argv.end(), {"-o", build->target, "-x", "c++", temp});

    build->prefixed = !prefix.empty();
    build->compiler = std::make_unique<CompilerRun>(argv, settings.timeLimit);
    if (!build->compiler->Running()) return refuse(build->compiler->Why());
    build->counted = true;
    ++buildsUnderWay;
    return build;
}

// One step of the compile, never waiting: once the compiler has ended (or
// was stopped at its limit) its diagnostics are taken.
void StepCompile(PendingBuild& build) {
    if (!build.compiling || build.compiler == nullptr) return;
    if (build.compiler->Step()) return;
    const CompilerRun& run = *build.compiler;
    TakeDiagnostics(run.Output());
    const bool ok = run.Succeeded();
    if (!run.Why().empty())
        AddError(build.source, run.Why());
    else if (!ok && DLL::buildErrors.empty())
        AddError(build.source, "the compiler failed: " + run.Output());
    EndCompile(build, ok);
}

// Until the compile is over, waiting on the compiler's output between steps.
void FinishCompile(PendingBuild& build) {
    if (build.compiler != nullptr) build.compiler->Finish();
    StepCompile(build);
}

// After a good compile: the plug-in loaded and kept under its source name.
void Load(PendingBuild& build) {
    if (build.compiled) {
        build.module = ::dlopen(build.target.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (build.module == nullptr) {
            const char* why = ::dlerror();
            AddError(build.target, std::string("the plug-in cannot be loaded: ") + (why != nullptr ? why : "unknown"));
        }
    }
    if (build.module != nullptr) {
        DLL::StencilDllModules[build.source] = build.module;
        build.step = BuildStep::Loaded;
    } else {
        build.step = BuildStep::Failed;
        KeepReport();
    }
}

}  // namespace

void CppConvert::PrepareBuildEnumeration() {
    // Once per run, and again should the header have gone (another folder).
    if (!enumWrittenThisRun || !std::filesystem::exists(WorkingPath("ENTITY DLL Enum.h"))) {
        WriteDLLEnum();
        enumWrittenThisRun = true;
    }
    AddToEnum();
}

PluginBuildSettings& DLL::BuildSettings() {
    static PluginBuildSettings settings = DefaultBuildSettings();
    return settings;
}

const std::string& DLL::LastReport() { return lastReport; }

bool DLL::IsTypeName(const std::string& text) { return IsReplaceableTypeName(text); }

void DLL::MakeComplexDLL(CppData& stencil) {
    // The scan's own messages join whatever the last build left.
    const std::size_t before = cppConvert.Messages().size();
    if (stencil.kind != "EXOBJECT") cppConvert.ScanFileForVariables(stencil);
    TakeConverterMessages(stencil.typeName, before);
    // The commit's caller shows and logs what it did with the record.
    KeepReport(false);
}

bool DLL::ReadTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() >= kLongestLine) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line;
        text += '\n';
    }
    return in.eof();
}

bool DLL::WriteTextFile(const std::string& path, const std::string& text) {
    return WriteFileReplacing(path, text.data(), text.size());
}

void DLL::CopyTextFile(const std::string& destination, const std::string& source) { CopyText(destination, source); }

void DLL::ResaveFile(const std::string& path) { CopyTextFile(path, path); }

void DLL::DeleteGeneratedHeader(const std::string& prefix, const std::string& name) {
    if (!IsTypeName(name)) return;
    std::error_code ignored;
    std::filesystem::remove(WorkingPath(prefix + name + ".h"), ignored);
}

void DLL::CopyProjectFile(const std::string& source, std::string& projectName) { projectName = source; }

std::string DLL::CompileDLL(const std::string& source, bool /*visible*/) {
    BuildHandle build = StartCompile(source);
    FinishCompile(*build);
    return build->target;
}

void* DLL::CompileAndLoadDLL(const std::string& source) {
    buildErrors.clear();
    buildWarnings.clear();
    BuildHandle build = StartCompile(source);
    FinishCompile(*build);
    Load(*build);
    return build->module;
}

DLL::BuildHandle DLL::StartBuild(const std::string& source) {
    buildErrors.clear();
    buildWarnings.clear();
    BuildHandle build = StartCompile(source);
    if (!build->compiling) Load(*build);
    return build;
}

DLL::BuildStep DLL::PollBuild(PendingBuild& build) {
    PluginPrefix::Step();
    if (build.step != BuildStep::Running) return build.step;
    StepCompile(build);
    if (!build.compiling) Load(build);
    return build.step;
}

void* DLL::BuiltModule(const PendingBuild& build) { return build.module; }

double DLL::CompilerSeconds(const PendingBuild& build) { return build.compilerSeconds; }

bool DLL::BuiltWithPrefix(const PendingBuild& build) { return build.prefixed; }

void DLL::UpdateAllDLLs() {}

namespace {
// The type-replacement entries of the framework build through us.
void* FindExport(void* module, const char* name) { return ::dlsym(module, name); }
void DeleteHeader(const std::string& prefix, const std::string& name) { DLL::DeleteGeneratedHeader(prefix, name); }

struct InstallHooks {
    InstallHooks() {
        typeReplacementHooks.compileAndLoad = &DLL::CompileAndLoadDLL;
        typeReplacementHooks.findExport = &FindExport;
        typeReplacementHooks.deleteGeneratedHeader = &DeleteHeader;
    }
} installHooks;
}  // namespace
