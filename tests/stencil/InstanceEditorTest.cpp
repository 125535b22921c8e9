// The instance editor: the rows and the scroll bar over an inspected entity's
// variables, live values, unknown names, and an entity (or its whole state)
// that goes away between two frames.
#include <gtest/gtest.h>

#include <set>

#include "converter/CppConvert.h"
#include "stencil/InstanceEditor.h"
#include "stencil/StencilWorld.h"
#include "widgets/SingleLineTextBox.h"
#include "widgets/Text.h"

using namespace stenciltest;
using LevelData::InstanceEditor::kDashes;
using LevelData::InstanceEditor::kRows;

namespace {

// A fixture object type with n variables: n - 1 whole numbers and a position.
template <int N>
struct Many {
    // N - 1 whole numbers. RegisterMany sets the prototype's value i to i and binds it at number
    // 300 + i, so Many<45> fills numbers 300 to 343 with the values 0 to 43.
    std::int32_t values[N - 1]{};
    // Bound at enum_position, so the editor lists it under the name "position" and shows it as a
    // Vec3.
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
};

template <int N>
void RegisterMany(const char* name) {
    // Each N gets its own table, kept for the whole run. The prototype's bindings are recorded
    // into it.
    static VariableOffsetTable table;
    Object* slot = nullptr;
    // The same slot and name go to Begin here and to _IncludeObject at the end. Every binding is
    // made between StartVariables and _IncludeObject.
    auto* prototype = ObjectTemplate::Begin<Many<N>>(slot, name, table);
    prototype->_AddEvent("Load", Event());
    ObjectTemplate::StartVariables(prototype, table);
    // For N = 5 this binds the numbers 300 to 303 with the values 0 to 3. Position is bound after
    // them, as the fifth variable.
    for (int i = 0; i < N - 1; ++i) {
        prototype->vars.values[i] = i;
        BindVariable(table, *prototype, 300 + i, prototype->vars.values[i]);
    }
    BindVariable(table, *prototype, enum_position, prototype->vars.position);
    Object::_IncludeObject(name, slot);
}

template <int N>
Many<N>& VarsOf(Entity* e) {
    // N must be the one the entity's type was registered with, for example VarsOf<5> for a
    // "Narrow5".
    return VariablesOf<Many<N>>(e);
}

// A fixture type with an array, a float and a position, at numbers 350 on.
struct Mixed {
    // These defaults are what the tests expect to see. The editor shows the array as "4, 5, 6",
    // and speed is 1.5 until a cell edit makes it 2.25.
    std::int32_t marks[3]{4, 5, 6};
    float speed = 1.5f;
    D3DXVECTOR3 position{1.0f, 2.0f, 0.0f};
};

void RegisterMixed(const char* name) {
    static VariableOffsetTable table;
    Object* slot = nullptr;
    auto* prototype = ObjectTemplate::Begin<Mixed>(slot, name, table);
    prototype->_AddEvent("Load", Event());
    ObjectTemplate::StartVariables(prototype, table);
    // The whole array is bound under the single number 350. It is one variable, and so one row
    // that lists its elements.
    BindVariable(table, *prototype, 350, prototype->vars.marks);
    BindVariable(table, *prototype, 351, prototype->vars.speed);
    BindVariable(table, *prototype, enum_position, prototype->vars.position);
    Object::_IncludeObject(name, slot);
}

class InstanceEditorTest : public StencilWorld {
protected:
    void SetUp() override {
        StencilWorld::SetUp();
        // Wide45 has more variables than the editor's 30 rows, so it needs the scroll bar. Narrow5
        // has fewer, so it leaves dashed rows.
        RegisterMany<45>("Wide45");
        RegisterMany<5>("Narrow5");
        // One frame runs the new editor before any test reads its rows through V().
        editor = NewState("InstanceEditor");
        AllFrame();
    }
    // The level's variables are looked up on every call rather than held, so they follow the
    // editor's current level.
    LevelData::InstanceEditor::Variables& V() { return *LevelData::InstanceEditor::Find(editor->GetLevel()); }
    void Inspect(const std::string& stateName, const std::string& entity) {
        // Fills both boxes and marks the confirm click in the level's own field. The frame after
        // it then inspects as a real click would.
        StencilRows::SetText(V().StateNameTextBox, stateName);
        StencilRows::SetText(V().InstanceNameTextBox, entity);
        V().clickedStencil = "confirm";
        AllFrame();
    }
    std::vector<std::string> Column(const std::vector<Object*>& cells) {
        std::vector<std::string> texts;
        for (Object* cell : cells) texts.push_back(StencilRows::LabelText(cell));
        return texts;
    }
    // GetVarList returns a std::set, so the names come back sorted. The editor's rows are checked
    // against that order, for example row 0 against element 0.
    static std::vector<std::string> Sorted(const char* type) {
        const std::set<std::string> names = cppConvert.GetVarList(type);
        return {names.begin(), names.end()};
    }
    Widgets::ScrollBar::Variables& Slider() { return Bar(V().slider); }
    // Each row from `from` to the last must show kDashes for its type and name and an empty value
    // box.
    void ExpectDashes(int from) {
        for (int r = from; r < kRows; ++r) {
            EXPECT_EQ(StencilRows::LabelText(V().TypeList[r]), kDashes) << r;
            EXPECT_EQ(StencilRows::LabelText(V().NameList[r]), kDashes) << r;
            EXPECT_EQ(StencilRows::Text(V().ValueList[r]), "") << r;
        }
    }
    // Finds the first on-screen row with that name. A name with no row gives "(not shown)", which
    // is told apart from "" (a row that is listed but not read).
    std::string ValueOf(const std::string& name) {
        for (int r = 0; r < kRows; ++r)
            if (StencilRows::LabelText(V().NameList[r]) == name) return StencilRows::Text(V().ValueList[r]);
        return "(not shown)";
    }

