#include "widgets/TextEditing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Object.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "widgets/WidgetSupport.h"

namespace Widgets::TextEditing {

namespace {

bool ShiftDown() { return Keyboard.Pressed(DIK_LSHIFT) || Keyboard.Pressed(DIK_RSHIFT); }

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// The start of the line that holds index, and its end (before its line break).
int LineStartOf(const std::string& text, int index) {
    while (index > 0 && text[static_cast<std::size_t>(index - 1)] != '\n') --index;
    return index;
}
int LineEndOf(const std::string& text, int index) {
    while (index < Length(text) && text[static_cast<std::size_t>(index)] != '\n') ++index;
    return index;
}

// Letters, digits and the underscore make words; a run of spaces or of any
// other one kind of letter is a "word" of its own for a double click.
int KindOf(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 || c == '_') return 0;
    if (c == ' ' || c == '\t') return 1;
    if (c == '\n') return 2;
    return 3;
}

// The word at index: [from, to).
void WordAt(const std::string& text, int index, int& from, int& to) {
    const int n = Length(text);
    from = to = std::clamp(index, 0, n);
    if (n == 0) return;
    // Past the end, or at a line break, the word is the one before.
    int at = from;
    if (at == n || text[static_cast<std::size_t>(at)] == '\n') {
        if (at == 0 || text[static_cast<std::size_t>(at - 1)] == '\n') return;
        --at;
    }
    const int kind = KindOf(text[static_cast<std::size_t>(at)]);
    from = at;
    to = at + 1;
    while (from > 0 && KindOf(text[static_cast<std::size_t>(from - 1)]) == kind) --from;
    while (to < n && KindOf(text[static_cast<std::size_t>(to)]) == kind) ++to;
}

// Erases the selection; false when there is none.
bool EraseSelection(std::string& text, TextSettings& s) {
    if (s.selectedStart == s.cursorLoc) return false;
    const int from = std::min(s.selectedStart, s.cursorLoc);
    text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(std::abs(s.selectedStart - s.cursorLoc)));
    s.selectedStart = s.cursorLoc = from;
    return true;
}

}  // namespace

Object* MakeText(Entity* box, const D3DXVECTOR3& position, const D3DXVECTOR2& size, bool multiLine) {
    Object* made = Object::MakeCopy(box->_state, "Text", "");
    ObjectData::Text::Variables* t = ObjectData::Text::Find(made);
    if (t == nullptr) return nullptr;
    TextSettings& s = t->settings;
    s.fixedWidth = multiLine;
    s.hAlign = 3;
    s.vAlign = 3;
    t->text.clear();
    delete s.information;
    s.information = new TextData();
    s.x = position.x;
    s.y = position.y;
    s.z = position.z + 0.001f;
    s.width = size.x;
    s.height = size.y;
    s.multiLine = multiLine;
    if (!multiLine) s.charHeight = size.y * 0.9f;
    made->RemoveFromEngine("GraphicsDraw");
    return made;
}

void KeepInside(const std::string& text, TextSettings& s) {
    const int n = Length(text);
    s.cursorLoc = std::clamp(s.cursorLoc, 0, n);
    if (s.selectedStart < 0 || s.selectedStart > n) s.selectedStart = s.cursorLoc;
}

void Apply(std::string& text, TextSettings& s, const Stroke& stroke, const bool (&allowed)[128], bool lines) {
    KeepInside(text, s);
    const auto c = static_cast<unsigned char>(stroke.character);
    if (stroke.character != 0 && !stroke.ctrl) {
        // Characters past the table are never typed (a box of one line has
        // line breaks and tabs refused in its table).
        if (c >= 128 || !allowed[c]) return;
        EraseSelection(text, s);
        text.insert(static_cast<std::size_t>(s.cursorLoc), 1, stroke.character);
        s.selectedStart = ++s.cursorLoc;
        return;
    }
    const int n = Length(text);
    const bool selection = s.selectedStart != s.cursorLoc;
    // The caret moves to `to`; Shift keeps the anchor where it was (the
    // selection reaches from it to the caret), without it nothing is selected.
    auto moveTo = [&](int to) {
        s.cursorLoc = std::clamp(to, 0, n);
        if (!stroke.shift) s.selectedStart = s.cursorLoc;
    };
    switch (stroke.key) {
        case DIK_A:
            if (stroke.ctrl) {
                s.selectedStart = 0;
                s.cursorLoc = n;
            }
            break;
        case DIK_BACK:
            if (!EraseSelection(text, s) && s.cursorLoc > 0) {
                --s.cursorLoc;
                text.erase(static_cast<std::size_t>(s.cursorLoc), 1);
                s.selectedStart = s.cursorLoc;
            }
            break;
        case DIK_DELETE:
            if (!EraseSelection(text, s) && s.cursorLoc < n) text.erase(static_cast<std::size_t>(s.cursorLoc), 1);
            break;
        case DIK_LEFT:
            moveTo(selection && !stroke.shift ? std::min(s.cursorLoc, s.selectedStart) : s.cursorLoc - 1);
            break;
        case DIK_RIGHT:
            moveTo(selection && !stroke.shift ? std::max(s.cursorLoc, s.selectedStart) : s.cursorLoc + 1);
            break;
        case DIK_HOME: moveTo(stroke.ctrl || !lines ? 0 : LineStartOf(text, s.cursorLoc)); break;
        case DIK_END: moveTo(stroke.ctrl || !lines ? n : LineEndOf(text, s.cursorLoc)); break;
        case DIK_UP:
        case DIK_DOWN: {
            if (!lines) break;
            // The line moves work on the layout of the text as it now stands.
            if (s.information != nullptr) CalcText(text, s, *s.information);
            const int anchor = s.selectedStart;
            if (stroke.key == DIK_UP)
                TextUpLine(s);
            else
                TextDownLine(s);
            s.selectedStart = anchor;
            moveTo(s.cursorLoc);
            break;
        }
        default: break;
    }
}

