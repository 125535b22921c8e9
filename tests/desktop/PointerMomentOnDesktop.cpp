// The pointer's moments as the real program takes them when they come
// faster than its frames: each button's let-go, each wheel notch and each
// key is read where and with what it came, whatever frame takes it.
//
// - The options' music knob, dragged as xdotool drags it at once (the
//   button down, one move, the let-go, all within a millisecond) or with
//   its last move coming with the let-go, ends under the pointer.
// - A brush stroke in the level editor let go while another program's
//   window has the keyboard ends there: the pointer's motions after it,
//   with no button held, paint nothing.
// - The editor's wheel with Ctrl held zooms, every notch of it, however
//   closely the Ctrl's press and let-go come around the notches; a plain
//   notch followed at once by a Ctrl press scrolls.
//
// Every place is found from the screen's pixels: the knob from its gold,
// the grid's cells from their navy.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/DesktopCase.h"
#include "desktop/EditorOnDesktop.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;

// ---- the options' music knob ----

bool IsOptions(const Picture& s, const Box& p) { return GameOnDesktop::SliderKnobs(s, p).size() == 2; }

// The music knob as the screen shows it now (the upper of the two).
std::optional<Box> MusicKnob(const Picture& screen, const Box& picture) {
    const std::vector<Box> knobs = GameOnDesktop::SliderKnobs(screen, picture);
    if (knobs.size() != 2) return std::nullopt;
    return knobs[0];
}

// The options screen, opened as the program starts, on a desktop without
// a window manager.
class MusicKnobDrags : public DesktopCase {
protected:
    MusicKnobDrags() : DesktopCase({1280, 720, false}, {"--start-screen", "Options"}) {}

    // The pointer off the knob's row, at the picture's left edge, so that
    // the program's drawn pointer covers no gold.
    void PointerAside(const Box& picture) { session.MovePointer(picture.AtX(0.03), picture.AtY(0.5)); }

    // The knob once it stands still: the same in two grabs half a second
    // apart (a busy program draws late).
    std::optional<Box> SettledKnob(const Box& picture) {
        std::optional<Box> last;
        std::optional<Box> settled;
        WaitUntil(
            [&] {
                const std::optional<Box> now = MusicKnob(session.Grab(), picture);
                if (now && last && *now == *last) settled = now;
                last = now;
                return settled.has_value();
            },
            20s, 500ms);
        return settled;
    }
};

// How a drag's moves come: all at once (the press, one move and the let-go
// within a millisecond, between two of the program's frames), or at a quick
// hand's pace with the last move arriving together with the let-go.
enum class DragPace { AllAtOnce, LastMoveWithTheLetGo };

// xdotool's steps for a drag of the knob from x `from` to x `to` on row y,
// the pointer already resting on the knob: moves of at most kStep pixels,
// 30 ms apart, the let-go right after the last.
std::vector<std::string> DragSteps(DragPace pace, int from, int to, int y) {
    constexpr int kStep = 31;
    std::vector<std::string> steps = {"mousedown", "1"};
    if (pace == DragPace::AllAtOnce) {
        steps.insert(steps.end(), {"mousemove", std::to_string(to), std::to_string(y)});
    } else {
        const int moves = std::max(2, (std::abs(to - from) + kStep - 1) / kStep);
        for (int i = 1; i <= moves; ++i)
            steps.insert(steps.end(), {"sleep", "0.03", "mousemove", std::to_string(from + (to - from) * i / moves),
                                       std::to_string(y)});
    }
    steps.insert(steps.end(), {"mouseup", "1"});
    return steps;
}