    State* editor = nullptr;
};

TEST_F(InstanceEditorTest, ItStartsEmptyTellsOfUnknownNamesAndAConfirmClickInspectsTheNamedEntity) {
    // Nothing inspected: no rows to read, the value boxes off the window,
    // and the scroll bar clear of where they come.
    EXPECT_EQ(V().TypeList.size(), 30u);
    for (int r = 0; r < kRows; ++r) {
        EXPECT_EQ(StencilRows::LabelText(V().TypeList[r]), "") << r;
        EXPECT_EQ(StencilRows::LabelText(V().NameList[r]), "") << r;
        // An x past 5 puts the value box outside the window.
        EXPECT_GT(Position(V().ValueList[r]).x, 5.0f) << r;
    }
    Object* wide = Make("Wide45", "W");
    const D3DXVECTOR3 confirm = Position(V().confirmButton);
    struct Unknown {
        const char* state;
        const char* entity;
        const char* message;
    };
    // A state that is not running and an entity the state lacks each get their own message.
    // Neither one leaves an entity inspected.
    for (const Unknown& u : {Unknown{"Nowhere", "W", "No running state is named \"Nowhere\"."},
                             Unknown{"Menu", "Nobody", "The state \"Menu\" has no entity named \"Nobody\"."}}) {
        StencilRows::SetText(V().StateNameTextBox, u.state);
        StencilRows::SetText(V().InstanceNameTextBox, u.entity);
        AllClick(confirm.x, confirm.y);
        EXPECT_EQ(StencilRows::LabelText(V().message), u.message);
        EXPECT_EQ(V().theAlmightlyInstance, nullptr);
    }
    StencilRows::SetText(V().StateNameTextBox, "Menu");
    StencilRows::SetText(V().InstanceNameTextBox, "W");
    AllClick(confirm.x, confirm.y);
    EXPECT_EQ(StencilRows::LabelText(V().message), LevelData::InstanceEditor::kHowToEdit);
    // The bar's left edge is its centre minus half its width. Each value box's right edge, its
    // centre plus half its width, must stay left of it.
    const float barLeft = Slider().position.x - Slider().size.x / 2;
    for (int r = 0; r < kRows; ++r) {
        const float right =
            Position(V().ValueList[r]).x + FindVariable<D3DXVECTOR2>(V().ValueList[r], enum_size)->x / 2;
        EXPECT_LT(right, barLeft) << "the value box of row " << r << " clear of the scroll bar";
    }
    EXPECT_EQ(V().curState, "Menu");
    EXPECT_EQ(V().curObjName, "W");
    EXPECT_EQ(V().theAlmightlyInstance, wide);
    EXPECT_EQ(Column(V().NameList)[0], Sorted("Wide45")[0]);
}

// A look-up that finds nothing, at first or after an entity was shown,
// leaves no rows (no dashes, the value boxes off the window) and says what
// was not found.
TEST_F(InstanceEditorTest, ANameNotFoundLeavesNoRowsAndSaysWhatWasNotFound) {
    Make("Wide45", "W");
    // Runs the failed look-up first with nothing shown, then after a good one. The second pass
    // checks that old rows are cleared, not kept.
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore ? "after an entity was shown" : "at first");
        if (shownBefore) {
            Inspect("Menu", "W");
            ASSERT_EQ(Column(V().NameList)[0], Sorted("Wide45")[0]);
        }
        Inspect("Menu", "Nobody");
        EXPECT_EQ(StencilRows::LabelText(V().message), "The state \"Menu\" has no entity named \"Nobody\".");
        for (int r = 0; r < kRows; ++r) {
            EXPECT_EQ(StencilRows::LabelText(V().TypeList[r]), "") << r;
            EXPECT_EQ(StencilRows::LabelText(V().NameList[r]), "") << r;
            EXPECT_GT(Position(V().ValueList[r]).x, 5.0f) << r;
        }
        // A maximum of 0 means there is nothing to scroll.
        EXPECT_FLOAT_EQ(Slider().max, 0.0f);
    }
}

