// The program started where there is no desktop to show it on: a display
// name that names no X server, or none at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/DesktopSession.h"
#include "support/TempFolder.h"

namespace desktop {
namespace {

// A display number no server on this machine answers to: no socket under
// /tmp/.X11-unix (inside the program's own network namespace the abstract
// sockets of the servers outside it are out of reach as well).
std::string UnusedDisplay() {
    for (int n = 700; n < 800; ++n)
        if (::access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) != 0) return ":" + std::to_string(n);
    return ":799";
}

// It says so in one line of its own on the error stream and ends with
// status 1 at once, instead of running with no window and saying nothing.
TEST(NoDisplay, SaysSoInOneLineAndEndsWithStatusOne) {
    const char* path = std::getenv("PATH");
    const std::vector<std::vector<std::string>> cases = {{"DISPLAY=" + UnusedDisplay()}, {}};
    for (const std::vector<std::string>& display : cases) {
        SCOPED_TRACE(display.empty() ? "no DISPLAY" : display[0]);
        TempFolder home;
        std::vector<std::string> env = {std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"),
                                        "HOME=" + home.Path(), "ALSOFT_DRIVERS=null", "ASAN_OPTIONS=detect_leaks=0"};
        env.insert(env.end(), display.begin(), display.end());
        const auto started = std::chrono::steady_clock::now();
        std::optional<Child> run =
            Child::Start({"unshare", "-n", ProgramPath()}, env, home / "out", home / "err", -1, home.Path());
        ASSERT_TRUE(run);
        const std::optional<int> status = run->WaitExit();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ASSERT_TRUE(status) << "the program still runs without a display";
        std::printf("figure: ended %.2f s after its start with no display (target 2 s)\n", seconds);
        EXPECT_EQ(*status, 1);
        const std::string said = ReadFile(home / "err");
        std::istringstream lines(said);
        std::vector<std::string> seen;
        for (std::string line; std::getline(lines, line);) seen.push_back(line);
        ASSERT_EQ(seen.size(), 1u) << said;
        EXPECT_EQ(seen[0].rfind("glimmerfall: no desktop to show the game on: ", 0), 0u) << said;
        EXPECT_EQ(ReadFile(home / "out"), "");
    }
}

// The options a player tries first print what they ask for on the output
// stream and end at once, with no desktop needed; an unknown one says so on
// the error stream with the usage and ends with status 2.
TEST(ProgramOptions, VersionAndHelpPrintAndEndAnUnknownOneIsRefused) {
    struct Case {
        std::string option;
        int status;
        std::string outStarts;  // the output stream's start
        std::string errStarts;  // the error stream's start
    };
    const Case cases[] = {
        {"--version", 0, std::string("glimmerfall ") + GF_PROJECT_VERSION + "\n", ""},
        {"--help", 0, "usage: glimmerfall ", ""},
        {"--frobnicate", 2, "", "glimmerfall: unknown argument \"--frobnicate\"\nusage: glimmerfall "},
    };
    const char* path = std::getenv("PATH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TempFolder home;
        const std::vector<std::string> env = {std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"),
                                              "HOME=" + home.Path(), "ASAN_OPTIONS=detect_leaks=0"};
        std::optional<Child> run =
            Child::Start({"unshare", "-n", ProgramPath(), c.option}, env, home / "out", home / "err", -1, home.Path());
        ASSERT_TRUE(run);
        const std::optional<int> status = run->WaitExit();
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_EQ(*status, c.status);
        const std::string out = ReadFile(home / "out"), err = ReadFile(home / "err");
        EXPECT_EQ(out.substr(0, c.outStarts.size()), c.outStarts) << out;
        if (c.outStarts.empty()) {
            EXPECT_EQ(out, "");
        }
        EXPECT_EQ(err.substr(0, c.errStarts.size()), c.errStarts) << err;
        if (c.errStarts.empty()) {
            EXPECT_EQ(err, "");
        }
        if (c.option == "--version") {
            EXPECT_EQ(out, c.outStarts) << "one line only";
        }
    }
}

}  // namespace
}  // namespace desktop