// Four drags all at once and four whose last move comes with the let-go,
// in turn, back and forth along the music slider: after each, the knob
// stands where the pointer let it go (it was taken at its middle), not
// where it stood before the drag nor at the move before the last.
TEST_F(MusicKnobDrags, TheKnobEndsUnderThePointerAfterDragsFasterThanTheFrames) {
    std::optional<GameOnDesktop::Seen> options = game->WaitFor(&IsOptions, "options");
    ASSERT_TRUE(options);
    const Box picture = options->picture;
    const Box start = *MusicKnob(options->screen, picture);
    const int row = start.CentreY();
    // The knob follows the pointer to the pixel but for the slider's steps
    // (255 along the track) and the gold's edge.
    const int slack = 4;

    // A drag at a hand's pace first, given again while the knob has not
    // moved: the screen takes the pointer once it has faded in.
    const int home = start.CentreX();
    std::optional<Box> knob;
    for (int attempt = 0; attempt < 3; ++attempt) {
        session.DragThrough({home, row}, {{home + 20, row}, {home + 40, row}, {home + 40, row}}, 100);
        PointerAside(picture);
        knob = SettledKnob(picture);
        if (knob && std::abs(knob->CentreX() - (home + 40)) <= slack) break;
    }
    ASSERT_TRUE(knob && std::abs(knob->CentreX() - (home + 40)) <= slack)
        << "a drag at a hand's pace did not move the knob: it stands at "
        << (knob ? std::to_string(knob->CentreX()) : std::string("nowhere")) << ", not " << home + 40;

    struct Drag {
        DragPace pace;
        int offset;  // the let-go's place, from where the knob stood at first
    };
    const Drag drags[] = {
        {DragPace::AllAtOnce, -60},  {DragPace::LastMoveWithTheLetGo, 100},
        {DragPace::AllAtOnce, 20},   {DragPace::LastMoveWithTheLetGo, -110},
        {DragPace::AllAtOnce, 130},  {DragPace::LastMoveWithTheLetGo, -20},
        {DragPace::AllAtOnce, -130}, {DragPace::LastMoveWithTheLetGo, 60},
    };
    int missed = 0;
    for (std::size_t i = 0; i < std::size(drags); ++i) {
        const Drag& drag = drags[i];
        const std::string what = std::string(drag.pace == DragPace::AllAtOnce ? "a drag all at once"
                                                                              : "a drag whose last move came with "
                                                                                "the let-go") +
                                 " from " + std::to_string(knob->CentreX()) + " to " +
                                 std::to_string(home + drag.offset);
        SCOPED_TRACE(what);
        const int from = knob->CentreX(), to = home + drag.offset;
        session.MovePointer(from, row);
        std::this_thread::sleep_for(100ms);
        session.InOneGo(DragSteps(drag.pace, from, to, row));
        PointerAside(picture);
        // The knob seen under the let-go's place, or else where it settles.
        const bool arrived = WaitUntil(
            [&] {
                const std::optional<Box> now = MusicKnob(session.Grab(), picture);
                return now && std::abs(now->CentreX() - to) <= slack;
            },
            10s, 100ms);
        knob = SettledKnob(picture);
        ASSERT_TRUE(knob) << "the music knob is not to be seen";
        if (!arrived || std::abs(knob->CentreX() - to) > slack) {
            ++missed;
            session.Keep(session.Grab(), "drag-" + std::to_string(i));
            ADD_FAILURE() << what << " left the knob at " << knob->CentreX() << ", " << std::abs(to - knob->CentreX())
                          << " px from where the pointer let it go";
        }
    }
    EXPECT_EQ(missed, 0) << missed << " of " << std::size(drags) << " quick drags left the knob off the pointer";
    run->process.Signal(SIGTERM);
    EXPECT_EQ(run->EndFault("SIGTERM did not end the program"), "");
}

// ---- the level editor ----

// The level editor, opened as the program starts, on a desktop with a
// window manager, where other programs' windows take the keyboard from it.
class EditorMoments : public DesktopCase {
protected:
    EditorMoments() : DesktopCase({1280, 720, true}, {"--start-screen", "LevelEditor"}) {}

    // Gives the window the keyboard as a desktop's task bar or a window
    // that pops up does (xdotool windowactivate through the window
    // manager, or windowfocus straight), and waits until it has it.
    bool FocusTo(unsigned long window, bool throughWindowManager) {
        session.InOneGo({throughWindowManager ? "windowactivate" : "windowfocus", std::to_string(window)});
        return WaitUntil([&] { return session.FocusedWindow() == window; }, 20s);
    }

