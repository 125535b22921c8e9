// Many starts in turn under a window manager (openbox), each on a desktop of
// its own started just before the program: every start shows its first
// screen. Run by hand, beside whatever load the machine is to be under
// (`yes > /dev/null` a few times over), not by CTest:
//
//   GF_START_LOOP=200 ./tests/test_desktop --gtest_also_run_disabled_tests --gtest_filter='StartLoop.*'
//
// It says how many starts showed their first screen; a start that did not
// keeps its desktop's folder (the screen, the program's and openbox's logs).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/GameOnDesktop.h"

namespace desktop {
namespace {

int StartsAsked() {
    const char* asked = std::getenv("GF_START_LOOP");
    const int starts = asked != nullptr ? std::atoi(asked) : 0;
    return starts > 0 ? starts : 50;
}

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
        session.Keep(last, "first-screen-not-shown");
        ADD_FAILURE() << "start " << index << " did not show its first screen\n" << run->ErrorText();
        return false;
    }
    run->process.Signal(SIGTERM);
    EXPECT_EQ(run->EndFault("the program did not end on SIGTERM"), "") << "start " << index;
    return true;
}

TEST(StartLoop, DISABLED_EveryStartUnderAWindowManagerShowsItsFirstScreen) {
    const int starts = StartsAsked();
    int shown = 0;
    for (int i = 1; i <= starts; ++i) {
        if (StartShowsItsFirstScreen(i)) ++shown;
        std::fprintf(stderr, "start loop: %d of %d starts showed their first screen\n", shown, i);
    }
    EXPECT_EQ(shown, starts);
}

}  // namespace
}  // namespace desktop
