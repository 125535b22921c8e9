// The code-block window: the check of the chosen function, the editing and
// failed states, a commit, the write into the opening panel's record only
// while that panel still holds the function, and a restart.
#include <gtest/gtest.h>

#include "stencil/FunctionWorld.h"
#include "widgets/WidgetSupport.h"

using namespace functest;

namespace {

class CodeBlockTest : public FunctionWorld {
protected:
    // A code block opened by the panel on function index as name, the way
    // F6 opens it.
    LevelData::StencilCodeBlock::Variables& Open(std::int32_t index, const std::string& name) {
        dialog = CreateStateByName("StencilCodeBlock");
        EXPECT_NE(dialog, nullptr);
        auto* d = LevelData::StencilCodeBlock::Find(dialog->GetLevel());
        d->objName = "Player";
        d->objType = "OBJECT";
        d->functionIndex = index;
        d->desiredStencilName = name;
        State* remembered = State::_currentState;
        State::_currentState = dialog;
        Entity::_DoEvent("Init", panel, dialog->GetLevel());
        State::_currentState = remembered;
        AllFrame();
        return *d;
    }
    LevelData::StencilCodeBlock::Variables& D() const { return *LevelData::StencilCodeBlock::Find(dialog->GetLevel()); }
    std::string Title() const { return ObjectData::Text::Find(D().titleText)->text; }
    ObjectData::Text::Variables& Body() const {
        return *ObjectData::Text::Find(ObjectData::TextBox::Find(D().codeBlock)->textObject);
    }
    std::string Message() const {
        auto* t = ObjectData::Text::Find(D().message);
        return t != nullptr ? t->text : std::string();
    }
    void Confirm() {
        const D3DXVECTOR3 p = Place(D().applyButton);
        AllClick(p.x, p.y);
    }

    State* dialog = nullptr;
};

TEST_F(CodeBlockTest, ALongTitleShowsWholeInSmallerLetters) {
    CppData record = Functions(1);
    record.functions[0].name = "OnTouchedByTheLongestNamedThingInTheLevel";
    OpenPanel(record);
    Open(0, record.functions[0].name);
    const ObjectData::Text::Variables& title = *ObjectData::Text::Find(D().titleText);
    EXPECT_NE(title.text.find(record.functions[0].name), std::string::npos);
    EXPECT_TRUE(stenciltest::ShowsWhole(title)) << title.text;
}

TEST_F(CodeBlockTest, TheChosenFunctionShowsItsTitleBodyAndConfirm) {
    OpenPanel(Functions(3));
    auto& d = Open(1, "f1");
    EXPECT_FALSE(d.fail);
    // The title names the function first, then its stencil, and shows whole.
    EXPECT_EQ(Title(), "#0xC4BDAD#f1#0xA8A290# of Player");
    EXPECT_TRUE(ObjectData::Text::Find(d.titleText)->settings.colorize);
    EXPECT_EQ(Body().text, "self->counter = 1;\n");
    EXPECT_FLOAT_EQ(Body().settings.charHeight, 0.025f);
    ASSERT_NE(d.applyButton, nullptr);
    EXPECT_EQ(Label(d.applyButton), "confirm");
    EXPECT_EQ(*FindVariable<Entity*>(d.applyButton, enum_master), dialog->GetLevel());
    EXPECT_EQ(d.myFunc.name, "f1");
    EXPECT_EQ(d.ObjData.functions.size(), 3u) << "the panel's record, copied";
    EXPECT_NE(dialog->GetLevel()->GetMyObject("Cursor"), nullptr);
}

TEST_F(CodeBlockTest, AFunctionNotFoundShowsOnlyTheFailureText) {
    struct Case {
        std::int32_t index;
        std::string name;
    };
    for (const Case& c : {Case{1, "F1"}, Case{3, "f3"}, Case{-1, ""}, Case{0, "f1"}}) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.name);
        OpenPanel(Functions(3));
        auto& d = Open(c.index, c.name);
        EXPECT_TRUE(d.fail);
        EXPECT_EQ(Title(), "FAILED TO COMMIT THIS FUNCTION!");
        EXPECT_EQ(d.codeBlock, nullptr);
        EXPECT_EQ(d.applyButton, nullptr);
        // A label written in by hand changes nothing either.
        d.clickedStencil = "confirm";
        AllFrame();
        EXPECT_EQ(d.clickedStencil, "confirm");
        EXPECT_EQ(d.ObjData.functions[1].code, "self->counter = 1;\n");
        State::SetLevel(dialog, "Quit");
        AllFrame();
        panel->_Delete();
        AllFrame();
    }
}