    // The editor beside another program's window ("Notes"), then in front
    // again with the keyboard: its window, the other one, its grid as it
    // shows, the last column the cases use, and `count` rows whose cells
    // from column 1 to that one are empty and clear of the other window and
    // its frame. Empty when it did not come to that (the case has failed).
    struct BesideAnother {
        TopWindow main, notes;
        Box picture;
        Lattice grid;
        int last = 0;
        std::vector<int> rows;
    };
    void EditorBesideAnotherWindow(std::size_t count, std::optional<BesideAnother>& desk) {
        std::optional<GameOnDesktop::Seen> editor = game->WaitFor(&IsEditor, "editor");
        ASSERT_TRUE(editor);
        const std::optional<TopWindow> main = game->TopWindowNow();
        ASSERT_TRUE(main);
        const unsigned long other = session.OpenOtherWindow("Notes", 200, 150);
        ASSERT_NE(other, 0u);
        const std::optional<TopWindow> notes =
            session.WaitForWindow([&](const TopWindow& w) { return w.id == other && w.viewable; }, "other-window");
        ASSERT_TRUE(notes);
        ASSERT_TRUE(FocusTo(main->id, true)) << "the editor's window did not take the keyboard back";
        session.MovePointer(editor->picture.AtX(0.02), editor->picture.AtY(0.02));
        editor = game->WaitFor(&IsEditor, "editor-in-front");
        ASSERT_TRUE(editor);
        const std::optional<Lattice> grid = GridLattice(editor->screen, editor->picture);
        ASSERT_TRUE(grid);
        session.Keep(editor->screen, "editor");

        const Box covered{notes->box.left - 40, notes->box.top - 60, notes->box.width + 80, notes->box.height + 100};
        const int last = std::min(grid->columns - 2, 14);
        ASSERT_GE(last, 8) << "the grid shows too few columns";
        std::vector<int> rows;
        for (int row = 0; row < grid->rows && rows.size() < count; ++row) {
            bool clear = true;
            for (int column = 1; column <= last && clear; ++column)
                clear =
                    covered.Intersect(grid->Cell(column, row)).Empty() && EmptyCell(editor->screen, *grid, column, row);
            if (clear) rows.push_back(row);
        }
        ASSERT_EQ(rows.size(), count) << "the grid shows too few rows of empty cells clear of the other window";
        desk = BesideAnother{*main, *notes, editor->picture, *grid, last, rows};
    }

    // Presses the button on the second cell of the row and holds it until
    // the screen shows that cell painted (false when it never shows).
    bool PressHeldOnRow(const BesideAnother& desk, int row, std::size_t stroke) {
        const Box pressed = desk.grid.Cell(1, row);
        session.MovePointer(pressed.CentreX(), pressed.CentreY());
        std::this_thread::sleep_for(100ms);
        session.ButtonDown();
        return static_cast<bool>(
            game->WaitFor([&](const Picture& s, const Box&) { return Grass(s, desk.grid, 1, row); },
                          "stroke-" + std::to_string(stroke)));
    }

    // The editor's cells along a row, from `from` to `to`, by their middles.
    static std::vector<std::pair<int, int>> AlongRow(const Lattice& grid, int row, int from, int to) {
        std::vector<std::pair<int, int>> points;
        for (int column = from; column <= to; ++column)
            points.emplace_back(grid.Cell(column, row).CentreX(), grid.Cell(column, row).CentreY());
        return points;
    }
};

