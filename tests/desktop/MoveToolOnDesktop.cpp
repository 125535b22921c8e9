// The level editor's move tool as a level maker uses it on a real X server:
// a block lifted, put down again by a click beside it, and the next
// selection dragged at once, by a quick hand (8 ms from one cell to the
// next) or as fast as xdotool goes (the press, the moves and the let-go in
// one go, all between two frames). The selection runs from the cell where
// the button went down to the cell where it came up, however far the
// pointer had gone by the frame after the press. What is chosen is read
// from the screen: the chosen cells show the move tool's mark over the
// grid's navy. Every place is found from the screen's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "desktop/DesktopCase.h"
#include "desktop/EditorOnDesktop.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;
using Cell = std::pair<int, int>;  // column, row as the view shows them

// The cells a case looks at: the upper rows, clear of the level start
// (the first columns, low down), of the pointer's resting cell (0, 0) and
// of the column right of them, where a click puts a block down.
constexpr int kFirstColumn = 2, kLastColumn = 14, kFirstRow = 1, kLastRow = 5;

// The cells of the rectangle from one corner to the other, both included.
std::set<Cell> Rectangle(Cell from, Cell to) {
    std::set<Cell> cells;
    for (int c = std::min(from.first, to.first); c <= std::max(from.first, to.first); ++c)
        for (int r = std::min(from.second, to.second); r <= std::max(from.second, to.second); ++r) cells.insert({c, r});
    return cells;
}

std::string Named(const std::set<Cell>& cells) {
    std::string text;
    for (const auto& [c, r] : cells) text += "(" + std::to_string(c) + "," + std::to_string(r) + ") ";
    return text.empty() ? "none" : text;
}

class MoveToolOnDesktop : public DesktopCase {
protected:
    MoveToolOnDesktop() : DesktopCase({1280, 720, false}, {"--start-screen", "LevelEditor"}) {}

    // The cells of the looked-at area that show something over the navy:
    // the move tool's mark, as none of them holds a tile.
    std::set<Cell> Chosen(const Picture& screen) const {
        std::set<Cell> cells;
        for (int c = kFirstColumn; c <= kLastColumn; ++c)
            for (int r = kFirstRow; r <= kLastRow; ++r)
                if (!EmptyCell(screen, *grid, c, r)) cells.insert({c, r});
        return cells;
    }

    std::pair<int, int> Centre(Cell cell) const {
        const Box box = grid->Cell(cell.first, cell.second);
        return {box.CentreX(), box.CentreY()};
    }

    void PointerAside() {
        const auto [x, y] = Centre({0, 0});
        session.MovePointer(x, y);
    }

    // The chosen cells once they have stood unchanged for a second and a
    // half (a busy program shows a let-go late) with some cell chosen.
    std::set<Cell> SettledChoice(const std::string& name) {
        std::optional<std::set<Cell>> last;
        auto lastChange = std::chrono::steady_clock::now();
        const std::optional<GameOnDesktop::Seen> seen = game->WaitFor(
            [&](const Picture& s, const Box&) {
                const std::set<Cell> now = Chosen(s);
                if (!last || now != *last) {
                    last = now;
                    lastChange = std::chrono::steady_clock::now();
                }
                return !now.empty() && std::chrono::steady_clock::now() - lastChange > 1500ms;
            },
            name);
        if (!seen) return {};
        session.Keep(seen->screen, name);
        return *last;
    }

    // A lifted block put down by a click beside it, held as a hand holds
    // it: the block's cells show nothing chosen any more.
    void DropByAClickBeside(const std::set<Cell>& block, Cell beside, const std::string& name) {
        const auto [x, y] = Centre(beside);
        session.Click(x, y);
        PointerAside();
        ASSERT_TRUE(game->WaitFor(
            [&](const Picture& s, const Box&) {
                for (const Cell& cell : block)
                    if (!EmptyCell(s, *grid, cell.first, cell.second)) return false;
                return true;
            },
            name))
            << "the click beside the block did not put it down";
    }

