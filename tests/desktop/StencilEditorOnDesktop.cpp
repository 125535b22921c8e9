// The stencil editor's windows on a desktop, as a modder meets them: the
// play level (F7), a properties window (F6) and a code block (F6 on a
// function) each open beside the windows they belong to, inside the desktop
// and clear of the others where it has room; a failed build marks the line
// of its error in the code block; Alt+F4 closes a window as its close button
// does, with a window manager and without one; and the editor's windows
// close with it. Every place clicked is found from the screen's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "desktop/StencilOnDesktop.h"

namespace desktop {
namespace {

// The committed stencil the editor reads back as it starts, with a
// variable and an engine function whose third body line names nothing.
constexpr char kScript[] =
    "// Stencil script\n\n#Variables\n{\n\tint glow = 0;\n}\n\n"
    "// Function bound to engine\nBehavior\n{\n\tself->glow = 1;\n\tnothing = 2;\n}\n";
// The same stencil with a body that builds.
constexpr char kBuildingScript[] =
    "// Stencil script\n\n#Variables\n{\n\tint glow = 0;\n}\n\n"
    "// Function bound to engine\nBehavior\n{\n\tself->glow = 1;\n}\n";

bool Apart(const Box& a, const Box& b) {
    return a.Right() <= b.left || b.Right() <= a.left || a.Bottom() <= b.top || b.Bottom() <= a.top;
}

class StencilEditorOnDesktop : public StencilDesktopCase {
protected:
    ProgramRun* Start(DesktopSession& session, const char* script = kScript) {
        return StencilDesktopCase::Start(session, script);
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
    const std::vector<Picture::Region> boxes = shown.Regions(CodeBeige(), block->box, 10000);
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

// A function added in the properties window gets a first line from its
// code block; the functions list is committed under it with the function's
// kind changed and back. What is typed in the code block after that and
// committed with its tick reaches that function: the stencil is saved with
// it, and F5 builds it (a wrong line in it is marked), not the body the
// list held before.
TEST_F(StencilEditorOnDesktop, ABodyCommittedAfterItsFunctionsListWasCommittedIsSavedAndBuilt) {
    DesktopSession session({2560, 1440, true});
    ASSERT_TRUE(session.Ready());
    ProgramRun* run = Start(session, kBuildingScript);
    ASSERT_NE(run, nullptr);
    const std::optional<TopWindow> editor = Named(session, "Stencil Editor");
    ASSERT_TRUE(editor);
    ChooseFirstObject(session, *editor);
    session.Key("F6");
    const std::optional<TopWindow> properties = Named(session, "Properties");
    ASSERT_TRUE(properties);
    const std::vector<Box> first = WaitForColumns(session, *properties, 1, 0);
    ASSERT_EQ(first.size(), 3u);
    const int rowHeight = first[1].height;

    // The add button gives a second row of cells: returns, name, kind. The
    // pointer leaves the button so that its hint does not hide the row.
    const std::vector<Box> buttons = RoundButtons(session.Grab(), *properties);
    ASSERT_EQ(buttons.size(), 3u) << "add, remove and commit";
    const Box add = buttons[0];
    const Box commit = buttons[2];
    const auto away = [&] { session.MovePointer(properties->box.CentreX(), properties->box.AtY(0.7)); };
    session.Click(add.CentreX(), add.CentreY());
    away();
    const std::vector<Box> columns = WaitForColumns(session, *properties, 2, rowHeight);
    ASSERT_EQ(columns.size(), 3u);
    const int secondRow = columns[1].top + rowHeight * 3 / 2;
    const Box name{columns[1].left, secondRow - 2, columns[1].width, 4};
    const Box kind{columns[2].left, secondRow - 2, columns[2].width, 4};
    session.Click(name.CentreX(), name.CentreY());
    session.Key("F6");
    const std::optional<TopWindow> block = Named(session, "Code Block");
    ASSERT_TRUE(block);
    Box code, tick;
    WaitForCodeBox(session, *block, code, tick);
    ASSERT_FALSE(code.Empty());
    ASSERT_FALSE(tick.Empty()) << "the code block's tick";
    // The message lines under the box.
    const Box message = block->box.Within(0.0, 0.9, 1.0, 1.0);

    // A first line, committed with the tick: the function is not in the
    // committed list yet, so the body goes to the properties window; the
    // message says where.
    session.Click(code.left + 30, code.top + 10);
    session.Type("self->glow = 2;");
    const Picture before = session.Grab();
    session.Click(tick.CentreX(), tick.CentreY());
    ASSERT_TRUE(session.WaitForScreen([&](const Picture& p) { return p.Difference(before, message) > 1.0; },
                                      "first-body-message"));

    // The kind changed and committed, then back and committed: the list is
    // saved with the function each time.
    for (const std::string saved : {"engine\nDEFAULT\n", "event\nDEFAULT\n"}) {
        session.Click(kind.CentreX(), kind.CentreY());
        session.Key("ctrl+a");
        session.Type(saved.find("engine") == 0 ? "ENGINE" : "EVENT");
        session.Click(commit.CentreX(), commit.CentreY());
        away();
        ASSERT_TRUE(WaitUntil([&] { return SavedScript().find("// Function bound to " + saved) != std::string::npos; }))
            << "the functions list committed with " << saved << SavedScript();
    }

    // More typed, committed with the tick: saved with its function.
    session.Click(code.left + 30, code.top + 10);
    session.Key("ctrl+End");
    session.Key("Return");
    session.Type("nothing = 2;");
    session.Click(tick.CentreX(), tick.CentreY());
    EXPECT_TRUE(WaitUntil([&] {
        const std::string script = SavedScript();
        const std::size_t at = script.find("\nDEFAULT\n");
        return at != std::string::npos && script.find("self->glow = 2;\nnothing = 2;", at) != std::string::npos;
    })) << "the body typed is not saved with its function:\n"
        << SavedScript();

    // F5 builds it: the code block marks its second line, the wrong one.
    session.Click(properties->box.left + 40, properties->box.Bottom() - 60);
    session.Key("F5");
    const std::vector<Picture::Region> marks = WaitForRegions(session, *block, ErrorRed(), 40, "error-mark");
    ASSERT_FALSE(marks.empty()) << "the build took a body without the line typed last";
    session.Keep(session.Grab(), "error-mark");
    const double lineHeight = 0.025 * (block->box.height - 40);  // the frame's title band and edge
    EXPECT_NEAR(marks.front().box.CentreY(), code.top + 1.5 * lineHeight, lineHeight / 2) << "at the second line";

    session.AskToClose(*editor);
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "the editor's windows did not close with it";
    EXPECT_EQ(*status, 0) << run->ErrorText();
    EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
}

// Pixels that differ clearly between two grabs within a box: a drawn
// pointer covers hundreds.
int Changed(const Picture& a, const Picture& b, const Box& within) {
    int n = 0;
    const Box box = within.Intersect(a.Whole());
    for (int y = box.top; y < box.Bottom(); ++y)
        for (int x = box.left; x < box.Right(); ++x) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
        }
    return n;
}

// A window draws its pointer only while it has the keyboard and the pointer
// is over it: a new code block clicked into shows it where the click was
// (not at its edge, where the pointer last stood beside it), and the
// windows behind show none while the pointer passes over them. What the
// pointer's leaving for a free spot of the desktop changes tells where a
// pointer was drawn.
TEST_F(StencilEditorOnDesktop, OnlyTheWindowInFrontWithThePointerOverItDrawsAPointer) {
    DesktopSession session({2560, 1440, true});
    ASSERT_TRUE(session.Ready());
    ProgramRun* run = Start(session);
    ASSERT_NE(run, nullptr);
    const std::optional<TopWindow> editor = Named(session, "Stencil Editor");
    ASSERT_TRUE(editor);
    ChooseFirstObject(session, *editor);
    session.Key("F6");
    const std::optional<TopWindow> properties = Named(session, "Properties");
    ASSERT_TRUE(properties);
    std::vector<Picture::Region> cells = WaitForRegions(session, *properties, CellPaper(), 600, "function-row");
    ASSERT_GE(cells.size(), 3u);
    std::sort(cells.begin(), cells.begin() + 3, [](const auto& a, const auto& b) { return a.box.left < b.box.left; });
    session.Click(cells[1].box.CentreX(), cells[1].box.CentreY());
    session.Key("F6");
    const std::optional<TopWindow> block = Named(session, "Code Block");
    ASSERT_TRUE(block);
    Box code;
    ASSERT_TRUE(session.WaitForScreen(
        [&](const Picture& screen) {
            code = CodeBox(screen, *block);
            return !code.Empty();
        },
        "code-box"));

    // A spot of the desktop no window covers.
    const std::vector<Box> windows = {editor->box, properties->box, block->box};
    std::optional<std::pair<int, int>> free;
    for (int y = 20; y < session.Height() && !free; y += 40)
        for (int x = 20; x < session.Width() && !free; x += 40)
            if (std::none_of(windows.begin(), windows.end(), [&](const Box& w) {
                    return !w.Intersect(Box{x - 60, y - 60, 120, 120}).Empty();
                }))
                free = std::make_pair(x, y);
    ASSERT_TRUE(free) << "no free spot on the desktop";
    const auto leave = [&] {
        session.MovePointer(free->first, free->second);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return session.Grab();
    };

    // The first move and click into the new code block, in its box's lower
    // half (the caret goes to the body's end, far from it).
    const int clickX = code.AtX(0.4), clickY = code.AtY(0.6);
    session.Click(clickX, clickY);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Picture clicked = session.Grab();
    session.Keep(clicked, "pointer-in-code-block");
    const Picture away = leave();
    session.Keep(away, "pointer-away");
    EXPECT_GT(Changed(clicked, away, Box{clickX - 50, clickY - 50, 100, 100}), 100) << "no pointer where it clicked";
    // Out across the right edge, as a hand moves it, the code block keeping
    // the keyboard: the pointer is no longer over it, and it draws none.
    std::vector<std::pair<int, int>> path;
    for (int x = clickX; x < block->box.Right() + 12; x += 24) path.emplace_back(x, clickY);
    path.emplace_back(block->box.Right() + 12, clickY);
    session.MovePointerAlong(path);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Picture past = session.Grab();
    session.Keep(past, "pointer-past-right-edge");
    const Box rightEdge{block->box.Right() - 80, block->box.top, 80, block->box.height};
    EXPECT_LT(Changed(past, leave(), rightEdge), 20) << "the code block draws a pointer at its right edge";

    // The pointer over the windows behind, the code block keeping the
    // keyboard (over their plain backdrop, below their rows): they draw none.
    for (const std::optional<TopWindow>* behind : {&properties, &editor}) {
        const Box w = (*behind)->box;
        session.MovePointer(w.AtX(0.5), w.AtY(0.85));
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const Picture over = session.Grab();
        session.Keep(over, "pointer-over-" + (*behind)->name);
        EXPECT_LT(Changed(over, leave(), w), 20) << (*behind)->name << " draws a pointer behind the code block";
    }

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
