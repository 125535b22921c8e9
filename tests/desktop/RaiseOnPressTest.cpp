// With no window manager, a press raises the window it lands in: the stencil
// editor clicked after its play level (F7) opened over it comes back in front.
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

class RaiseOnPress : public DesktopCase {
protected:
    RaiseOnPress() : DesktopCase({1280, 720, false}, {"--start-screen", "StencilEditor"}) {}

    // Bottom to top, the index of the window of that id among the shown ones.
    int StackPlace(unsigned long id) {
        int place = 0;
        for (const TopWindow& w : session.Windows()) {
            if (!w.viewable) continue;
            if (w.id == id) return place;
            ++place;
        }
        return -1;
    }
};

TEST_F(RaiseOnPress, ClickingAWindowBehindAnotherBringsItToTheFront) {
    auto named = [&](const std::string& name) {
        return session.WaitForWindow([&](const TopWindow& w) { return w.viewable && w.name == name; }, name);
    };
    const std::optional<TopWindow> editor = named("Stencil Editor");
    ASSERT_TRUE(editor);
    // F7 in the editor: the play level opens, over part of it.
    session.Click(editor->box.CentreX(), editor->box.Bottom() - 12);
    session.Key("F7");
    const std::optional<TopWindow> play = named("SinglePlayer");
    ASSERT_TRUE(play);
    const Box overlap = editor->box.Intersect(play->box);
    ASSERT_FALSE(overlap.Empty()) << "the play window " << Describe(play->box) << " leaves the editor "
                                  << Describe(editor->box) << " whole";
    ASSERT_GT(StackPlace(play->id), StackPlace(editor->id)) << "the play level opens in front";
    session.Keep(session.Grab(), "play-over-the-editor");

    // A press on the editor where the play window leaves it: its frame's
    // title band, or its far side.
    std::optional<std::pair<int, int>> spot;
    for (const std::pair<int, int>& p : {std::pair{editor->box.left + 40, editor->box.top + 15},
                                         std::pair{editor->box.Right() - 80, editor->box.top + 15},
                                         std::pair{editor->box.left + 40, editor->box.Bottom() - 12},
                                         std::pair{editor->box.Right() - 80, editor->box.Bottom() - 12}})
        if (!play->box.Contains(p.first, p.second)) {
            spot = p;
            break;
        }
    ASSERT_TRUE(spot) << "no part of the editor's frame is free to click";
    session.Click(spot->first, spot->second);
    EXPECT_TRUE(WaitUntil([&] { return StackPlace(editor->id) > StackPlace(play->id); }))
        << "the editor stays behind the play window";
    session.Keep(session.Grab(), "editor-in-front");

    session.AskToClose(*editor);
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "the editor's windows did not close with it";
    EXPECT_EQ(*status, 0) << run->ErrorText();
}

}  // namespace
}  // namespace desktop
