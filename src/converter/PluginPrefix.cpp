/*
 * Makes and checks a precompiled header of the plug-in build environment's large headers, so that
 * plug-in builds can skip parsing them. A folder's prefix is usable only while its stamp holds:
 * the stamp records the compiler's real path, size and change time, the compile flags, and for
 * every file the compiler read, its place, size, change time and FNV-1a hash, and Holds checks
 * each of these against the file found now. Prepare starts a background making in the working
 * directory's Editor/prefix when no folder's prefix holds, and Step, called repeatedly, advances
 * that compiler and completes the making once it has ended. A failure stops further tries until
 * Reset, and MakeIn does the whole making in a given folder while waiting. Start removes the stamp
 * before anything else, and Complete writes it last, so a half-made prefix never holds.
 */
#include "converter/PluginPrefix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "converter/CompilerRun.h"
#include "converter/DLL.h"
#include "framework/AtomicFile.h"
#include "framework/Fatal.h"
#include "framework/Globals.h"

namespace PluginPrefix {

const char* const kHeaderName = "Plugin Prefix.h";

namespace {

constexpr char kGchName[] = "Plugin Prefix.h.gch";
constexpr char kStampName[] = "stamp";
// A stamp whose first line differs never begins with StampHead's text, so it never holds.
constexpr char kStampFirstLine[] = "glimmerfall plug-in prefix 1";
constexpr char kHeaderText[] =
    "// The precompiled prefix of plug-in builds, made by the program: the\n"
    "// plug-in build environment's large headers, given first to every build.\n"
    "#include \"EVERYTHING header.h\"\n"
    "#include \"Core Dependencies.h\"\n";

// A file as the stamp knows it.
struct Identity {
    std::uint64_t size = 0;
    std::int64_t time = 0;  // last change, in nanoseconds
};

bool IdentityOf(const std::string& path, Identity& identity) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    identity.size = static_cast<std::uint64_t>(st.st_size);
    // Seconds and nanoseconds are joined into one count: 2 s and 5 ns give 2000000005.
    identity.time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// FNV-1a over a file's bytes; false when it cannot be read whole.
bool HashOf(const std::string& path, std::uint64_t& hash) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    // This is the 64-bit FNV offset basis; each byte is XORed in and then multiplied by the 64-bit
    // FNV prime.
    hash = 1469598103934665603ull;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 1099511628211ull;
        }
    }
    // The loop also stops on a read error, and only a stop at end of file counts as a whole read.
    return in.eof();
}

std::string Hex(std::uint64_t value) {
    char text[17];
    // The value is written as 16 lower-case hex digits padded with zeros, so 255 gives
    // "00000000000000ff".
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string Joined(const std::string& folder, const std::string& name) {
    // "a" and "b" give "a/b", "a/" and "b" give "a/b", and an empty folder gives just "b".
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The compiler a build of these settings runs, as a real path.
std::string CompilerPath(const PluginBuildSettings& settings) {
    const std::string found = FindProgram(settings.compiler);
    if (found.empty()) return {};
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(found, error);
    // Symbolic links are resolved so that the stamp describes the compiler file itself; if that
    // fails, the found path is used as it is.
    return error ? found : real.string();
}

// The files a compiler's dependency list (-MD, target "prefix") names.
std::vector<std::string> DependencyPaths(const std::string& text) {
    std::vector<std::string> paths;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return paths;
    std::string current;
    auto end = [&] {
        if (!current.empty()) paths.push_back(current);
        current.clear();
    };
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash before a line feed continues the rule and ends the current path, while a
        // backslash before a space, '#' or a backslash keeps that character in the name.
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '\n') {
                end();
                ++i;
                continue;
            }
            if (next == ' ' || next == '#' || next == '\\') {
                current += next;
                ++i;
                continue;
            }
        }
        if (c == '$' && i + 1 < text.size() && text[i + 1] == '$') {
            current += '$';
            ++i;
            continue;
        }
        // Whitespace ends a path, and the end lambda drops the empty ones that runs of blanks
        // produce.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            end();
            continue;
        }
        current += c;
    }
    end();
    return paths;
}

