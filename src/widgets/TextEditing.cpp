#include "widgets/TextEditing.h"

#include <algorithm>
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

int ClampIndex(int index, int length) { return std::clamp(index, 0, length); }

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

void MouseCaret(ObjectData::Text::Variables& text, D3DXVECTOR2& caretPlace) {
    TextSettings& s = text.settings;
    float x = 0.0f, y = 0.0f;
    if (Mouse.Triggered(0)) {
        graphicsEngine.ScreenToGame(Mouse.GetScreenX(), Mouse.GetScreenY(), x, y);
        s.selectedStart = PinpointCursorLetter(text.text, x, y, s, caretPlace);
    }
    if (s.selectedStart != -1 && Mouse.Pressed(0)) {
        graphicsEngine.ScreenToGame(Mouse.GetScreenX(), Mouse.GetScreenY(), x, y);
        D3DXVECTOR2 place = caretPlace;
        const int hit = PinpointCursorLetter(text.text, x, y, s, place);
        if (hit != -1) {
            s.cursorLoc = hit;
            caretPlace = place;
        }
    }
}

void Keys(ObjectData::Text::Variables& text, const bool (&allowed)[128], bool lines) {
    TextSettings& s = text.settings;
    std::string& str = text.text;
    s.cursorLoc = ClampIndex(s.cursorLoc, static_cast<int>(str.size()));
    // No edit ever reaches outside the text: an anchor off it is no anchor.
    if (s.selectedStart < 0 || s.selectedStart > static_cast<int>(str.size())) s.selectedStart = s.cursorLoc;

    // Every press since the last frame, in the order the player made them,
    // each with its own Shift: typing, erasing and moving come out as typed
    // however many presses a slow frame holds. A chord with Ctrl types
    // nothing (its character is none).
    const std::vector<KeyPress> presses = Keyboard.FramesPresses();
    Keyboard.UseUpFramesKeys();
    auto eraseSelection = [&] {
        if (s.selectedStart == s.cursorLoc) return false;
        const int from = std::min(s.selectedStart, s.cursorLoc);
        str.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(std::abs(s.selectedStart - s.cursorLoc)));
        s.selectedStart = s.cursorLoc = from;
        return true;
    };
    for (const KeyPress& press : presses) {
        const auto c = static_cast<unsigned char>(press.character);
        if (press.character != 0) {
            if (c >= 128 || !allowed[c]) continue;
            eraseSelection();
            str.insert(static_cast<std::size_t>(s.cursorLoc), 1, press.character);
            s.selectedStart = ++s.cursorLoc;
            continue;
        }
        // Shift keeps the anchor where it was; without it the selection ends.
        auto moved = [&] {
            if (!press.shift) s.selectedStart = s.cursorLoc;
        };
        switch (press.key) {
            case DIK_BACK:
                if (!eraseSelection() && s.cursorLoc > 0) {
                    --s.cursorLoc;
                    str.erase(static_cast<std::size_t>(s.cursorLoc), 1);
                    s.selectedStart = s.cursorLoc;
                }
                break;
            case DIK_DELETE:
                if (!eraseSelection() && s.cursorLoc < static_cast<int>(str.size()))
                    str.erase(static_cast<std::size_t>(s.cursorLoc), 1);
                break;
            case DIK_LEFT:
                if (s.cursorLoc > 0) --s.cursorLoc;
                moved();
                break;
            case DIK_RIGHT:
                if (s.cursorLoc < static_cast<int>(str.size())) ++s.cursorLoc;
                moved();
                break;
            case DIK_UP:
            case DIK_DOWN:
                if (!lines) break;
                // The line moves work on the layout of the text as it now stands.
                if (s.information != nullptr) CalcText(str, s, *s.information);
                if (press.key == DIK_UP)
                    TextUpLine(s);
                else
                    TextDownLine(s);
                moved();
                break;
            default: break;
        }
    }
}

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