TEST_F(CodeBlockTest, ConfirmWritesOnlyThatBodyInBothRecordsAndKeepsMyFunc) {
    auto& v = OpenPanel(Functions(3));
    auto& d = Open(1, "f1");
    AllClick(0.0f, 0.0f);  // the text box takes the keyboard
    Type("xyz");
    Confirm();
    const std::string edited = Body().text;
    EXPECT_NE(edited.find("xyz"), std::string::npos) << edited;
    EXPECT_EQ(d.ObjData.functions[1].code, edited);
    EXPECT_EQ(d.myFunc.code, "self->counter = 1;\n") << "myFunc keeps the body it opened with";
    for (std::size_t i : {0u, 2u}) EXPECT_EQ(d.ObjData.functions[i].code, Functions(3).functions[i].code);
    EXPECT_EQ(v.ObjData.functions[1].code, edited) << "the panel still holds f1 at index 1";
    EXPECT_EQ(v.ObjData.functions[0].code, "self->counter = 0;\n");
    // The functions tab was never committed: the stencil does not hold f1 yet.
    EXPECT_EQ(Message(), LevelData::StencilCodeBlock::kInPanelOnly);

    // Once it is, a commit keeps the body with the stencil and saves it.
    CppData committed = v.ObjData;
    committed.kind = "OBJECT";
    committed.typeName = "Player";
    StencilStore::CommitFunctions(committed);
    AllClick(0.0f, 0.0f);
    Type("w");
    Confirm();
    EXPECT_EQ(Message(), LevelData::StencilCodeBlock::kSaved);
    EXPECT_EQ(StencilStore::Record("OBJECT", "Player").functions[1].code, Body().text);
    EXPECT_EQ(d.clickedStencil, "nothing");
}

// Every tick commits, however quickly the clicks and keys before it came:
// the tick's press alone, or after the let-go of a click in the box, or
// after that whole click, or right after the body's last letter, all given
// between two frames.
TEST_F(CodeBlockTest, EveryTickCommitsWhateverElseItsFrameHolds) {
    struct Case {
        const char* name;
        bool pressInTheBoxFirst;  // in the frame before, or in the tick's own
        bool letGoInTheTicksFrame;
        bool letterInTheTicksFrame = false;  // the body's last letter, typed just before
    };
    for (const Case& c : {Case{"the tick alone", false, false}, Case{"after a let-go in the box", true, true},
                          Case{"after a whole click in the box", false, true},
                          Case{"right after the last letter", false, false, true}}) {
        SCOPED_TRACE(c.name);
        auto& v = OpenPanel(Functions(3));
        auto& d = Open(1, "f1");
        AllClick(0.0f, 0.0f);
        Type("xyz");
        const D3DXVECTOR3 tick = Place(d.applyButton);
        if (c.pressInTheBoxFirst) {
            PointAt(0.0f, 0.1f);
            LeftButton(true);
            AllFrame();
        } else if (c.letGoInTheTicksFrame) {
            PointAt(0.0f, 0.1f);
            LeftButton(true);
        }
        if (c.letGoInTheTicksFrame) LeftButton(false);
        if (c.letterInTheTicksFrame) {
            Key(SDL_SCANCODE_W, true);
            Key(SDL_SCANCODE_W, false);
        }
        PointAt(tick.x, tick.y);
        LeftButton(true);
        LeftButton(false);
        AllFramesUntilTaken();
        const std::string typed = c.letterInTheTicksFrame ? "xyzw" : "xyz";
        EXPECT_NE(d.ObjData.functions[1].code.find(typed), std::string::npos) << d.ObjData.functions[1].code;
        EXPECT_EQ(v.ObjData.functions[1].code, Body().text);
        EXPECT_EQ(Message(), LevelData::StencilCodeBlock::kInPanelOnly);
        State::SetLevel(dialog, "Quit");
        AllFrame();
        panel->_Delete();
        AllFrame();
    }
}

// Letters that are also menu directions (W, A, S, D) and the arrows, typed
// into the code box, are the box's: they hand the focus to no other widget
// of the window, and the pointer stays where the mouse rests, so a tick
// clicked with the pointer resting on it after typing commits.
TEST_F(CodeBlockTest, KeysTypedIntoTheBoxMoveNoFocusAndLeaveThePointerWhereTheMouseIs) {
    auto& v = OpenPanel(Functions(3));
    auto& d = Open(1, "f1");
    AllClick(0.0f, 0.0f);
    const D3DXVECTOR3 tick = Place(d.applyButton);
    PointAt(tick.x, tick.y);
    AllFrame();
    Type("int wasd = 1;");
    for (SDL_Scancode arrow : {SDL_SCANCODE_LEFT, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}) Tap(arrow);
    EXPECT_EQ(Widgets::FocusedWidget(d.applyButton), nullptr) << "a key typed into the box moved the focus";
    const D3DXVECTOR3* pointer = FindVariable<D3DXVECTOR3>(dialog->GetLevel()->GetMyObject("Cursor"), enum_position);
    ASSERT_NE(pointer, nullptr);
    EXPECT_NEAR(pointer->x, tick.x, 0.01f);
    EXPECT_NEAR(pointer->y, tick.y, 0.01f);
    LeftButton(true);
    LeftButton(false);
    AllFramesUntilTaken();
    EXPECT_NE(d.ObjData.functions[1].code.find("int wasd = 1;"), std::string::npos) << d.ObjData.functions[1].code;
    EXPECT_EQ(v.ObjData.functions[1].code, Body().text);
}