// Where a file the prefix read lies, in terms that hold wherever the build
// environment stands: below the prefix's folder, below an include folder of
// the settings, or on the system.
struct Place {
    std::string kind;  // "prefix", "include" or "system"
    std::string path;  // relative for the first two
};

bool Below(const std::string& path, const std::string& folder, std::string& relative) {
    std::error_code error;
    // weakly_canonical also handles parts that do not exist. The appended "/" keeps "/inc2/x.h"
    // from counting as below "/inc": with folder "/a/inc", "/a/inc/x/y.h" gives "x/y.h".
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error) return false;
    const std::filesystem::path inside = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    const std::string b = base.string() + "/", p = inside.string();
    if (p.compare(0, b.size(), b) != 0) return false;
    relative = p.substr(b.size());
    return true;
}

Place PlaceOf(const std::string& path, const std::string& folder, const PluginBuildSettings& settings) {
    std::string relative;
    // The prefix folder is tried first, then the include folders in order, and the absolute,
    // normalized path is the last resort.
    if (Below(path, folder, relative)) return {"prefix", relative};
    for (const std::string& include : settings.includeFolders)
        if (Below(path, include, relative)) return {"include", relative};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return {"system", error ? path : absolute.lexically_normal().string()};
}

// The file a place names now, for a prefix in folder: the first include
// folder holding it, as the compiler finds it.
std::string Resolve(const std::string& kind, const std::string& path, const std::string& folder,
                    const PluginBuildSettings& settings) {
    if (kind == "prefix") return Joined(folder, path);
    if (kind == "system") return path;
    // As with -I search order, the first include folder that has the file wins. When none has it,
    // the answer is empty, which makes Holds fail.
    for (const std::string& include : settings.includeFolders) {
        std::string candidate = Joined(include, path);
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

// The stamp's head: what a build must share with the prefix besides its files.
std::string StampHead(const PluginBuildSettings& settings) {
    // The answer is empty when the compiler cannot be found or stat-ed; Holds then answers false
    // and Complete fails.
    const std::string compiler = CompilerPath(settings);
    Identity identity;
    if (compiler.empty() || !IdentityOf(compiler, identity)) return {};
    std::string text = std::string(kStampFirstLine) + "\n";
    text += "compiler " + std::to_string(identity.size) + " " + std::to_string(identity.time) + " " + compiler + "\n";
    // CompileFlags adds its fixed flags here, so any change to the settings' flags changes the
    // head and voids the stamp.
    for (const std::string& flag : CompileFlags(settings)) text += "flag " + flag + "\n";
    return text;
}

// Whether the stamp in folder holds now for these settings.
bool Holds(const std::string& folder, const PluginBuildSettings& settings) {
    std::ifstream in(Joined(folder, kStampName), std::ios::binary);
    // The stamp and the compiled header must both exist.
    if (!in.is_open() || !std::filesystem::is_regular_file(Joined(folder, kGchName))) return false;
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string stamp = whole.str();
    const std::string head = StampHead(settings);
    // The head must be the stamp's exact beginning, so a different compiler binary or flag list
    // fails here.
    if (head.empty() || stamp.compare(0, head.size(), head) != 0) return false;
    std::istringstream lines(stamp.substr(head.size()));
    std::size_t files = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string word, kind, hash;
        std::uint64_t size = 0;
        std::int64_t time = 0;
        // Each remaining line reads "file <kind> <size> <time> <hash> <path>". Any line of another
        // form voids the stamp, and the path runs to the end of the line, so it may hold spaces.
        if (!(fields >> word >> kind >> size >> time >> hash) || word != "file") return false;
        std::string path;
        std::getline(fields >> std::ws, path);
        const std::string now = Resolve(kind, path, folder, settings);
        Identity identity;
        if (now.empty() || !IdentityOf(now, identity) || identity.size != size) return false;
        std::uint64_t bytes = 0;
        // The size must match. A changed time is accepted only when the content hash still
        // matches, so a touched but unchanged header still holds, and an unchanged time skips the
        // hashing.
        if (identity.time != time && (!HashOf(now, bytes) || Hex(bytes) != hash)) return false;
        ++files;
    }
    // A stamp that lists no files does not hold.
    return files > 0;
}

// One making of a prefix: the compiler under way and what it writes.
struct MakeWork {
    std::string folder;
    PluginBuildSettings settings;
    std::unique_ptr<CompilerRun> run;
    std::string gchTemp, depsTemp;
    // This is compared with each dependency's change time in Complete.
    std::int64_t started = 0;  // nanoseconds, as file times count
};

// The time now as files' times count it (nanoseconds of the system clock).
std::int64_t NowAsFileTime() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Starts the compiler on a fresh prefix header in folder; a making whose
// run has ended already when it could not start.
std::unique_ptr<MakeWork> Start(const std::string& folder, const PluginBuildSettings& settings, std::string& error) {
    auto making = std::make_unique<MakeWork>();
    making->folder = folder;
    making->settings = settings;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Nothing uses the folder's prefix until the new stamp stands.
    std::filesystem::remove(Joined(folder, kStampName), ignored);
    const std::string header = Joined(folder, kHeaderName);
    const std::string compiler = FindProgram(settings.compiler);
    if (compiler.empty()) {
        error = "no compiler found: looked for \"" + settings.compiler + "\"";
        return nullptr;
    }
    if (!WriteFileReplacing(header, kHeaderText, sizeof kHeaderText - 1)) {
        error = "the prefix header cannot be written in \"" + folder + "\"";
        return nullptr;
    }
    // The process id in the temporary names keeps two programs making a prefix in the same folder
    // from writing the same files.
    const std::string unique = std::to_string(::getpid());
    making->gchTemp = Joined(folder, std::string(kGchName) + ".tmp" + unique);
    making->depsTemp = Joined(folder, "depends.tmp" + unique);
    making->started = NowAsFileTime();
    std::vector<std::string> argv{compiler};
    const std::vector<std::string> flags = CompileFlags(settings);
    argv.insert(argv.end(), flags.begin(), flags.end());
    for (const std::string& include : settings.includeFolders) argv.push_back("-I" + include);
    // -x c++-header makes a precompiled header, and -MD -MF writes the dependency rule, with
    // target "prefix", into depsTemp for DependencyPaths.
    argv.insert(argv.end(),
                {"-x", "c++-header", header, "-o", making->gchTemp, "-MD", "-MF", making->depsTemp, "-MT", "prefix"});
    making->run = std::make_unique<CompilerRun>(argv, settings.timeLimit);
    return making;
}

// After the compiler has ended: the compiled header put in place and the
// stamp written over every file it read. False, with the reason, otherwise.
bool Complete(MakeWork& making, std::string& error) {
    std::error_code ignored;
    auto cleanUp = [&] {
        std::filesystem::remove(making.gchTemp, ignored);
        std::filesystem::remove(making.depsTemp, ignored);
    };
    const CompilerRun& run = *making.run;
    // When the run gives no reason of its own, the compiler's output becomes the message.
    if (!run.Succeeded()) {
        error = run.Why().empty() ? "the compiler failed:\n" + run.Output() : run.Why();
        cleanUp();
        return false;
    }
    std::ifstream deps(making.depsTemp, std::ios::binary);
    std::stringstream depsText;
    depsText << deps.rdbuf();
    const std::vector<std::string> paths = DependencyPaths(depsText.str());
    std::string stamp = StampHead(making.settings);
    if (stamp.empty() || paths.empty()) {
        error = "the compiler named no headers it read";
        cleanUp();
        return false;
    }
    for (const std::string& path : paths) {
        Identity identity;
        std::uint64_t hash = 0;
        if (!IdentityOf(path, identity) || !HashOf(path, hash)) {
            error = "\"" + path + "\", read by the compiler, cannot be read";
            cleanUp();
            return false;
        }
        // Changed while the compiler read it: the compiled form may not hold it.
        if (identity.time > making.started) {
            error = "\"" + path + "\" changed while the prefix was compiled";
            cleanUp();
            return false;
        }
        const Place place = PlaceOf(path, making.folder, making.settings);
        stamp += "file " + place.kind + " " + std::to_string(identity.size) + " " + std::to_string(identity.time) +
                 " " + Hex(hash) + " " + place.path + "\n";
    }
    // The compiled header is put in place before the stamp is written, and a rename error, kept in
    // ignored, aborts the making before any stamp is written.
    std::filesystem::rename(making.gchTemp, Joined(making.folder, kGchName), ignored);
    if (ignored || !WriteFileReplacing(Joined(making.folder, kStampName), stamp.data(), stamp.size())) {
        error = "the prefix cannot be kept in \"" + making.folder + "\"";
        cleanUp();
        return false;
    }
    // The compiled header has been renamed away, so only the dependency file is left to remove.
    std::filesystem::remove(making.depsTemp, ignored);
    return true;
}

// This is the one making under way for the working folder, if any; failedThisRun stops Prepare
// from retrying after a failure until Reset.
std::unique_ptr<MakeWork> background;
bool failedThisRun = false;

std::string WorkingFolder() {
    // An empty working directory means there is no working folder to use.
    if (Globals.workingDirectory[0] == '\0') return {};
    return std::string(Globals.workingDirectory) + "/Editor/prefix";
}

}  // namespace

