/*
 * Runs the level editor's dialogs: building them, placing their boxes, buttons, labels and message
 * line, checking what was typed, and handing a chosen level back to the editor that opened them. A
 * static list holds each open dialog level. PlaceCommon adds to it, Forget removes from it, and
 * Opener and CloseDialogsOf act only on dialogs found there, reading the opener from the dialog's
 * ParentLevel. Checks such as SizesInRange and NameFree show a message on refusal and select the
 * offending box. OpenInEditor and Close end a dialog by switching its state to the "Quit" level.
 */
#include "editor/EditorDialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <vector>

#include "editor/EditorTools.h"
#include "editor/LastLevel.h"
#include "editor/LevelEditor.h"
#include "editor/LevelNameRule.h"
#include "framework/GameVariables.h"
#include "framework/Globals.h"
#include "framework/Level.h"
#include "framework/State.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/TripleBuffer.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/window/GuiWindow.h"
#include "platform/window/StateWindows.h"
#include "screens/MenuScreen.h"
#include "widgets/Button.h"
#include "widgets/SingleLineTextBox.h"
#include "widgets/TabManager.h"
#include "widgets/Text.h"
#include "widgets/WidgetSupport.h"

namespace ExObjectData {

void GoToLevelQuit(Entity* self, Entity*) {
    // A null entity is ignored; otherwise its own state moves to the "Quit" level, which is how
    // dialogs here close.
    if (self != nullptr) State::SetLevel(self->_state, "Quit");
}

void LevelEditorCreateCancel(Object* object) {
    // Using GoToLevelQuit as the Logic is also how PressDefaultButton recognises a cancel button
    // and skips it.
    EditorDialog::PlaceButton(object, -0.4f, -0.4f, 0.54f, 0.17f, "cancelButton", &GoToLevelQuit);
}

}  // namespace ExObjectData

