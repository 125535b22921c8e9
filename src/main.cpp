// Glimmerfall: entry point.
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "converter/DLL.h"
#include "converter/PluginPrefix.h"
#include "platform/window/WindowClass.h"
#include "program/CommandLine.h"
#include "program/Startup.h"

int main(int argc, char** argv) {
    CommandLine line;
    std::string error;
    // A command line that cannot be read prints the error and the usage text to standard error and
    // exits with status 2, before anything else runs.
    if (!ReadCommandLine(argc, argv, line, error)) {
        std::fprintf(stderr, "glimmerfall: %s\n%s", error.c_str(), CommandLineUsage());
        return 2;
    }
    if (line.help) {
        std::fputs(CommandLineUsage(), stdout);
        return 0;
    }
    if (line.version) {
        std::fputs(VersionLine(), stdout);
        return 0;
    }
    // Making a plugin prefix takes the place of the game run: status 0 when it is made, 1
    // otherwise.
    if (!line.pluginPrefixFolder.empty()) {
        if (PluginPrefix::MakeIn(line.pluginPrefixFolder, DLL::BuildSettings(), error)) return 0;
        std::fprintf(stderr, "glimmerfall: no precompiled prefix in \"%s\": %s\n", line.pluginPrefixFolder.c_str(),
                     error.c_str());
        return 1;
    }
    SetStartScreen(line.startScreen);
    // A test run is started before ProgramMain, and only when the command line asked for one.
    if (line.testRun.Any() && !StartTestRun(line.testRun, error)) {
        std::fprintf(stderr, "glimmerfall: %s\n", error.c_str());
        return 2;
    }
    int status = ProgramMain();
    if (line.testRun.Any()) {
        const std::string failure = EndTestRun();
        if (!failure.empty()) {
            std::fprintf(stderr, "glimmerfall: the script failed: %s\n", failure.c_str());
            // A failed script turns a zero status into 3, while a nonzero status from ProgramMain
            // is kept.
            if (status == 0) status = 3;
        }
    }
    WindowClass::EndVideo();
    return status;
}