std::vector<std::string> CompileFlags(const PluginBuildSettings& settings) {
    std::vector<std::string> flags = settings.flags;
    // These flags are appended after the settings' own, so they also take part in the stamp's
    // head.
    flags.insert(flags.end(), {"-fPIC", "-fvisibility=hidden"});
    return flags;
}

std::string Usable(const PluginBuildSettings& settings) {
    // The settings' prefix folders come before the working folder, and the first folder whose
    // stamp holds supplies the header path.
    std::vector<std::string> folders = settings.prefixFolders;
    if (const std::string working = WorkingFolder(); !working.empty()) folders.push_back(working);
    for (const std::string& folder : folders)
        if (!folder.empty() && Holds(folder, settings)) return Joined(folder, kHeaderName);
    return {};
}

void Prepare() {
    // Prepare does nothing while a making runs or after a failure in this run.
    if (background != nullptr || failedThisRun) return;
    const PluginBuildSettings& settings = DLL::BuildSettings();
    if (!Usable(settings).empty()) return;
    const std::string folder = WorkingFolder();
    std::string error;
    // Without a working folder Start is not called, and the case is recorded as a failure.
    if (!folder.empty()) background = Start(folder, settings, error);
    if (background == nullptr) {
        failedThisRun = true;
        DebugOutput(("No precompiled prefix for plug-in builds: " + error + "; builds parse every header.\n").c_str());
    }
}

