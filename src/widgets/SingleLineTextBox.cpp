#include "widgets/SingleLineTextBox.h"

#include "framework/Object.h"
#include "platform/input/InputHooks.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "widgets/TabManager.h"
#include "widgets/Text.h"
#include "widgets/TextButton.h"
#include "widgets/TextEditing.h"
#include "widgets/WidgetSupport.h"

namespace ObjectData::SingleLineTextBox {

namespace {

VariableOffsetTable table;

// The text's place and shape follow the box every frame.
void Layout(Variables& v, Text::Variables& t) {
    TextSettings& s = t.settings;
    s.x = v.position.x;
    s.y = v.position.y;
    s.z = v.position.z + 0.001f;
    s.width = v.size.x;
    s.height = v.size.y;
    s.multiLine = false;
    s.charHeight = v.size.y * 0.9f;
}

void Load(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Widgets::AddUnitBox(v.collision);
    v.textObject = Widgets::TextEditing::MakeText(self, v.position, v.size, false);
    Widgets::RaiseOwn(self, "ApplyNewSettings", self);
    Widgets::RaiseOwn(self, "AddTabbing", self);
}

void ApplyNewSettings(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Widgets::BuildCharacterTable(v.validCharacters, false, v.validCharacterList);
    if (v.textObject != nullptr) Widgets::RaiseOwn(v.textObject, "CalcText", self);
}

void Unload(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    if (v.textObject != nullptr) v.textObject->_Delete();
    v.textObject = nullptr;
    Widgets::RaiseOwn(self, "RemoveTabbing", self);
}

void Behavior(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Text::Variables* t = Text::Find(v.textObject);
    if (t == nullptr) return;
    TextSettings& s = t->settings;

    Object* cursor = Widgets::FindCursor(self);
    const bool overCursor = cursor != nullptr && collisionEngine.Check(self, cursor);
    if (v.EnableHighlighting) v.colorBG = overCursor ? v.isHighlightColor : v.notHighlightColor;

    TabManager::Variables* m = TabManager::Find(Widgets::FindTabManager(self));
    auto focusedHere = [&] { return m != nullptr && m->Focused() == self; };
    if (focusedHere()) {
        // Reached by Tab (or Enter): the caret goes to the end, nothing
        // selected (everything, in a box that asks for it).
        if (!v.selected) {
            s.cursorLoc = static_cast<int>(t->text.size());
            s.selectedStart = v.selectAllOnFocus || v.selectAllOnce ? 0 : s.cursorLoc;
            v.selectAllOnce = false;
        }
        v.selected = true;
    } else {
        v.selected = false;
    }

    // The pointer: a press on the box gives it the keyboard and places the
    // caret; a press anywhere else takes the keyboard away and leaves the
    // text alone, and so does the drag that follows it.
    const bool active = inputHooks.windowActive();
    const Widgets::TextEditing::Press press =
        active ? Widgets::TextEditing::Pointer(*t, overCursor, v.pointer, v.cursor) : Widgets::TextEditing::Press::none;
    if (!active) {
        v.selected = false;
        v.pointer.dragging = false;
    } else {
        // What was typed in the frame of a press that ends the typing came
        // before it (a click on a commit button right after the last
        // letter): it is the box's.
        if (press == Widgets::TextEditing::Press::outside && v.selected && s.cursorLoc != -1)
            Widgets::TextEditing::Keys(*t, v.validCharacterList, false);
        if (press != Widgets::TextEditing::Press::none) {
            v.selected = press == Widgets::TextEditing::Press::inside;
            if (v.selected) v.snapCursor = false;
        }
        if (m != nullptr) {
            if (focusedHere() && !v.selected) {
                m->objectListIterator = m->objectList.end();
            } else if (!focusedHere() && v.selected) {
                for (auto it = m->objectList.begin(); it != m->objectList.end(); ++it)
                    if (*it == self) m->objectListIterator = it;
            }
        }
    }

    if (Mouse.DeltaX() != 0.0f || Mouse.DeltaY() != 0.0f) v.snapCursor = false;

    if (v.selected && v.snapCursor && cursor != nullptr) {
        if (D3DXVECTOR3* p = FindVariable<D3DXVECTOR3>(cursor, enum_position)) {
            p->x = v.position.x;
            p->y = v.position.y - v.size.y * 0.5f;
        }
    }
    // The keys typed before the Enter are this box's; Enter then hands the
    // focus on.
    if (s.cursorLoc != -1 && v.selected) Widgets::TextEditing::Keys(*t, v.validCharacterList, false);
    if (v.selected && Keyboard.EnterTyped()) {
        v.selected = false;
        if (m != nullptr && focusedHere()) ++m->objectListIterator;  // past the last: no focus
        // The press is used up here: no later test this frame sees it as new,
        // and the widget now focused counts select as already held.
        Keyboard.UseUpEnter();
        Keyboard.UseUpTrigger(DIK_RETURN);
        if (m != nullptr) m->selectButtonWasPressed = true;
        // Whoever placed the box may give Enter more to do (a dialog
        // confirms with its default button).
        Widgets::RaiseOwn(self, "Entered", self);
    }
    if (!v.selected) {
        v.snapCursor = true;
        Widgets::TextEditing::LoseSelection(s);
    }
    if (v.isSelectedColor && v.selected) v.colorBG = v.selectionColor;

    Layout(v, *t);
    Widgets::RaiseOwn(v.textObject, "CalcText", self);
    Widgets::TextEditing::PlaceCaret(*t, v.cursor);
}

void GraphicsDraw(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Widgets::TextEditing::Draw(self, v.textObject, v.position, v.size, v.texture, v.colorBG, v.selected, v.cursor);
}

}  // namespace

Variables* Find(Entity* entity) {
    return entity != nullptr && entity->_map == table ? &VariablesOf<Variables>(entity) : nullptr;
}

void TakeKeyboardSelectingAll(Entity* box) {
    Variables* v = Find(box);
    TabManager::Variables* m = TabManager::Find(Widgets::FindTabManager(box));
    if (v == nullptr || m == nullptr) return;
    for (auto it = m->objectList.begin(); it != m->objectList.end(); ++it)
        if (*it == box) m->objectListIterator = it;
    // Taken as by Tab at the box's next pass, whatever had the keyboard.
    v->selected = false;
    v->selectAllOnce = true;
}

void _Init(Object*& slot) {
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "SingleLineTextBox", table);
    prototype->_TempAddEngine("Behavior", &Behavior);
    prototype->_TempAddEngine("GraphicsUpdate", Event());
    prototype->_TempAddEngine("GraphicsDraw", &GraphicsDraw);
    prototype->_AddEvent("DoNothing", Event());
    prototype->_AddEvent("Entered", Event());
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("AddTabbing", &TextButton::AddTabbing);
    prototype->_AddEvent("ApplyNewSettings", &ApplyNewSettings);
    prototype->_AddEvent("Unload", &Unload);
    prototype->_AddEvent("RemoveTabbing", &Button::RemoveTabbing);
    ObjectTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    BindVariable(table, *prototype, enum_position, v.position);
    BindVariable(table, *prototype, enum_size, v.size);
    BindVariable(table, *prototype, enum_colorBG, v.colorBG);
    BindVariable(table, *prototype, enum_EnableHighlighting, v.EnableHighlighting);
    BindVariable(table, *prototype, enum_isHighlightColor, v.isHighlightColor);
    BindVariable(table, *prototype, enum_notHighlightColor, v.notHighlightColor);
    BindVariable(table, *prototype, enum_isSelectedColor, v.isSelectedColor);
    BindVariable(table, *prototype, enum_selectionColor, v.selectionColor);
    BindVariable(table, *prototype, enum_validCharacters, v.validCharacters);
    BindVariable(table, *prototype, enum_validCharacterList, v.validCharacterList);
    BindVariable(table, *prototype, enum_selected, v.selected);
    BindVariable(table, *prototype, enum_collision, v.collision);
    BindVariable(table, *prototype, enum_texture, v.texture);
    BindVariable(table, *prototype, enum_cursor, v.cursor);
    BindVariable(table, *prototype, enum_isButton, v.isButton);
    BindVariable(table, *prototype, enum_snapCursor, v.snapCursor);
    BindVariable(table, *prototype, enum_textObject, v.textObject);
}

}  // namespace ObjectData::SingleLineTextBox
