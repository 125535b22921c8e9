// The game windowed on desktops smaller than its picture (640 by 480) and
// tall ones (720 by 1280), under a window manager: the whole window lies on
// the screen, the window manager resizes and maximises it with the picture
// letterboxed in the middle of its frame, and the size the player gave it
// comes back at the next start.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

struct Desk {
    int width, height;
};

class SmallDesktop : public DesktopCase, public ::testing::WithParamInterface<Desk> {
protected:
    SmallDesktop() : DesktopCase({GetParam().width, GetParam().height, true}) {}

    Box Screen() const { return Box{0, 0, session.Width(), session.Height()}; }

    // The program's window shows the licence inside a frame (full screen
    // draws it edge to edge), however large the window is.
    static bool Framed(GameOnDesktop& game, const Picture& s, const Box& p) {
        const std::optional<TopWindow> w = game.TopWindowNow();
        return w && !p.Empty() && p.width <= w->box.width - 20 && p.height <= w->box.height - 40 &&
               GameOnDesktop::IsLicence(s, p);
    }

    // The licence's picture (853 by 480 in shape) lies in the middle of the
    // window's frame, as wide or as high as the frame's inside.
    static bool CentredInTheFrame(const TopWindow& window, const Box& picture) {
        const Box inside{window.box.left + 10, window.box.top + 30, window.box.width - 20, window.box.height - 40};
        if (picture.Empty() || inside.Intersect(picture) != picture) return false;
        const double shape = static_cast<double>(picture.width) / picture.height;
        return std::abs(shape - 853.0 / 480.0) < 0.05 &&
               (std::abs(picture.width - inside.width) <= 2 || std::abs(picture.height - inside.height) <= 2) &&
               std::abs(picture.CentreX() - inside.CentreX()) <= 2 &&
               std::abs(picture.CentreY() - inside.CentreY()) <= 2;
    }
};

TEST_P(SmallDesktop, TheWindowFitsTheDesktopTakesTheWindowManagersSizesAndKeepsThePlayers) {
    // F4 on the licence, which starts over the whole screen: a window.
    const std::optional<GameOnDesktop::Seen> full = game->WaitForLicence();
    ASSERT_TRUE(full);
    session.MovePointer(full->picture.CentreX(), full->picture.CentreY());
    session.Key("F4");
    std::optional<GameOnDesktop::Seen> licence =
        game->WaitFor([&](const Picture& s, const Box& p) { return Framed(*game, s, p); }, "licence-in-a-window");
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "licence-in-a-window");
    std::optional<TopWindow> window = game->TopWindowNow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->box.Intersect(Screen()), window->box)
        << "the window " << Describe(window->box) << " is not whole on the screen";
    EXPECT_TRUE(CentredInTheFrame(*window, licence->picture))
        << Describe(licence->picture) << " in " << Describe(window->box);

    // The player sizes it with the window manager: the picture follows,
    // letterboxed in the middle of the frame.
    const Box given{20, 20, session.Width() * 3 / 4, session.Height() * 3 / 4};
    session.PlaceWindow(*window, given.left, given.top, given.width, given.height);
    licence = game->WaitFor(
        [&](const Picture& s, const Box& p) {
            const std::optional<TopWindow> w = game->TopWindowNow();
            return w && w->box.width == given.width && w->box.height == given.height && CentredInTheFrame(*w, p) &&
                   GameOnDesktop::IsLicence(s, p);
        },
        "licence-sized-by-the-player");
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "licence-sized-by-the-player");

    // Ended from outside: the size is kept with the windowed choice.
    run->process.Signal(SIGTERM);
    ExpectEndsWell(*run, "SIGTERM");
    const std::string progress = ReadFile(home + "/Tavelin/Progress.txt");
    EXPECT_NE(progress.find("\nwindow windowed\n"), std::string::npos) << progress;
    EXPECT_NE(progress.find("\nwindow-size " + std::to_string(given.width) + " " + std::to_string(given.height) + "\n"),
              std::string::npos)
        << progress;

    // The next start opens the licence in a window of that size, whole on
    // the screen.
    ProgramRun* second = session.StartProgram(home);
    ASSERT_NE(second, nullptr);
    GameOnDesktop again(session, *second);
    licence = again.WaitFor(
        [&](const Picture& s, const Box& p) {
            const std::optional<TopWindow> w = again.TopWindowNow();
            return w && w->box.width == given.width && w->box.height == given.height && CentredInTheFrame(*w, p) &&
                   GameOnDesktop::IsLicence(s, p);
        },
        "second-licence-at-the-kept-size");
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "second-licence-at-the-kept-size");
    window = again.TopWindowNow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->box.Intersect(Screen()), window->box) << Describe(window->box);

    // The window manager's maximise: the whole screen, the picture in the
    // middle of the frame.
    session.Maximise(*window);
    licence = again.WaitFor(
        [&](const Picture& s, const Box& p) {
            const std::optional<TopWindow> w = again.TopWindowNow();
            return w && w->box == Screen() && CentredInTheFrame(*w, p) && GameOnDesktop::IsLicence(s, p);
        },
        "licence-maximised");
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "licence-maximised");
    second->process.Signal(SIGTERM);
    ExpectEndsWell(*second, "SIGTERM");
}

INSTANTIATE_TEST_SUITE_P(Desks, SmallDesktop, ::testing::Values(Desk{640, 480}, Desk{720, 1280}),
                         [](const ::testing::TestParamInfo<Desk>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace desktop
