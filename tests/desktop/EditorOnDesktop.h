#pragma once
// The level editor's screen as a level maker sees it on the desktop: the
// grid's cells found from their navy (the lattice of the cells shown, each
// cell's place, whether it shows grass or nothing), the tool bar's round
// buttons and the tools below the palette, every place measured from the
// screen's pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "support/ScreenPicture.h"

namespace desktop {

// ---- the editor's colours ----

// An empty cell of the grid: dark navy, darker towards the bottom; the lines
// between cells are lighter and fail the test.
inline PixelTest CellNavy() {
    return [](Rgb p) { return p.r <= 27 && p.g <= 29 && p.b >= 35 && p.b <= 62 && p.b >= p.r + 20; };
}
// The grass tile's green.
inline PixelTest GrassGreen() {
    return [](Rgb p) { return p.g >= 170 && p.g >= p.r + 50 && p.g >= p.b + 30; };
}
// The navy of the tool bar's round buttons.
inline PixelTest ButtonNavy() {
    return [](Rgb p) { return p.b >= 95 && p.b <= 135 && p.r <= 70 && p.g <= 80 && p.b >= p.r + 50; };
}

// ---- what the editor's screen shows ----

// The grid's cells as the screen shows them: the column and row lattice
// found from the empty cells (each a region of its own between the lines).
struct Lattice {
    int left = 0, top = 0;          // the first shown cell's top left
    double pitchX = 0, pitchY = 0;  // from one cell to the next
    int cellWidth = 0, cellHeight = 0;
    int columns = 0, rows = 0;

    Box Cell(int column, int row) const {
        return Box{left + static_cast<int>(column * pitchX), top + static_cast<int>(row * pitchY), cellWidth,
                   cellHeight};
    }
};

// Values within `slack` of each other count as one; gives each group's least.
inline std::vector<int> Grouped(std::vector<int> values, int slack) {
    std::sort(values.begin(), values.end());
    std::vector<int> groups;
    for (int v : values)
        if (groups.empty() || v - groups.back() > slack) groups.push_back(v);
    return groups;
}

inline std::optional<Lattice> GridLattice(const Picture& screen, const Box& picture) {
    if (picture.Empty()) return std::nullopt;
    const Box area = picture.Within(0.29, 0.03, 0.925, 0.76);
    const std::vector<Picture::Region> regions = screen.Regions(CellNavy(), area, 200);
    if (regions.size() < 20) return std::nullopt;
    // Whole empty cells, most of what the grid shows: about the size of the
    // middle one (a scroll bar's dark track is larger, a covered cell smaller).
    const int middle = regions[regions.size() / 2].pixels;
    std::vector<Picture::Region> cells;
    for (const auto& r : regions)
        if (r.pixels * 10 >= middle * 7 && r.pixels * 10 <= middle * 14) cells.push_back(r);
    std::vector<int> lefts, tops, widths, heights;
    for (const auto& c : cells) {
        lefts.push_back(c.box.left);
        tops.push_back(c.box.top);
        widths.push_back(c.box.width);
        heights.push_back(c.box.height);
    }
    std::sort(widths.begin(), widths.end());
    std::sort(heights.begin(), heights.end());
    const int width = widths[widths.size() / 2], height = heights[heights.size() / 2];
    const std::vector<int> columns = Grouped(lefts, width / 3), rows = Grouped(tops, height / 3);
    if (columns.size() < 8 || rows.size() < 6) return std::nullopt;
    // The pitch is the commonest step between neighbours (a line of cells the
    // pointer or a picture covers leaves a gap of two steps).
    auto pitch = [](const std::vector<int>& at) {
        std::vector<int> steps;
        for (std::size_t i = 1; i < at.size(); ++i) steps.push_back(at[i] - at[i - 1]);
        std::sort(steps.begin(), steps.end());
        return static_cast<double>(steps[steps.size() / 2]);
    };
    Lattice lattice;
    lattice.left = columns.front();
    lattice.top = rows.front();
    lattice.pitchX = pitch(columns);
    lattice.pitchY = pitch(rows);
    lattice.columns = static_cast<int>(std::lround((columns.back() - columns.front()) / lattice.pitchX)) + 1;
    lattice.rows = static_cast<int>(std::lround((rows.back() - rows.front()) / lattice.pitchY)) + 1;
    lattice.cellWidth = width;
    lattice.cellHeight = height;
    return lattice;
}

// Whether a cell shows the grass tile (most of its middle green).
inline bool Grass(const Picture& screen, const Lattice& lattice, int column, int row) {
    return screen.Share(GrassGreen(), lattice.Cell(column, row).Within(0.2, 0.3, 0.8, 0.9)) > 0.5;
}
// Whether a cell shows nothing (its middle all navy).
inline bool EmptyCell(const Picture& screen, const Lattice& lattice, int column, int row) {
    return screen.Share(CellNavy(), lattice.Cell(column, row).Within(0.15, 0.15, 0.85, 0.85)) > 0.9;
}

// The tool bar's round buttons at the top left: New, Open, Save, Save As
// (two rows of two), and Play, the large one beside them.
struct ToolBar {
    Box newLevel, open, save, saveAs, play;
};

inline std::optional<ToolBar> FindToolBar(const Picture& screen, const Box& picture) {
    if (picture.Empty()) return std::nullopt;
    std::vector<Picture::Region> regions =
        screen.Regions(ButtonNavy(), picture.Within(0.0, 0.0, 0.3, 0.22), std::max(20, picture.width / 16));
    if (regions.size() < 5) return std::nullopt;
    regions.resize(5);  // largest first: Play, then the four small ones
    std::vector<Box> small;
    for (std::size_t i = 1; i < regions.size(); ++i) small.push_back(regions[i].box);
    if (regions[0].pixels < 2 * regions[1].pixels) return std::nullopt;
    std::sort(small.begin(), small.end(), [](const Box& a, const Box& b) {
        return std::abs(a.top - b.top) > a.height / 2 ? a.top < b.top : a.left < b.left;
    });
    return ToolBar{small[0], small[1], small[2], small[3], regions[0].box};
}

// The tools at the bottom left: zoom, brush and box in a row, under them the
// move tool and the fill; the move tool is the first of the lower row.
inline std::optional<Box> MoveTool(const Picture& screen, const Box& picture) {
    std::vector<Picture::Region> regions =
        screen.Regions(ButtonNavy(), picture.Within(0.0, 0.72, 0.3, 1.0), std::max(20, picture.width / 16));
    if (regions.size() < 5) return std::nullopt;
    regions.resize(5);
    std::vector<Box> tools;
    for (const auto& r : regions) tools.push_back(r.box);
    std::sort(tools.begin(), tools.end(), [](const Box& a, const Box& b) {
        return std::abs(a.top - b.top) > a.height / 2 ? a.top < b.top : a.left < b.left;
    });
    return tools[3];
}

// The gold ring around the chosen tool.
inline bool ToolChosen(const Picture& screen, const Box& tool) {
    const Box ring{tool.left - 5, tool.top - 5, tool.width + 10, tool.height + 10};
    return screen.Count([](Rgb p) { return p.r >= 220 && p.g >= 170 && p.g <= 225 && p.b <= 150; }, ring) >= tool.width;
}

inline bool IsEditor(const Picture& screen, const Box& picture) {
    return FindToolBar(screen, picture).has_value() && GridLattice(screen, picture).has_value();
}

}  // namespace desktop
