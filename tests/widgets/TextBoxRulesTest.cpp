// The rules every text box keeps, one table each, run on both kinds of box
// (the one-line box of the dialogs, the customisation screen and the
// stencil rows, and the multi-line code block) through real key and mouse
// events: a click places the caret, a drag acts on what it started on,
// Home and End, Ctrl+A, Shift with the arrows, typing over a selection, and
// only the box with the keyboard shows its caret and selection.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "widgets/TextBox.h"
#include "widgets/TextBoxWorld.h"

using namespace widgettest;

namespace {

enum Kinds : int { kOneLine = 1, kLines = 2, kBoth = 3 };

struct Row {
    const char* name;
    int kinds;
    const char* start;
    const char* steps;  // space separated
    const char* text;
    int caret, anchor;
    bool keyboard;  // the box has the keyboard at the end
};

class TextBoxRules : public TextBoxTest, public ::testing::WithParamInterface<Kinds> {
protected:
    bool Lines() const { return GetParam() == kLines; }

    Object* MakeBox(const std::string& text) {
        Object* box = nullptr;
        if (Lines()) {
            box = Make("TextBox");
            auto& v = *ObjectData::TextBox::Find(box);
            v.position = {0.0f, 0.0f, 0.0f};
            v.size = {0.6f, 0.325f};
            TextOf(box).settings.charHeight = 0.05f;
        } else {
            box = Box(0.0f);
        }
        TextOf(box).text = text;
        Frame();
        return box;
    }
    bool HasKeyboard(Object* box) {
        if (Lines()) return ObjectData::TextBox::Find(box)->selected;
        return ObjectData::SingleLineTextBox::Find(box)->selected;
    }

    // Where a press puts the caret before letter n: the left half of the
    // letter (of the end, for n at the text's length), as the box shows it now.
    D3DXVECTOR2 Before(Object* box, int n) {
        auto& t = TextOf(box);
        D3DXVECTOR3 letter;
        LocateLetter(t.text, n, t.settings, letter);
        return {letter.x - letter.z * 0.25f, letter.y};
    }
    // Points beyond the box's edges, level with its first line.
    D3DXVECTOR2 Beyond(Object* box, const std::string& side) {
        const float y = Before(box, 0).y;
        return {side == "left" ? -0.5f : 0.5f, y};
    }