// Three brush strokes, each pressed on an empty cell, then the keyboard
// taken by another program's window while the button is held, the button
// let go there, and the keyboard given back to the editor: the pointer
// then passes over a row of empty cells with no button held, and a click
// elsewhere after it (which paints its own cell) shows that the editor has
// taken every motion before it. The passed cells stay empty: the stroke
// ended with its let-go, wherever the keyboard was.
TEST_F(EditorMoments, AStrokeLetGoWhileAnotherWindowHasTheKeysEndsThere) {
    // Rows of empty cells clear of the other window and its frame: one for
    // each stroke, the stroke pressed on its second cell, the pointer then
    // passed over its cells from the fourth on, the click on its last.
    std::optional<BesideAnother> desk;
    ASSERT_NO_FATAL_FAILURE(EditorBesideAnotherWindow(3, desk));
    const Lattice* grid = &desk->grid;
    const int last = desk->last;

    struct Stroke {
        const char* how;
        bool throughWindowManager;  // the keyboard moved as by a task bar, or straight
        bool letGoOverTheOther;     // the let-go over the other window, or where it was pressed
    };
    const Stroke strokes[] = {
        {"the keyboard given to the other window straight, the button let go over it", false, true},
        {"the other window activated, the button let go where it was pressed", true, false},
        {"the other window activated, the button let go over it", true, true},
    };
    int painted = 0;
    for (std::size_t i = 0; i < std::size(strokes); ++i) {
        const Stroke& stroke = strokes[i];
        SCOPED_TRACE(stroke.how);
        const int row = desk->rows[i];
        const Box clicked = grid->Cell(last, row);
        const bool began = PressHeldOnRow(*desk, row, i);
        // The keyboard to the other window while the button is held; the
        // program hears of it before the let-go.
        const bool away = FocusTo(desk->notes.id, stroke.throughWindowManager);
        std::this_thread::sleep_for(300ms);
        if (stroke.letGoOverTheOther) session.MovePointer(desk->notes.box.CentreX(), desk->notes.box.CentreY());
        session.ButtonUp();
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(began) << "the press on the grid painted nothing";
        ASSERT_TRUE(away) << "the other window did not take the keyboard";

        // Back to the editor; the pointer over the row with no button held,
        // then the click that shows every motion before it was taken.
        ASSERT_TRUE(FocusTo(desk->main.id, true)) << "the editor's window did not take the keyboard back";
        session.MovePointerAlong(AlongRow(*grid, row, 3, last - 2));
        session.Click(clicked.CentreX(), clicked.CentreY());
        session.MovePointer(desk->picture.AtX(0.02), desk->picture.AtY(0.02));
        const std::optional<GameOnDesktop::Seen> after = game->WaitFor(
            [&](const Picture& s, const Box&) { return Grass(s, *grid, last, row); }, "click-" + std::to_string(i));
        ASSERT_TRUE(after) << "the click after the stroke painted nothing";
        session.Keep(after->screen, "after-stroke-" + std::to_string(i));
        std::vector<int> passed;
        for (int column = 3; column <= last - 2; ++column)
            if (!EmptyCell(after->screen, *grid, column, row)) passed.push_back(column);
        if (!passed.empty()) {
            ++painted;
            std::string columns;
            for (int column : passed) columns += " " + std::to_string(column);
            ADD_FAILURE() << "the pointer passing with no button held painted " << passed.size() << " cells of row "
                          << row << " (columns" << columns << ")";
        }
    }
    EXPECT_EQ(painted, 0) << painted << " of " << std::size(strokes)
                          << " strokes let go while another window had the keyboard went on painting";
    run->process.Signal(SIGTERM);
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "SIGTERM did not end the program";
    EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
}

