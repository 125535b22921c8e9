// The stencil editor's windows on a desktop, as a modder meets them: the
// play level (F7), a properties window (F6) and a code block (F6 on a
// function) each open beside the windows they belong to, inside the desktop
// and clear of the others where it has room; a failed build marks the line
// of its error in the code block; Alt+F4 closes a window as its close button
// does, with a window manager and without one; and the editor's windows
// close with it. Every place clicked is found from the screen's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "desktop/GameOnDesktop.h"

namespace desktop {
namespace {

// The committed stencil the editor reads back as it starts: the first
// object type of its list, with a variable and an engine function whose
// third body line names nothing.
constexpr char kFirstObjectType[] = "Background";
constexpr char kScript[] =
    "// Stencil script\n\n#Variables\n{\n\tint glow = 0;\n}\n\n"
    "// Function bound to engine\nBehavior\n{\n\tself->glow = 1;\n\tnothing = 2;\n}\n";

// The stencil lists' rows, the panels' paper cells, the code block's box and
// the red plate of the mark at an error's line.
PixelTest ListBlue() { return NearColour(Rgb{120, 210, 240}, 10); }
PixelTest CellPaper() { return NearColour(Rgb{226, 221, 205}, 8); }
PixelTest ErrorRed() { return NearColour(Rgb{216, 58, 44}, 12); }

bool Apart(const Box& a, const Box& b) {
    return a.Right() <= b.left || b.Right() <= a.left || a.Bottom() <= b.top || b.Bottom() <= a.top;
}

class StencilEditorOnDesktop : public ::testing::Test {
protected:
    // The program started on the stencil editor with the stencil above saved.
    ProgramRun* Start(DesktopSession& session) {
        const std::string home = session.NewHome();
        const std::string objects = home + "/Tavelin/Stencils/Objects";
        std::filesystem::create_directories(objects);
        std::ofstream(objects + "/" + kFirstObjectType + ".script") << kScript;
        return session.StartProgram(home, {"--start-screen", "StencilEditor"});
    }

    static std::optional<TopWindow> Named(DesktopSession& session, const std::string& name) {
        return session.WaitForWindow([&](const TopWindow& w) { return w.viewable && w.name == name; }, name);
    }

    // Waits until the window's box shows `test` in at least `pixels` pixels;
    // the regions of such pixels, largest first.
    static std::vector<Picture::Region> WaitForRegions(DesktopSession& session, const TopWindow& window,
                                                       const PixelTest& test, int pixels, const std::string& name) {
        std::vector<Picture::Region> found;
        session.WaitForScreen(
            [&](const Picture& screen) {
                found = screen.Regions(test, window.box.Intersect(screen.Whole()), 4);
                int total = 0;
                for (const Picture::Region& r : found) total += r.pixels;
                return total >= pixels;
            },
            name);
        return found;
    }

    // Clicks the first name of the editor's leftmost list (its objects).
    static void ChooseFirstObject(DesktopSession& session, const TopWindow& editor) {
        std::vector<Picture::Region> lists = WaitForRegions(session, editor, ListBlue(), 20000, "stencil-lists");
        ASSERT_FALSE(lists.empty());
        const Picture::Region* objects = &lists.front();
        for (const Picture::Region& r : lists)
            if (r.pixels > lists.front().pixels / 4 && r.box.left < objects->box.left) objects = &r;
        // 33 rows to a list; the first row's middle.
        session.Click(objects->box.CentreX(), objects->box.top + objects->box.height / 66);
    }
};

TEST_F(StencilEditorOnDesktop, EachWindowOpensBesideItsOwnerAndClosesWithItAndACodeBlockMarksItsError) {
    DesktopSession session({3200, 1800, true});
    ASSERT_TRUE(session.Ready());
    ProgramRun* run = Start(session);
    ASSERT_NE(run, nullptr);
    std::optional<TopWindow> editor = Named(session, "Stencil Editor");
    ASSERT_TRUE(editor);
    WaitForRegions(session, *editor, ListBlue(), 20000, "stencil-lists");

    // F7: the play level beside the editor.
    session.Click(editor->box.CentreX(), editor->box.Bottom() - 12);
    session.Key("F7");
    std::optional<TopWindow> play = Named(session, "SinglePlayer");
    ASSERT_TRUE(play);

    // F6 on a chosen name: its properties beside the editor, clear of both.
    ChooseFirstObject(session, *editor);
    session.Key("F6");
    std::optional<TopWindow> properties = Named(session, "Properties");
    ASSERT_TRUE(properties);

    // F6 on the function's name (the middle of its row's three cells): its
    // code block.
    std::vector<Picture::Region> cells = WaitForRegions(session, *properties, CellPaper(), 600, "function-row");
    ASSERT_GE(cells.size(), 3u);
    std::sort(cells.begin(), cells.begin() + 3, [](const auto& a, const auto& b) { return a.box.left < b.box.left; });
    session.Click(cells[1].box.CentreX(), cells[1].box.CentreY());
    session.Key("F6");
    std::optional<TopWindow> block = Named(session, "Code Block");
    ASSERT_TRUE(block);

    // Where they stand, as the window manager shows them.
    editor = Named(session, "Stencil Editor");
    play = Named(session, "SinglePlayer");
    properties = Named(session, "Properties");
    const Box screen{0, 0, session.Width(), session.Height()};
    const std::vector<std::pair<const char*, Box>> windows = {
        {"editor", editor->box}, {"play", play->box}, {"properties", properties->box}, {"code block", block->box}};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(windows[i].second.Intersect(screen), windows[i].second) << windows[i].first << " inside the desktop";
        for (std::size_t j = i + 1; j < windows.size(); ++j)
            EXPECT_TRUE(Apart(windows[i].second, windows[j].second))
                << windows[i].first << " " << Describe(windows[i].second) << " and " << windows[j].first << " "
                << Describe(windows[j].second);
    }
    session.Keep(session.Grab(), "windows-placed");

