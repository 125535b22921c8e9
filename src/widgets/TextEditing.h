#pragma once
// The one editing model every text box shares (the one-line boxes of the
// dialogs, the customisation screen and the stencil rows, the multi-line
// code block): the caret and selection by the pointer, the keys that type,
// erase, move the caret and select, where the caret is drawn, and the
// drawing of a box with its caret and text.
//
// The rules, each as a person expects of a text box:
// - A press on a box places the caret where it is pressed (Shift held: the
//   selection reaches from where it was to there); a double click selects
//   the word there; dragging from the press selects up to the pointer, even
//   past the box's edges. A press anywhere else, and the drag that follows
//   it, leave the box's text, caret and selection alone: a drag acts on what
//   it started on.
// - Home and End move to the start and end of the line (with Ctrl, of the
//   whole text), Left and Right a letter, Up and Down a line; with Shift
//   each of them selects from the anchor. Without Shift, Left and Right on
//   a selection go to its start and end. Ctrl+A selects everything.
// - Typing, Delete and Backspace replace a selection.
// - Only the box that has the keyboard shows its caret and its selection; a
//   box that loses the keyboard keeps its caret but selects nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Vector.h"
#include "widgets/Text.h"

class Entity;
class Object;

namespace Widgets::TextEditing {

// A box's Text, made in its state: text-box mode (left-aligned, scrolled to
// keep the caret in view), empty, with a fresh layout, over the box; the
// box draws it itself. Null when no Text can be made.
Object* MakeText(Entity* box, const D3DXVECTOR3& position, const D3DXVECTOR2& size, bool multiLine);

// One key's stroke on a box: a press (or a held key's repeat) with the
// modifiers of its moment, and the character it types (0 for a key that
// types nothing, and for every chord with Ctrl).
struct Stroke {
    unsigned char key = 0;  // its code (platform/input/KeyCodes.h)
    bool shift = false;
    bool ctrl = false;
    char character = 0;
};

// The caret (cursorLoc) and the anchor (selectedStart) of s on text, both
// brought inside the text first: an anchor off it (a click that hit no
// letter) is no selection.
void KeepInside(const std::string& text, TextSettings& s);

// One stroke on a text with its caret and anchor, by the rules above;
// typing goes through the table of allowed characters, and line breaks and
// the Up and Down keys count only when lines is set. Kept free of input and
// drawing: the tables of tests drive it directly.
void Apply(std::string& text, TextSettings& s, const Stroke& stroke, const bool (&allowed)[128], bool lines);

// The strokes the keyboard gives this frame, in the order the player made
// them (Keyboard_::FramesPresses): the characters typed, the editing keys
// pressed or repeating (Delete, Backspace, the arrows, Home, End) and
// Ctrl+A, each with the Shift and Ctrl of its own moment.
std::vector<Stroke> FrameStrokes();

// One frame of the keys on a box that has the keyboard: every stroke in
// turn, then the frame's typed text is used up.
void Keys(ObjectData::Text::Variables& text, const bool (&allowed)[128], bool lines);

// What the left button did to a box this frame.
enum class Press {
    none,     // no press began
    inside,   // a press began over the box
    outside,  // a press began elsewhere
};

// What a box keeps of the pointer from frame to frame.
struct PointerState {
    // A press on the box began a drag that has not ended: the caret follows
    // the pointer, selecting from where it began.
    bool dragging = false;
    // Where the box's last press put the caret (-1 after a press elsewhere):
    // a double click selects a word only when both its presses fell there.
    int lastPress = -1;
};

// The pointer's part of a box's frame, by the rules above. over: the
// pointer is over the box's hit area. Sets the caret's drawing place when
// the caret moves.
Press Pointer(ObjectData::Text::Variables& text, bool over, PointerState& pointer, D3DXVECTOR2& caretPlace);

// The caret index a point (game units) gives on the text: the point is
// first brought inside the text's box, so a point beyond an edge gives the
// nearest letter of that edge; 0 for an empty text.
int CaretAt(ObjectData::Text::Variables& text, float x, float y, D3DXVECTOR2& caretPlace);

// The box lost the keyboard: nothing stays selected (the caret stays where it is).
void LoseSelection(TextSettings& s);

// Where the caret is drawn: the left edge of the letter at the caret.
void PlaceCaret(ObjectData::Text::Variables& text, D3DXVECTOR2& caretPlace);

// A box's picture: its background in colour (three 0-255 components), the
// caret while selected, then its text.
void Draw(Entity* box, Entity* textObject, const D3DXVECTOR3& position, const D3DXVECTOR2& size, const char* texture,
          const D3DXVECTOR3& colour, bool selected, const D3DXVECTOR2& caretPlace);

}  // namespace Widgets::TextEditing
