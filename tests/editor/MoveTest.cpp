// The move tool driven through the grid's dispatch: selecting, lifting,
// dragging, dropping, deleting and select-all, with their undo steps.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "editor/MoveTool.h"
#include "editor/ToolWorld.h"
#include "widgets/TabManager.h"

using namespace tooltest;
using MoveVars = ObjectData::MoveTool::Variables;

namespace {

// Each test starts with the tool at index 3 chosen and a 12 by 6 level whose cells are all
// non-zero, so any cell a test clears or moves shows up against the snapshot in level.
class MoveTest : public ToolWorld {
protected:
    void SetUp() override {
        ToolWorld::SetUp();
        Lv().ToolCursor = 3;
        // A recognisable level: cell (c, r) holds 1 + (c + r) % 7.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 12; ++c) Grid().SetCell(static_cast<float>(c), static_cast<float>(r), 1 + (c + r) % 7);
        // The snapshot is row-major with 12 columns. Tests compare whole grids against it after
        // undo, so a step that leaves any cell changed fails there.
        level = Cells(Grid());
    }
    MoveVars& Move() { return ToolVars<MoveVars>(3); }
    // Reads the snapshot at column c, row r, index r * 12 + c. For example, (3, 2) is index 27 and
    // holds 1 + 5 % 7 = 6.
    int Original(int c, int r) { return level[static_cast<std::size_t>(r * 12 + c)]; }
    std::vector<int> level;
};

TEST_F(MoveTest, AClickLiftsOneCellAndEitherCornerSelectsTheSameCells) {
    // A press and release on one cell lifts it into a 1 by 1 box and leaves 0 in the grid behind
    // it.
    Click(3.5f, 2.5f);
    ASSERT_NE(Move().box, nullptr);
    EXPECT_EQ(Move().boxWidth, 1);
    EXPECT_EQ(Move().boxHeight, 1);
    EXPECT_EQ(Move().box[0], Original(3, 2));
    EXPECT_EQ(Grid().GetCell(3, 2), 0);
    EXPECT_EQ(Grid().UndoCount(), 0u) << "the step waits for the drop";
    EXPECT_FALSE(Grid().GetValidFlag());

    // The same rectangle is selected three ways: top-left to bottom-right, the reverse, and
    // bottom-left to top-right. Columns 1 to 3 and rows 1 to 2 give 3 by 2 each time.
    for (auto [from, to] : std::vector<std::pair<D3DXVECTOR2, D3DXVECTOR2>>{
             {{1.5f, 1.5f}, {3.5f, 2.5f}}, {{3.5f, 2.5f}, {1.5f, 1.5f}}, {{1.5f, 2.5f}, {3.5f, 1.5f}}}) {
        Right(true);  // drops whatever is lifted
        Frame();
        Right(false);
        Frame();
        Fresh(12, 6);
        // The grid is refilled from the snapshot, so each corner order starts from the same level
        // whatever the previous pass dropped.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 12; ++c) Grid().SetCell(static_cast<float>(c), static_cast<float>(r), Original(c, r));
        Drag({from, to});
        ASSERT_NE(Move().box, nullptr);
        EXPECT_EQ(Move().boxWidth, 3) << "the far corner's column is included";
        EXPECT_EQ(Move().boxHeight, 2);
        EXPECT_EQ(Move().box[0], Original(1, 1));
        // The box is row-major with boxWidth columns, so index 5 is row 1, column 2 of the box,
        // which is cell (3, 2).
        EXPECT_EQ(Move().box[5], Original(3, 2));
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(Grid().GetCell(c, 2), 0);
    }
}

TEST_F(MoveTest, MovingABlockThreeColumnsIsOneStepWithUndoAndRedo) {
    Grid().SetValidFlag(true);
    Drag({{1.5f, 1.5f}, {3.5f, 2.5f}});
    // The second drag starts inside the block and moves 3 columns, so its top-left goes from (1.5,
    // 1.5) to (4.5, 1.5).
    Drag({{2.5f, 2.25f}, {3.5f, 2.25f}, {5.5f, 2.25f}});
    EXPECT_EQ(Move().boxPosition, D3DXVECTOR2(4.5f, 1.5f));
    EXPECT_FALSE(Move().moving);
    Right(true);
    Frame();
    Right(false);
    Frame();
    EXPECT_EQ(Move().box, nullptr);
    ASSERT_EQ(Grid().UndoCount(), 1u);
    // The expected level clears columns 1 to 3 of rows 1 and 2, then writes their originals three
    // columns right, into columns 4 to 6.
    std::vector<int> moved = level;
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c) moved[static_cast<std::size_t>(r * 12 + c)] = 0;
        for (int c = 1; c <= 3; ++c) moved[static_cast<std::size_t>(r * 12 + c + 3)] = Original(c, r);
    }
    EXPECT_EQ(Cells(Grid()), moved);
    Undo();
    EXPECT_EQ(Cells(Grid()), level);
    // Undo brings back the valid flag set before the lift, and redo clears it again.
    EXPECT_TRUE(Grid().GetValidFlag());
    Redo();
    EXPECT_EQ(Cells(Grid()), moved);
    EXPECT_FALSE(Grid().GetValidFlag());
}

