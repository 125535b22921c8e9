// The message start-up has for the player (its data folder read-only:
// levels cannot be saved) is shown where it hides nothing of the game: the
// display library places the box itself, about a third of the way down the
// screen, which on a tall desktop is over the middle of the start-up window.
// The box is read while nothing of the program's own lies under it, and the
// game goes on to its first screen once the player has read it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

class StartupMessage : public ::testing::Test {
protected:
    // A tall desktop, where the box's place and the centred start-up window
    // overlap the most; no window manager to move either of them.
    StartupMessage() : session({1280, 1024, false}) {}

    DesktopSession session;
};

TEST_F(StartupMessage, CoversNothingOfTheGamesWindows) {
    ASSERT_TRUE(session.Ready());
    const std::string home = session.NewHome();
    std::filesystem::create_directories(home + "/Tavelin");
    ProgramRun* run = session.StartProgram(home, {}, {}, home + "/Tavelin");
    ASSERT_NE(run, nullptr) << "the program did not start";
    const pid_t program = run->process.Pid();

    const std::optional<TopWindow> box = session.WaitForWindow(
        [&](const TopWindow& w) { return w.viewable && w.name == "Glimmerfall" && w.pid != program; },
        "levels-cannot-be-saved-message");
    ASSERT_TRUE(box) << run->ErrorText();
    EXPECT_NE(run->ErrorText().find("levels will not be saved"), std::string::npos) << run->ErrorText();

    // Every other window shown on this desktop is the program's (the
    // start-up window, or a game window): none lies under the box. The box
    // waits for the player, so what is shown now stays until it is read.
    const Picture seen = session.Grab();
    for (const TopWindow& w : session.Windows()) {
        if (!w.viewable || w.id == box->id) continue;
        const Box covered = w.box.Intersect(box->box);
        EXPECT_TRUE(covered.Empty()) << "the message box at " << Describe(box->box) << " covers " << Describe(covered)
                                     << " of the window \"" << w.name << "\" at " << Describe(w.box);
    }
    session.Keep(seen, "message-box");

    // Read and closed with its button (found on the screen: what differs from
    // the box's ground below its line of text): the game opens its first
    // window, and ends as a quit does.
    const Rgb ground = seen.At(box->box.left + 2, box->box.Bottom() - 3);
    const std::vector<Picture::Region> parts =
        seen.Regions(NotTest(ExactColour(ground)), box->box.Within(0.0, 0.45, 1.0, 1.0), 50);
    ASSERT_FALSE(parts.empty()) << "no button in the message box " << Describe(box->box);
    session.Click(parts.front().box.CentreX(), parts.front().box.CentreY());
    const std::optional<TopWindow> game = session.WaitForWindow(
        [&](const TopWindow& w) { return w.viewable && w.pid == program && w.box.width > 400; }, "first-screen");
    EXPECT_TRUE(game) << "no game window after the message was read\n" << run->ErrorText();
    EXPECT_FALSE(session.WindowExists(box->id)) << "the message box stays after Return";
    run->process.Signal(SIGTERM);
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "the program did not end after SIGTERM";
    EXPECT_EQ(*status, 0) << run->ErrorText();
    EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
}

}  // namespace
}  // namespace desktop
