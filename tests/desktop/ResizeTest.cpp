// A window the system sizes from outside (xdotool windowsize, as a tiling
// window manager or a maximise does), on a desktop with no window manager.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

bool IsMenu(const Picture& s, const Box& p) { return GameOnDesktop::MainMenuButtons(s, p).size() == 7; }
bool IsOptions(const Picture& s, const Box& p) { return GameOnDesktop::SliderKnobs(s, p).size() == 2; }

// The picture of the licence's shape (853 by 480), whole inside the frame of
// a window of the given size: as wide as the frame's inside or as high.
bool FillsTheFrame(GameOnDesktop& game, const Box& picture, int width, int height) {
    const std::optional<TopWindow> window = game.TopWindowNow();
    if (!window || window->box.width != width || window->box.height != height || picture.Empty()) return false;
    const Box inside{window->box.left + 10, window->box.top + 30, width - 20, height - 40};
    const double shape = static_cast<double>(picture.width) / picture.height;
    return inside.Intersect(picture) == picture && std::abs(shape - 853.0 / 480.0) < 0.03 &&
           (std::abs(picture.width - inside.width) <= 2 || std::abs(picture.height - inside.height) <= 2);
}

using Resize = DesktopCase;

// At each size the system gives (wide and low, narrow and tall, nearly the
// whole screen), the letterboxed picture fills the frame and a click lands
// where a button is drawn; F4 twice then brings the window back as it was,
// nothing to repair.
TEST_F(Resize, AWindowSizedFromOutsideShowsItsWholePictureAndTakesClicksWhereItIsDrawn) {
    std::optional<GameOnDesktop::Seen> licence = game->LicenceInAWindow();
    ASSERT_TRUE(licence);

    // Wide and low: the licence fills the frame's height; Accept, where it
    // is drawn, leads on to the main menu.
    std::optional<TopWindow> window = game->TopWindowNow();
    ASSERT_TRUE(window);
    session.PlaceWindow(*window, 100, 80, 1008, 343);
    licence = game->WaitFor(
        [&](const Picture& s, const Box& p) {
            return FillsTheFrame(*game, p, 1008, 343) && GameOnDesktop::IsLicence(s, p);
        },
        "licence-1008x343");
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "licence-1008x343");
    std::optional<GameOnDesktop::Seen> menu = game->AcceptAndReachMainMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(FillsTheFrame(*game, menu->picture, 1008, 343)) << Describe(menu->picture);
    std::optional<GameOnDesktop::Seen> options = game->ClickUntil(
        GameOnDesktop::MainMenuButtons(menu->screen, menu->picture)[5], &IsOptions, &IsMenu, "options");
    ASSERT_TRUE(options);
    session.Keep(options->screen, "options-1008x343");

    // Narrow and tall, then nearly the whole screen: back to the main menu
    // (Escape) and into the options again by a click at each size.
    struct Size {
        int x, y, width, height;
    };
    for (const Size size : {Size{700, 20, 520, 660}, Size{5, 4, 1270, 712}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        window = game->TopWindowNow();
        ASSERT_TRUE(window);
        session.PlaceWindow(*window, size.x, size.y, size.width, size.height);
        options = game->WaitFor(
            [&](const Picture& s, const Box& p) {
                return FillsTheFrame(*game, p, size.width, size.height) && IsOptions(s, p);
            },
            "options-" + name);
        ASSERT_TRUE(options);
        session.Keep(options->screen, "options-" + name);
        session.MovePointer(options->picture.CentreX(), options->picture.CentreY());
        session.Key("Escape");
        menu = game->WaitFor(&IsMenu, "main-menu-" + name);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(FillsTheFrame(*game, menu->picture, size.width, size.height)) << Describe(menu->picture);
        options = game->ClickUntil(GameOnDesktop::MainMenuButtons(menu->screen, menu->picture)[5], &IsOptions, &IsMenu,
                                   "options-again-" + name);
        ASSERT_TRUE(options);
    }

    // Full screen and back: the window as the system last sized it, the
    // picture filling its frame.
    session.Key("F4");
    ASSERT_TRUE(game->WaitFor(
        [&](const Picture& s, const Box& p) {
            const std::optional<TopWindow> w = game->TopWindowNow();
            return w && w->box.width == session.Width() && IsOptions(s, p);
        },
        "options-full-screen"));
    session.Key("F4");
    options = game->WaitFor(
        [&](const Picture& s, const Box& p) { return FillsTheFrame(*game, p, 1270, 712) && IsOptions(s, p); },
        "options-windowed-again");
    ASSERT_TRUE(options);

    window = game->TopWindowNow();
    ASSERT_TRUE(window);
    session.AskToClose(*window);
    ExpectEndsWell(*run, "the close");
}

}  // namespace
}  // namespace desktop
