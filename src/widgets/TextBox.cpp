/*
 * The multi-line text box's behaviour. Load makes a Text object and two slider copies, then takes
 * the sliders out of the engines so the box steps and draws them itself. Each frame, Behavior
 * steps the bars and feeds pointer presses and keystrokes into the text. It then copies the bars'
 * values into the text's scroll, lays the text out again and calls UpdatePosition, which sizes the
 * bars, sets their ranges and clamps the scroll back into them. The box and its bars share state
 * only through the Text's settings: cursorLoc, selectedStart, startLine and startCharacter.
 */
#include "widgets/TextBox.h"

#include <algorithm>

#include "framework/Object.h"
#include "platform/input/InputHooks.h"
#include "widgets/ScrollBar.h"
#include "widgets/Text.h"
#include "widgets/TextEditing.h"
#include "widgets/WidgetSupport.h"

namespace ObjectData::TextBox {

namespace {

// Filled by _Init; Find compares an entity's map with it to tell a text box from any other object.
VariableOffsetTable table;

constexpr float kBar = 0.05f;  // the bars' thickness

// Rebuilds the 128-entry allowed-character table from validCharacters, then has the text recompute
// its layout when the text object exists.
void ApplyNewSettings(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Widgets::BuildCharacterTable(v.validCharacters, true, v.validCharacterList);
    if (v.textObject != nullptr) Widgets::RaiseOwn(v.textObject, "CalcText", self);
}

// The text area is the box less the bars' strips. For a box of size 1x1 at the origin, the text is
// 0.95 wide and high, centred at (-0.025, 0.025), leaving the right and bottom strips to the bars.
void Layout(const Variables& v, TextSettings& s) {
    s.x = v.position.x - kBar * 0.5f;
    s.y = v.position.y + kBar * 0.5f;
    s.z = v.position.z + 0.001f;
    s.width = v.size.x - kBar;
    s.height = v.size.y - kBar;
    s.multiLine = true;
}

void Load(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    v.textObject = Widgets::TextEditing::MakeText(self, v.position, v.size, true);
    // Raised after MakeText, so the layout pass reaches the new text object.
    Widgets::RaiseOwn(self, "ApplyNewSettings", self);
    v.hScroll = Object::MakeCopy(self->_state, "HSlider", "");
    v.vScroll = Object::MakeCopy(self->_state, "VSlider", "");
    // The sliders must exist first, because UpdatePosition returns early while either bar or the
    // text is missing.
    UpdatePosition(self, self);
    // The box runs and draws its text and bars itself.
    for (Object* bar : {v.hScroll, v.vScroll}) {
        if (bar == nullptr) continue;
        bar->RemoveFromEngine("Behavior");
        bar->RemoveFromEngine("GraphicsDraw");
    }
}

void Unload(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    if (v.textObject != nullptr) v.textObject->_Delete();
    v.textObject = nullptr;
}

void Behavior(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    v.collision.Clear();
    // Unit-box coordinates shrunk by the bars' strips. For size 1x1 the rectangle ends at 0.45 on
    // the right and at -0.45 at the bottom, so a press on a bar does not count as a press on the
    // text.
    v.collision.AddRectangle(-0.5f, 0.5f - kBar / v.size.x, 0.5f, -0.5f + kBar / v.size.y);
    for (Object* bar : {v.hScroll, v.vScroll})
        if (bar != nullptr) Widgets::RaiseOwn(bar, "Behavior", self);

    Text::Variables* t = Text::Find(v.textObject);
    if (t == nullptr) return;
    TextSettings& s = t->settings;
    // Only a press on the text gives the box the keyboard; a press elsewhere
    // takes it away with the caret, and leaves the text alone, as does the
    // drag that follows it.
    Object* cursor = Widgets::FindCursor(self);
    const bool over = cursor != nullptr && collisionEngine.Check(self, cursor);
    // With the window inactive, the box drops the keyboard and any drag, so a press made elsewhere
    // is not carried back in.
    if (!inputHooks.windowActive()) {
        v.selected = false;
        v.pointer.dragging = false;
    } else {
        // Read before Pointer runs, because an outside press clears both selected and cursorLoc.
        const bool typing = v.selected && s.cursorLoc != -1;
        const Widgets::TextEditing::Press press = Widgets::TextEditing::Pointer(*t, over, v.pointer, v.cursor);
        if (press == Widgets::TextEditing::Press::inside) v.selected = true;
        if (press == Widgets::TextEditing::Press::outside) {
            // What was typed in the frame of the press that ends the typing
            // came before it (a click on a commit button right after the
            // last letter): it is the box's.
            if (typing) Widgets::TextEditing::Keys(*t, v.validCharacterList, true);
            v.selected = false;
            s.cursorLoc = -1;
        }
    }
    // After an outside press cursorLoc is -1, so the keys are not applied a second time.
    if (s.cursorLoc != -1 && v.selected) Widgets::TextEditing::Keys(*t, v.validCharacterList, true);
    if (!v.selected) Widgets::TextEditing::LoseSelection(s);

    // Each bar's value is truncated to a whole line or character index.
    if (Widgets::ScrollBar::Variables* bar = Widgets::ScrollBar::Find(v.vScroll))
        s.startLine = static_cast<int>(bar->value);
    if (Widgets::ScrollBar::Variables* bar = Widgets::ScrollBar::Find(v.hScroll))
        s.startCharacter = static_cast<int>(bar->value);
    // Order matters: layout, recompute lines at the new scroll, let UpdatePosition pull the caret
    // into view, then place the caret on the final layout.
    Layout(v, s);
    Widgets::RaiseOwn(v.textObject, "CalcText", self);
    UpdatePosition(self, self);
    Widgets::TextEditing::PlaceCaret(*t, v.cursor);
}

void GraphicsDraw(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Widgets::TextEditing::Draw(self, v.textObject, v.position, v.size, v.texture, v.colorBG, v.selected, v.cursor);
    // Drawn after the text, at z + 0.01 over it.
    for (Object* bar : {v.hScroll, v.vScroll})
        if (bar != nullptr) Widgets::RaiseOwn(bar, "GraphicsDraw", self);
}

}  // namespace

// Null for a null entity or one of any other type.
Variables* Find(Entity* entity) {
    return entity != nullptr && entity->_map == table ? &VariablesOf<Variables>(entity) : nullptr;
}

void UpdatePosition(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Widgets::ScrollBar::Variables* h = Widgets::ScrollBar::Find(v.hScroll);
    Widgets::ScrollBar::Variables* vert = Widgets::ScrollBar::Find(v.vScroll);
    Text::Variables* t = Text::Find(v.textObject);
    if (h == nullptr || vert == nullptr || t == nullptr) return;
    TextSettings& s = t->settings;

    // Example for size 1x1 at the origin: the horizontal bar is 0.95 by 0.05 at (-0.025, -0.475),
    // and the vertical bar is 0.05 by 0.95 at (0.475, 0.025).
    h->size = {v.size.x - kBar, kBar};
    h->position = {v.position.x - kBar * 0.5f, v.position.y - (v.size.y - kBar) * 0.5f, v.position.z + 0.01f};
    vert->size = {kBar, v.size.y - kBar};
    vert->position = {v.position.x + (v.size.x - kBar) * 0.5f, v.position.y + kBar * 0.5f, v.position.z + 0.01f};

    h->ticks = TextGetHorizScroll(s);
    const int lines = s.information != nullptr ? s.information->lineCount : 0;
    // With 30 lines, height 0.95 and charHeight 0.05, visible is 19, so there are 12 ticks and max
    // is 11. With 10 lines there is 1 tick and max is 0.
    const int visible = s.charHeight > 0.0f ? static_cast<int>(s.height / s.charHeight) : 0;
    vert->ticks = std::max(1, lines - visible + 1);
    h->max = static_cast<float>(h->ticks - 1);
    vert->max = static_cast<float>(vert->ticks - 1);

    // Kept so that CalcText runs again only when the readjust or the clamp below moved the scroll.
    const int lineBefore = s.startLine, characterBefore = s.startCharacter;
    TextReadjustHorizontal(s);
    TextReadjustVertical(s);
    h->value = static_cast<float>(s.startCharacter);
    vert->value = static_cast<float>(s.startLine);
    // The readjust can scroll past the bar's range; value and text are clamped back together.
    if (h->max < h->value) {
        h->value = h->max;
        s.startCharacter = static_cast<int>(h->max);
    }
    if (vert->max < vert->value) {
        vert->value = vert->max;
        s.startLine = static_cast<int>(vert->max);
    }
    if (s.startLine != lineBefore || s.startCharacter != characterBefore)
        Widgets::RaiseOwn(v.textObject, "CalcText", self);

    Widgets::RaiseOwn(v.hScroll, "UpdatePosition", self);
    Widgets::RaiseOwn(v.vScroll, "UpdatePosition", self);
}

void _Init(Object*& slot) {
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "TextBox", table);
    prototype->_TempAddEngine("Behavior", &Behavior);
    prototype->_TempAddEngine("GraphicsUpdate", Event());
    prototype->_TempAddEngine("GraphicsDraw", &GraphicsDraw);
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("ApplyNewSettings", &ApplyNewSettings);
    prototype->_AddEvent("Unload", &Unload);
    ObjectTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    BindVariable(table, *prototype, enum_position, v.position);
    BindVariable(table, *prototype, enum_size, v.size);
    BindVariable(table, *prototype, enum_colorBG, v.colorBG);
    BindVariable(table, *prototype, enum_validCharacters, v.validCharacters);
    BindVariable(table, *prototype, enum_validCharacterList, v.validCharacterList);
    BindVariable(table, *prototype, enum_selected, v.selected);
    BindVariable(table, *prototype, enum_collision, v.collision);
    BindVariable(table, *prototype, enum_texture, v.texture);
    BindVariable(table, *prototype, enum_cursor, v.cursor);
    BindVariable(table, *prototype, enum_textObject, v.textObject);
    BindVariable(table, *prototype, enum_hScroll, v.hScroll);
    BindVariable(table, *prototype, enum_vScroll, v.vScroll);
}

}  // namespace ObjectData::TextBox