TEST_F(MoveTest, APressOutsideTheBlockDropsItAndStartsANewSelection) {
    Drag({{1.5f, 1.5f}, {2.5f, 2.5f}});
    // (8.5, 4.5) lies outside the block over columns 1 to 2 and rows 1 to 2, so the press there
    // drops the block.
    At(8.5f, 4.5f);
    Frame();
    Left(true);
    Frame();  // drops the block where it was lifted
    EXPECT_EQ(Move().box, nullptr);
    EXPECT_EQ(Grid().UndoCount(), 1u);
    EXPECT_EQ(Cells(Grid()), level) << "dropped where it was lifted";
    Frame();  // still held: a new selection
    // Moving one column right while still held turns the press into a selection over columns 8 to
    // 9 of row 4.
    At(9.5f, 4.5f);
    Frame();
    Left(false);
    Frame();
    ASSERT_NE(Move().box, nullptr);
    EXPECT_EQ(Move().boxWidth, 2);
    EXPECT_EQ(Move().boxHeight, 1);
}

// A selection starts where its press was made, however far the pointer has
// gone by the next frame: a quick drag right after a block was put down (by
// a click outside it, by the right button), and the press that puts the
// block down going on as a drag, each select from their press to their
// let-go.
TEST_F(MoveTest, ASelectionAfterADropStartsWhereItsPressWasMade) {
    // The third way is empty because the next drag's press at (5.5, 1.5) lies outside the block
    // and drops it itself.
    const std::vector<std::pair<const char*, std::function<void()>>> drops = {
        {"a click outside the block", [&] { Click(10.5f, 0.5f); }},
        {"the right button", [&] { RightClick(); }},
        {"the drag's own press", [] {}},
    };
    for (const auto& [how, drop] : drops) {
        SCOPED_TRACE(how);
        Drag({{1.5f, 1.5f}, {2.5f, 2.5f}});
        ASSERT_NE(Move().box, nullptr);
        drop();
        // The selection runs from its press at column 5, row 1 to the release at column 8, row 4,
        // giving 4 by 4. The point between them does not move its start.
        Drag({{5.5f, 1.5f}, {6.5f, 2.5f}, {8.5f, 4.5f}});
        ASSERT_NE(Move().box, nullptr);
        EXPECT_EQ(Move().boxPosition, D3DXVECTOR2(5.5f, 1.5f));
        EXPECT_EQ(Move().boxWidth, 4);
        EXPECT_EQ(Move().boxHeight, 4);
        RightClick();
        // Two undos remove the two move steps, one for each block dropped.
        Undo();
        Undo();
        ASSERT_EQ(Cells(Grid()), level);
    }
}

TEST_F(MoveTest, TheRightButtonAndASwitchOfToolDropTheBlockWhereItLies) {
    for (bool byRightButton : {true, false}) {
        SCOPED_TRACE(byRightButton);
        Lv().ToolCursor = 3;
        Drag({{1.5f, 1.5f}, {1.5f, 1.5f}});
        // The one-cell block at (1, 1) is dragged 3 columns, so it lies on (4, 1) when it is
        // dropped.
        Drag({{1.75f, 1.75f}, {4.75f, 1.75f}});
        if (byRightButton) {
            Right(true);
            Frame();
            Right(false);
        } else {
            // Choosing tool 0 and running the next frame drops the block where it lies.
            Lv().ToolCursor = 0;
        }
        Frame();
        EXPECT_EQ(Move().box, nullptr);
        EXPECT_TRUE(Move().SelectingArea);
        EXPECT_EQ(Grid().GetCell(4, 1), Original(1, 1));
        EXPECT_EQ(Grid().GetCell(1, 1), 0);
        Undo();
        EXPECT_EQ(Cells(Grid()), level);
    }
}

