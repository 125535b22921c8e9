#include "stencil/StencilCodeBlock.h"

#include <algorithm>

#include "editor/EditorDialog.h"
#include "framework/Level.h"
#include "framework/Object.h"
#include "framework/State.h"
#include "screens/MenuScreen.h"
#include "stencil/PanelButtons.h"
#include "stencil/StencilBuild.h"
#include "stencil/StencilFuncProp.h"
#include "stencil/StencilRows.h"
#include "stencil/StencilStore.h"
#include "widgets/Text.h"
#include "widgets/TextBox.h"
#include "widgets/WidgetSupport.h"

namespace LevelData::StencilCodeBlock {

namespace {

VariableOffsetTable table;

constexpr char kFailed[] = "FAILED TO COMMIT THIS FUNCTION!";
constexpr char kTitleMark[] = "#0xC4BDAD#";
// The title's room left of the button.
constexpr float kTitleWidth = 0.9f;
// The mark of an error's line: its width left of the box, its ink and plate.
constexpr float kMarkWidth = 0.03f;
constexpr std::int32_t kMarkRed = 0xD8, kMarkGreen = 0x3A, kMarkBlue = 0x2C;

void Spawn() { LevelTemplate::Spawn("MMCursor", "Cursor"); }

void SetUpWindow() { StencilRows::SetUpWindow(700, 600, 1.1666666f); }

void PreLoad(Entity*, Entity*) { SetUpWindow(); }

void Load(Entity* self, Entity*) {
    SetUpWindow();
    State::SetTitle("Code Block");
    StencilRows::PlainBackdrop(self->_state);
    EditorDialog::DrawPointerOnlyInFront(self->GetMyObject("Cursor"));
}

// A "Text" of the window centred on (x, y), laid out at once.
Object* MakeText(Entity* level, const std::string& words, float x, float y, float width, float height, float charHeight,
                 bool colorize) {
    Object* text = LevelTemplate::SpawnIn(level->_state, "Text");
    ObjectData::Text::Variables* t = ObjectData::Text::Find(text);
    if (t == nullptr) return text;
    TextSettings& s = t->settings;
    t->text = words;
    s.x = x;
    s.y = y;
    s.width = width;
    s.height = height;
    s.charHeight = charHeight;
    s.fixedWidth = false;
    s.hAlign = 1;
    s.vAlign = 1;
    s.colorize = colorize;
    s.primaryColorBack = 0;
    delete s.information;
    s.information = new TextData();
    Widgets::RaiseOwn(text, "CalcText", level);
    return text;
}

// "OnHit of Player": the function first, in the title's colour.
std::string Title(const Variables& v) {
    const std::string& name = v.shownName.empty() ? v.desiredStencilName : v.shownName;
    return kTitleMark + (name.empty() ? std::string("(unnamed function)") : name) + "#0xA8A290# of " + v.objName;
}

bool FunctionFound(const CppData& record, std::int32_t index, const std::string& name) {
    return index >= 0 && static_cast<std::size_t>(index) < record.functions.size() &&
           record.functions[static_cast<std::size_t>(index)].name == name;
}

void ShowBuild(Variables& v, const StencilBuild::Status& build);
void PlaceErrorMark(Variables& v);

void Init(Entity* self, Entity* other) {
    Variables& v = VariablesOf<Variables>(self);
    // The record is the opening panel's as it stands now.
    if (ObjectData::StencilFuncProp::Variables* panel = ObjectData::StencilFuncProp::Find(other)) {
        v.ObjData = panel->ObjData;
        v.openerState = other->_state;
        v.opener = static_cast<Object*>(other);
        v.openerId = v.opener->_GetID();
        // The name the modder sees in the row, committed or not.
        v.shownName = ObjectData::StencilFuncProp::ShownName(*panel, v.functionId);
    }
    v.titleNameX = -0.15f;
    if (v.fail || !FunctionFound(v.ObjData, v.functionIndex, v.desiredStencilName)) {
        v.fail = true;
        v.titleText = MakeText(self, kFailed, 0.0f, 0.0f, 1.0f, 0.07f, 0.04f, false);
        return;
    }
    v.myFunc = v.ObjData.functions[static_cast<std::size_t>(v.functionIndex)];
    // The function's name, then the stencil it belongs to, fitted between
    // the window's edge and the button.
    v.titleText = MakeText(self, Title(v), -0.05f, 0.45f, kTitleWidth, 0.07f, 0.05f, true);
    StencilRows::FitLabel(v.titleText, kTitleWidth);

    v.codeBlock = LevelTemplate::SpawnIn(self->_state, "TextBox");
    if (ObjectData::TextBox::Variables* box = ObjectData::TextBox::Find(v.codeBlock)) {
        if (ObjectData::Text::Variables* t = ObjectData::Text::Find(box->textObject)) {
            t->settings.charHeight = 0.025f;
            // Each letter as wide as it is drawn: a code box whose letters
            // all took the widest one's room read letter-spaced.
            t->settings.fixedWidth = false;
            t->settings.primaryColorBack = 0;
            t->text = v.myFunc.code;
        }
        box->position = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        box->colorBG = D3DXVECTOR3(196.0f, 189.0f, 173.0f);
        box->size = D3DXVECTOR2(1.0f, 0.8f);
        Widgets::RaiseOwn(v.codeBlock, "ApplyNewSettings", self);
    }
    v.applyButton = PanelButtons::Make(self, 0.5f, "confirm", "Apply changes");
    const StencilRows::ScrollingParagraph message =
        StencilRows::MakeScrollingParagraph(self->_state, 0.0f, -0.455f, 1.1f, 0.085f, 0.022f);
    v.message = message.text;
    v.messageBar = message.bar;
    // The mark of an error's line, beside the box's left edge: a red plate
    // and a white "!" over it.
    v.errorMark = LevelTemplate::SpawnIn(self->_state, "ColorizedBox");
    LevelTemplate::SetIfPresent(v.errorMark, enum_texture, static_cast<const char*>("white"));
    LevelTemplate::SetIfPresent<std::int32_t>(v.errorMark, enum_red, kMarkRed);
    LevelTemplate::SetIfPresent<std::int32_t>(v.errorMark, enum_green, kMarkGreen);
    LevelTemplate::SetIfPresent<std::int32_t>(v.errorMark, enum_blue, kMarkBlue);
    v.errorSign = MakeText(self, "#0xFFFFFF#!", 0.0f, 10.0f, kMarkWidth, 0.025f, 0.025f, true);
    if (ObjectData::Text::Variables* sign = ObjectData::Text::Find(v.errorSign))
        sign->settings.z = StencilRows::kLabelDepth;
    // What the last build of the stencil found here, should it have failed.
    const StencilBuild::Status& build = StencilBuild::Current();
    v.shownBuild = build.number;
    if (!StencilBuild::Busy() && build.kind == v.objType && build.typeName == v.objName) ShowBuild(v, build);
    PlaceErrorMark(v);
}

// The panel that opened the window, while its state still runs it with no
// switch pending; null otherwise.
ObjectData::StencilFuncProp::Variables* Opener(const Variables& v) {
    State* state = v.openerState;
    if (v.opener == nullptr || std::find(State::_list.begin(), State::_list.end(), state) == State::_list.end())
        return nullptr;
    if (state->Deleted() || state->GetNextLevelName() != state->GetLevelName()) return nullptr;
    const std::list<Object*>& objects = state->Objects();
    const bool runs = std::any_of(objects.begin(), objects.end(), [&v](const Object* o) {
        return o == v.opener && !o->_Deleted() && o->_GetID() == v.openerId;
    });
    return runs ? ObjectData::StencilFuncProp::Find(v.opener) : nullptr;
}

void ShowMessage(const Variables& v, const std::string& words) {
    if (StencilRows::LabelText(v.message) != words) StencilRows::SetParagraph({v.message, v.messageBar}, words);
}

const ObjectData::Text::Variables* BodyText(const Variables& v) {
    const ObjectData::TextBox::Variables* box = ObjectData::TextBox::Find(v.codeBlock);
    return box != nullptr ? ObjectData::Text::Find(box->textObject) : nullptr;
}

// What a commit said goes once the body is edited past it: a tick that
// did not reach the window leaves no word of an earlier one.
void ForgetStaleCommit(Variables& v) {
    const ObjectData::Text::Variables* t = BodyText(v);
    if (!v.tellsCommit || t == nullptr || t->text == v.committedBody) return;
    v.tellsCommit = false;
    ShowMessage(v, "");
}

// Where the window's function stands in the opening panel's record now
// (-1 when the panel is gone or the function was removed there).
int PanelIndex(const Variables& v, ObjectData::StencilFuncProp::Variables* panel) {
    if (panel == nullptr) return -1;
    if (v.functionId != 0) return ObjectData::StencilFuncProp::IndexOfFunction(*panel, v.functionId);
    return FunctionFound(panel->ObjData, v.functionIndex, v.desiredStencilName) ? v.functionIndex : -1;
}

// The function's name as the opening panel's record holds it now: the name
// its commits save it under and a build reports it by (a function added in
// the panel has one only once the panel commits). The name it had when the
// window opened once the panel is gone.
std::string RecordName(const Variables& v) {
    ObjectData::StencilFuncProp::Variables* panel = Opener(v);
    const int at = PanelIndex(v, panel);
    return at >= 0 ? panel->ObjData.functions[static_cast<std::size_t>(at)].name : v.desiredStencilName;
}

// The body typed into the box becomes the function's body in the window's
// record and in the opening panel's, wherever the function stands there
// now and whatever it is called; the committed stencil keeps it when it
// holds that function at that place under that name.
void Commit(Variables& v) {
    const ObjectData::Text::Variables* t = BodyText(v);
    if (t == nullptr || !FunctionFound(v.ObjData, v.functionIndex, v.desiredStencilName)) return;
    v.tellsCommit = true;
    v.committedBody = t->text;
    v.ObjData.functions[static_cast<std::size_t>(v.functionIndex)].code = t->text;
    ObjectData::StencilFuncProp::Variables* panel = Opener(v);
    const int inPanel = PanelIndex(v, panel);
    std::size_t at = static_cast<std::size_t>(v.functionIndex);
    std::string name = v.desiredStencilName;
    if (inPanel >= 0) {
        at = static_cast<std::size_t>(inPanel);
        panel->ObjData.functions[at].code = t->text;
        name = panel->ObjData.functions[at].name;
    } else if (panel != nullptr) {
        // The function was removed in the properties window.
        ShowMessage(v, kKeptHere);
        return;
    }
    StencilStore::Outcome outcome;
    if (StencilStore::CommitBody(v.objType, v.objName, at, name, t->text, outcome))
        ShowMessage(v, outcome.saved ? kSaved : outcome.report);
    else
        ShowMessage(v, inPanel >= 0 ? kInPanelOnly : kKeptHere);
}

// The title follows the function's name row while the panel runs.
void FollowName(Variables& v) {
    ObjectData::StencilFuncProp::Variables* panel = Opener(v);
    if (panel == nullptr || v.functionId == 0) return;
    const std::string shown = ObjectData::StencilFuncProp::ShownName(*panel, v.functionId);
    if (shown.empty() || shown == v.shownName) return;
    v.shownName = shown;
    if (ObjectData::Text::Variables* t = ObjectData::Text::Find(v.titleText)) t->settings.charHeight = 0.05f;
    StencilRows::SetLabel(v.titleText, Title(v));
    StencilRows::FitLabel(v.titleText, kTitleWidth);
}

// What the last finished build of the stencil found in this body, in the
// message lines and by the mark at the first line it names.
void ShowBuild(Variables& v, const StencilBuild::Status& build) {
    v.shownBuild = build.number;
    v.errorLine = 0;
    const std::string name = RecordName(v);
    const std::string problems = StencilBuild::ProblemsIn(v.objType, v.objName, name);
    std::string words;
    if (!problems.empty()) {
        words = "The build of " + v.objName + " failed here:\n" + problems;
        v.errorLine = StencilBuild::FirstProblemLine(v.objType, v.objName, name);
    } else if (build.phase == StencilBuild::Phase::Replaced) {
        words = build.report;
    } else if (build.phase == StencilBuild::Phase::Failed) {
        words = "The build of " + v.objName + " failed elsewhere; its properties window tells why.";
    }
    if (words.empty()) return;
    v.tellsCommit = false;
    ShowMessage(v, words);
}

// After a build of the stencil: what the compiler found in this body.
void FollowBuild(Variables& v) {
    StencilBuild::Step();
    const StencilBuild::Status& build = StencilBuild::Current();
    if (build.number == v.shownBuild || StencilBuild::Busy() || build.kind != v.objType || build.typeName != v.objName)
        return;
    ShowBuild(v, build);
}

// The mark (a red plate with a white "!") stands left of the box at the
// error's line while that line is in view, and off the window otherwise.
void PlaceErrorMark(Variables& v) {
    ObjectData::Text::Variables* sign = ObjectData::Text::Find(v.errorSign);
    D3DXVECTOR3* plate = FindVariable<D3DXVECTOR3>(v.errorMark, enum_position);
    D3DXVECTOR2* plateSize = FindVariable<D3DXVECTOR2>(v.errorMark, enum_size);
    const ObjectData::TextBox::Variables* box = ObjectData::TextBox::Find(v.codeBlock);
    const ObjectData::Text::Variables* t = box != nullptr ? ObjectData::Text::Find(box->textObject) : nullptr;
    if (sign == nullptr || plate == nullptr || plateSize == nullptr || t == nullptr) return;
    const TextSettings& s = t->settings;
    const int shown = v.errorLine - 1 - s.startLine;
    const int lines = s.charHeight > 0.0f ? static_cast<int>(s.height / s.charHeight) : 0;
    float y = 10.0f;
    if (v.errorLine > 0 && shown >= 0 && shown < lines)
        y = s.y + s.height / 2 - (static_cast<float>(shown) + 0.5f) * s.charHeight;
    const float x = box->position.x - box->size.x / 2 - kMarkWidth / 2 - 0.005f;
    *plate = D3DXVECTOR3(x, y, 0.0f);
    *plateSize = D3DXVECTOR2(kMarkWidth, s.charHeight);
    if (sign->settings.y != y || sign->settings.x != x) {
        sign->settings.x = x;
        sign->settings.y = y;
        sign->settings.charHeight = s.charHeight;
        sign->settings.height = s.charHeight;
        Widgets::RaiseOwn(v.errorSign, "CalcText", v.errorSign);
    }
}

void Update(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    if (v.fail) return;
    FollowBuild(v);
    FollowName(v);
    ForgetStaleCommit(v);
    StencilRows::FollowScroll({v.message, v.messageBar});
    PlaceErrorMark(v);
    if (v.clickedStencil == "nothing") return;
    if (v.clickedStencil == "confirm") Commit(v);
    v.clickedStencil = "nothing";
}

// A window that starts again keeps what it was opened on and whether it
// failed; its record and the name it checks start empty.
void Restart(Entity* self, Entity* other) {
    Variables& v = VariablesOf<Variables>(self);
    if (const Variables* previous = Find(other)) {
        v.objName = previous->objName;
        v.objType = previous->objType;
        v.functionIndex = previous->functionIndex;
        v.fail = previous->fail;
    }
    self->DoEvent("Init");
}

}  // namespace

Variables* Find(Entity* level) {
    return level != nullptr && level->_map == table ? &VariablesOf<Variables>(level) : nullptr;
}

Level* _Init() {
    auto* prototype = MenuScreen::Register<Variables>("StencilCodeBlock", table, &MenuScreen::Copy<Variables, &Spawn>,
                                                      &PreLoad, &Load, &Update);
    prototype->_AddEvent("Init", &Init);
    prototype->_AddEvent("Restart", &Restart);
    Variables& v = prototype->vars;
    BindVariable(table, *prototype, enum_objType, v.objType);
    BindVariable(table, *prototype, enum_objName, v.objName);
    BindVariable(table, *prototype, enum_functionIndex, v.functionIndex);
    BindVariable(table, *prototype, enum_titleNameX, v.titleNameX);
    BindVariable(table, *prototype, enum_titleText, v.titleText);
    BindVariable(table, *prototype, enum_codeBlock, v.codeBlock);
    BindVariable(table, *prototype, enum_ObjData, v.ObjData);
    BindVariable(table, *prototype, enum_myFunc, v.myFunc);
    BindVariable(table, *prototype, enum_applyButton, v.applyButton);
    BindVariable(table, *prototype, enum_clickedStencil, v.clickedStencil);
    BindVariable(table, *prototype, enum_fail, v.fail);
    BindVariable(table, *prototype, enum_desiredStencilName, v.desiredStencilName);
    return prototype;
}

}  // namespace LevelData::StencilCodeBlock
