// The program under a window manager (openbox): in a window (F4); and under
// one that starts, or starts again, after the program's window shows.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

bool IsMenu(const Picture& s, const Box& p) { return GameOnDesktop::MainMenuButtons(s, p).size() == 7; }
bool IsOptions(const Picture& s, const Box& p) { return GameOnDesktop::SliderKnobs(s, p).size() == 2; }

// A large desktop with a window manager.
class WindowManager : public DesktopCase {
protected:
    WindowManager() : DesktopCase({1920, 1080, true}) {}
};

// The window manager moves the window; a click lands where the button is
// drawn at the window's new place, and the window manager's close ends the
// program as the window's own close button does.
TEST_F(WindowManager, AfterTheWindowManagerMovesTheWindowClicksLandWhereItIsDrawn) {
    // F4: out of full screen into a window smaller than the screen.
    const std::optional<GameOnDesktop::Seen> licence = game->LicenceInAWindow();
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "licence-in-a-window");

    std::optional<GameOnDesktop::Seen> menu = game->AcceptAndReachMainMenu();
    ASSERT_TRUE(menu);
    const std::optional<TopWindow> window = game->TopWindowNow();
    ASSERT_TRUE(window);
    session.Keep(menu->screen, "main-menu-before-the-move");

    // Moved by (300, 200) the way a person moves it: Alt and a drag.
    session.DragWithWindowManager(*window, 300, 200);
    const Box before = menu->picture;
    menu = game->WaitFor(
        [&](const Picture& s, const Box& p) {
            return std::abs(p.left - (before.left + 300)) <= 2 && std::abs(p.top - (before.top + 200)) <= 2 &&
                   IsMenu(s, p);
        },
        "main-menu-moved");
    ASSERT_TRUE(menu);
    session.Keep(menu->screen, "main-menu-moved");

    const std::vector<Box> buttons = GameOnDesktop::MainMenuButtons(menu->screen, menu->picture);
    std::optional<GameOnDesktop::Seen> options = game->ClickUntil(buttons[5], &IsOptions, &IsMenu, "options");
    ASSERT_TRUE(options);
    session.Keep(options->screen, "options");

    const std::optional<TopWindow> moved = game->TopWindowNow();
    ASSERT_TRUE(moved);
    session.AskToClose(*moved);
    ExpectEndsWell(*run, "the window manager's close");
    EXPECT_TRUE(SaveFileWhole(run->SaveFile()));
}

// A desktop whose window manager comes up after the program's windows (a
// session's manager started late, or restarted).
class LateWindowManager : public DesktopCase {
protected:
    LateWindowManager() : DesktopCase({1280, 720, false}) {}

    // Once the window manager has framed the game's window: the frame has
    // no edges (no title bar, no border), and the licence is on the screen
    // exactly where it was drawn before the manager came.
    void ExpectFramedUndecorated(unsigned long window, const Box& picture, const std::string& when) {
        std::optional<DesktopSession::FrameEdges> edges;
        ASSERT_TRUE(WaitUntil([&] { return (edges = session.FrameOf(window)).has_value(); }))
            << "the window manager did not frame the game's window " << when;
        EXPECT_EQ(edges->left + edges->right + edges->top + edges->bottom, 0)
            << "the game's window got a frame " << when << ": edges left " << edges->left << ", right " << edges->right
            << ", top " << edges->top << ", bottom " << edges->bottom;
        const std::optional<GameOnDesktop::Seen> licence = game->WaitFor(
            [&](const Picture& s, const Box& p) { return p == picture && GameOnDesktop::IsLicence(s, p); },
            "licence-where-it-was-" + when);
        ASSERT_TRUE(licence) << "the licence no longer lies at " << Describe(picture) << " " << when;
        session.Keep(licence->screen, "licence-" + when);
    }
};

// The licence shows over the whole screen with no window manager; openbox
// then starts, and later starts again. Each time it frames the game's
// window without a title bar or border, and the picture stays where it was:
// the window asked for no decorations in a way a manager reads whenever it
// starts.
TEST_F(LateWindowManager, AManagerStartedOrRestartedAfterTheFirstScreenLeavesTheWindowUndecorated) {
    const std::optional<GameOnDesktop::Seen> licence = game->WaitForLicence();
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "licence-before-the-manager");
    const std::optional<TopWindow> window = game->TopWindowNow();
    ASSERT_TRUE(window);

    ASSERT_TRUE(session.StartWindowManager());
    ASSERT_NO_FATAL_FAILURE(ExpectFramedUndecorated(window->id, licence->picture, "after-the-manager-started"));

    session.StopWindowManager();
    ASSERT_TRUE(WaitUntil([&] { return !session.FrameOf(window->id); }))
        << "the game's window was not given back to the root when the manager ended";
    ASSERT_TRUE(session.StartWindowManager());
    ASSERT_NO_FATAL_FAILURE(ExpectFramedUndecorated(window->id, licence->picture, "after-the-manager-restarted"));

    run->process.Signal(SIGTERM);
    ExpectEndsWell(*run, "SIGTERM");
}

}  // namespace
}  // namespace desktop
