// The one-line text box driven through the real input layer: one table of
// keys and clicks per frame for its editing and focus, its table of allowed
// characters, Enter handing the focus on, and the parked pointer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "widgets/TextBoxWorld.h"
#include "widgets/TextButton.h"

using namespace widgettest;

namespace {

// Each case builds a fresh box, rebuilds its table of allowed characters, sets the start text,
// runs one frame and then plays the steps through Step. It then checks the text, the caret
// (cursorLoc), the anchor (selectedStart) and which box holds the focus.
TEST_F(TextBoxTest, EditingTable) {
    struct Case {
        const char* name;
        const char* start;
        const char* valid;  // validCharacters, "" for all
        const char* steps;  // space separated
        const char* text;
        // focus is the index Focused() reports, or -1 when no box has it; the box's selected flag
        // is expected to be set only when focus is 0.
        int caret, anchor, focus;
    };
    const Case cases[] = {
        {"tab puts the caret at the end", "abc", "", "tab d", "abcd", 4, 4, 0},
        {"shift and left twice select", "abcd", "", "tab shift-left shift-left x", "abx", 3, 3, 0},
        {"shift-left then left goes to the selection's start", "abcd", "", "tab shift-left left", "abcd", 3, 3, 0},
        {"delete at the end does nothing", "abc", "", "tab delete", "abc", 3, 3, 0},
        {"backspace erases before the caret", "abc", "", "tab left back", "ac", 1, 1, 0},
        {"backspace at the start does nothing", "abc", "", "tab left left left back", "abc", 0, 0, 0},
        {"delete erases at the caret", "abc", "", "tab left left delete", "ac", 1, 1, 0},
        {"ctrl drops typing", "abc", "", "tab ctrl-x", "abc", 3, 3, 0},
        {"digits only refuse letters", "", "0123456789", "tab a7b0", "70", 2, 2, 0},
        {"tab stays refused even when listed", "1", "1\t", "tab 1 tab", "11", 2, 2, 0},
        {"a click outside gives the focus up", "abc", "", "tab click-out", "abc", 3, 3, -1},
        {"an anchor off the text is no selection", "abc", "", "tab left anchor-none x", "abxc", 3, 3, 0},
        {"an anchor off the text and backspace", "abc", "", "tab anchor-none back back back back", "", 0, 0, 0},
        {"a click at the start puts the caret there", "abc", "", "click-start z", "zabc", 1, 1, 0},
        {"a drag selects, typing replaces", "abc", "", "drag-all q", "q", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* box = Box(0.0f);
        auto& v = *ObjectData::SingleLineTextBox::Find(box);
        v.validCharacters = c.valid;
        // Changing validCharacters alone is not enough: this event rebuilds validCharacterList. In
        // the digits-only case, "a7b0" keeps only 7 and 0, so the text is "70" with the caret at
        // 2.
        box->DoEvent("ApplyNewSettings");
        TextOf(box).text = c.start;
        Frame();
        std::istringstream steps(c.steps);
        for (std::string step; steps >> step;) Step(step, box);
        const auto& s = TextOf(box).settings;
        EXPECT_EQ(TextOf(box).text, c.text);
        EXPECT_EQ(s.cursorLoc, c.caret);
        EXPECT_EQ(s.selectedStart, c.anchor);
        EXPECT_EQ(Focused(), c.focus);
        EXPECT_EQ(v.selected, c.focus == 0);
        // Deleting the box, clearing boxes and running a frame means the next case's Box(0.0f) is
        // the only box listed.
        box->_Delete();
        boxes.clear();
        Frame();
    }
}

// Keys come faster than the frames on a busy machine: every press edits, in
// the order it was made, with its own Shift. Each case is presses given
// between two frames after the box took the focus.
TEST_F(TextBoxTest, EveryQuickPressEditsInItsOrder) {
    struct Case {
        const char* name;
        const char* start;
        std::vector<std::pair<SDL_Scancode, bool>> presses;  // key, with Shift
        const char* text;
        int caret, anchor;
    };
    const auto back = std::make_pair(SDL_SCANCODE_BACKSPACE, false);
    const auto left = std::make_pair(SDL_SCANCODE_LEFT, false);
    const auto shiftLeft = std::make_pair(SDL_SCANCODE_LEFT, true);
    auto letter = [](char c, bool shift = false) {
        // SDL's letter scancodes run on from SDL_SCANCODE_A in alphabetical order, so 'c' gives
        // SDL_SCANCODE_A + 2.
        return std::make_pair(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a')), shift);
    };
    // Seventy backspaces from the end of the 78 letters below leave the first 8, "abcdefgh", with
    // the caret at 8.
    std::vector<std::pair<SDL_Scancode, bool>> seventyBacks(70, back);
    const Case cases[] = {
        {"typed, erased and typed again",
         "",
         {letter('a'), letter('b'), letter('c'), back, back, letter('d')},
         "ad",
         2,
         2},
        {"seventy backspaces between two frames",
         "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", seventyBacks, "abcdefgh", 8,
         8},
        {"each letter with its own shift", "", {letter('a', true), letter('b'), letter('c', true)}, "AbC", 3, 3},
        {"moved back, then typed", "ac", {left, letter('b')}, "abc", 2, 2},
        {"selected by its own shift, then replaced", "abcd", {shiftLeft, shiftLeft, letter('x')}, "abx", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* box = Box(0.0f);
        TextOf(box).text = c.start;
        Frame();
        // Tab gives the box the focus with the caret at the end of the start text, as in the
        // editing table's first case.
        Tap(SDL_SCANCODE_TAB);
        // No frame runs between presses, and Shift is held only around the press that asks for it,
        // so each press must carry its own Shift.
        for (const auto& [key, shift] : c.presses) {
            if (shift) Key(SDL_SCANCODE_LSHIFT, true);
            Key(key, true);
            Key(key, false);
            if (shift) Key(SDL_SCANCODE_LSHIFT, false);
        }
        // Frames run only here, so every press is already waiting when the box first sees them.
        FramesUntilTaken();
        const auto& s = TextOf(box).settings;
        EXPECT_EQ(TextOf(box).text, c.text);
        EXPECT_EQ(s.cursorLoc, c.caret);
        EXPECT_EQ(s.selectedStart, c.anchor);
        box->_Delete();
        boxes.clear();
        Frame();
    }
}

TEST_F(TextBoxTest, TheTableKeepsToItsHundredAndTwentyEightEntries) {
    Object* box = Box(0.0f);
    auto& v = *ObjectData::SingleLineTextBox::Find(box);
    // Codes past the table, a control code and DEL are never entered.
    v.validCharacters = std::string("a\x01\x7f") + "\xc3\xa9\xff";
    box->DoEvent("ApplyNewSettings");
    int allowed = 0;
    for (bool entry : v.validCharacterList) allowed += entry ? 1 : 0;
    EXPECT_EQ(allowed, 1);
    EXPECT_TRUE(v.validCharacterList['a']);
    v.validCharacters.clear();
    box->DoEvent("ApplyNewSettings");
    allowed = 0;
    for (bool entry : v.validCharacterList) allowed += entry ? 1 : 0;
    // With no list given, the codes from 32 to 126 are allowed, which is 127 - 32 = 95 entries;
    // tab and newline stay out.
    EXPECT_EQ(allowed, 127 - 32) << "all printable codes, no control codes";
    EXPECT_FALSE(v.validCharacterList['\t']);
    EXPECT_FALSE(v.validCharacterList['\n']);
}

// Two boxes, index 0 above and index 1 below. Enter is pressed and held across frames, so the
// focus must move once and not run on past box 1.
TEST_F(TextBoxTest, EnterHandsTheFocusOnOnceAndNothingElseActsOnThatPress) {
    Box(0.1f);
    Box(-0.1f);
    Frame();
    Tap(SDL_SCANCODE_TAB);
    ASSERT_EQ(Focused(), 0);
    Key(SDL_SCANCODE_RETURN, true);
    Frame();
    EXPECT_EQ(Focused(), 1) << "the same Enter went on past the next box";
    EXPECT_TRUE(ObjectData::SingleLineTextBox::Find(boxes[1])->selected);
    // Forty frames with Enter still down must not move the focus again.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(Focused(), 1) << "a held Enter acts again";
    Key(SDL_SCANCODE_RETURN, false);
    Frame();
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Focused(), -1) << "Enter in the last box leaves no focus";
    EXPECT_FALSE(ObjectData::SingleLineTextBox::Find(boxes[1])->selected);
}

TEST_F(TextBoxTest, EnterFromABoxDoesNotPressTheButtonThatReceivesTheFocus) {
    Box(0.1f);
    Object* button = Make("TextButton");
    auto& b = VariablesOf<ObjectData::TextButton::Variables>(button);
    b.position = {0.0f, -0.2f, 0.0f};
    b.size = {0.3f, 0.1f};
    // A static is needed because a lambda without captures cannot reach a local. It is reset here
    // because a static keeps its count between runs.
    static int logics = 0;
    logics = 0;
    // The unary + turns the lambda into the plain function pointer SetEvent takes.
    button->SetEvent(
        "Logic", +[](Entity*, Entity*) { ++logics; });
    Frame();
    Tap(SDL_SCANCODE_TAB);
    ASSERT_EQ(Focused(), 0);
    Tap(SDL_SCANCODE_RETURN);
    // Manager().Focused() gives the focused object itself, which here is the button rather than a
    // box index.
    EXPECT_EQ(Manager().Focused(), button);
    // The Enter that moved the focus must not also run the button's Logic; only the next Enter
    // does.
    EXPECT_EQ(logics, 0) << "the Enter that left the box pressed the button";
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(logics, 1);
}

TEST_F(TextBoxTest, TheFocusedBoxParksThePointerUnderItUntilTheMouseMoves) {
    Object* box = Box(0.1f);
    auto& v = *ObjectData::SingleLineTextBox::Find(box);
    Frame();
    Tap(SDL_SCANCODE_TAB);
    auto& pointer = Variable<D3DXVECTOR3>(cursor, enum_position);
    Frame();
    // The box is at y 0.1 and the pointer is parked 0.04 below it, at 0.06.
    EXPECT_NEAR(pointer.y, 0.1f - 0.04f, 1e-5f);
    EXPECT_TRUE(v.snapCursor);
    PointAt(0.3f, 0.3f);
    Frame();
    // Moving the mouse ends the parking, and the pointer then follows the mouse.
    EXPECT_FALSE(v.snapCursor);
    EXPECT_NEAR(pointer.y, 0.3f, 0.003f);
    // Highlighting and the focus colour.
    v.EnableHighlighting = true;
    v.isSelectedColor = true;
    Frame();
    // While isSelectedColor is set, the background takes selectionColor.
    EXPECT_EQ(v.colorBG, v.selectionColor);
    // The click leaves the pointer over the box, so once isSelectedColor is cleared the highlight
    // colour shows; moving the pointer off the box gives notHighlightColor.
    Click(0.0f, 0.1f);
    v.isSelectedColor = false;
    Frame();
    EXPECT_EQ(v.colorBG, v.isHighlightColor);
    PointAt(0.0f, -0.3f);
    Frame();
    EXPECT_EQ(v.colorBG, v.notHighlightColor);
}

}  // namespace
