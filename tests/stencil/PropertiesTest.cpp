// The properties window: its title and tabs, the variables panel's rows and
// buttons, the commit into the record and the converter, and the two panels
// swapped by the tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "converter/CppConvert.h"
#include "stencil/StencilBuild.h"
#include "stencil/StencilFuncProp.h"
#include "stencil/StencilWorld.h"
#include "widgets/Button.h"
#include "widgets/SingleLineTextBox.h"
#include "widgets/Text.h"

using namespace stenciltest;

namespace {

// Where the variables panel's controls stand when shown. Hidden ones sit at x + 10.
constexpr float kButtonsY = 0.45f;
constexpr float kApplyX = 0.5f, kAddX = 0.3f, kDeleteX = 0.4f;
// Row i's cells stand at kFirstRowY - 0.025 * i.
constexpr float kFirstRowY = 0.3875f;

class PropertiesTest : public StencilWorld {
protected:
    // Opens the window on the named stencil with kind "OBJECT". One frame then lets it build its
    // panels.
    State* Open(const std::string& name) {
        window = OpenProperties(name, "OBJECT");
        AllFrame();
        return window;
    }
    // The two tabs, both on the button row, at the x positions the first test checks.
    void ShowVariables() { AllClick(-0.5f, 0.45f); }
    void ShowFunctions() { AllClick(-0.3f, 0.45f); }
    void Press(float x) { AllClick(x, kButtonsY); }
    ObjectData::StencilObjProp::Variables& P() { return Panel(window); }
    // The panel's record, which the apply button fills from the rows.
    const CppData& Record() { return P().ObjData; }
    float ButtonX(Object* button) { return Position(button).x; }
    // Hiding and showing move a piece by adding and taking away 10 units.
    static constexpr float kNear = 1e-5f * 16.0f;