void Step() {
    // While the run's Step answers true, the making stays; otherwise the compiler is taken as
    // ended and the making is completed.
    if (background == nullptr || background->run->Step()) return;
    std::string error;
    if (!Complete(*background, error)) {
        failedThisRun = true;
        DebugOutput(
            ("The precompiled prefix for plug-in builds could not be made: " + error + "\nBuilds parse every header.\n")
                .c_str());
    }
    // The making is dropped whether it succeeded or failed.
    background.reset();
}

bool Making() { return background != nullptr; }

// Reset drops any making under way and lets Prepare try again.
void Reset() {
    background.reset();
    failedThisRun = false;
}

bool MakeIn(const std::string& folder, const PluginBuildSettings& settings, std::string& error) {
    // A prefix that already holds is not rebuilt. Otherwise Finish waits for the compiler before
    // Complete.
    if (!Holds(folder, settings)) {
        std::unique_ptr<MakeWork> making = Start(folder, settings, error);
        if (making == nullptr) return false;
        making->run->Finish();
        if (!Complete(*making, error)) return false;
    }
    // The stamp's own time says when the prefix was last found to hold (a
    // build tool compares it with the program's).
    std::error_code ignored;
    // The stamp's time is renewed even when nothing was made.
    std::filesystem::last_write_time(Joined(folder, kStampName), std::filesystem::file_time_type::clock::now(),
                                     ignored);
    return true;
}

}  // namespace PluginPrefix