    // F5 in the properties window: the build fails, and the code block
    // marks its error's line (the third) with a red plate left of its box.
    session.Click(properties->box.left + 40, properties->box.Bottom() - 60);
    session.Key("F5");
    const std::vector<Picture::Region> marks = WaitForRegions(session, *block, ErrorRed(), 40, "error-mark");
    ASSERT_FALSE(marks.empty());
    const Picture shown = session.Grab();
    session.Keep(shown, "error-mark");
    // The box: the largest region of its beige.
    const std::vector<Picture::Region> boxes = shown.Regions(NearColour(Rgb{196, 189, 173}, 6), block->box, 10000);
    ASSERT_FALSE(boxes.empty());
    const Box text = boxes.front().box;
    const double lineHeight = 0.025 * (block->box.height - 40);  // the frame's title band and edge
    EXPECT_LE(marks.front().box.Right(), text.left + 2) << "left of the box";
    EXPECT_NEAR(marks.front().box.CentreY(), text.top + 2.5 * lineHeight, lineHeight / 2) << "at the third line";

    // Alt+F4 on the code block closes it alone.
    session.Click(block->box.CentreX(), block->box.top + 12);
    session.Key("alt+F4");
    EXPECT_TRUE(WaitUntil([&] { return !session.WindowExists(block->id); })) << "Alt+F4 closes the code block";
    EXPECT_TRUE(session.WindowExists(properties->id));

    // The editor closed: its properties and play windows close with it, and
    // with its last window the program ends.
    session.AskToClose(*editor);
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "the editor's windows did not close with it";
    EXPECT_EQ(*status, 0) << run->ErrorText();
    EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
}

// With no window manager to take Alt+F4, the keys reach the window: they
// close it as its close button does (F4 alone would switch full screen).
TEST_F(StencilEditorOnDesktop, WithoutAWindowManagerAltF4ClosesTheWindowItIsPressedIn) {
    DesktopSession session({1920, 1080, false});
    ASSERT_TRUE(session.Ready());
    ProgramRun* run = Start(session);
    ASSERT_NE(run, nullptr);
    const std::optional<TopWindow> editor = Named(session, "Stencil Editor");
    ASSERT_TRUE(editor);
    ChooseFirstObject(session, *editor);
    session.Key("F6");
    const std::optional<TopWindow> properties = Named(session, "Properties");
    ASSERT_TRUE(properties);
    WaitForRegions(session, *properties, CellPaper(), 600, "function-row");

    session.Click(properties->box.left + 40, properties->box.Bottom() - 60);
    session.Key("alt+F4");
    EXPECT_TRUE(WaitUntil([&] { return !session.WindowExists(properties->id); })) << "Alt+F4 closes the properties";
    const std::optional<TopWindow> still = Named(session, "Stencil Editor");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->box, editor->box) << "the editor stays as it was, not full screen";

    session.Click(editor->box.CentreX(), editor->box.Bottom() - 12);
    session.Key("alt+F4");
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "Alt+F4 on the editor did not end the program";
    EXPECT_EQ(*status, 0) << run->ErrorText();
    EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
}

}  // namespace
}  // namespace desktop