    State* window = nullptr;
};

TEST_F(PropertiesTest, AFreshWindowShowsItsTitleTheTabsAndTheFunctionsPanelWithTheVariablesOffScreen) {
    Open("Player");
    auto& level = *LevelData::StencilObjPropLevel::Find(window->GetLevel());
    const ObjectData::Text::Variables& title = *ObjectData::Text::Find(level.titleText);
    // The title carries a colour mark ahead of the name, and colorize must be on for it.
    EXPECT_EQ(title.text, "#0xC4BDAD#Player");
    EXPECT_TRUE(title.settings.colorize);
    for (const auto& [tab, x, label] :
         {std::tuple{"VariableTab", -0.5f, "VARIABLES"}, {"FunctionTab", -0.3f, "functions"}}) {
        const auto& b = VariablesOf<ObjectData::Button::Variables>(window->GetLevel()->GetMyObject(tab));
        EXPECT_STREQ(b.texture, label);
        EXPECT_FLOAT_EQ(b.position.x, x);
        EXPECT_FLOAT_EQ(b.position.y, 0.45f);
        EXPECT_EQ(b.master, window->GetLevel());
    }
    // A fresh window shows the functions panel. oldHideState true means the variables panel starts
    // hidden, and its buttons sit 10 units right.
    EXPECT_FALSE(*FindVariable<bool>(window->GetLevel()->GetMyObject("FunctionTable"), enum_hide));
    EXPECT_TRUE(P().oldHideState);
    for (const auto& [button, x] :
         {std::pair{P().applyButton, kApplyX}, {P().addButton, kAddX}, {P().deleteButton, kDeleteX}})
        EXPECT_NEAR(ButtonX(button), x + 10.0f, kNear);
    // The tool tips say what the panel's rows are.
    EXPECT_EQ(VariablesOf<ObjectData::Button::Variables>(P().addButton).toolTip, "Adds a variable");
    EXPECT_EQ(VariablesOf<ObjectData::Button::Variables>(P().deleteButton).toolTip, "Removes the chosen variable");
    // The record names its stencil before anything is committed.
    EXPECT_EQ(Record().kind, "OBJECT");
    EXPECT_EQ(Record().typeName, "Player");
}

TEST_F(PropertiesTest, TheTabsSwapThePanelsByTenUnits) {
    Open("Player");
    // The functions panel's own add button. The tabs keep exactly one of the two add buttons at
    // kAddX.
    Object* otherAdd = *FindVariable<Object*>(window->GetLevel()->GetMyObject("FunctionTable"), enum_addButton);
    ShowFunctions();
    EXPECT_NEAR(ButtonX(P().addButton), kAddX + 10.0f, kNear);
    EXPECT_NEAR(ButtonX(otherAdd), kAddX, kNear);
    ShowVariables();
    EXPECT_NEAR(ButtonX(P().addButton), kAddX, kNear);
    EXPECT_NEAR(ButtonX(otherAdd), kAddX + 10.0f, kNear);
    ShowFunctions();
    EXPECT_NEAR(ButtonX(P().addButton), kAddX + 10.0f, kNear);
}

TEST_F(PropertiesTest, AddAloneLeavesDashesAndConfirmTakesTheRowTextsAndFilesThemUnderTheStencilsName) {
    Open("PropertiesProbe");
    ShowVariables();
    // A new row's cells start as "int", "DEFAULT" and "INSERT VALUE". The record holds only
    // "------" entries until apply.
    Press(kAddX);
    ASSERT_EQ(P().myTypeList.size(), 1u);
    EXPECT_EQ(Texts(P().myTypeList), std::vector<std::string>{"int"});
    EXPECT_EQ(Texts(P().myVariableList), std::vector<std::string>{"DEFAULT"});
    EXPECT_EQ(Texts(P().myObjValueList), std::vector<std::string>{"INSERT VALUE"});
    EXPECT_FLOAT_EQ(Position(P().myVariableList[0]).y, kFirstRowY);
    for (const auto* list : {&Record().varNames, &Record().varTypes, &Record().varValues})
        EXPECT_EQ(*list, std::vector<std::string>{"------"});

    Press(kAddX);
    EXPECT_FLOAT_EQ(Position(P().myObjValueList[1]).y, kFirstRowY - 0.025f);
    StencilRows::SetText(P().myVariableList[1], "probeSpeed");
    StencilRows::SetText(P().myTypeList[1], "float");
    StencilRows::SetText(P().myObjValueList[0], "3");
    StencilRows::SetText(P().myObjValueList[1], "0.5f");
    // Apply copies the rows into the record in row order. It also files their names and types with
    // the converter under the stencil's name.
    Press(kApplyX);
    EXPECT_EQ(Record().varTypes, (std::vector<std::string>{"int", "float"}));
    EXPECT_EQ(Record().varNames, (std::vector<std::string>{"DEFAULT", "probeSpeed"}));
    EXPECT_EQ(Record().varValues, (std::vector<std::string>{"3", "0.5f"}));
    const std::set<std::string> filed = cppConvert.GetVarList("PropertiesProbe");
    EXPECT_EQ(filed.count("probeSpeed"), 1u);
    EXPECT_EQ(cppConvert.GetVarType("probeSpeed"), "float");
}

TEST_F(PropertiesTest, DeletingTheChosenRowRemovesThatIndexFromTheColumnsAndTheRecord) {
    Open("Player");
    ShowVariables();
    for (int i = 0; i < 3; ++i) Press(kAddX);
    for (int i = 0; i < 3; ++i) StencilRows::SetText(P().myVariableList[i], std::string(1, static_cast<char>('a' + i)));
    Press(kApplyX);
    // With no row chosen, delete must remove nothing.
    Press(kDeleteX);
    EXPECT_EQ(P().myVariableList.size(), 3u) << "nothing chosen yet: nothing removed";

    Object* removed = P().myObjValueList[1];
    // Clicking a value cell chooses its row. This y is row 1's, 0.025 below the first.
    AllClick(0.25f, kFirstRowY - 0.025f);  // the value row of index 1
    EXPECT_EQ(P().lastSelectedVariable, 1);
    Press(kDeleteX);
    EXPECT_EQ(Texts(P().myVariableList), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(P().myTypeList.size(), 2u);
    EXPECT_EQ(P().myObjValueList.size(), 2u);
    // The deleted cell's object must leave the column, not just be blanked.
    EXPECT_EQ(std::count(P().myObjValueList.begin(), P().myObjValueList.end(), removed), 0);
    EXPECT_EQ(Record().varNames, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Record().varTypes.size(), 2u);
    EXPECT_EQ(Record().varValues.size(), 2u);
    // "c", now at index 1, stays at its old place two steps down. Nothing is moved up into the
    // gap.
    EXPECT_FLOAT_EQ(Position(P().myVariableList[1]).y, kFirstRowY - 0.05f) << "the rows below keep their places";
    EXPECT_EQ(P().lastSelectedVariable, -1);
}

TEST_F(PropertiesTest, ARecordOfFortyGetsThirtyTwoRowsAndConfirmCopiesOnlyThose) {
    // The window is made without Open, so the record can be filled with 40 variables before its
    // Init runs.
    window = NewState("StencilObjPropLevel");
    auto& level = *LevelData::StencilObjPropLevel::Find(window->GetLevel());
    level.objName = "Player";
    level.objType = "OBJECT";
    CppData& d = P().ObjData;
    for (int i = 0; i < 40; ++i) {
        d.varNames.push_back("v" + std::to_string(i));
        d.varTypes.push_back("int");
        d.varValues.push_back(std::to_string(i));
    }
    window->GetLevel()->DoEvent("Init");
    AllFrame();
    // Init makes rows for only the first 32 variables, v0 to v31.
    EXPECT_EQ(P().myVariableList.size(), 32u);
    EXPECT_EQ(P().myTypeList.size(), 32u);
    EXPECT_EQ(P().myObjValueList.size(), 32u);
    EXPECT_EQ(StencilRows::Text(P().myObjValueList[31]), "31");
    ShowVariables();
    StencilRows::SetText(P().myVariableList[0], "first");
    // Apply writes the 32 rows over the first 32 entries. v32 to v39 stay, so the record keeps all
    // 40.
    Press(kApplyX);
    EXPECT_EQ(Record().varNames[0], "first");
    EXPECT_EQ(Record().varNames[35], "v35");
    EXPECT_EQ(Record().varNames.size(), 40u);

    // A variable added to such a record stands where its row does, after the
    // rows, and the variables without rows move down: none is overwritten.
    Press(kAddX);
    ASSERT_EQ(P().myVariableList.size(), 33u);
    StencilRows::SetText(P().myVariableList[32], "added");
    Press(kApplyX);
    ASSERT_EQ(Record().varNames.size(), 41u);
    EXPECT_EQ(Record().varNames[32], "added");
    EXPECT_EQ(Record().varNames[33], "v32");
    EXPECT_EQ(Record().varNames[40], "v39");
    EXPECT_EQ(Record().varValues[33], "32");
}

// What the modder commits stays: a window opened on the stencil again shows
// it, and so does one opened after the program starts again (the store read
// back from the data folder), from the script saved there.
TEST_F(PropertiesTest, ACommittedStencilStaysForTheRunAndIsReadBackFromItsSavedScript) {
    // Commits a float variable on one tab and a function on the other, each with its own apply.
    // Quitting and two frames then close the window.
    auto commitBoth = [&] {
        Open("Player");
        ShowVariables();
        Press(kAddX);
        StencilRows::SetText(P().myTypeList[0], "float");
        StencilRows::SetText(P().myVariableList[0], "jumpBoost");
        StencilRows::SetText(P().myObjValueList[0], "1.5");
        Press(kApplyX);
        ShowFunctions();
        Press(kAddX);
        auto& functions = *ObjectData::StencilFuncProp::Find(window->GetLevel()->GetMyObject("FunctionTable"));
        StencilRows::SetText(functions.myFuncNameList[0], "OnHit");
        Press(kApplyX);
        State::SetLevel(window, "Quit");
        AllFrames(2);
    };
    // Every check runs in a freshly opened window. What it shows has to come from the store, not
    // from the closed window's panels.
    auto expectCommitted = [&](const char* when) {
        Open("Player");
        EXPECT_EQ(Record().varNames, std::vector<std::string>{"jumpBoost"}) << when;
        EXPECT_EQ(Record().varValues, std::vector<std::string>{"1.5"}) << when;
        EXPECT_EQ(Texts(P().myVariableList), std::vector<std::string>{"jumpBoost"}) << when;
        auto& functions = *ObjectData::StencilFuncProp::Find(window->GetLevel()->GetMyObject("FunctionTable"));
        ASSERT_EQ(functions.ObjData.functions.size(), 1u) << when;
        EXPECT_EQ(functions.ObjData.functions[0].name, "OnHit") << when;
        EXPECT_EQ(Texts(functions.myFuncNameList), std::vector<std::string>{"OnHit"}) << when;
        State::SetLevel(window, "Quit");
        AllFrames(2);
    };
    commitBoth();
    expectCommitted("opened again in the same run");

    // The script is saved under the data folder by kind and stencil name. It holds the variable's
    // declaration and the function's name.
    const std::string script = user->root + "/Stencils/Objects/Player.script";
    std::ifstream in(script);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("float jumpBoost = 1.5;"), std::string::npos) << text;
    EXPECT_NE(text.find("OnHit"), std::string::npos) << text;

    // Reload reads the store back from the data folder, so the second check reads only what was
    // saved.
    StencilStore::Reload();  // as the program starting again
    expectCommitted("opened after the program started again");
}

// A commit says what it did, in the window and in the log; nothing says it
// failed when nothing did.
TEST_F(PropertiesTest, ACommitReportsInTheWindowAndTheLogWithoutAFailureWhenNothingFailed) {
    Open("Player");
    ShowVariables();
    Press(kAddX);
    StencilRows::SetText(P().myVariableList[0], "glow");
    StencilRows::SetText(P().myObjValueList[0], "0");
    // Only what the apply prints is captured. The success line must be there and the failure line
    // absent, both in the log and in the window's report.
    testing::internal::CaptureStderr();
    Press(kApplyX);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("File update failed."), std::string::npos) << log;
    EXPECT_NE(log.find("Committed Player: 1 variable, 0 functions. Saved as"), std::string::npos) << log;
    EXPECT_NE(Report(window).find("Committed Player: 1 variable, 0 functions. Saved as"), std::string::npos)
        << Report(window);
}