    void Press(D3DXVECTOR2 at) {
        PointAt(at.x, at.y);
        Frame();
        LeftButton(true);
        Frame();
        LeftButton(false);
        Frame();
    }
    void Drag(D3DXVECTOR2 from, D3DXVECTOR2 to) {
        PointAt(from.x, from.y);
        Frame();
        LeftButton(true);
        Frame();
        PointAt((from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f);
        Frame();
        PointAt(to.x, to.y);
        Frame();
        LeftButton(false);
        Frame();
    }
    // One step of the rules' language; anything it does not know goes to
    // the language of TextBoxWorld.h (keys, typing, click-out).
    void RuleStep(const std::string& step, Object* box) {
        auto number = [&](std::size_t at) { return std::stoi(step.substr(at)); };
        if (step == "focus") {
            // Tab reaches a one-line box; the code block takes the keyboard
            // only from a click (here after its last letter).
            if (Lines()) return Press(Before(box, static_cast<int>(TextOf(box).text.size())));
            return Tap(SDL_SCANCODE_TAB);
        }
        if (step.rfind("click-", 0) == 0 && step != "click-out" && step != "click-start")
            return Press(Before(box, number(6)));
        if (step.rfind("shift-click-", 0) == 0) {
            Key(SDL_SCANCODE_LSHIFT, true);
            Press(Before(box, number(12)));
            Key(SDL_SCANCODE_LSHIFT, false);
            return Frame();
        }
        if (step.rfind("double-click-", 0) == 0) {
            const D3DXVECTOR2 at = Before(box, number(13));
            Press(at);
            return Press(at);
        }
        if (step == "drag-over-from-outside") {
            // A press below the box (where a slider would be), dragged across
            // the box's letters and off its other side.
            const D3DXVECTOR2 middle = Before(box, 1);
            return Drag({-0.2f, -0.4f}, {0.5f, middle.y});
        }
        if (step.rfind("drag-", 0) == 0) {
            // drag-<from>-<to>, where <to> is a letter, "left" or "right".
            const std::size_t dash = step.find('-', 5);
            const int from = std::stoi(step.substr(5, dash - 5));
            const std::string to = step.substr(dash + 1);
            const D3DXVECTOR2 start = Before(box, from);
            const D3DXVECTOR2 end = to == "left" || to == "right" ? Beyond(box, to) : Before(box, std::stoi(to));
            return Drag(start, end);
        }
        if (step.size() > 10 && step.compare(step.size() - 10, 10, "+click-out") == 0) {
            // <letters>+click-out: the letters typed, then a click outside
            // the box, all given between two frames.
            for (char c : step.substr(0, step.size() - 10)) {
                const auto key = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
                Key(key, true);
                Key(key, false);
            }
            PointAt(0.0f, -0.4f);
            LeftButton(true);
            LeftButton(false);
            return FramesUntilTaken();
        }
        if (step == "home") return Tap(SDL_SCANCODE_HOME);
        if (step == "end") return Tap(SDL_SCANCODE_END);
        if (step == "up") return Tap(SDL_SCANCODE_UP);
        if (step == "down") return Tap(SDL_SCANCODE_DOWN);
        if (step == "shift-home") return WithHeld(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_HOME);
        if (step == "shift-end") return WithHeld(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_END);
        if (step == "shift-right") return WithHeld(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RIGHT);
        if (step == "shift-up") return WithHeld(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_UP);
        if (step == "shift-down") return WithHeld(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_DOWN);
        if (step == "ctrl-home") return WithHeld(SDL_SCANCODE_LCTRL, SDL_SCANCODE_HOME);
        if (step == "ctrl-end") return WithHeld(SDL_SCANCODE_LCTRL, SDL_SCANCODE_END);
        if (step == "ctrl-a") return WithHeld(SDL_SCANCODE_LCTRL, SDL_SCANCODE_A);
        Step(step, box);
    }

    template <std::size_t N>
    void Run(const Row (&rows)[N]) {
        for (const Row& row : rows) {
            if ((row.kinds & GetParam()) == 0) continue;
            SCOPED_TRACE(row.name);
            Object* box = MakeBox(row.start);
            std::istringstream steps(row.steps);
            for (std::string step; steps >> step;) RuleStep(step, box);
            const TextSettings& s = TextOf(box).settings;
            EXPECT_EQ(TextOf(box).text, row.text);
            EXPECT_EQ(s.cursorLoc, row.caret);
            EXPECT_EQ(s.selectedStart, row.anchor);
            EXPECT_EQ(HasKeyboard(box), row.keyboard);
            box->_Delete();
            boxes.clear();
            // Long enough that the next row's first click is no double click.
            for (int i = 0; i < 40; ++i) Frame();
        }
    }
};

TEST_P(TextBoxRules, AClickPlacesTheCaretWhereItIsClicked) {
    const Row rows[] = {
        {"before the first letter", kBoth, "abc", "click-0 x", "xabc", 1, 1, true},
        {"between two letters", kBoth, "abc", "click-1 x", "axbc", 2, 2, true},
        {"after the last letter", kBoth, "abc", "click-3 x", "abcx", 4, 4, true},
        {"a click on the box of an empty text", kBoth, "", "click-0 x", "x", 1, 1, true},
        {"a second click moves the caret", kBoth, "abcd", "click-3 click-1 x", "axbcd", 2, 2, true},
        {"shift and a click select from the caret", kBoth, "abcd", "click-1 shift-click-3 x", "axd", 2, 2, true},
        {"a double click selects the word", kBoth, "ab cd", "double-click-4 x", "ab x", 4, 4, true},
        {"a double click on a number selects it all", kBoth, "24", "double-click-1 30", "30", 2, 2, true},
        {"on the second line", kLines, "ab\ncd", "click-4 x", "ab\ncxd", 5, 5, true},
        {"a click outside takes the keyboard", kOneLine, "abc", "click-1 click-out x", "abc", 1, 1, false},
        {"a click outside takes the keyboard and the caret", kLines, "abc", "click-1 click-out x", "abc", -1, -1,
         false},
    };
    Run(rows);
}

TEST_P(TextBoxRules, ADragActsOnWhatItStartedOn) {
    const Row rows[] = {
        {"a drag over letters selects them", kBoth, "abcd", "drag-1-3 x", "axd", 2, 2, true},
        {"backwards too", kBoth, "abcd", "drag-3-1 x", "axd", 2, 2, true},
        {"past the left edge: to the first letter", kBoth, "abcd", "drag-3-left x", "xd", 1, 1, true},
        {"past the right edge: to the end", kBoth, "abcd", "drag-1-right x", "ax", 2, 2, true},
        {"a drag from outside over a box without the keyboard", kOneLine, "abc", "drag-over-from-outside x", "abc", -1,
         -1, false},
        {"a drag from outside over the box with the keyboard", kOneLine, "abc", "focus drag-over-from-outside x", "abc",
         3, 3, false},
        {"the code block: a drag from outside leaves it alone", kLines, "abc", "focus drag-over-from-outside x", "abc",
         -1, -1, false},
    };
    Run(rows);
}

TEST_P(TextBoxRules, HomeAndEndGoToTheLinesEndsAndWithShiftSelect) {
    const Row rows[] = {
        {"home", kBoth, "abc", "click-2 home x", "xabc", 1, 1, true},
        {"end", kBoth, "abc", "click-1 end x", "abcx", 4, 4, true},
        {"shift home selects to the start", kBoth, "abcd", "click-3 shift-home x", "xd", 1, 1, true},
        {"shift end selects to the end", kBoth, "abcd", "click-1 shift-end x", "ax", 2, 2, true},
        {"home on the second line", kLines, "ab\ncd", "click-4 home x", "ab\nxcd", 4, 4, true},
        {"end on the first line", kLines, "ab\ncd", "click-1 end x", "abx\ncd", 3, 3, true},
        {"ctrl home: the text's start", kLines, "ab\ncd", "click-4 ctrl-home x", "xab\ncd", 1, 1, true},
        {"ctrl end: the text's end", kLines, "ab\ncd", "click-1 ctrl-end x", "ab\ncdx", 6, 6, true},
        {"shift home on the second line", kLines, "ab\ncd", "click-5 shift-home x", "ab\nx", 4, 4, true},
    };
    Run(rows);
}

TEST_P(TextBoxRules, CtrlASelectsEverything) {
    const Row rows[] = {
        {"ctrl a then typing", kBoth, "abc", "click-1 ctrl-a x", "x", 1, 1, true},
        {"ctrl a then backspace", kBoth, "abc", "click-1 ctrl-a back", "", 0, 0, true},
        {"ctrl a selects", kBoth, "abc", "click-1 ctrl-a", "abc", 3, 0, true},
        {"every line", kLines, "ab\ncd", "click-1 ctrl-a x", "x", 1, 1, true},
        {"ctrl a types no a", kBoth, "", "click-0 ctrl-a", "", 0, 0, true},
    };
    Run(rows);
}

TEST_P(TextBoxRules, ShiftWithTheArrowsSelects) {
    const Row rows[] = {
        {"shift right twice", kBoth, "abcd", "click-1 shift-right shift-right x", "axd", 2, 2, true},
        {"shift left twice", kBoth, "abcd", "click-3 shift-left shift-left x", "axd", 2, 2, true},
        {"there and back selects nothing", kBoth, "abcd", "click-2 shift-left shift-right", "abcd", 2, 2, true},
        {"left goes to the selection's start", kBoth, "abcd", "click-1 shift-right shift-right left x", "axbcd", 2, 2,
         true},
        {"right goes to the selection's end", kBoth, "abcd", "click-1 shift-right shift-right right x", "abcxd", 4, 4,
         true},
        {"shift down selects to the next line", kLines, "ab\ncd", "click-1 shift-down x", "axd", 2, 2, true},
        {"shift up selects to the line before", kLines, "ab\ncd", "click-4 shift-up x", "axd", 2, 2, true},
    };
    Run(rows);
}

TEST_P(TextBoxRules, TypingReplacesASelection) {
    const Row rows[] = {
        {"typing", kBoth, "abcd", "drag-1-3 xy", "axyd", 3, 3, true},
        {"delete", kBoth, "abcd", "drag-1-3 delete", "ad", 1, 1, true},
        {"backspace", kBoth, "abcd", "drag-1-3 back", "ad", 1, 1, true},
        {"the number a dialog filled in", kBoth, "24", "click-2 ctrl-a 30", "30", 2, 2, true},
        {"a new line over a selection", kLines, "abcd", "drag-1-3 enter", "a\nd", 2, 2, true},
    };
    Run(rows);
}

TEST_P(TextBoxRules, OnlyTheBoxWithTheKeyboardShowsItsCaretAndSelection) {
    const Row rows[] = {
        {"a selection goes when a click elsewhere takes the keyboard", kOneLine, "abcd", "drag-1-3 click-out", "abcd",
         3, 3, false},
        {"the code block loses its caret and selection", kLines, "abcd", "drag-1-3 click-out", "abcd", -1, -1, false},
        {"clicked again, it takes keys at once", kBoth, "abcd", "drag-1-3 click-out click-4 x", "abcdx", 5, 5, true},
    };
    Run(rows);
}

// On a busy machine the last letters typed and the click that ends the
// typing (on a commit button, say) come before one frame: the letters are
// the box's.
TEST_P(TextBoxRules, TheLettersTypedJustBeforeAClickElsewhereAreTheBoxs) {
    const Row rows[] = {
        {"one letter", kOneLine, "abc", "click-3 x+click-out", "abcx", 4, 4, false},
        {"one letter in the code block", kLines, "abc", "click-3 x+click-out", "abcx", -1, -1, false},
        {"two letters over a selection", kBoth, "abcd", "drag-1-3 xy+click-out", "axyd", Lines() ? -1 : 3,
         Lines() ? -1 : 3, false},
        {"a box without the keyboard takes none", kBoth, "abc", "x+click-out", "abc", -1, -1, false},
    };
    Run(rows);
}

// Tab from a box with a selection to the next: the first shows nothing
// selected, the second takes the keys.
TEST_F(TextBoxTest, TabAwayLeavesNothingSelectedBehind) {
    Object* first = Box(0.1f);
    Object* second = Box(-0.1f);
    TextOf(first).text = "abcd";
    Frame();
    Tap(SDL_SCANCODE_TAB);
    // Drag over all four letters.
    PointAt(-0.29f, 0.1f);
    Frame();
    LeftButton(true);
    Frame();
    PointAt(0.29f, 0.1f);
    Frame();
    LeftButton(false);
    Frame();
    ASSERT_NE(TextOf(first).settings.selectedStart, TextOf(first).settings.cursorLoc);
    Tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(Focused(), 1);
    EXPECT_EQ(TextOf(first).settings.selectedStart, TextOf(first).settings.cursorLoc);
    Step("xy", second);
    EXPECT_EQ(TextOf(first).text, "abcd");
    EXPECT_EQ(TextOf(second).text, "xy");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, TextBoxRules, ::testing::Values(kOneLine, kLines),
                         [](const ::testing::TestParamInfo<Kinds>& info) {
                             return std::string(info.param == kOneLine ? "OneLine" : "CodeBlock");
                         });

}  // namespace
