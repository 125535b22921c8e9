/*
 * Reads the program's arguments into a CommandLine, stopping at the first error, and serves the
 * texts that --help and --version print. The help and version options only set flags, leaving the
 * caller to act on them. The chosen start screen is kept apart from the parsed line, in a
 * function-local static string that SetStartScreen writes and StartScreen reads.
 */
#include "program/CommandLine.h"

#include <cstring>

namespace {

constexpr char kOption[] = "--start-screen";
constexpr char kPrefixOption[] = "--make-plugin-prefix";

std::string& StartScreenName() {
    // Made on first use, so it exists before any caller reads it; empty until SetStartScreen runs.
    static std::string name;
    return name;
}

}  // namespace

const char* CommandLineUsage() {
    // The manual page's synopsis and options are made from this text at build
    // time: a usage line, then each option indented by two with its
    // description after two blanks or more, continued on lines indented further.
    static const std::string usage =
        std::string(
            "usage: glimmerfall [--start-screen LEVEL] [--make-plugin-prefix FOLDER] [--help] [--version]\n"
            "  --start-screen LEVEL   start on the screen LEVEL (for example StencilEditor,\n"
            "                         InstanceEditor or LevelEditor) instead of the licence\n"
            "  --make-plugin-prefix FOLDER  make the precompiled headers of the stencil\n"
            "                         editor's builds in FOLDER, then end (the build does it)\n"
            "  -h, --help             print these options and end\n"
            "  --version              print the version and end\n") +
        TestRunUsage();
    // The static string lives until the program ends and is built only on the first call, so the
    // pointer stays valid for every caller.
    return usage.c_str();
}

bool ReadCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error) {
    // sizeof counts the terminating null, so one is taken off; in "--start-screen=Foo"
    // argument[length] is then the '='.
    const std::size_t length = sizeof kOption - 1;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            line.help = true;
        } else if (std::strcmp(argument, "--version") == 0) {
            line.version = true;
        } else if (std::strcmp(argument, kOption) == 0) {
            // A missing or empty next argument fails; any other is taken whole, so "--start-screen
            // --help" names a screen called "--help". A repeated option keeps the last value.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = std::string(kOption) + " needs the name of a screen";
                return false;
            }
            line.startScreen = argv[++i];
        } else if (std::strncmp(argument, kOption, length) == 0 && argument[length] == '=') {
            line.startScreen = argument + length + 1;
            // Catches "--start-screen=" with nothing after the '='.
            if (line.startScreen.empty()) {
                error = std::string(kOption) + " needs the name of a screen";
                return false;
            }
        } else if (std::strcmp(argument, kPrefixOption) == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = std::string(kPrefixOption) + " needs a folder";
                return false;
            }
            line.pluginPrefixFolder = argv[++i];
        } else if (ReadTestRunOption(argc, argv, i, line.testRun, error)) {
            if (!error.empty()) return false;
        } else {
            error = std::string("unknown argument \"") + argument + "\"";
            return false;
        }
    }
    return true;
}

const char* VersionLine() { return "glimmerfall " GF_VERSION "\n"; }

void SetStartScreen(const std::string& level) { StartScreenName() = level; }

const std::string& StartScreen() { return StartScreenName(); }