    std::optional<Lattice> grid;
};

TEST_F(MoveToolOnDesktop, ADragRightAfterADropChoosesFromWhereItWasPressed) {
    const std::optional<GameOnDesktop::Seen> editor = game->WaitForSteady(&IsEditor, "editor");
    ASSERT_TRUE(editor);
    grid = GridLattice(editor->screen, editor->picture);
    ASSERT_TRUE(grid);
    // A cell beside the looked-at ones, right of them: a click there puts a
    // block down.
    ASSERT_GT(grid->columns, kLastColumn + 1);
    ASSERT_GT(grid->rows, kLastRow);
    PointerAside();
    ASSERT_TRUE(game->WaitFor([&](const Picture& s, const Box&) { return Chosen(s).empty(); }, "cells-empty"))
        << "the cells looked at are not all empty";

    const std::optional<Box> move = MoveTool(editor->screen, editor->picture);
    ASSERT_TRUE(move);
    ASSERT_TRUE(game->ClickUntil(
        *move, [&](const Picture& s, const Box&) { return ToolChosen(s, *move); },
        [&](const Picture& s, const Box&) { return !ToolChosen(s, *move); }, "move-tool"));
    PointerAside();

    // The first block, dragged out at a hand's pace.
    const Cell firstFrom{3, 1}, firstTo{4, 2};
    session.DragThrough(Centre(firstFrom), {Centre(firstTo)}, 150);
    PointerAside();
    std::set<Cell> block = Rectangle(firstFrom, firstTo);
    ASSERT_EQ(SettledChoice("first-block"), block) << "the first block, dragged at a hand's pace";

    // Drags right after a drop: each from `from` through the cells between
    // to `to`; the quick ones a cell every 8 ms, the instant ones in one go.
    struct Drag {
        Cell from, to;
        bool instant;
    };
    const Drag drags[] = {
        {{5, 1}, {11, 4}, false}, {{6, 2}, {12, 5}, true}, {{4, 1}, {10, 3}, false},
        {{7, 3}, {13, 5}, true},  {{3, 2}, {9, 5}, false},
    };
    int round = 0;
    for (const Drag& d : drags) {
        const std::string step = "drag-" + std::to_string(++round) + (d.instant ? "-instant" : "-quick");
        SCOPED_TRACE(step);
        ASSERT_NO_FATAL_FAILURE(DropByAClickBeside(block, {kLastColumn + 1, kLastRow}, step + "-dropped"));
        std::vector<std::pair<int, int>> path;
        const int steps = std::max(d.to.first - d.from.first, d.to.second - d.from.second);
        for (int i = 1; i <= steps; ++i)
            path.push_back(Centre({d.from.first + (d.to.first - d.from.first) * i / steps,
                                   d.from.second + (d.to.second - d.from.second) * i / steps}));
        const auto [x, y] = Centre(d.from);
        if (d.instant) {
            std::vector<std::string> argv = {
                "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.1", "mousedown", "1"};
            for (const auto& [px, py] : path)
                argv.insert(argv.end(), {"mousemove", std::to_string(px), std::to_string(py)});
            argv.insert(argv.end(), {"mouseup", "1"});
            session.InOneGo(argv);
        } else {
            session.DragThrough({x, y}, path, 8);
        }
        PointerAside();
        block = Rectangle(d.from, d.to);
        const std::set<Cell> chosen = SettledChoice(step);
        EXPECT_EQ(chosen, block) << "chosen: " << Named(chosen) << "; dragged from (" << d.from.first << ","
                                 << d.from.second << ") to (" << d.to.first << "," << d.to.second << ")";
        if (chosen.empty()) break;
    }

    run->process.Signal(SIGTERM);
    ExpectEndsWell(*run, "SIGTERM");
}

}  // namespace
}  // namespace desktop
