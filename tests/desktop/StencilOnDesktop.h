#pragma once
// The stencil editor's windows as a modder finds them on the desktop: the
// program started on the editor with a stencil saved for its first object
// type, the lists, the properties window's rows of cells and its round
// buttons, the code block's box and tick, each found from the screen's
// pixels; and the stencil's script as the program saved it.
#include <gtest/gtest.h>

#include <algorithm>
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

    std::string scriptPath;
};

}  // namespace desktop