std::vector<Stroke> FrameStrokes() {
    std::vector<Stroke> strokes;
    // Every press since the last frame in the order the player made them, each
    // with the modifiers of its own moment, then the held keys' repeats: a slow
    // frame holding many presses still types, erases and moves as typed. A
    // chord with Ctrl types nothing (its character is none).
    for (const KeyPress& press : Keyboard.FramesPresses()) {
        if (press.character != 0) {
            strokes.push_back({0, false, false, press.character});
            continue;
        }
        switch (press.key) {
            case DIK_BACK:
            case DIK_DELETE:
            case DIK_LEFT:
            case DIK_RIGHT:
            case DIK_UP:
            case DIK_DOWN:
            case DIK_HOME:
            case DIK_END: strokes.push_back({press.key, press.shift, press.ctrl, 0}); break;
            case DIK_A:
                if (press.ctrl && !press.repeat) strokes.push_back({DIK_A, press.shift, true, 0});
                break;
            default: break;
        }
    }
    return strokes;
}

void Keys(ObjectData::Text::Variables& text, const bool (&allowed)[128], bool lines) {
    KeepInside(text.text, text.settings);
    for (const Stroke& stroke : FrameStrokes()) Apply(text.text, text.settings, stroke, allowed, lines);
    Keyboard.UseUpFramesKeys();
}

int CaretAt(ObjectData::Text::Variables& text, float x, float y, D3DXVECTOR2& caretPlace) {
    TextSettings& s = text.settings;
    // A hair inside each edge, so the point lands on a letter of that edge.
    const float insetX = std::min(s.width * 0.5f, s.charHeight * 0.05f);
    const float insetY = std::min(s.height * 0.5f, s.charHeight * 0.05f);
    x = std::clamp(x, s.x - s.width * 0.5f + insetX, s.x + s.width * 0.5f - insetX);
    y = std::clamp(y, s.y - s.height * 0.5f + insetY, s.y + s.height * 0.5f - insetY);
    D3DXVECTOR2 place = caretPlace;
    const int hit = PinpointCursorLetter(text.text, x, y, s, place);
    if (hit < 0) return 0;
    caretPlace = place;
    return std::clamp(hit, 0, Length(text.text));
}

Press Pointer(ObjectData::Text::Variables& text, bool over, PointerState& pointer, D3DXVECTOR2& caretPlace) {
    TextSettings& s = text.settings;
    float x = 0.0f, y = 0.0f;
    if (Mouse.Triggered(0)) {
        pointer.dragging = over;
        if (!over) {
            pointer.lastPress = -1;
            return Press::outside;
        }
        graphicsEngine.ScreenToGame(Mouse.GetScreenX(), Mouse.GetScreenY(), x, y);
        const int at = CaretAt(text, x, y, caretPlace);
        if (Mouse.DoubleClick() && pointer.lastPress == at) {
            int from = 0, to = 0;
            WordAt(text.text, at, from, to);
            s.selectedStart = from;
            s.cursorLoc = to;
            // A third press there starts afresh.
            pointer.lastPress = -1;
            pointer.dragging = false;
            return Press::inside;
        }
        const bool extend = ShiftDown() && s.cursorLoc >= 0;
        if (extend) KeepInside(text.text, s);
        s.cursorLoc = at;
        if (!extend) s.selectedStart = at;
        pointer.lastPress = at;
        return Press::inside;
    }
    if (!Mouse.Pressed(0)) {
        pointer.dragging = false;
    } else if (pointer.dragging) {
        graphicsEngine.ScreenToGame(Mouse.GetScreenX(), Mouse.GetScreenY(), x, y);
        s.cursorLoc = CaretAt(text, x, y, caretPlace);
        if (s.selectedStart < 0) s.selectedStart = s.cursorLoc;
    }
    return Press::none;
}

void LoseSelection(TextSettings& s) { s.selectedStart = s.cursorLoc; }

void PlaceCaret(ObjectData::Text::Variables& text, D3DXVECTOR2& caretPlace) {
    D3DXVECTOR3 letter;
    LocateLetter(text.text, text.settings.cursorLoc, text.settings, letter);
    caretPlace = {letter.x - letter.z * 0.5f, letter.y};
}

void Draw(Entity* box, Entity* textObject, const D3DXVECTOR3& position, const D3DXVECTOR2& size, const char* texture,
          const D3DXVECTOR3& colour, bool selected, const D3DXVECTOR2& caretPlace) {
    // Truncated and masked to 8 bits; a component no int holds reads as 0.
    auto channel = [](float c) {
        return std::fabs(c) < 2.0e9f ? static_cast<std::uint32_t>(static_cast<int>(c)) & 0xFFu : 0u;
    };
    const std::uint32_t background = 0xFF000000u | channel(colour.x) << 16 | channel(colour.y) << 8 | channel(colour.z);
    DrawPicture(position.x, position.y, position.z, size.x, size.y, texture, background);
    ObjectData::Text::Variables* text = ObjectData::Text::Find(textObject);
    if (text == nullptr) return;
    if (selected)
        DrawPicture(caretPlace.x, caretPlace.y, position.z + 0.02f, 3.0f / WindowHeight(), text->settings.charHeight,
                    "black", 0xFF000000u);
    RaiseOwn(textObject, "GraphicsDraw", box);
}

}  // namespace Widgets::TextEditing