// A stroke let go over another program's window that has the keyboard,
// then a click straight back on an empty cell of the editor, before any
// window manager gives the keyboard back (at once, a moment later, two
// seconds later): the click brings the editor forward and paints its cell,
// as a click on a window behind another does.
TEST_F(EditorMoments, AClickStraightBackAfterALetGoInAnotherWindowPaintsItsCell) {
    std::optional<BesideAnother> desk;
    ASSERT_NO_FATAL_FAILURE(EditorBesideAnotherWindow(4, desk));
    const Lattice* grid = &desk->grid;
    const int last = desk->last;

    struct Back {
        const char* how;
        bool throughWindowManager;  // the keyboard taken as by a task bar, or straight
        int restMs;                 // from the let-go to the click back; -1: in the same go
    };
    const Back backs[] = {
        {"the keyboard taken straight, the click back in the same go as the let-go", false, -1},
        {"the other window activated, the click back in the same go as the let-go", true, -1},
        {"the keyboard taken straight, the click back 300 ms after the let-go", false, 300},
        {"the other window activated, the click back two seconds after the let-go", true, 2000},
    };
    int lost = 0;
    for (std::size_t i = 0; i < std::size(backs); ++i) {
        const Back& back = backs[i];
        SCOPED_TRACE(back.how);
        const int row = desk->rows[i];
        const Box clicked = grid->Cell(last, row);
        ASSERT_TRUE(PressHeldOnRow(*desk, row, i)) << "the press on the grid painted nothing";
        ASSERT_TRUE(FocusTo(desk->notes.id, back.throughWindowManager)) << "the other window did not take the keyboard";
        std::this_thread::sleep_for(300ms);
        session.MovePointer(desk->notes.box.CentreX(), desk->notes.box.CentreY());
        const std::string x = std::to_string(clicked.CentreX()), y = std::to_string(clicked.CentreY());
        if (back.restMs < 0) {
            session.InOneGo({"mouseup", "1", "mousemove", x, y, "click", "1"});
        } else {
            session.ButtonUp();
            std::this_thread::sleep_for(std::chrono::milliseconds(back.restMs));
            session.InOneGo({"mousemove", x, y, "click", "1"});
        }
        const bool painted = WaitUntil([&] { return Grass(session.Grab(), *grid, last, row); }, 20s, 100ms);
        if (!painted) {
            ++lost;
            session.Keep(session.Grab(), "click-back-" + std::to_string(i));
            ADD_FAILURE() << "the click back on column " << last << " of row " << row << " painted nothing";
        }
        // The editor in front with the keyboard for the next stroke.
        ASSERT_TRUE(FocusTo(desk->main.id, true)) << "the editor's window did not take the keyboard back";
    }
    EXPECT_EQ(lost, 0) << lost << " of " << std::size(backs) << " clicks straight back into the editor were lost";
    run->process.Signal(SIGTERM);
    EXPECT_EQ(run->EndFault("SIGTERM did not end the program"), "");
}

// The grid's drawn cell size in pixels: the commonest width of its empty
// cells (each a square of navy between the lighter lines); 0 when too few
// show. Each zoom step halves it.
int CellSize(const Picture& screen, const Box& picture) {
    std::vector<int> widths;
    for (const auto& region : screen.Regions(CellNavy(), picture.Within(0.29, 0.03, 0.925, 0.76), 6))
        if (std::abs(region.box.width - region.box.height) <= std::max(2, region.box.width / 4))
            widths.push_back(region.box.width);
    if (widths.size() < 8) return 0;
    std::sort(widths.begin(), widths.end());
    return widths[widths.size() / 2];
}

// The zoom the screen shows, as the number of cells across one cell of the
// view as the editor opens: 1, 2 or 4 (0 when the grid is not to be seen).
int ZoomShown(const Picture& screen, const Box& picture, int openingSize) {
    const int size = CellSize(screen, picture);
    if (size <= 0) return 0;
    const double ratio = static_cast<double>(openingSize) / size;
    for (int zoom : {1, 2, 4})
        if (ratio > zoom * 0.75 && ratio < zoom * 1.4) return zoom;
    return 0;
}

// The wheel over the grid, with the editor's window in front and holding
// the keyboard; the editor as it opens shows its cells at their largest.
class EditorWheel : public EditorMoments {
protected:
    void SetUp() override {
        EditorMoments::SetUp();
        if (HasFatalFailure()) return;
        std::optional<GameOnDesktop::Seen> editor = game->WaitFor(&IsEditor, "editor");
        ASSERT_TRUE(editor);
        const std::optional<TopWindow> main = game->TopWindowNow();
        ASSERT_TRUE(main);
        ASSERT_TRUE(FocusTo(main->id, true)) << "the editor's window does not hold the keyboard";
        picture = editor->picture;
        const Box area = picture.Within(0.29, 0.03, 0.925, 0.76);
        over = {area.CentreX(), area.CentreY()};
        session.MovePointer(over.first, over.second);
        std::this_thread::sleep_for(200ms);
        const std::optional<GameOnDesktop::Seen> seen =
            game->WaitFor([](const Picture& s, const Box& p) { return CellSize(s, p) > 0; }, "grid-cells");
        ASSERT_TRUE(seen);
        openingSize = CellSize(seen->screen, picture);
        session.Keep(seen->screen, "opening");
    }