TEST_F(MoveTest, DeleteIsOneStepAndWithNothingLiftedChangesNothing) {
    Key(SDL_SCANCODE_DELETE, true);
    At(2.5f, 2.5f);
    Frame();
    Key(SDL_SCANCODE_DELETE, false);
    Frame();
    EXPECT_EQ(Cells(Grid()), level);
    EXPECT_EQ(Grid().UndoCount(), 0u);

    // Columns 1 to 3 and rows 1 to 3 are lifted, and Delete then discards them as one step.
    Drag({{1.5f, 1.5f}, {3.5f, 3.5f}});
    Key(SDL_SCANCODE_DELETE, true);
    Frame();
    Key(SDL_SCANCODE_DELETE, false);
    Frame();
    EXPECT_EQ(Move().box, nullptr);
    EXPECT_EQ(Grid().UndoCount(), 1u);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(Grid().GetCell(c, r), 0);
    Undo();
    EXPECT_EQ(Cells(Grid()), level);
}

TEST_F(MoveTest, TheStartStaysInPlaceAndItsPlaceInTheBlockCarriesNothing) {
    GridObject().StartPos = {2.0f, 2.0f};
    Frame();
    // After the frame the start cell (2, 2) reads 101, so the snapshot is patched at index 26 to
    // match.
    level[2 * 12 + 2] = 101;
    Drag({{1.5f, 1.5f}, {2.5f, 2.5f}});
    // Index 3 of the 2 by 2 box is its row 1, column 1, which is cell (2, 2), the start. It is
    // carried as 0 and the start stays in the grid.
    EXPECT_EQ(Move().box[3], 0);
    EXPECT_EQ(Grid().GetCell(2, 2), 101);
    Drag({{2.25f, 2.25f}, {5.25f, 2.25f}});
    Right(true);
    Frame();
    Right(false);
    Frame();
    EXPECT_EQ(Grid().GetCell(2, 2), 101);
    // The box was moved 3 columns, so the box cell that held 0 lands on (5, 2).
    EXPECT_EQ(Grid().GetCell(5, 2), 0);
    EXPECT_EQ(Grid().GetCell(4, 1), Original(1, 1));
    Undo();
    EXPECT_EQ(Cells(Grid()), level);
}

TEST_F(MoveTest, CtrlAMovesTheWholeLevelAndUndoRestoresIt) {
    At(5.5f, 3.5f);
    Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_A);
    ASSERT_NE(Move().box, nullptr);
    // A is also a direction key of the tool bar's focus, but not under Ctrl:
    // no button takes the focus (and with it the pointer).
    auto* tabs = ObjectData::TabManager::Find(Named("TabManager"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->objectListIterator == tabs->objectList.end()) << "a tool-bar button took the focus";
    // Select-all takes one column and one row beyond the 12 by 6 grid. Index 12 of the 13-wide box
    // is row 0, column 12, which is outside the grid and holds -1.
    EXPECT_EQ(Move().boxWidth, 13);
    EXPECT_EQ(Move().boxHeight, 7);
    EXPECT_EQ(Move().box[12], -1) << "the column beyond the grid";
    EXPECT_EQ(Cells(Grid()), std::vector<int>(72, 0));
    // Dragging from (1.5, 1.5) to (3.5, 2.5) moves the whole level 2 columns right and 1 row down.
    Drag({{1.5f, 1.5f}, {3.5f, 2.5f}});
    Right(true);
    Frame();
    Right(false);
    Frame();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 12; ++c) {
            const int expected = c >= 2 && r >= 1 ? Original(c - 2, r - 1) : 0;
            ASSERT_EQ(Grid().GetCell(c, r), expected) << c << "," << r;
        }
    // The top undo step is read by popping it and pushing it back at once, so the undo stack is
    // left as it was.
    const Action& step = *[&] {
        Action* a = Grid().PopUndoAction();
        Grid().PushUndoAction(a);
        return a;
    }();
    // The recorded step names only real cells, none in the extra column or row.
    for (const D3DXVECTOR2& p : step.positions) {
        EXPECT_LT(p.x, 12.0f);
        EXPECT_LT(p.y, 6.0f);
    }
    Undo();
    EXPECT_EQ(Cells(Grid()), level);
    // Grown after the step, the grid has real cells where the extra column
    // and row were taken: undo and redo leave them alone.
    Redo();
    Grid().Resize(13, 7);
    Undo();
    // Column 12 and row 6 exist only after the resize, and the undo leaves them 0.
    EXPECT_EQ(Grid().GetCell(12, 3), 0);
    EXPECT_EQ(Grid().GetCell(4, 6), 0);
}