// A commit takes only rows the build can take: a row that cannot is named in
// the window's report line and marked, and nothing of the panel is kept;
// once the row is mended the commit goes through and the mark is gone.
TEST_F(PropertiesTest, ACommitRefusesARowTheBuildCouldNotTakeNamingAndMarkingIt) {
    struct Case {
        const char* type;
        const char* name;
        const char* value;
        const char* named;  // what the report must say
        // Which of the three cells must turn red for this case.
        int column;         // 0 type, 1 name, 2 value
    };
    const Case cases[] = {
        {"int", "DEFAULT", "INSERT VALUE", "variables row 1 (DEFAULT): \"INSERT VALUE\" is no value of type int", 2},
        {"float", "speed", "fast", "\"fast\" is no value of type float", 2},
        {"bool", "lit", "maybe", "\"maybe\" is no value of type bool", 2},
        {"std::string", "title", "plain words", "is no value of type std::string", 2},
        {"Vec3", "place", "Vec3(1, 2)", "is no value of type Vec3", 2},
        {"Object*", "target", "self", "is no value of type Object*", 2},
        {"int", "two words", "1", "the name \"two words\" is no name", 1},
        {"", "typeless", "1", "variables row 1 (typeless): no type", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Each case in a data folder of its own: nothing committed before.
        user.emplace();
        StencilStore::Reload();
        Open("Player");
        ShowVariables();
        Press(kAddX);
        StencilRows::SetText(P().myTypeList[0], c.type);
        StencilRows::SetText(P().myVariableList[0], c.name);
        StencilRows::SetText(P().myObjValueList[0], c.value);
        Press(kApplyX);
        // rfind at 0 checks that the report starts with "Not committed: ".
        EXPECT_EQ(Report(window).rfind("Not committed: ", 0), 0u) << Report(window);
        EXPECT_NE(Report(window).find(c.named), std::string::npos) << Report(window);
        EXPECT_FALSE(StencilStore::Has("OBJECT", "Player")) << "nothing was committed";
        std::vector<Object*>* columns[] = {&P().myTypeList, &P().myVariableList, &P().myObjValueList};
        const D3DXVECTOR3 marked = ObjectData::SingleLineTextBox::Find((*columns[c.column])[0])->colorBG;
        // A marked cell's red is over its green by more than 100 on the 0 to 255 scale.
        EXPECT_GT(marked.x, marked.y + 100.0f) << "the wrong cell is marked red";

        // Mended: the commit goes through and the marks are gone.
        StencilRows::SetText(P().myTypeList[0], "int");
        StencilRows::SetText(P().myVariableList[0], "mended");
        // An int value may be an expression; this one works out to -8.
        StencilRows::SetText(P().myObjValueList[0], "-2 * (3 + 1)");
        Press(kApplyX);
        EXPECT_EQ(Report(window).rfind("Committed Player: 1 variable", 0), 0u) << Report(window);
        for (std::vector<Object*>* column : columns)
            EXPECT_LT(ObjectData::SingleLineTextBox::Find((*column)[0])->colorBG.x, 235.0f);
        // Each case closes its window before the next one opens.
        window->Quit();
        AllFrame();
    }
}

// The functions' rows likewise: an unknown kind is refused, naming the
// kinds there are, never committed as some other kind.
TEST_F(PropertiesTest, AFunctionsCommitRefusesAnUnknownKindNamingTheKinds) {
    struct Case {
        const char* kind;
        const char* returns;
        const char* name;
        const char* named;
        int column;  // 0 kind, 1 return type, 2 name
    };
    // Row 0 is always a valid "Tick"; the case is in row 1. The report counts rows from 1, so it
    // says "functions row 2". A second "Tick" triggers the duplicate-name refusal.
    const Case cases[] = {
        {"ENGINET", "void", "Behavior",
         "functions row 2 (Behavior): the kind \"ENGINET\" is none of EVENT, ENGINE and HELPER", 0},
        {"EVENT", "int", "OnHit", "an EVENT function returns void, not \"int\"", 1},
        {"HELPER", "", "Add", "no return type", 1},
        {"EVENT", "void", "Tick", "functions row 2 (Tick): an earlier row has that name", 2},
        {"ENGINE", "void", "2fast", "the name \"2fast\" is no name", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Each case in a data folder of its own: nothing committed before.
        user.emplace();
        StencilStore::Reload();
        Open("Player");
        ShowFunctions();
        auto& f = *ObjectData::StencilFuncProp::Find(window->GetLevel()->GetMyObject("FunctionTable"));
        Press(kAddX);
        Press(kAddX);
        StencilRows::SetText(f.myFuncNameList[0], "Tick");
        StencilRows::SetText(f.myFuncTypeList[1], c.kind);
        StencilRows::SetText(f.myReturnList[1], c.returns);
        StencilRows::SetText(f.myFuncNameList[1], c.name);
        Press(kApplyX);
        EXPECT_EQ(Report(window).rfind("Not committed: ", 0), 0u) << Report(window);
        EXPECT_NE(Report(window).find(c.named), std::string::npos) << Report(window);
        EXPECT_FALSE(StencilStore::Has("OBJECT", "Player"));
        std::vector<Object*>* columns[] = {&f.myFuncTypeList, &f.myReturnList, &f.myFuncNameList};
        const D3DXVECTOR3 marked = ObjectData::SingleLineTextBox::Find((*columns[c.column])[1])->colorBG;
        EXPECT_GT(marked.x, marked.y + 100.0f) << "the wrong cell is marked red";
        // The build button commits both tabs: it refuses the same, and builds nothing.
        AllClick(0.47f, -0.455f);
        EXPECT_FALSE(StencilBuild::Busy());
        EXPECT_NE(Report(window).find(c.named), std::string::npos) << Report(window);
        window->Quit();
        AllFrame();
    }
}

TEST_F(PropertiesTest, APanelThatRunsBeforeItsWindowsInitStillHidesByTenUnits) {
    // The panel is made alone, so its Init runs before any window's Init could place it.
    Object* panel = Make("StencilObjProp");
    auto& v = *ObjectData::StencilObjProp::Find(panel);
    v.ObjData.varNames = {"x"};
    v.ObjData.varTypes = {"int"};
    v.ObjData.varValues = {"1"};
    panel->DoEvent("Init");
    Frame();
    ASSERT_EQ(v.myTypeList.size(), 1u);
    // Even so, it starts hidden: its rows and buttons sit 10 units right of their shown places.
    EXPECT_FLOAT_EQ(Position(v.myTypeList[0]).x, v.TypeListX + 10.0f);
    EXPECT_FLOAT_EQ(Position(v.applyButton).x, kApplyX + 10.0f);
}

}  // namespace
