// The ways a desktop ends a program or asks it to end, with no window
// manager: a close request, a window destroyed from outside, the
// connection to the display killed (as xkill does).
#include <gtest/gtest.h>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

using Ending = DesktopCase;

// A close request for the licence window does what its drawn close button
// does: the quit dialog opens, above the licence, and its Quit ends the
// program.
TEST_F(Ending, ACloseRequestForTheLicenceOpensTheQuitDialogAboveIt) {
    std::optional<GameOnDesktop::Seen> licence = game->WaitForLicence();
    ASSERT_TRUE(licence);
    const std::optional<TopWindow> window = game->TopWindowNow();
    ASSERT_TRUE(window);

    session.AskToClose(*window);
    std::optional<GameOnDesktop::Seen> dialog = game->WaitFor(
        [&](const Picture& s, const Box& p) {
            const std::optional<TopWindow> top = game->TopWindowNow();
            return top && top->id != window->id && GameOnDesktop::ConfirmButtons(s, p).size() == 2;
        },
        "quit-dialog");
    ASSERT_TRUE(dialog);
    session.Keep(dialog->screen, "quit-dialog");
    // Above the licence on the screen too: its picture is not the licence's.
    EXPECT_GT(dialog->screen.Difference(licence->screen, dialog->picture), 20.0);

    const Box quit = GameOnDesktop::ConfirmButtons(dialog->screen, dialog->picture)[0];
    session.Click(quit.CentreX(), quit.CentreY());
    ExpectEndsWell(*run, "the quit dialog's Quit");
    EXPECT_TRUE(SaveFileWhole(run->SaveFile()));
}

// The licence window destroyed from outside (xdotool windowclose): the
// program cannot show anything any more and ends as a quit does.
TEST_F(Ending, TheLicenceWindowDestroyedFromOutsideEndsTheProgramAsAQuitDoes) {
    ASSERT_TRUE(game->WaitForLicence());
    const std::optional<TopWindow> window = game->TopWindowNow();
    ASSERT_TRUE(window);

    session.DestroyWindow(*window);
    ExpectEndsWell(*run, "its window was destroyed");
    EXPECT_NE(run->ErrorText().find("destroyed from outside"), std::string::npos) << run->ErrorText();
    EXPECT_TRUE(SaveFileWhole(run->SaveFile()));
}

// The connection to the display killed on the main menu: the program ends by
// itself, without a crash, says why, and the save file is whole. (The end is
// awaited within the harness's bound, not a few seconds: the sanitized
// program's way out takes its time on a loaded machine.)
TEST_F(Ending, TheDisplayConnectionKilledOnTheMainMenuEndsTheProgramCleanly) {
    ASSERT_TRUE(game->AcceptAndReachMainMenu());
    const std::optional<TopWindow> window = game->TopWindowNow();
    ASSERT_TRUE(window);

    session.KillConnection(*window);
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "the program still runs without its display";
    EXPECT_LT(*status, 128) << "ended by a signal: " << run->ErrorText();
    EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
    EXPECT_NE(run->ErrorText().find("connection to the display was lost"), std::string::npos) << run->ErrorText();
    EXPECT_TRUE(SaveFileWhole(run->SaveFile())) << ReadFile(run->SaveFile());
}

}  // namespace
}  // namespace desktop