namespace EditorDialog {

namespace {

// The dialogs open now, each with the level it was built with; a dialog's
// opener is read from its own ParentLevel.
std::vector<Entity*>& OpenDialogs() {
    static std::vector<Entity*> dialogs;
    return dialogs;
}

// The system hides its own pointer over the picture, and the drawn one
// stands in for it: it is drawn where the hand is, heading as the hand last
// moved. A widget the keys reached parks it beside itself for a keyboard
// user (a focused text box or button, a tool bar button an arrow chose),
// which here would show a pointer where there is none.
void PointerDrawnInFront(Entity* self, Entity* other) {
    if (D3DXVECTOR3* at = FindVariable<D3DXVECTOR3>(self, enum_position))
        graphicsEngine.ScreenToGame(Mouse.GetScreenX(), Mouse.GetScreenY(), at->x, at->y);
    const D3DXVECTOR2* heading = FindVariable<D3DXVECTOR2>(self, enum_velocity);
    // Rotation is set only when both variables exist. A heading of (0, 1) gives atan2(1, 0) = π/2.
    if (float* rotation = FindVariable<float>(self, enum_rotation); rotation != nullptr && heading != nullptr)
        *rotation = std::atan2(heading->y, heading->x);
    // Drawing is handed to the object's inherited draw only while PointerInFront holds; otherwise
    // nothing is drawn this pass.
    if (PointerInFront(self)) Entity::_DoEvent("Super.GraphicsDraw", other, self);
}

bool Tracked(Entity* level) {
    const std::vector<Entity*>& open = OpenDialogs();
    // Linear search by pointer; the list holds only the few dialogs open at once.
    return std::find(open.begin(), open.end(), level) != open.end();
}

constexpr char kMessage[] = "DialogMessage";
// The message line's letters: the height of one line in the window's
// pixels, and their colour.
constexpr float kMessagePixels = 16.0f;
constexpr std::uint32_t kMessageColour = 0xFF3E0818u;

}  // namespace

void BindCommon(VariableOffsetTable& table, const Entity& prototype, Variables& v) {
    BindVariable(table, prototype, enum_position1, v.position1);
    BindVariable(table, prototype, enum_ParentLevel, v.ParentLevel);
}

void BindSizes(VariableOffsetTable& table, const Entity& prototype, SizeVariables& v) {
    BindVariable(table, prototype, enum_enteredWidth, v.enteredWidth);
    BindVariable(table, prototype, enum_enteredHeight, v.enteredHeight);
}

void ReadSizes(Entity* level, SizeVariables& v) {
    v.enteredWidth = ReadSize(BoxText(level, kWidthBox)).value_or(0);
    v.enteredHeight = ReadSize(BoxText(level, kHeightBox)).value_or(0);
}

void Build(Entity* copy, void (*spawn)(State* state)) {
    // Order matters: PreLoad, then the menu engines, the cursor, the dialog's own objects from
    // spawn, and only then Load, so Load sees every object.
    copy->DoEvent("PreLoad");
    MenuScreen::TakeEngines();
    // The cursor is spawned under the name "Cursor", which PlaceCommon later looks up.
    LevelTemplate::SpawnIn(copy->_state, "MMCursor", "Cursor");
    spawn(copy->_state);
    copy->DoEvent("Load");
}

void SetUpWindow(int width, int height, float aspect, const char* title) {
    State::SetSize(width, height);
    State::SetResolution(aspect);
    // The buffers are dropped and rebuilt after the size and resolution change, so they match the
    // new window.
    TripleBuffer::OnLost();
    TripleBuffer::OnReset();
    State::SetTitle(title);
}

bool PointerInFront(const Entity* entity) {
    const GUI::GuiWindow* window = entity != nullptr ? WindowOf(entity->_state) : nullptr;
    // False for a null entity, a state with no window, an inactive window, or a window showing any
    // pointer other than the game one.
    return window != nullptr && window->GetActive() && window->GetGuiCursor() == GUI::CURSOR_GAME;
}

void DrawPointerOnlyInFront(Entity* cursor) {
    if (cursor != nullptr) cursor->AddEvent("GraphicsDraw", &PointerDrawnInFront);
}

void PlaceCommon(Entity* level) {
    // The Tracked check keeps a level in the list once, even if PlaceCommon runs for it twice.
    if (!Tracked(level)) OpenDialogs().push_back(level);
    MenuScreen::Backdrop("BACK LevelEditor");
    if (Entity* cursor = level->GetMyObject("Cursor")) {
        LevelTemplate::SetIfPresent<const char*>(cursor, enum_texture, "Cursor A");
        // The cursor object is hidden and its GraphicsDraw replaced by PointerDrawnInFront.
        LevelTemplate::SetIfPresent(cursor, enum_visible, false);
        DrawPointerOnlyInFront(cursor);
    }
    // What went wrong with the last confirm: up to two lines in the band
    // along the window's top, which every dialog keeps clear, in the
    // interface's plain letters, dark on the light backdrop.
    if (TextSettings* s = MenuScreen::TextOf(LevelTemplate::SpawnIn(level->_state, "Text", kMessage), "")) {
        // One window pixel in interface units. At a 600-pixel-high window, pixel ≈ 0.00167, so
        // charHeight ≈ 0.0267 and height ≈ 0.0533.
        const float pixel = 1.0f / Widgets::WindowHeight();
        s->font = "default";
        s->hAlign = 1;
        s->vAlign = 0;
        s->multiLine = true;
        s->fixedWidth = false;
        s->charHeight = kMessagePixels * pixel;
        s->x = 0.0f;
        // Leaves 24 pixels of the window's width unused by the line.
        s->width = Widgets::WindowAspect() - 24.0f * pixel;
        s->height = 2.0f * s->charHeight;
        // With the numbers above, y ≈ 0.5 − 0.0067 − 0.0267 ≈ 0.467, so the box's top edge sits 4
        // pixels below 0.5.
        s->y = 0.5f - 4.0f * pixel - s->height / 2.0f;
        s->z = 5.0f;
        s->colorize = true;
        s->primaryColor = kMessageColour;
    }
}

void FocusFirst(Entity* level) {
    auto* tabs = ObjectData::TabManager::Find(Widgets::FindTabManager(level));
    // Points the tab order back at the first enrolled widget; nothing happens if the level has no
    // tab manager.
    if (tabs != nullptr) tabs->objectListIterator = tabs->objectList.begin();
}

void Forget(Entity* level, Entity*) {
    std::vector<Entity*>& open = OpenDialogs();
    // Erase-remove: a level not in the list leaves it unchanged.
    open.erase(std::remove(open.begin(), open.end(), level), open.end());
}

void PlaceBox(Entity* level, const char* name, float x, float y, bool keepX, float w, float h, bool digitsOnly) {
    Entity* box = level->GetMyObject(name);
    ObjectData::SingleLineTextBox::Variables* b = ObjectData::SingleLineTextBox::Find(box);
    // A name that is not a single-line text box is skipped, with no event attached.
    if (b == nullptr) return;
    // keepX leaves the box's current x, so only its height placement and size change.
    if (!keepX) b->position.x = x;
    b->position.y = y;
    b->size = D3DXVECTOR2(w, h);
    if (digitsOnly) b->validCharacters = "0123456789";
    // The box reapplies its settings after position, size and allowed characters are set.
    Widgets::RaiseOwn(box, "ApplyNewSettings", level);
    // Enter in this box presses the dialog's default button.
    box->SetEvent("Entered", &PressDefaultButton);
}

void PressDefaultButton(Entity* box, Entity*) {
    // The dialog's default button is its first button that does not cancel
    // (OK, Save, Open), in the order the widgets enrolled.
    ObjectData::TabManager::Variables* m = ObjectData::TabManager::Find(Widgets::FindTabManager(box));
    if (m == nullptr) return;
    for (Entity* widget : m->objectList) {
        const bool* isButton = FindVariable<bool>(widget, enum_isButton);
        // The box that fired is skipped, as is any widget without a true isButton.
        if (widget == box || isButton == nullptr || !*isButton) continue;
        const Event logic = widget->GetEvent("Logic");
        // Buttons with no Logic, or whose Logic is GoToLevelQuit (a cancel), are passed over.
        if (!logic || logic == Event(&ExObjectData::GoToLevelQuit)) continue;
        Entity** master = FindVariable<Entity*>(widget, enum_master);
        Widgets::PlayClick();
        // The chosen button's Logic runs with its master as other, or null if it has none, and the
        // search stops.
        Widgets::RaiseOwn(widget, "Logic", master != nullptr ? *master : nullptr);
        return;
    }
}

void EnterPressesDefault(Entity* level) {
    if (level == nullptr || !Keyboard.Triggered(DIK_RETURN)) return;
    ObjectData::TabManager::Variables* m = ObjectData::TabManager::Find(Widgets::FindTabManager(level));
    // With a widget focused, Enter is left to that widget, for example a box's "Entered" event.
    if (m == nullptr || m->HasFocus()) return;
    // Consumed so no other handler sees this same press of Return.
    Keyboard.UseUpTrigger(DIK_RETURN);
    PressDefaultButton(level, nullptr);
}

void PlaceButton(Object* object, float x, float y, float w, float h, const char* texture,
                 void (*logic)(Entity*, Entity*)) {
    ObjectData::Button::Variables& v = VariablesOf<ObjectData::Button::Variables>(object);
    v.position = D3DXVECTOR3(x, y, 0.0f);
    v.size = D3DXVECTOR2(w, h);
    v.texture = texture;
    object->AddEvent("Logic", logic);
}

void Label(const char* text, float x, float y, float charHeight, float width, bool multiLine, int hAlign) {
    TextSettings* s = MenuScreen::TextOf(LevelTemplate::Spawn("Text"), text);
    if (s == nullptr) return;
    s->font = "ashleyscriptmtstd";
    s->fixedWidth = false;
    s->hAlign = hAlign;
    s->vAlign = 1;
    s->x = x;
    s->y = y;
    s->z = 5.0f;
    s->charHeight = charHeight;
    s->width = width;
    s->height = charHeight * (multiLine ? 2.0f : 1.2f);
    s->multiLine = multiLine;
    s->colorize = true;
    s->primaryColor = 0xFF444434u;
}

std::string BoxText(Entity* level, const char* name) {
    ObjectData::SingleLineTextBox::Variables* b = ObjectData::SingleLineTextBox::Find(level->GetMyObject(name));
    ObjectData::Text::Variables* t = ObjectData::Text::Find(b != nullptr ? b->textObject : nullptr);
    return t != nullptr ? t->text : std::string();
}

void FillBox(Entity* level, const char* name, const std::string& text) {
    ObjectData::SingleLineTextBox::Variables* b = ObjectData::SingleLineTextBox::Find(level->GetMyObject(name));
    ObjectData::Text::Variables* t = ObjectData::Text::Find(b != nullptr ? b->textObject : nullptr);
    if (t == nullptr) return;
    t->text = text;
    // Nothing is selected until the box has the focus; then all of it is.
    t->settings.selectedStart = t->settings.cursorLoc = static_cast<std::int32_t>(text.size());
    b->selectAllOnFocus = true;
}

void ShowMessage(Entity* level, const std::string& text) {
    if (ObjectData::Text::Variables* t = ObjectData::Text::Find(level->GetMyObject(kMessage))) t->text = text;
}

std::string Message(Entity* level) {
    ObjectData::Text::Variables* t = ObjectData::Text::Find(level->GetMyObject(kMessage));
    return t != nullptr ? t->text : std::string();
}

std::optional<Editor> Opener(Entity* button) {
    Level* dialog = button != nullptr && button->_state != nullptr ? button->_state->GetLevel() : nullptr;
    // Only a dialog still in the open list is trusted to have a ParentLevel worth reading.
    Level** parent = dialog != nullptr && Tracked(dialog) ? FindVariable<Level*>(dialog, enum_ParentLevel) : nullptr;
    if (parent == nullptr || *parent == nullptr) return std::nullopt;
    // The editor clears ParentLevel when it leaves; its state must also still
    // run it, with no switch to another level (or a close) pending.
    Level* level = *parent;
    const auto runs = [level](const State* state) {
        return state != nullptr && !state->Deleted() && state->GetLevel() == level &&
               state->GetNextLevelName() == state->GetLevelName();
    };
    // Some live state must show the editor level with its next level name equal to the current
    // one; otherwise the editor is leaving.
    if (std::none_of(State::_list.begin(), State::_list.end(), runs)) return std::nullopt;
    Editor editor{level, LevelData::LevelEditor::Find(level), ObjectData::Grid::Find(level->GetMyObject("EGrid"))};
    // An editor level lacking its editor variables or its "EGrid" grid yields no Editor.
    if (editor.vars == nullptr || editor.grid == nullptr) return std::nullopt;
    return editor;
}

void OpenInEditor(const Editor& editor, Entity* button, const LevelCollision& grid, const std::string& name) {
    // Any lifted block is dropped before the grid is replaced.
    EditorTools::DropLiftedBlock(editor.level);
    ObjectData::Grid::Variables& g = *editor.grid;
    g.grid = grid;
    // Both stacks are emptied so undo and redo cannot step back into the previous level.
    g.grid.ClearUndoStack();
    g.grid.ClearRedoStack();
    g.StartPos = g.grid.GetStartPos();
    // The start read from the file is checked by KeepOneStart. Its placed and removed results feed
    // the note shown below.
    const ObjectData::Grid::StartCheck start = ObjectData::Grid::KeepOneStart(g.grid, g.StartPos);
    editor.vars->LevelName = name;
    // The name goes to the editor's variables, the global EditorLevelName and LastLevel.
    EditorLevelName = name;
    LastLevel::Keep(name);
    // The editor takes the loaded grid's size, which resets and lays out its view.
    TakeSize(editor.level, button, g.grid.GetWidth(), g.grid.GetHeight());
    LevelData::LevelEditor::MarkSaved(editor.level);
    LevelData::LevelEditor::ShowMessage(editor.level,
                                        LevelData::LevelEditor::OpenedNote(g.grid, start.placed, start.removed));
    // Close runs last, after the editor has taken everything from the dialog.
    Close(button);
}

void Close(Entity* button) { ExObjectData::GoToLevelQuit(button, nullptr); }

void CloseDialogsOf(Entity* editor, Entity*) {
    for (Entity* dialog : OpenDialogs()) {
        Level** parent = FindVariable<Level*>(dialog, enum_ParentLevel);
        if (parent == nullptr || *parent != editor) continue;
        *parent = nullptr;
        State::SetLevel(dialog->_state, "Quit");
    }
}

bool MakeLevelFolder() {
    // An empty user data folder means no place for levels, so false.
    if (Globals.userDataFolder[0] == '\0') return false;
    const std::string folder = std::string(Globals.userDataFolder) + "/Levels";
    // An existing folder counts as success.
    return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

std::optional<int> ReadSize(const std::string& text) {
    // An empty box has no size.
    if (text.empty()) return std::nullopt;
    // Beyond six digits no size is near the range; the number itself does not matter.
    if (text.size() > 6) return INT_MAX;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "42": 0·10+4 = 4, then 4·10+2 = 42. Any non-digit, such as a sign or space, gives no
        // size.
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string SizeRange() { return std::to_string(kSmallest) + " to " + std::to_string(kLargest); }

void Refuse(Level* dialog, const char* box, const std::string& why) {
    ShowMessage(dialog, why);
    ObjectData::SingleLineTextBox::TakeKeyboardSelectingAll(dialog->GetMyObject(box));
}

bool SizesInRange(Level* dialog, int& width, int& height) {
    const std::optional<int> w = ReadSize(BoxText(dialog, kWidthBox));
    const std::optional<int> h = ReadSize(BoxText(dialog, kHeightBox));
    if (!w || !h) {
        // When both are missing, the width box is the one selected.
        Refuse(dialog, !w ? kWidthBox : kHeightBox, "Enter a width and a height.");
        return false;
    }
    const bool wideOk = *w >= kSmallest && *w <= kLargest, highOk = *h >= kSmallest && *h <= kLargest;
    if (!wideOk || !highOk) {
        const char* which = !wideOk && !highOk ? "The width and the height" : (!wideOk ? "The width" : "The height");
        // The width box is selected when the width fails; otherwise the height box is.
        Refuse(dialog, !wideOk ? kWidthBox : kHeightBox, std::string(which) + " must be " + SizeRange() + " cells.");
        return false;
    }
    width = *w;
    height = *h;
    return true;
}

bool NameFree(Level* dialog, const char* box, const std::string& name, const std::string& own) {
    if (std::string why = LevelNameRule::Refusal(name); !why.empty()) {
        Refuse(dialog, box, why);
        return false;
    }
    // A name equal to own may overwrite its own file; any other name is refused if "<name>.lvl"
    // exists.
    if (name == own || !LevelCollision::FileExists(name + ".lvl")) return true;
    Refuse(dialog, box, LevelNameRule::Exists());
    return false;
}

bool SaveLevelFile(Level* dialog, const LevelCollision& grid, const std::string& name) {
    // Saving is tried only once the folder exists or was made. Either failure shows the same
    // message, and no box is selected.
    if (MakeLevelFolder() && grid.Save(name + ".lvl")) return true;
    ShowMessage(dialog, LevelNameRule::SaveFailed());
    return false;
}

void TakeSize(Level* editor, Entity* by, int width, int height) {
    LevelData::LevelEditor::Variables* v = LevelData::LevelEditor::Find(editor);
    // A level without editor variables is left as it was.
    if (v == nullptr) return;
    v->GridWidth = width;
    v->GridHeight = height;
    // The view goes back to column 0; the first layout puts it on row 0.
    LevelTemplate::SetIfPresent(editor->GetMyObject("GSliderH"), enum_value, 0.0f);
    LevelData::LevelEditor::LayOutView(editor, true, by);
}

}  // namespace EditorDialog
