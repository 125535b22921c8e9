#pragma once
// The stencil editor's windows as a modder finds them on the desktop: the
// program started on the editor with a stencil saved for its first object
// type, the lists, the properties window's rows of cells and its round
// buttons, the code block's box and tick, each found from the screen's
// pixels; the way a modder opens a function's code block, and a wait until
// the program has taken every input given; and the stencil's script as the
// program saved it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "desktop/GameOnDesktop.h"

namespace desktop {

// The first object type of the editor's list, whose stencil the cases save.
inline constexpr char kFirstObjectType[] = "Background";

// A stencil whose one function, an engine function named "Behavior", has a
// body of one line.
inline constexpr char kOneEngineFunctionScript[] =
    "// Stencil script\n\n#Variables\n{\n\tint glow = 0;\n}\n\n"
    "// Function bound to engine\nBehavior\n{\n\tself->glow = 1;\n}\n";

// The stencil lists' rows, the panels' paper cells, the code block's box and
// the red plate of the mark at an error's line.
inline PixelTest ListBlue() { return NearColour(Rgb{120, 210, 240}, 10); }
inline PixelTest CellPaper() { return NearColour(Rgb{226, 221, 205}, 8); }
inline PixelTest CodeBeige() { return NearColour(Rgb{196, 189, 173}, 6); }
inline PixelTest ErrorRed() { return NearColour(Rgb{216, 58, 44}, 12); }

class StencilDesktopCase : public ::testing::Test {
protected:
    // The program started on the stencil editor with the script saved as
    // the first object type's stencil.
    ProgramRun* Start(DesktopSession& session, const char* script) {
        const std::string home = session.NewHome();
        const std::string objects = home + "/Tavelin/Stencils/Objects";
        std::filesystem::create_directories(objects);
        scriptPath = objects + "/" + kFirstObjectType + ".script";
        std::ofstream(scriptPath) << script;
        return session.StartProgram(home, {"--start-screen", "StencilEditor"});
    }

    // The editor closed: its windows close with it and the program ends
    // well.
    static void CloseAndExpectEndsWell(DesktopSession& session, ProgramRun& run, const TopWindow& editor) {
        session.AskToClose(editor);
        const std::optional<int> status = run.process.WaitExit();
        ASSERT_TRUE(status) << "the editor's windows did not close with it";
        EXPECT_EQ(*status, 0) << run.ErrorText();
        EXPECT_FALSE(run.SanitizerReported()) << run.ErrorText();
    }