TEST_F(InstanceEditorTest, FortyFiveVariablesScrollByFifteenThenFiveShowDashesFromRowFive) {
    Make("Wide45", "W");
    Inspect("Menu", "W");
    const std::vector<std::string> names = Sorted("Wide45");
    ASSERT_EQ(names.size(), 45u);
    // 45 variables over 30 rows give 45 - 30 = 15 scroll steps, so 16 ticks for the values 0 to
    // 15.
    EXPECT_FLOAT_EQ(Slider().max, 15.0f);
    EXPECT_EQ(Slider().ticks, 16);
    // The value is set directly, then UpdatePosition is raised so the bar takes it up. The frame
    // after that refills the rows from the new value.
    Slider().value = 15.0f;
    Widgets::RaiseOwn(V().slider, "UpdatePosition", V().slider);
    AllFrame();
    for (int r = 0; r < kRows; ++r) {
        // At value 15, row r shows sorted name 15 + r, so the last row shows names[44].
        EXPECT_EQ(StencilRows::LabelText(V().NameList[r]), names[15 + r]) << r;
        // The type the entity's own type holds the variable as.
        std::string typeText;
        // VariableAddress fills typeText with the type name the row's label must match.
        LevelData::InstanceEditor::VariableAddress(V().theAlmightlyInstance, names[15 + r], typeText);
        EXPECT_EQ(StencilRows::LabelText(V().TypeList[r]), typeText) << r;
    }

    Make("Narrow5", "N");
    Inspect("Menu", "N");
    EXPECT_FLOAT_EQ(Slider().max, 0.0f);
    // Five variables fit in the rows: no steps and a single tick.
    EXPECT_EQ(Slider().ticks, 1);
    EXPECT_EQ(Column(V().NameList)[4], Sorted("Narrow5")[4]);
    // Rows 0 to 4 hold the five variables. Every row from 5 on is dashed.
    ExpectDashes(5);
}

TEST_F(InstanceEditorTest, LiveValuesFollowTheEntityAndAnUnknownStateNameChangesNothing) {
    Object* narrow = Make("Narrow5", "N");
    Inspect("Menu", "N");
    // The entity is changed directly. The next frame must show the new value with no new look-up.
    VarsOf<5>(narrow).position = D3DXVECTOR3(1.0f, 2.0f, 0.0f);
    AllFrame();
    EXPECT_EQ(ValueOf("position"), "Vec3(1.000000, 2.000000, 0.000000)");
    VarsOf<5>(narrow).position.x = 4.5f;
    AllFrame();
    EXPECT_EQ(ValueOf("position"), "Vec3(4.500000, 2.000000, 0.000000)");

    const std::vector<std::string> before = Column(V().NameList);
    // A state name that does not resolve keeps the current state, rows and entity as they were.
    Inspect("NoSuchState", "N");
    EXPECT_EQ(V().curState, "Menu");
    EXPECT_EQ(Column(V().NameList), before);
    EXPECT_EQ(V().theAlmightlyInstance, narrow);
}

TEST_F(InstanceEditorTest, ANameWithoutANumberOrThatTheTypeLacksIsListedButNotRead) {
    Object* narrow = Make("Narrow5", "N");
    // Adds two names to the converter's list for Narrow5. "aaNoNumberHere" is chosen to sort ahead
    // of the type's own names, so it lands in row 0.
    CppData record;
    record.typeName = "Narrow5";
    record.varNames = {"aaNoNumberHere", "counter"};
    record.varTypes = {"int", "int"};
    cppConvert.ScanFileForVariables(record);
    Inspect("Menu", "N");
    ASSERT_EQ(Column(V().NameList)[0], "aaNoNumberHere");
    EXPECT_EQ(ValueOf("aaNoNumberHere"), "");
    // "counter" is listed but has no binding in the type, so its value box stays empty.
    EXPECT_EQ(ValueOf("counter"), "") << "the type has no counter";
    EXPECT_EQ(ValueOf("position"), "Vec3(0.000000, 0.000000, 0.000000)");
    EXPECT_NE(narrow, nullptr);
}

