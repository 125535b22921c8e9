#include "stencil/TextEditor.h"

#include <string>
#include <vector>

#include "editor/EditorDialog.h"
#include "framework/Level.h"
#include "framework/Object.h"
#include "framework/State.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Keyboard.h"
#include "screens/MenuScreen.h"
#include "stencil/StencilRows.h"
#include "widgets/Text.h"
#include "widgets/TextEditing.h"
#include "widgets/WidgetSupport.h"

namespace LevelData::TextEditor {

namespace {

VariableOffsetTable table;

void Spawn() {
    LevelTemplate::Spawn("MMCursor", "Cursor");
    LevelTemplate::Spawn("Quit", "Quit");
}

void PreLoad(Entity*, Entity*) { StencilRows::SetUpWindow(800, 600, 1.3333334f); }

void Load(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    MenuScreen::Backdrop("BACK StencilEditor");
    EditorDialog::DrawPointerOnlyInFront(self->GetMyObject("Cursor"));
    if (Entity* close = self->GetMyObject("Quit")) {
        LevelTemplate::SetIfPresent<const char*>(close, enum_texture, "Close X");
        close->SetPosition(380, 280);
        close->SetSize(30, 30);
    }
    Object* test = LevelTemplate::Spawn("Text");
    if (ObjectData::Text::Variables* t = ObjectData::Text::Find(test)) {
        test->SetName("Test");
        TextSettings& s = t->settings;
        s.fixedWidth = false;
        s.multiLine = true;
        s.hAlign = 0;
        t->text = kSample;
        delete s.information;
        s.information = new TextData();
        Widgets::RaiseOwn(test, "CalcText", self);
    }
    v.afterText.clear();
    v.prevText.clear();
    v.position1 = 0;
}

// The first key pressed this frame, by key code from 0 up, that types a
// printable character, as that press typed it: with the Shift and Caps Lock
// of its own moment, not the frame's (a tool that types "zZ" lets Shift go
// before the key, and the let-go may come in the press's frame); 0 when
// none. A key pressed under Ctrl is a command, never a letter.
char TypedThisFrame() {
    const KeyPress* first = nullptr;
    for (const KeyPress& press : Keyboard.FramesPresses()) {
        if (press.repeat || !Keyboard.Triggered(press.key) || press.character < 32 || press.character > 126) continue;
        if (first == nullptr || press.key < first->key) first = &press;
    }
    return first != nullptr ? first->character : '\0';
}

// Every printable character may be typed.
struct Printable {
    bool allowed[128]{};
    Printable() {
        for (int c = 32; c <= 126; ++c) allowed[c] = true;
    }
};
const Printable kPrintable;

// The frame's editing strokes in the screen's order: Ctrl+A, the typed
// character, then Backspace or Tab (four blanks). Each goes through the
// editing every text box shares, so a selection is replaced as in any box.
std::vector<Widgets::TextEditing::Stroke> StrokesThisFrame() {
    using Widgets::TextEditing::Stroke;
    std::vector<Stroke> strokes;
    if (Keyboard.Triggered(DIK_A) && (Keyboard.PressModifiers(DIK_A) & Keyboard_::kCtrl) != 0)
        strokes.push_back({DIK_A, false, true, 0});
    if (const char c = TypedThisFrame()) strokes.push_back({0, false, false, c});
    if (Keyboard.Triggered(DIK_BACK)) {
        strokes.push_back({DIK_BACK, false, false, 0});
    } else if (Keyboard.Triggered(DIK_TAB)) {
        strokes.insert(strokes.end(), 4, Stroke{0, false, false, ' '});
    }
    return strokes;
}

void Update(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Entity* test = self->GetMyObject("Test");
    ObjectData::Text::Variables* t = ObjectData::Text::Find(test);
    if (t == nullptr) return;
    const std::vector<Widgets::TextEditing::Stroke> strokes = StrokesThisFrame();
    if (strokes.empty()) return;
    // The typed text, with the caret between what comes before and after it
    // and the selection's anchor kept in the label's own settings.
    const std::string before = v.prevText + v.afterText;
    std::string text = before;
    TextSettings& s = t->settings;
    s.cursorLoc = static_cast<std::int32_t>(v.prevText.size());
    for (const Widgets::TextEditing::Stroke& stroke : strokes)
        Widgets::TextEditing::Apply(text, s, stroke, kPrintable.allowed, false);
    const auto caret = static_cast<std::size_t>(s.cursorLoc);
    v.prevText = text.substr(0, caret);
    v.afterText = text.substr(caret);
    // The sample shows until something is typed or erased.
    bool typed = false;
    for (const Widgets::TextEditing::Stroke& stroke : strokes) typed = typed || stroke.character != 0;
    if (text == before && !typed) return;
    t->text = text;
    Widgets::RaiseOwn(test, "CalcText", self);
}

}  // namespace

Variables* Find(Entity* level) {
    return level != nullptr && level->_map == table ? &VariablesOf<Variables>(level) : nullptr;
}

Level* _Init() {
    auto* prototype = MenuScreen::Register<Variables>("TextEditor", table, &MenuScreen::Copy<Variables, &Spawn>,
                                                      &PreLoad, &Load, &Update);
    prototype->_AddEvent("Restart", Event());
    Variables& v = prototype->vars;
    BindVariable(table, *prototype, enum_position1, v.position1);
    BindVariable(table, *prototype, enum_prevText, v.prevText);
    BindVariable(table, *prototype, enum_afterText, v.afterText);
    return prototype;
}

}  // namespace LevelData::TextEditor
