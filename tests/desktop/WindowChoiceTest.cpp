// The player's choice of windowed play, kept from one run of the program to
// the next on the same home, on a desktop with no window manager.
#include <gtest/gtest.h>

#include <csignal>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

bool IsMenu(const Picture& s, const Box& p) { return GameOnDesktop::MainMenuButtons(s, p).size() == 7; }
bool IsConfirm(const Picture& s, const Box& p) { return GameOnDesktop::ConfirmButtons(s, p).size() == 2; }

// Whether the program's window and its picture lie inside the screen without
// filling it, as a window does and full screen does not.
bool InAWindow(GameOnDesktop& game, const Picture& screen, const Box& picture) {
    const std::optional<TopWindow> window = game.TopWindowNow();
    return window && window->box.width < screen.Width() && window->box.height < screen.Height() && !picture.Empty() &&
           picture.width < screen.Width() && picture.height < screen.Height();
}

using WindowChoice = DesktopCase;

// F4 on the main menu, then Quit and its confirmation: the next start on the
// same home shows the licence in a window, not over the whole screen as the
// first start did.
TEST_F(WindowChoice, WindowedPlayChosenWithF4IsKeptForTheNextStart) {
    std::optional<GameOnDesktop::Seen> licence = game->WaitForLicence();
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "first-licence");
    EXPECT_GE(licence->picture.width, session.Width() - 2)
        << "a fresh start is not full screen " << Describe(licence->picture);
    std::optional<GameOnDesktop::Seen> menu = game->AcceptAndReachMainMenu();
    ASSERT_TRUE(menu);

    session.MovePointer(menu->picture.CentreX(), menu->picture.CentreY());
    session.Key("F4");
    menu = game->WaitFor([&](const Picture& s, const Box& p) { return InAWindow(*game, s, p) && IsMenu(s, p); },
                         "main-menu-in-a-window");
    ASSERT_TRUE(menu);
    session.Keep(menu->screen, "main-menu-in-a-window");

    const std::vector<Box> buttons = GameOnDesktop::MainMenuButtons(menu->screen, menu->picture);
    std::optional<GameOnDesktop::Seen> confirm = game->ClickUntil(buttons[6], &IsConfirm, &IsMenu, "quit-confirmation");
    ASSERT_TRUE(confirm);
    const Box quit = GameOnDesktop::ConfirmButtons(confirm->screen, confirm->picture)[0];
    session.Click(quit.CentreX(), quit.CentreY());
    ExpectEndsWell(*run, "the first run's Quit was confirmed");
    const std::string progressFile = home + "/Tavelin/Progress.txt";
    EXPECT_NE(ReadFile(progressFile).find("\nwindow windowed\n"), std::string::npos) << ReadFile(progressFile);

    ProgramRun* second = session.StartProgram(home);
    ASSERT_NE(second, nullptr);
    GameOnDesktop again(session, *second);
    licence = again.WaitFor(
        [&](const Picture& s, const Box& p) { return InAWindow(again, s, p) && GameOnDesktop::IsLicence(s, p); },
        "second-licence-in-a-window");
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "second-licence-in-a-window");
    // The licence keeps the picture's own shape inside its window.
    EXPECT_NEAR(static_cast<double>(licence->picture.width) / licence->picture.height, 853.0 / 480.0, 0.02)
        << Describe(licence->picture);

    session.MovePointer(licence->picture.CentreX(), licence->picture.CentreY());
    session.Key("Escape");
    ExpectEndsWell(*second, "Escape in the second run");
    EXPECT_NE(ReadFile(progressFile).find("\nwindow windowed\n"), std::string::npos) << ReadFile(progressFile);
}

// The choice is written the moment it changes: F4 on the main menu, then the
// program killed as a crash kills it, still starts again in a window; F4 on
// that licence, then a SIGTERM, starts again over the whole screen.
TEST_F(WindowChoice, EachChangeIsKeptAtOnceThoughTheProgramEndsRightAfter) {
    const std::string progressFile = home + "/Tavelin/Progress.txt";
    ProgramRun* first = run;
    std::optional<GameOnDesktop::Seen> menu = game->AcceptAndReachMainMenu();
    ASSERT_TRUE(menu);
    session.MovePointer(menu->picture.CentreX(), menu->picture.CentreY());
    session.Key("F4");
    ASSERT_TRUE(game->WaitFor([&](const Picture& s, const Box& p) { return InAWindow(*game, s, p) && IsMenu(s, p); },
                              "main-menu-in-a-window"));
    first->process.Signal(SIGKILL);
    ASSERT_TRUE(first->process.WaitExit());
    EXPECT_NE(ReadFile(progressFile).find("\nwindow windowed\n"), std::string::npos) << ReadFile(progressFile);

    ProgramRun* second = session.StartProgram(home);
    ASSERT_NE(second, nullptr);
    GameOnDesktop again(session, *second);
    std::optional<GameOnDesktop::Seen> licence = again.WaitFor(
        [&](const Picture& s, const Box& p) { return InAWindow(again, s, p) && GameOnDesktop::IsLicence(s, p); },
        "licence-in-a-window-after-a-kill");
    ASSERT_TRUE(licence);
    session.MovePointer(licence->picture.CentreX(), licence->picture.CentreY());
    session.Key("F4");
    ASSERT_TRUE(again.WaitFor(
        [&](const Picture& s, const Box& p) {
            return p.width >= session.Width() - 2 && p.height == session.Height() && GameOnDesktop::IsLicence(s, p);
        },
        "licence-full-screen"));
    second->process.Signal(SIGTERM);
    const std::optional<int> status = second->process.WaitExit();
    ASSERT_TRUE(status) << "SIGTERM did not end the program";
    EXPECT_FALSE(second->SanitizerReported()) << second->ErrorText();
    EXPECT_NE(ReadFile(progressFile).find("\nwindow full\n"), std::string::npos) << ReadFile(progressFile);

    ProgramRun* third = session.StartProgram(home);
    ASSERT_NE(third, nullptr);
    GameOnDesktop last(session, *third);
    licence = last.WaitForLicence();
    ASSERT_TRUE(licence);
    EXPECT_GE(licence->picture.width, session.Width() - 2) << "not full screen again " << Describe(licence->picture);
    third->process.Signal(SIGTERM);
    ASSERT_TRUE(third->process.WaitExit());
}

}  // namespace
}  // namespace desktop