    // The zoom the screen shows once it stands still: the same in two
    // grabs a third of a second apart.
    int SettledZoom() {
        int last = -1, now = 0;
        WaitUntil(
            [&] {
                now = ZoomShown(session.Grab(), picture, openingSize);
                const bool still = now == last;
                last = now;
                return still;
            },
            10s, 300ms);
        return now;
    }

    // The zoom once the screen shows `expected`, within a few seconds, or
    // else the zoom it shows once it stands still.
    int ZoomAfter(int expected) {
        if (WaitUntil([&] { return ZoomShown(session.Grab(), picture, openingSize) == expected; }, 4s, 100ms))
            return expected;
        return SettledZoom();
    }

    // Ctrl held as a hand holds it, with wheel notches (button 4 zooms in,
    // 5 out) well apart, as many as the zoom wanted lies away.
    bool ZoomSlowlyTo(int zoom) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int shown = SettledZoom();
            if (shown == zoom) return true;
            if (shown == 0) return false;
            std::vector<std::string> steps = {"keydown", "ctrl"};
            for (int at = shown; at != zoom; at = shown < zoom ? at * 2 : at / 2)
                steps.insert(steps.end(), {"sleep", "0.15", "click", shown < zoom ? "4" : "5"});
            steps.insert(steps.end(), {"sleep", "0.15", "keyup", "ctrl"});
            session.InOneGo(steps);
            if (ZoomAfter(zoom) == zoom) return true;
        }
        return false;
    }

    Box picture;
    std::pair<int, int> over;  // the pointer's place, over the grid's middle
    int openingSize = 0;
};

// Ctrl held while the wheel turns two notches a millisecond apart (the
// second notch's button a millisecond after the first's let-go), Ctrl let
// go at once after: both notches zoom, in two steps, every time; in as
// out, from the largest cells to the smallest and back.
TEST_F(EditorWheel, CtrlWithTwoQuickNotchesZoomsByBoth) {
    int wrong = 0;
    constexpr int kTries = 20;
    for (int i = 0; i < kTries; ++i) {
        const bool in = i % 2 == 0;
        const int from = in ? 1 : 4, to = in ? 4 : 1;
        const std::string button = in ? "4" : "5";
        // Every other pair of tries the notches' presses and let-goes all
        // come within a millisecond, Ctrl's too.
        const bool allAtOnce = i % 4 >= 2;
        const std::string what = std::string("Ctrl with two notches ") + (in ? "in" : "out") +
                                 (allAtOnce ? ", all within a millisecond" : ", a millisecond apart") + " (try " +
                                 std::to_string(i + 1) + ")";
        SCOPED_TRACE(what);
        ASSERT_TRUE(ZoomSlowlyTo(from)) << "the zoom could not be set to " << from << " with Ctrl held";
        if (allAtOnce)
            session.InOneGo({"keydown", "ctrl", "mousedown", button, "mouseup", button, "mousedown", button, "mouseup",
                             button, "keyup", "ctrl"});
        else
            session.InOneGo({"keydown", "ctrl", "click", "--repeat", "2", "--delay", "1", button, "keyup", "ctrl"});
        const int shown = ZoomAfter(to);
        if (shown != to) {
            ++wrong;
            session.Keep(session.Grab(), "zoom-" + std::to_string(i));
            ADD_FAILURE() << what << " left the zoom at " << shown << " (from " << from << "), not " << to
                          << (shown == 0 ? " (no grid seen)" : "");
        }
    }
    EXPECT_EQ(wrong, 0) << wrong << " of " << kTries
                        << " turns of the wheel with Ctrl held did not zoom by both notches";
    run->process.Signal(SIGTERM);
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "SIGTERM did not end the program";
    EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
}