// The line under the box speaks of the body last committed: once the body
// is changed it says nothing until the next tick.
TEST_F(CodeBlockTest, TheCommitsLineGoesWhenTheBodyChanges) {
    OpenPanel(Functions(3));
    Open(1, "f1");
    AllClick(0.0f, 0.0f);
    Type("x");
    Confirm();
    EXPECT_EQ(Message(), LevelData::StencilCodeBlock::kInPanelOnly);
    AllClick(0.0f, 0.0f);
    Type("y");
    EXPECT_EQ(Message(), "") << "the body typed since is not committed";
    Confirm();
    EXPECT_EQ(Message(), LevelData::StencilCodeBlock::kInPanelOnly);
}

TEST_F(CodeBlockTest, ABodyTheOpenerNoLongerHoldsIsKeptInTheWindowAndSaidSo) {
    // The panel's list changed under the window: function 0 removed, so index
    // 1 is now "f2"; or the panel itself is gone.
    for (const bool panelGone : {false, true}) {
        SCOPED_TRACE(panelGone ? "panel gone" : "function moved");
        OpenPanel(Functions(3));
        auto& d = Open(1, "f1");
        if (panelGone) {
            panel->_Delete();
        } else {
            auto& functions = Panel().ObjData.functions;
            functions.erase(functions.begin());
        }
        AllFrame();
        Body().text = "return;";
        Confirm();
        EXPECT_EQ(d.ObjData.functions[1].code, "return;");
        if (!panelGone) {
            EXPECT_EQ(Panel().ObjData.functions[1].code, "self->counter = 2;\n");
        }
        EXPECT_EQ(Message(), LevelData::StencilCodeBlock::kKeptHere);
        State::SetLevel(dialog, "Quit");
        AllFrame();
        if (!panelGone) panel->_Delete();
        AllFrame();
    }
}

TEST_F(CodeBlockTest, ABodyReachesItsFunctionAfterTheFunctionsListIsCommittedUnderIt) {
    // A function added in the panel (no name in its record until the panel
    // commits) opened with F6, its body committed; then the panel's rows
    // committed with another kind and back, which names the function.
    CppData record;
    record.kind = "OBJECT";
    record.typeName = "Player";
    OpenPanel(record);
    Panel().clickedStencil = "Add Stencil";
    AllFrame();
    ASSERT_EQ(Panel().ObjData.functions.size(), 1u);
    ChooseName(0);
    Tap(SDL_SCANCODE_F6);
    dialog = ShowingOne("StencilCodeBlock");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Title(), "#0xC4BDAD#DEFAULT#0xA8A290# of Player") << "the name its row shows";
    AllClick(0.0f, 0.0f);
    Type("a");
    Confirm();
    EXPECT_EQ(Message(), LevelData::StencilCodeBlock::kInPanelOnly);
    for (const char* kind : {"ENGINE", "EVENT"}) {
        SetRowText(Panel().myFuncTypeList[0], kind);
        Panel().clickedStencil = "confirm";
        AllFrame();
    }
    ASSERT_EQ(StencilStore::Record("OBJECT", "Player").functions.size(), 1u) << "the functions tab committed";
    SetRowText(Panel().myFuncNameList[0], "Glow");
    AllFrame();
    EXPECT_EQ(Title(), "#0xC4BDAD#Glow#0xA8A290# of Player") << "the title follows its row";
    SetRowText(Panel().myFuncNameList[0], "DEFAULT");
    AllClick(0.0f, 0.0f);
    Type("b");
    Confirm();
    EXPECT_EQ(Message(), LevelData::StencilCodeBlock::kSaved);
    const std::string body = Body().text;
    EXPECT_NE(body.find("ab"), std::string::npos) << body;
    EXPECT_EQ(Panel().ObjData.functions[0].code, body) << "a build takes the panel's record";
    EXPECT_EQ(StencilStore::Record("OBJECT", "Player").functions[0].code, body);
}

TEST_F(CodeBlockTest, ARestartTakesTheStencilIndexAndFailureFromThePreviousLevelOnly) {
    OpenPanel(Functions(3));
    Open(1, "f1");
    State::SetLevel(dialog, "Restart");
    AllFrame();
    auto& d = D();
    EXPECT_EQ(d.objName, "Player");
    EXPECT_EQ(d.objType, "OBJECT");
    EXPECT_EQ(d.functionIndex, 1);
    EXPECT_EQ(d.desiredStencilName, "") << "not taken";
    EXPECT_TRUE(d.ObjData.functions.empty()) << "the record is not taken";
    EXPECT_TRUE(d.fail) << "with no record the function is not found";
    EXPECT_EQ(Title(), "FAILED TO COMMIT THIS FUNCTION!");
}

}  // namespace
