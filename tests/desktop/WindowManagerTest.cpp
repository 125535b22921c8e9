// The program under a window manager (openbox), in a window (F4).
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace desktop