// How many pixels of the box differ clearly between two pictures: a
// scroll of the view moves its scroll bar's knob and what the cells show.
int ChangedPixels(const Picture& a, const Picture& b, const Box& within) {
    int changed = 0;
    for (int y = within.top; y < within.Bottom(); ++y)
        for (int x = within.left; x < within.Right(); ++x) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
        }
    return changed;
}

// A plain notch of the wheel with Ctrl pressed right after it (as the
// notch's button comes up, or while it is still down), Ctrl let go at once:
// the notch scrolls the view (up a third of its rows), as a plain notch
// does, and zooms nothing, every time. A notch down at a hand's pace, no
// key held, brings the view back before the next try.
TEST_F(EditorWheel, APlainNotchFollowedAtOnceByCtrlScrolls) {
    // The view and its scroll bars, the tool bar's zoom button left out.
    const Box view = picture.Within(0.29, 0.0, 1.0, 0.8);
    // The view as it stands, once two grabs half a second apart agree.
    auto settled = [&] {
        Picture last = session.Grab(), now;
        WaitUntil(
            [&] {
                now = session.Grab();
                const bool still = ChangedPixels(last, now, view) < 20;
                last = now;
                return still;
            },
            10s, 500ms);
        return now;
    };
    // The editor opens on the level's bottom rows: a plain notch up at a
    // hand's pace scrolls the view, and one down brings it back.
    const Picture bottom = settled();
    session.InOneGo({"click", "4"});
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(bottom, session.Grab(), view) > 200; }, 10s))
        << "a plain notch up did not scroll the view";
    ASSERT_EQ(ZoomAfter(1), 1) << "a plain notch zoomed";
    session.InOneGo({"click", "5"});
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(bottom, session.Grab(), view) < 20; }, 10s))
        << "a plain notch down did not bring the view back";

    int wrong = 0;
    constexpr int kTries = 20;
    for (int i = 0; i < kTries; ++i) {
        // Ctrl tapped right after the notch's let-go, or pressed between the
        // notch's press and let-go, in turn.
        const bool whileDown = i % 2 == 1;
        const std::string what = std::string("a plain notch up, Ctrl pressed at once ") +
                                 (whileDown ? "while its button is still down" : "after its let-go") + " (try " +
                                 std::to_string(i + 1) + ")";
        SCOPED_TRACE(what);
        const Picture before = settled();
        if (whileDown)
            session.InOneGo({"mousedown", "4", "keydown", "ctrl", "mouseup", "4", "keyup", "ctrl"});
        else
            session.InOneGo({"click", "4", "keydown", "ctrl", "keyup", "ctrl"});
        const bool changed = WaitUntil([&] { return ChangedPixels(before, session.Grab(), view) > 200; }, 5s, 100ms);
        const Picture after = settled();
        const int zoom = ZoomShown(after, picture, openingSize);
        if (!changed || zoom != 1) {
            ++wrong;
            session.Keep(after, "notch-" + std::to_string(i));
            ADD_FAILURE() << what
                          << (zoom != 1 ? " zoomed to " + std::to_string(zoom) : std::string(" changed nothing"))
                          << ", not scrolled";
            // Back to the opening zoom, then to the bottom rows.
            ASSERT_TRUE(ZoomSlowlyTo(1));
        }
        // Back to the level's bottom rows at a hand's pace.
        for (int notch = 0; notch < 4 && ChangedPixels(bottom, settled(), view) >= 20; ++notch)
            session.InOneGo({"click", "5"});
        ASSERT_LT(ChangedPixels(bottom, settled(), view), 20) << "the view did not come back to its bottom rows";
    }
    EXPECT_EQ(wrong, 0) << wrong << " of " << kTries << " plain notches followed at once by Ctrl did not scroll";
    run->process.Signal(SIGTERM);
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "SIGTERM did not end the program";
    EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
}

}  // namespace
}  // namespace desktop