// A value typed into its cell and left with Enter is the entity's from then
// on, until the game changes it; an array shows its elements; a vector's
// value shows whole in its cell.
TEST_F(InstanceEditorTest, AnEditedValueStaysUntilTheGameChangesItAndArraysAndVectorsShowWhole) {
    RegisterMixed("Mixed");
    Object* mixed = Make("Mixed", "M");
    Inspect("Menu", "M");
    // VariableName gives the names the converter uses for numbers 350 and 351.
    const std::string marks = VariableName(350), speed = VariableName(351);
    EXPECT_EQ(ValueOf(marks), "4, 5, 6");
    EXPECT_EQ(ValueOf("position"), "Vec3(1.000000, 2.000000, 0.000000)");
    for (int r = 0; r < kRows; ++r) {
        if (StencilRows::LabelText(V().NameList[r]) != "position") continue;
        auto* box = ObjectData::SingleLineTextBox::Find(V().ValueList[r]);
        const ObjectData::Text::Variables& t = *ObjectData::Text::Find(box->textObject);
        EXPECT_TRUE(ShowsWhole(t)) << t.text;
    }

    // -1 until the row showing speed is found; the ASSERT stops the test if no row shows it.
    int row = -1;
    for (int r = 0; r < kRows; ++r)
        if (StencilRows::LabelText(V().NameList[r]) == speed) row = r;
    ASSERT_GE(row, 0);
    Object* cell = V().ValueList[static_cast<std::size_t>(row)];
    const D3DXVECTOR3 at = Position(cell);
    // Clicking past the end of the text puts the caret after its last letter.
    AllClick(at.x + 0.2f, at.y);  // right of the text: the caret at its end
    // Twelve backspaces, more than the eight letters of "1.500000", empty the cell.
    for (int i = 0; i < 12; ++i) AllTap(SDL_SCANCODE_BACKSPACE);
    for (SDL_Scancode key : {SDL_SCANCODE_2, SDL_SCANCODE_PERIOD, SDL_SCANCODE_2, SDL_SCANCODE_5}) AllTap(key);
    // The frames between typing and Enter must not refill the cell from the entity.
    AllFrames(3);
    EXPECT_EQ(StencilRows::Text(cell), "2.25") << "the cell keeps what is typed into it";
    EXPECT_FLOAT_EQ(VariablesOf<Mixed>(mixed).speed, 1.5f) << "nothing is set before the cell is left";
    AllTap(SDL_SCANCODE_RETURN);
    // Only Enter writes the typed value into the entity.
    EXPECT_FLOAT_EQ(VariablesOf<Mixed>(mixed).speed, 2.25f);
    AllFrames(3);
    // Once written, the value comes back formatted like any float read from the entity.
    EXPECT_EQ(ValueOf(speed), "2.250000") << "it stays";
    VariablesOf<Mixed>(mixed).speed = 3.0f;
    AllFrame();
    EXPECT_EQ(ValueOf(speed), "3.000000") << "until the game changes it";
}

TEST_F(InstanceEditorTest, AnEntityFreedBetweenFramesAndThenItsWholeStateClosedLeaveDashes) {
    Object* wide = Make("Wide45", "W");
    Inspect("Menu", "W");
    ASSERT_EQ(V().theAlmightlyInstance, wide);
    // _Delete only marks the entity. EndOfFrame frees it before the editor runs again, so the
    // editor must notice the loss without having been told.
    wide->_Delete();
    State::EndOfFrame();  // freed here, before the editor's next frame
    AllFrame();
    ExpectDashes(0);
    EXPECT_EQ(V().theAlmightlyInstance, nullptr);
    EXPECT_EQ(StencilRows::LabelText(V().message), "\"W\" of the state \"Menu\" is gone.");
    EXPECT_FLOAT_EQ(Slider().max, 0.0f);
    // Another object under the same name is not the one inspected.
    Make("Narrow5", "W");
    AllFrame();
    ExpectDashes(0);

    State* other = NewState("Menu2");
    Object::MakeCopy(other, "Wide45", "Other");
    Inspect("Menu2", "Other");
    EXPECT_EQ(Column(V().NameList)[0], Sorted("Wide45")[0]);
    // Quitting closes Menu2 at the end of the first frame. The second frame is the editor's first
    // run without the state.
    State::SetLevel(other, "Quit");
    AllFrame();  // the state closes and is freed at the frame's end
    AllFrame();
    ExpectDashes(0);
    EXPECT_EQ(V().theAlmightlyInstance, nullptr);
}

}  // namespace