TEST_F(MoveTest, RightCtrlAAndKeysOffTheGridDoNothing) {
    At(5.5f, 3.5f);
    // Only left Ctrl with A selects all, and only while the pointer is on the grid.
    Chord(SDL_SCANCODE_RCTRL, SDL_SCANCODE_A);
    EXPECT_EQ(Move().box, nullptr);
    Off();
    Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_A);
    EXPECT_EQ(Move().box, nullptr);
    At(5.5f, 3.5f);
    Drag({{1.5f, 1.5f}, {1.5f, 1.5f}});
    Off();
    Key(SDL_SCANCODE_DELETE, true);
    Frame();
    Key(SDL_SCANCODE_DELETE, false);
    Frame();
    EXPECT_NE(Move().box, nullptr);
    // Cell (1, 1), index 13, is still lifted, so it reads 0 while the rest of the level is
    // unchanged.
    EXPECT_EQ(Cells(Grid()), [&] {
        std::vector<int> l = level;
        l[1 * 12 + 1] = 0;
        return l;
    }());
}

TEST_F(MoveTest, UndoWhileABlockIsLiftedDropsItFirst) {
    // With tool 0 and value 8, the click at (8.5, 4.5) makes an undo step before the move.
    Lv().ToolCursor = 0;
    Lv().SelectedValue = 8;
    Click(8.5f, 4.5f);  // an earlier step
    const std::vector<int> painted = Cells(Grid());
    Lv().ToolCursor = 3;
    Drag({{1.5f, 1.5f}, {2.5f, 2.5f}});
    Drag({{1.75f, 1.75f}, {4.75f, 1.75f}});
    // Undo first drops the lifted block as one step and then undoes that whole step, so the
    // painted cell survives until the second undo.
    Undo();
    EXPECT_EQ(Move().box, nullptr);
    EXPECT_EQ(Cells(Grid()), painted) << "the move is undone whole, the earlier step kept";
    Undo();
    EXPECT_EQ(Cells(Grid()), level);
}

TEST_F(MoveTest, SavingPutsALiftedBlockDownFirst) {
    Vars().LevelName = "Moved";
    Drag({{1.5f, 1.5f}, {2.5f, 1.5f}});
    // The block over columns 1 to 2 of row 1 is dragged 5 columns and lies on columns 6 to 7 when
    // saved.
    Drag({{1.75f, 1.75f}, {6.75f, 1.75f}});
    ASSERT_TRUE(LevelData::LevelEditor::SaveLevel(L()));
    EXPECT_EQ(Move().box, nullptr);
    // Saving drops the block as exactly one undo step.
    EXPECT_EQ(Grid().UndoCount(), 1u);
    LevelCollision saved;
    ASSERT_TRUE(saved.Load("Moved.lvl"));
    EXPECT_EQ(saved.GetCell(6, 1), Original(1, 1)) << "saved with the block where it lies";
    EXPECT_EQ(saved.GetCell(7, 1), Original(2, 1));
    EXPECT_EQ(saved.GetCell(1, 1), 0);
}

TEST_F(MoveTest, ASelectionReleasedOffTheGridEndsAtItsLastCorner) {
    At(1.5f, 1.5f);
    Frame();
    Left(true);
    Frame();
    At(3.5f, 2.5f);
    Frame();
    // The pointer leaves the grid while the button is held. The release then ends the selection at
    // its last on-grid corner (3, 2), giving 3 by 2.
    Off();
    Frame();
    Left(false);
    Frame();
    ASSERT_NE(Move().box, nullptr);
    EXPECT_EQ(Move().boxWidth, 3);
    EXPECT_EQ(Move().boxHeight, 2);
}

}  // namespace
