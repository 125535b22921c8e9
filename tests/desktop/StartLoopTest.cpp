// Many starts in turn under a window manager (openbox), each on a desktop of
// its own started just before the program: every start shows its first
// screen. Run by hand, beside whatever load the machine is to be under
// (`yes > /dev/null` a few times over), not by CTest:
//
//   GF_START_LOOP=200 ./tests/test_desktop --gtest_also_run_disabled_tests --gtest_filter='StartLoop.*'
//
// It says how many starts showed their first screen; a start that did not
// keeps a copy of its desktop's folder (the screen, the program's and
// openbox's logs).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "desktop/GameOnDesktop.h"

namespace desktop {
namespace {

int StartsAsked() {
    const char* asked = std::getenv("GF_START_LOOP");
    const int starts = asked != nullptr ? std::atoi(asked) : 0;
    return starts > 0 ? starts : 50;
}

// Starts that did not end well on SIGTERM.
int endFaults = 0;

// One start: whether the program showed its first screen (the licence of a
// fresh home) within the harness's bound; it is then ended by SIGTERM,
// which it must end on as a quit does.
bool StartShowsItsFirstScreen(int index) {
    DesktopSession session({1280, 720, true});
    if (!session.Ready()) return false;
    ProgramRun* run = session.StartProgram(session.NewHome());
    if (run == nullptr) return false;
    GameOnDesktop game(session, *run);
    Picture last;
    const bool shown = WaitUntil(
                           [&] {
                               last = session.Grab();
                               return GameOnDesktop::IsLicence(last, game.PictureOn(last)) || !run->process.Running();
                           },
                           kLongestWait, 200ms) &&
                       run->process.Running();
    if (!shown) {
        // The desktop's folder is copied aside, since a session keeps its
        // own only in a case that has failed, and this one fails only at
        // the end: every later session would be kept too.
        session.Keep(last, "first-screen-not-shown");
        const std::string aside = session.Folder() + "-start" + std::to_string(index);
        std::error_code ignored;
        std::filesystem::copy(session.Folder(), aside, std::filesystem::copy_options::recursive, ignored);
        std::fprintf(stderr, "start loop: start %d did not show its first screen (kept in %s)\n%s", index,
                     aside.c_str(), run->ErrorText().c_str());
        return false;
    }
    run->process.Signal(SIGTERM);
    const std::string fault = run->EndFault("the program did not end on SIGTERM");
    if (!fault.empty()) {
        ++endFaults;
        std::fprintf(stderr, "start loop: start %d did not end well: %s\n", index, fault.c_str());
    }
    return true;
}

TEST(StartLoop, DISABLED_EveryStartUnderAWindowManagerShowsItsFirstScreen) {
    const int starts = StartsAsked();
    endFaults = 0;
    int shown = 0;
    for (int i = 1; i <= starts; ++i) {
        if (StartShowsItsFirstScreen(i)) ++shown;
        std::fprintf(stderr, "start loop: %d of %d starts showed their first screen\n", shown, i);
    }
    EXPECT_EQ(shown, starts);
    EXPECT_EQ(endFaults, 0) << "starts that did not end well on SIGTERM";
}

}  // namespace
}  // namespace desktop
