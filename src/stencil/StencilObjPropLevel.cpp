/*
 * Runs the properties window of one stencil as a level. Registration binds its script variables
 * and events, Spawn makes the cursor, both panels and the two tab buttons, and Load sets up the
 * window, title and backdrop. Init (raised again by Restart with the previous entity's type and
 * name) fills both panels' records from StencilStore, then makes the title, report paragraph, tab
 * look and build button, and shows the last build if it belongs to this stencil. Each Update
 * handles a build request, steps the running build and mirrors its report, scrolls the report,
 * refreshes the tab look, and then applies a tab click. Update compares `clickedStencil` with the
 * build and tab labels and resets it to "nothing" once it has acted.
 */
#include "stencil/StencilObjPropLevel.h"

#include "converter/CppData.h"
#include "editor/EditorDialog.h"
#include "framework/Level.h"
#include "framework/Object.h"
#include "framework/State.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Keyboard.h"
#include "screens/MenuScreen.h"
#include "stencil/PanelButtons.h"
#include "stencil/StencilBuild.h"
#include "stencil/StencilFuncProp.h"
#include "stencil/StencilObjProp.h"
#include "stencil/StencilRows.h"
#include "stencil/StencilStore.h"
#include "widgets/Button.h"
#include "widgets/Text.h"
#include "widgets/WidgetSupport.h"

