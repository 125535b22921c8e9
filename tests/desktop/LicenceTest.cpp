// The first screen of a fresh start, on a desktop with no window manager.
#include <gtest/gtest.h>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

using Licence = DesktopCase;

// A new player's first start shows the licence over the whole screen, in a
// window named after the game; Escape declines it and the program ends as a
// quit does.
TEST_F(Licence, ShowsAtStartAndEscapeEndsTheProgram) {
    std::optional<GameOnDesktop::Seen> licence = game->WaitForLicence();
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "licence");
    // The 853 by 480 picture's shape is a hair narrower than the screen's.
    EXPECT_GE(licence->picture.width, session.Width() - 2) << Describe(licence->picture);
    EXPECT_EQ(licence->picture.height, session.Height()) << Describe(licence->picture);
    // The window carries the game's name.
    const std::optional<TopWindow> window = game->TopWindowNow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->name, "Glimmerfall");

    session.MovePointer(licence->picture.CentreX(), licence->picture.CentreY());
    session.Key("Escape");
    ExpectEndsWell(*run, "Escape");
}

}  // namespace
}  // namespace desktop
