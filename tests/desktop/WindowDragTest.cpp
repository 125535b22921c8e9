// A window dragged by its own drawn title band, with the real pointer: the
// button held through a few moves a tenth of a second apart, then let go.
// The window ends exactly as far from where it started as the pointer went,
// whatever the number of moves, on a bare X server and under a window
// manager (which draws no frame of its own around the program's windows).
//
// Two drags a case: one of equal moves, after each of which the pointer
// stands where it stood on the window the program has just moved by the
// move before (the pointer moved, yet not within the window: no move may be
// lost for that), and one back of moves that differ in turn.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

using Steps = std::vector<std::pair<int, int>>;

// A hand's pace: a move every tenth of a second, the button held.
constexpr int kGapMs = 100;

// The rows of the window's drawn frame above its picture: the title band.
// A row belongs to it while the frame's colour of an active window fills
// the middle third of the picture's width (the title's letters and the
// buttons lie elsewhere). Its middle row is well below the edge a resize
// would take.
Box TitleBand(const Picture& screen, const Box& picture) {
    const Box middle = picture.Within(1.0 / 3, 0.0, 2.0 / 3, 1.0);
    const PixelTest frame = ExactColour(Rgb{0x42, 0x42, 0x33});
    int top = picture.top;
    while (top > 0 && screen.Share(frame, Box{middle.left, top - 1, middle.width, 1}) > 0.95) --top;
    return Box{middle.left, top, middle.width, picture.top - top};
}

// The licence's Decline button: the pale plate left of Accept, below the page.
std::optional<Box> DeclineButton(const Picture& screen, const Box& picture) {
    if (picture.Empty()) return std::nullopt;
    const Box below = picture.Within(0.0, 0.8, 0.45, 1.0);
    for (const auto& region : screen.Regions(ButtonPale(), below, picture.width * picture.height / 400))
        if (region.box.top > below.top && region.box.width > picture.width / 10 &&
            region.box.width < picture.width * 3 / 10)
            return region.box;
    return std::nullopt;
}

std::string Describe(const Steps& steps) {
    auto step = [](const std::pair<int, int>& s) {
        return "(" + std::to_string(s.first) + "," + std::to_string(s.second) + ")";
    };
    std::string text = std::to_string(steps.size()) + (steps.size() == 1 ? " move of " : " moves of ");
    if (steps.empty()) return text + "nothing";
    text += step(steps[0]);
    if (steps.size() == 1) return text;
    return text + (steps[1] == steps[0] ? " each" : " and " + step(steps[1]) + " in turn");
}

struct DragCase {
    int moves;
    bool windowManager;
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.moves << " moves" << (c.windowManager ? ", under a window manager" : "");
}

std::string CaseName(const ::testing::TestParamInfo<DragCase>& info) {
    return std::to_string(info.param.moves) + "Moves" + (info.param.windowManager ? "UnderAWindowManager" : "");
}

// The licence in a window on a large desktop, the window manager as asked.
class DragByTitleBand : public DesktopCase, public ::testing::WithParamInterface<DragCase> {
protected:
    DragByTitleBand() : DesktopCase({1920, 1080, GetParam().windowManager}) {}

    // Presses in the middle of the title band, moves by the steps, lets go;
    // then the screen once the game has taken the let-go. That is when it
    // shows the pointer over Decline (the button swells), where the pointer
    // went after it: a frame that takes a later motion has taken every press
    // and let-go before it. The pointer goes to the button where it is drawn
    // now, again when the window is seen elsewhere.
    std::optional<GameOnDesktop::Seen> Drag(const GameOnDesktop::Seen& start, const Steps& steps,
                                            const std::string& name) {
        // The band shows the active frame's colour once the window has the
        // focus, which a window manager may give it a moment after it shows.
        Box band = TitleBand(start.screen, start.picture);
        if (band.height < 20) {
            const std::optional<GameOnDesktop::Seen> active = game->WaitFor(
                [&](const Picture& s, const Box& p) { return p == start.picture && TitleBand(s, p).height >= 20; },
                name + "-title-band");
            if (active) band = TitleBand(active->screen, active->picture);
        }
        EXPECT_GE(band.height, 20) << "no title band found above the picture at " << Describe(start.picture);
        if (band.height < 20) return std::nullopt;
        std::pair<int, int> pointer{band.CentreX(), band.CentreY()};
        Steps path;
        for (const auto& [dx, dy] : steps) {
            pointer = {pointer.first + dx, pointer.second + dy};
            path.push_back(pointer);
        }
        session.DragThrough({band.CentreX(), band.CentreY()}, path, kGapMs);
        return game->WaitFor(
            [&](const Picture& s, const Box& p) {
                const std::optional<Box> button = DeclineButton(s, p);
                if (!button) return false;
                if (!button->Contains(pointer.first, pointer.second)) {
                    pointer = {button->CentreX(), button->CentreY()};
                    session.MovePointer(pointer.first, pointer.second);
                    return false;
                }
                return button->width >= declineWidth + 4;
            },
            name);
    }

    // The window moved by the pointer's whole way, to the pixel.
    static void ExpectMovedBy(const Box& before, const Box& after, const Steps& steps) {
        int wantX = 0, wantY = 0;
        for (const auto& [dx, dy] : steps) {
            wantX += dx;
            wantY += dy;
        }
        const int dx = after.left - before.left, dy = after.top - before.top;
        EXPECT_TRUE(dx == wantX && dy == wantY)
            << "a drag of " << Describe(steps) << " by the title band moved the window by (" << dx << "," << dy
            << "), not (" << wantX << "," << wantY << "): it ended (" << dx - wantX << "," << dy - wantY
            << ") off the place the pointer let go of it";
    }

    int declineWidth = 0;
};

TEST_P(DragByTitleBand, TheWindowEndsWhereThePointerLetGo) {
    const int moves = GetParam().moves;
    const std::optional<GameOnDesktop::Seen> licence = game->LicenceInAWindow();
    ASSERT_TRUE(licence);
    const std::optional<Box> decline = DeclineButton(licence->screen, licence->picture);
    ASSERT_TRUE(decline) << "no Decline button found";
    declineWidth = decline->width;

    // Down and right by equal moves.
    const Steps even(static_cast<std::size_t>(moves), {16, 10});
    const std::optional<GameOnDesktop::Seen> moved = Drag(*licence, even, "after-the-even-drag");
    ASSERT_TRUE(moved);
    ExpectMovedBy(licence->picture, moved->picture, even);

    // Back up and left by moves that differ in turn.
    Steps differing;
    for (int i = 0; i < moves; ++i) differing.push_back(i % 2 == 0 ? std::pair{-10, -16} : std::pair{-16, -10});
    const std::optional<GameOnDesktop::Seen> back = Drag(*moved, differing, "after-the-drag-back");
    ASSERT_TRUE(back);
    ExpectMovedBy(moved->picture, back->picture, differing);

    run->process.Signal(SIGTERM);
    EXPECT_EQ(run->EndFault("SIGTERM did not end the program"), "");
}

INSTANTIATE_TEST_SUITE_P(Desktop, DragByTitleBand,
                         ::testing::Values(DragCase{1, false}, DragCase{2, false}, DragCase{3, false},
                                           DragCase{4, false}, DragCase{5, false}, DragCase{6, false},
                                           DragCase{20, false}, DragCase{1, true}, DragCase{2, true}, DragCase{3, true},
                                           DragCase{4, true}, DragCase{5, true}, DragCase{6, true}, DragCase{20, true}),
                         CaseName);

}  // namespace
}  // namespace desktop