    // The stencil's script as saved now.
    std::string SavedScript() const {
        std::ifstream in(scriptPath);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

    // The round buttons in the top band of a window, left to right (the
    // properties window's add, remove and commit; the code block's tick):
    // pale discs about as high as wide, unlike the wide tab buttons.
    static std::vector<Box> RoundButtons(const Picture& screen, const TopWindow& window) {
        std::vector<Box> found;
        const Box band = window.box.Within(0.3, 0.0, 1.0, 0.2).Intersect(screen.Whole());
        for (const Picture::Region& r : screen.Regions(ButtonPale(), band, 40))
            if (std::abs(r.box.width - r.box.height) * 4 <= r.box.width) found.push_back(r.box);
        std::sort(found.begin(), found.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
        return found;
    }

    // Waits until the window's rows of cells reach `rows` rows of
    // `rowHeight` (0: any); its three columns (returns, name, kind) left to
    // right, each a region of the rows' paper (the rows touch): the three
    // largest, as a cell's letters may cut a piece off its paper.
    static std::vector<Box> WaitForColumns(DesktopSession& session, const TopWindow& window, int rows, int rowHeight) {
        std::vector<Box> columns;
        session.WaitForScreen(
            [&](const Picture& screen) {
                columns.clear();
                for (const Picture::Region& r : screen.Regions(CellPaper(), window.box.Intersect(screen.Whole()), 150))
                    if (r.box.height >= rows * rowHeight - 2 && columns.size() < 3) columns.push_back(r.box);
                return columns.size() == 3;
            },
            std::to_string(rows) + "-rows");
        std::sort(columns.begin(), columns.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
        return columns;
    }

    // The code block's box: the largest region of its beige.
    static Box CodeBox(const Picture& screen, const TopWindow& block) {
        const std::vector<Picture::Region> boxes =
            screen.Regions(CodeBeige(), block.box.Intersect(screen.Whole()), 10000);
        return boxes.empty() ? Box{} : boxes.front().box;
    }

    // Waits until the code block shows its box and, above it, its tick (the
    // scroll bar's arrows are pale as well); both empty when it did not.
    static void WaitForCodeBox(DesktopSession& session, const TopWindow& block, Box& code, Box& tick) {
        std::vector<Box> ticks;
        session.WaitForScreen(
            [&](const Picture& screen) {
                code = CodeBox(screen, block);
                ticks.clear();
                for (const Box& b : RoundButtons(screen, block))
                    if (b.Bottom() <= code.top) ticks.push_back(b);
                return !code.Empty() && ticks.size() == 1;
            },
            "code-block");
        tick = ticks.size() == 1 ? ticks[0] : Box{};
    }

    // The windows a modder opens to edit a function's body: the editor, the
    // first object's properties window (F6 on its name) and, F6 on its
    // function's name, that function's code block, with the block's box and
    // tick. The case has failed when one did not show.
    struct CodeBlockWindows {
        std::optional<TopWindow> editor, properties, block;
        Box code, tick;
        // The properties window's three columns (returns, name, kind) and
        // its commit button.
        std::vector<Box> columns;
        Box commit;
    };
    // The editor and the first object's properties window (F6 on its name),
    // with its columns and commit button.
    static void OpenFirstProperties(DesktopSession& session, CodeBlockWindows& w) {
        w.editor = Named(session, "Stencil Editor");
        ASSERT_TRUE(w.editor);
        ChooseFirstObject(session, *w.editor);
        session.Key("F6");
        w.properties = Named(session, "Properties");
        ASSERT_TRUE(w.properties);
        w.columns = WaitForColumns(session, *w.properties, 1, 0);
        ASSERT_EQ(w.columns.size(), 3u) << "returns, name and kind";
        const std::vector<Box> buttons = RoundButtons(session.Grab(), *w.properties);
        ASSERT_EQ(buttons.size(), 3u) << "add, remove and commit";
        w.commit = buttons[2];
    }
    static void OpenFirstFunctionsCodeBlock(DesktopSession& session, CodeBlockWindows& w) {
        ASSERT_NO_FATAL_FAILURE(OpenFirstProperties(session, w));
        session.Click(w.columns[1].CentreX(), w.columns[1].CentreY());
        session.Key("F6");
        w.block = Named(session, "Code Block");
        ASSERT_TRUE(w.block);
        WaitForCodeBox(session, *w.block, w.code, w.tick);
        ASSERT_FALSE(w.code.Empty());
        ASSERT_FALSE(w.tick.Empty()) << "the code block's tick";
    }

    // Whether the screen shows the window's pointer at a spot of the code
    // box's lower part, where a body of one short line leaves nothing but
    // the box's beige.
    static bool PointerInBox(const Picture& screen, int x, int y) {
        return screen.Count(NotTest(CodeBeige()), Box{x - 40, y - 40, 80, 80}) > 100;
    }

    // Waits (within `limit` for each of its steps) until the program has
    // taken all input given so far. A held click beside the code box, where
    // nothing answers, takes the keyboard from the box; then the pointer,
    // moved to two spots of the box's lower part in turn, is drawn at the
    // second: the program takes the input in the order it came, and draws
    // the pointer where a frame read it.
    static bool CaughtUp(DesktopSession& session, const Box& code, std::chrono::milliseconds limit = kLongestWait) {
        session.Click(code.left - 25, code.CentreY());
        for (const double along : {0.3, 0.7}) {
            const int x = code.AtX(along), y = code.AtY(0.7);
            session.MovePointer(x, y);
            if (!session.WaitForScreen([&](const Picture& screen) { return PointerInBox(screen, x, y); },
                                       "pointer-in-the-box", limit))
                return false;
        }
        return true;
    }

    // The body of the script's last function (the one the cases' stencils
    // hold) as the stencil's script holds it now: everything between its
    // opening brace and the script's last closing one, which the program
    // writes straight after the body. Nothing when the script holds no
    // such function.
    std::optional<std::string> SavedLastBody(const std::string& function) const {
        const std::string script = SavedScript();
        const std::string head = function + "\n{";
        const std::size_t from = script.rfind(head);
        const std::size_t to = script.find_last_of('}');
        if (from == std::string::npos || to == std::string::npos || to < from + head.size()) return std::nullopt;
        return script.substr(from + head.size(), to - from - head.size());
    }

    std::string scriptPath;
};

}  // namespace desktop