namespace LevelData::StencilObjPropLevel {

namespace {

// Find recognizes this level by comparing an entity's `_map` with this table, so only entities
// registered through _Init match.
VariableOffsetTable table;

// The panels' object names: Spawn creates the panels under them, and Init, ShowTab and Build look
// the panels up by them, so all of these must agree.
constexpr char kVariables[] = "VariableTable";
constexpr char kFunctions[] = "FunctionTable";

// The title's room between the tabs and the edit buttons.
constexpr float kTitleWidth = 0.44f;
// The report lines and the build button beside them, under the rows.
constexpr float kReportY = -0.455f;
// The report paragraph's width, height and character height, passed to MakeScrollingParagraph in
// Init.
constexpr float kReportWidth = 0.9f;
constexpr float kReportHeight = 0.085f;
constexpr float kReportCharHeight = 0.021f;

void Spawn() {
    LevelTemplate::Spawn("MMCursor", "Cursor");
    // The panel that Init shows first is the functions one; this one starts hidden.
    LevelTemplate::Spawn("StencilObjProp", kVariables);
    // The functions panel comes with its own type; without it the window
    // shows the variables only.
    LevelTemplate::Spawn("StencilFuncProp", kFunctions);
    // Init places and labels these through PlaceTab, which skips a tab that has no `master`
    // variable.
    LevelTemplate::Spawn("StencilButton", "VariableTab");
    LevelTemplate::Spawn("StencilButton", "FunctionTab");
}

void PreLoad(Entity*, Entity*) { StencilRows::SetUpWindow(700, 600, 7.0f / 6.0f); }

void Load(Entity* self, Entity*) {
    // PreLoad runs here as well, so the window set-up holds even when only Load is raised.
    PreLoad(self, self);
    State::SetTitle("Properties");
    StencilRows::PlainBackdrop(self->_state);
    EditorDialog::DrawPointerOnlyInFront(self->GetMyObject("Cursor"));
}

// Sets the object's `hide` to the opposite of shown; an object that is missing or lacks the
// variable is left alone, so a window without the functions panel just shows the variables.
void Show(Entity* level, const char* name, bool shown) {
    LevelTemplate::SetIfPresent(level->GetMyObject(name), enum_hide, !shown);
}

// The x of each tab; the bar under the active tab is placed at the same x.
constexpr float kTabX[2] = {-0.5f, -0.3f};
constexpr float kHeaderY = 0.4095f;
constexpr float kHeaderCharHeight = 0.017f;
// The bar under the active tab, between the tab and the headers.
constexpr float kTabMarkY = 0.4215f;
constexpr float kTabMarkHeight = 0.006f;
// MakeTabLook takes bits 16 to 23 as red, 8 to 15 as green and 0 to 7 as blue; the top byte is not
// read.
constexpr std::uint32_t kTabMarkInk = 0xFFE6E0CFu;

// The columns of each tab: where they stand and what they hold.
struct Header {
    float x;
    const char* text;
};
// Indexed [tab][column]; tab 0 is the variables panel, whose x values match the panel's TypeListX,
// varNameListX and valueListX defaults (-0.4, -0.15, 0.25).
const Header kHeaders[2][3] = {
    {{-0.4f, "Type"}, {-0.15f, "Name"}, {0.25f, "Default value"}},
    {{-0.4f, "Returns"}, {-0.05f, "Name"}, {0.3f, "Kind"}},
};
constexpr const char* kEmptyHints[2] = {"No variables yet: the + button adds one.",
                                        "No functions yet: the + button adds one."};

// The look of the tab on screen: the bar under it, the headers of its
// columns, and the hint while its panel has no rows.
void ShowTab(Entity* self, Variables& v) {
    // Any activeProperty other than 0 counts as the functions tab.
    const int tab = v.activeProperty == 0 ? 0 : 1;
    const std::vector<Object*>* rows = nullptr;
    // The first column stands for the panel's rows; when the panel is missing, rows stays null and
    // no hint is shown.
    if (tab == 0) {
        if (auto* panel = ObjectData::StencilObjProp::Find(self->GetMyObject(kVariables))) rows = &panel->myTypeList;
    } else if (auto* panel = ObjectData::StencilFuncProp::Find(self->GetMyObject(kFunctions))) {
        rows = &panel->myFuncNameList;
    }
    // Example: the variables tab with a panel whose myTypeList is empty gives the first hint; a
    // panel with one row gives an empty line.
    const std::string hint = rows != nullptr && rows->empty() ? kEmptyHints[tab] : "";
    // Compared first so the label is set only when its text changes, though this runs every frame.
    if (StencilRows::LabelText(v.emptyHint) != hint) StencilRows::SetLabel(v.emptyHint, hint);
    // The hint is checked every frame, but the bar and headers change only when the tab differs
    // from shownTab; MakeTabLook sets shownTab to -1 to force one layout.
    if (v.shownTab == tab) return;
    v.shownTab = tab;
    LevelTemplate::SetIfPresent(v.tabMark, enum_position, D3DXVECTOR3(kTabX[tab], kTabMarkY, 0.0f));
    for (int c = 0; c < 3; ++c) {
        ObjectData::Text::Variables* t = ObjectData::Text::Find(v.headers[c]);
        // A header that is not a Text object keeps its old place and text.
        if (t == nullptr) continue;
        t->settings.x = kHeaders[tab][c].x;
        StencilRows::SetLabel(v.headers[c], kHeaders[tab][c].text);
    }
}

// Deletes any earlier bar, headers and hint before making new ones, so a re-raised Init leaves one
// of each.
void MakeTabLook(Entity* self, Variables& v) {
    State* state = self->_state;
    if (v.tabMark != nullptr) v.tabMark->_Delete();
    v.tabMark = LevelTemplate::SpawnIn(state, "ColorizedBox");
    LevelTemplate::SetIfPresent(v.tabMark, enum_texture, static_cast<const char*>("white"));
    LevelTemplate::SetIfPresent<std::int32_t>(v.tabMark, enum_red, (kTabMarkInk >> 16) & 0xFF);
    LevelTemplate::SetIfPresent<std::int32_t>(v.tabMark, enum_green, (kTabMarkInk >> 8) & 0xFF);
    LevelTemplate::SetIfPresent<std::int32_t>(v.tabMark, enum_blue, kTabMarkInk & 0xFF);
    LevelTemplate::SetIfPresent(v.tabMark, enum_size, D3DXVECTOR2(0.15f, kTabMarkHeight));
    for (Object*& header : v.headers) {
        if (header != nullptr) header->_Delete();
        // Headers start empty at x 0; ShowTab gives them their x and text for the active tab.
        header = StencilRows::Label(state, "", 0.0f, kHeaderY, kHeaderCharHeight);
        StencilRows::SetInk(header, StencilRows::kLightInk);
    }
    if (v.emptyHint != nullptr) v.emptyHint->_Delete();
    v.emptyHint = StencilRows::Label(state, "", 0.0f, StencilRows::kPanelFirstRowY, 0.024f);
    StencilRows::SetInk(v.emptyHint, StencilRows::kLightInk);
    // Forces the next ShowTab to lay out the bar and headers for the current tab.
    v.shownTab = -1;
}

// The tab's label doubles as its texture; the level becomes its master.
void PlaceTab(Entity* level, const char* name, float x, const char* label) {
    Entity* tab = level->GetMyObject(name);
    if (!HasVariable(tab, enum_master)) return;
    ObjectData::Button::Variables& b = VariablesOf<ObjectData::Button::Variables>(tab);
    b.position = D3DXVECTOR3(x, 0.45f, 0.0f);
    b.size = D3DXVECTOR2(0.15f, 0.05f);
    b.texture = label;
    b.master = level;
}

// The rows a finished build's errors lie in are marked in both panels (a
// body's error marks its function's name); a good build clears the marks.
void MarkBuildProblems(Entity* self, const StencilBuild::Status& build) {
    using Place = StencilBuild::Problem::Place;
    // VariableRow problems go to the variables panel, FunctionRow and Body problems to the
    // functions panel; any other place marks no row.
    std::vector<StencilChecks::Refusal> variables, functions;
    for (const StencilBuild::Problem& p : build.problems) {
        if (p.place == Place::VariableRow) variables.push_back({p.row, p.column, p.text});
        if (p.place == Place::FunctionRow || p.place == Place::Body) functions.push_back({p.row, p.column, p.text});
    }
    // Both panels are marked even with empty lists: MarkRefused first restores every row's own
    // look, so a good build clears earlier marks.
    ObjectData::StencilObjProp::MarkRows(self->GetMyObject(kVariables), variables);
    ObjectData::StencilFuncProp::MarkRows(self->GetMyObject(kFunctions), functions);
}

void Init(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    // Raised again (a restart): one title only.
    if (v.titleText != nullptr) v.titleText->_Delete();
    v.titleText = LevelTemplate::SpawnIn(self->_state, "Text", "");
    if (ObjectData::Text::Variables* t = ObjectData::Text::Find(v.titleText)) {
        t->settings.x = 0.0f;
        t->settings.y = 0.45f;
        t->settings.z = StencilRows::kLabelDepth;
        t->settings.width = 0.3f;
        t->settings.height = 0.07f;
        t->text = "#0xC4BDAD#" + v.objName;
        t->settings.colorize = true;
        t->settings.charHeight = 0.05f;
        t->settings.fixedWidth = false;
        Widgets::RaiseOwn(v.titleText, "CalcText", self);
    }
    // The title's x is fixed at -0.15 after the text is fitted.
    StencilRows::FitLabel(v.titleText, kTitleWidth);
    v.titleNameX = -0.15f;
    // Both panels open on what was committed of the stencil, in this run or
    // an earlier one; the record names its stencil, so a commit files it
    // under the type's own name.
    const CppData committed = StencilStore::Record(v.objType, v.objName);
    const bool wasCommitted = StencilStore::Has(v.objType, v.objName);
    for (const char* name : {kVariables, kFunctions}) {
        Entity* panel = self->GetMyObject(name);
        if (panel == nullptr) continue;
        LevelTemplate::SetIfPresent(panel, enum_objType, v.objType);
        LevelTemplate::SetIfPresent(panel, enum_objName, v.objName);
        // Equal to the Panel default, so a panel that ran before this point hid by the same
        // distance.
        LevelTemplate::SetIfPresent(panel, enum_hideOffset, 10.0f);
        if (CppData* record = FindVariable<CppData>(panel, enum_ObjData)) {
            // Example: a stencil never committed keeps whatever variables and functions its panel
            // record already holds; only kind and typeName are taken from the store, and baseType
            // only when the panel has none.
            if (wasCommitted) {
                *record = committed;
            } else {
                record->kind = committed.kind;
                record->typeName = committed.typeName;
                if (record->baseType.empty()) record->baseType = committed.baseType;
            }
        }
        // Raised after the record is set, so the panel's Init builds its rows from the filled
        // record.
        Widgets::RaiseOwn(panel, "Init", self);
    }
    PlaceTab(self, "VariableTab", kTabX[0], "VARIABLES");
    PlaceTab(self, "FunctionTab", kTabX[1], "functions");

    // Deleted before a new paragraph is made, so re-running Init keeps one report and one scroll
    // bar.
    if (v.report != nullptr) v.report->_Delete();
    if (v.reportBar != nullptr) v.reportBar->_Delete();
    const StencilRows::ScrollingParagraph report = StencilRows::MakeScrollingParagraph(
        self->_state, -0.12f, kReportY, kReportWidth, kReportHeight, kReportCharHeight);
    v.report = report.text;
    v.reportBar = report.bar;
    // The window opens on the functions tab, and says so.
    v.activeProperty = 1;
    // Matches activeProperty 1: the variables panel hides, the functions panel shows.
    Show(self, kVariables, false);
    Show(self, kFunctions, true);
    // MakeTabLook must come first: it resets shownTab to -1, so ShowTab lays out the bar and
    // headers for the functions tab.
    MakeTabLook(self, v);
    ShowTab(self, v);
    if (v.buildButton != nullptr) v.buildButton->_Delete();
    v.buildButton =
        PanelButtons::Make(self, 0.47f, kBuildLabel, "Build and replace the type in the running program (F5)");
    if (v.buildButton != nullptr) {
        // Make places the button at its own row; it is then moved beside the report and resized.
        LevelTemplate::SetIfPresent(v.buildButton, enum_position, D3DXVECTOR3(0.47f, kReportY, 0.0f));
        LevelTemplate::SetIfPresent(v.buildButton, enum_size, D3DXVECTOR2(0.18f, 0.06f));
    }
    const StencilBuild::Status& build = StencilBuild::Current();
    // Records the current build so FollowBuild does not show the same finished build again.
    v.shownBuild = build.number;
    // A build counts as ours only for this stencil's type and name and when not Idle; otherwise
    // the hint is shown, e.g. kBuildHint followed by " in the running program.".
    const bool ours =
        build.kind == v.objType && build.typeName == v.objName && build.phase != StencilBuild::Phase::Idle;
    ShowReport(self->_state, ours ? build.report : std::string(kBuildHint) + " in the running program.");
    // Only a failed build marks rows when the window opens; otherwise every row keeps the look its
    // panel gave it.
    if (ours && build.phase == StencilBuild::Phase::Failed) MarkBuildProblems(self, build);
}

// The window's rows committed, both panels at once, then the build started.
void Build(Entity* self, Variables& v) {
    Entity* variables = self->GetMyObject(kVariables);
    Entity* functions = self->GetMyObject(kFunctions);
    // A row the build could not take stops it before anything is committed.
    std::vector<StencilChecks::Refusal> refusals = ObjectData::StencilObjProp::TakeRows(variables);
    const std::vector<StencilChecks::Refusal> functionRefusals = ObjectData::StencilFuncProp::TakeRows(functions);
    refusals.insert(refusals.end(), functionRefusals.begin(), functionRefusals.end());
    if (!refusals.empty()) {
        ShowReport(self->_state, StencilChecks::Report(refusals));
        return;
    }
    // A panel without an ObjData record contributes the stored record instead, so CommitAll always
    // gets both halves.
    const CppData committed = StencilStore::Record(v.objType, v.objName);
    const CppData* fromVariables = FindVariable<CppData>(variables, enum_ObjData);
    const CppData* fromFunctions = FindVariable<CppData>(functions, enum_ObjData);
    const StencilStore::Outcome outcome = StencilStore::CommitAll(
        fromVariables != nullptr ? *fromVariables : committed, fromFunctions != nullptr ? *fromFunctions : committed);
    // A failed save shows its report and starts no build.
    if (!outcome.saved) {
        ShowReport(self->_state, outcome.report);
        return;
    }
    StencilBuild::Start(v.objType, v.objName);
    // No build number equals -1, so FollowBuild shows the new build's report and marks its
    // problems once it finishes.
    v.shownBuild = -1;
}

// The report line follows the build of this window's stencil.
void FollowBuild(Entity* self, Variables& v) {
    // Advances the build every frame, whichever stencil it belongs to.
    StencilBuild::Step();
    const StencilBuild::Status& build = StencilBuild::Current();
    // A build of another stencil leaves this report alone.
    if (build.kind != v.objType || build.typeName != v.objName) return;
    // While the build is busy the report is refreshed every frame; after it ends, only once per
    // build number.
    if (build.number == v.shownBuild && !StencilBuild::Busy()) return;
    ShowReport(self->_state, build.report);
    if (StencilBuild::Busy()) return;
    // Recorded only when the build is done, so the finished report and its row marks are applied
    // once.
    v.shownBuild = build.number;
    MarkBuildProblems(self, build);
}

void Restart(Entity* self, Entity* previous) {
    Variables& v = VariablesOf<Variables>(self);
    // Takes the type and name from the previous entity when it has them, then reruns Init with
    // them.
    if (const std::string* name = FindVariable<std::string>(previous, enum_objName)) v.objName = *name;
    if (const std::string* type = FindVariable<std::string>(previous, enum_objType)) v.objType = *type;
    self->DoEvent("Init");
}

void Update(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    // A build click or F5 starts a build; clearing the build click here makes the check below
    // return, while another pending click is still handled.
    if (v.clickedStencil == kBuildLabel || Keyboard.Triggered(DIK_F5)) {
        if (v.clickedStencil == kBuildLabel) v.clickedStencil = "nothing";
        Build(self, v);
    }
    FollowBuild(self, v);
    StencilRows::FollowScroll({v.report, v.reportBar});
    ShowTab(self, v);
    if (v.clickedStencil == "nothing") return;
    if (v.clickedStencil == "VARIABLES") v.activeProperty = 0;
    if (v.clickedStencil == "functions") v.activeProperty = 1;
    // Only 0 and 1 switch panels; any other value leaves both as they are.
    if (v.activeProperty == 0 || v.activeProperty == 1) {
        Show(self, kVariables, v.activeProperty == 0);
        Show(self, kFunctions, v.activeProperty == 1);
    }
    // The click is consumed whether or not it named a tab.
    v.clickedStencil = "nothing";
}

}  // namespace

void ShowReport(State* state, const std::string& text) {
    Variables* v = state != nullptr ? Find(state->GetLevel()) : nullptr;
    // Nothing happens unless state runs this level type and its report exists; identical text is
    // skipped, so FollowBuild's per-frame calls set the paragraph only when it changes.
    if (v == nullptr || v->report == nullptr || StencilRows::LabelText(v->report) == text) return;
    StencilRows::SetParagraph({v->report, v->reportBar}, text);
}

Variables* Find(Entity* entity) {
    return entity != nullptr && entity->_map == table ? &VariablesOf<Variables>(entity) : nullptr;
}

Level* _Init() {
    _DATA* prototype = LevelTemplate::Begin<Variables>("StencilObjPropLevel", table,
                                                       &MenuScreen::Copy<Variables, &Spawn>, &Entity::_CallUnload);
    prototype->_AddEvent("PreLoad", &PreLoad);
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("Init", &Init);
    prototype->_AddEvent("Restart", &Restart);
    prototype->_AddEvent("Update", &Update);
    prototype->_AddEvent("Unload", Event());
    // Only these six are bound as script variables; the report, build button, tab look and
    // shownBuild stay outside the table.
    LevelTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    BindVariable(table, *prototype, enum_objType, v.objType);
    BindVariable(table, *prototype, enum_objName, v.objName);
    BindVariable(table, *prototype, enum_titleNameX, v.titleNameX);
    BindVariable(table, *prototype, enum_titleText, v.titleText);
    BindVariable(table, *prototype, enum_activeProperty, v.activeProperty);
    BindVariable(table, *prototype, enum_clickedStencil, v.clickedStencil);
    return prototype;
}

}  // namespace LevelData::StencilObjPropLevel
