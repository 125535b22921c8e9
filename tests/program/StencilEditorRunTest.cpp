// The real program, headless, started on the stencil editor by its command
// line and driven only by key and mouse events through the input layer, as a
// new user would try it: a stencil's properties opened with F6, a variable
// refused while its value is the placeholder, then committed, a function of
// an unknown kind refused, then the instance editor opened beside a
// single-player game, showing the player's variables with their live values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "converter/CppConvert.h"
#include "objects/Player.h"
#include "platform/window/StateWindows.h"
#include "program/CommandLine.h"
#include "program/StencilListSteps.h"
#include "program/TypeRegistration.h"
#include "stencil/InstanceEditor.h"
#include "stencil/StencilFuncProp.h"
#include "stencil/StencilObjProp.h"
#include "stencil/StencilObjPropLevel.h"
#include "stencil/StencilRows.h"
#include "stencil/StencilStore.h"
#include "support/ScriptedProgram.h"
#include "widgets/SingleLineTextBox.h"
#include "widgets/Text.h"

namespace {

using scripted::ProgramRun;

// Script steps that type text into the box that has the keyboard.
std::string Type(const std::string& text) {
    // Each character becomes a tap followed by 3 frames of wait, and uppercase letters and '_' are
    // wrapped in a Left_Shift press and release. Letters and digits are tapped by their uppercase
    // name, '.' by itself and '_' as a shifted "-"; for example "Player_0" becomes shift P, then
    // A, Y, E, R, then shift -, then 0.
    std::string steps;
    for (char c : text) {
        std::string key;
        bool shift = std::isupper(static_cast<unsigned char>(c)) != 0;
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) key = std::string(1, static_cast<char>(std::toupper(c)));
        if (c == '.') key = ".";
        if (c == '_') {
            key = "-";
            shift = true;
        }
        if (shift) steps += "press Left_Shift\n";
        steps += "tap " + key + "\nwait 3\n";
        if (shift) steps += "release Left_Shift\n";
    }
    return steps;
}
// Clicks into a row at (x, y), right of its text, and erases what it holds.
std::string ClearRow(float x, float y, int letters) {
    // After the click and 4 frames of wait come letters Backspace taps, each followed by 3 frames;
    // a count below the length of the row's text leaves part of it in place.
    std::string steps = "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 4\n";
    for (int i = 0; i < letters; ++i) steps += "tap Backspace\nwait 3\n";
    return steps;
}

// Returns the named object from the first state with that level name that has a level, or null
// when none matches.
Entity* Find(const std::string& level, const char* name) {
    for (State* state : State::_list)
        if (state->GetLevelName() == level && state->GetLevel() != nullptr) return state->GetLevel()->GetMyObject(name);
    return nullptr;
}
// Returns the level of the first state with that name, which may itself be null, or null when no
// state has the name.
Level* LevelOf(const std::string& level) {
    for (State* state : State::_list)
        if (state->GetLevelName() == level) return state->GetLevel();
    return nullptr;
}

class StencilEditorRunTest : public ProgramRun {
protected:
    void TearDown() override {
        // Clears the start screen read from the command line so later runs do not start on it.
        SetStartScreen("");
        ProgramRun::TearDown();
    }
};

TEST_F(StencilEditorRunTest, APropertiesWindowCommitsAVariableAndTheInstanceEditorShowsAPlayersLiveValues) {
    CommandLine line;
    std::string error;
    const char* argv[] = {"glimmerfall", "--start-screen", "StencilEditor"};
    ASSERT_TRUE(ReadCommandLine(3, argv, line, error)) << error;
    SetStartScreen(line.startScreen);

    // "Player" lies past the first 33 rows of the objects list: the list is
    // scrolled by clicks on its bar's lower arrow.
    const std::string choosePlayer = stencilsteps::ChooseObjectType("Player");
    // Checked first, since the script below needs these steps to select Player before F6.
    ASSERT_FALSE(choosePlayer.empty());

    // Each mark line runs the callback of the same name given to Run below, at that point in the
    // script.
    std::string script = "level StencilEditor\nwait 20\n" + choosePlayer + "tap F6\n";
    script += "level StencilObjPropLevel\nwait 15\nmark opened\n";
    script += "click -0.5 0.45\nwait 6\n";  // VARIABLES
    script += "click 0.3 0.45\nwait 6\n";   // Add Stencil
    // Committed as added, the row's value is the placeholder: refused.
    script += "click 0.5 0.45\nwait 6\nmark refused\n";
    // The three cells of the first variables row are cleared and typed in turn: type float, name
    // jumpBoost, value 1.5.
    script += ClearRow(-0.31f, 0.3875f, 5) + Type("float");
    script += ClearRow(-0.06f, 0.3875f, 9) + Type("jumpBoost");
    script += ClearRow(0.49f, 0.3875f, 14) + Type("1.5");
    script += "wait 3\nclick 0.5 0.45\nwait 6\nmark committed\n";  // confirm
    // A function of a kind there is not: refused, naming the kinds.
    script += "click -0.3 0.45\nwait 6\nclick 0.3 0.45\nwait 6\n";  // functions, Add Stencil
    // The kind cell of the first functions row gets ENGINET, which is not one of the listed kinds.
    script += ClearRow(0.39f, 0.3875f, 5) + Type("ENGINET") + "wait 3\nclick 0.5 0.45\nwait 6\nmark kindRefused\n";
    script += "mark openGame\nlevel InstanceEditor\nlevel SinglePlayer\nwait 30\n";
    // The game's window shows itself after the instance editor's and may
    // take the focus as it first draws: the next clicks are the instance
    // editor's, as a person clicks into its window first.
    script += "focus InstanceEditor\nwait 5\n";
    // Types the level name and the object name into the instance editor's two fields, then clicks
    // to inspect.
    script += "click 0.02 0.45\nwait 4\n" + Type("SinglePlayer");
    script += "click 0.02 0.4\nwait 4\n" + Type("Player_0");
    script += "click 0.27 0.4\nwait 10\nmark inspected\nwait 20\nmark later\n";

    std::string title;
    std::vector<std::string> types, names, values;
    bool filed = false;
    std::string filedType;
    struct Look {
        int rows = 0, read = 0, matching = 0;
        std::string player;
    };
    Look inspected, later;
    // For the inspected player, counts the rows shown, the rows whose variable has an address, and
    // those whose shown text equals the value read from that address now; l is left untouched when
    // the editor or the player is missing.
    auto look = [&](Look& l) {
        Level* level = LevelOf("InstanceEditor");
        auto* v = LevelData::InstanceEditor::Find(level);
        Entity* p = Find("SinglePlayer", "Player_0");
        if (v == nullptr || p == nullptr) return;
        l.player = v->theAlmightlyInstance == p ? "inspected" : "not inspected";
        for (std::size_t r = 0; r < v->NameList.size(); ++r) {
            const std::string name = StencilRows::LabelText(v->NameList[r]);
            // Dash rows are separators and stand for no variable.
            if (name == LevelData::InstanceEditor::kDashes) continue;
            ++l.rows;
            std::string typeText;
            const void* at = LevelData::InstanceEditor::VariableAddress(p, name, typeText);
            if (at == nullptr) continue;
            ++l.read;
            const std::string shown = StencilRows::Text(v->ValueList[r]);
            // Reading through the address at look time means a match shows the text is the
            // player's current value.
            l.matching += shown == LevelData::InstanceEditor::ValueText(at, typeText) ? 1 : 0;
        }
    };
    std::string refused, kindRefused;
    bool valueMarked = false, kindMarked = false, filedBeforeTheMend = true;
    // The properties window's report text, or a marker string when the window is missing.
    auto report = [] {
        auto* v = LevelData::StencilObjPropLevel::Find(LevelOf("StencilObjPropLevel"));
        return v != nullptr ? StencilRows::LabelText(v->report) : std::string("(no properties window)");
    };
    auto marked = [](Entity* row) {
        const auto* box = row != nullptr ? ObjectData::SingleLineTextBox::Find(row) : nullptr;
        // A cell counts as marked when its background's red exceeds its green by more than 100.
        return box != nullptr && box->colorBG.x > box->colorBG.y + 100.0f;
    };
    const int status =
        Run(script,
            {{"refused",
              [&] {
                  refused = report();
                  // Player must not be filed yet, since the refused commit should store nothing.
                  filedBeforeTheMend = StencilStore::Has("OBJECT", "Player");
                  if (auto* panel = ObjectData::StencilObjProp::Find(Find("StencilObjPropLevel", "VariableTable")))
                      valueMarked = !panel->myObjValueList.empty() && marked(panel->myObjValueList[0]);
              }},
             {"kindRefused",
              [&] {
                  kindRefused = report();
                  if (auto* panel = ObjectData::StencilFuncProp::Find(Find("StencilObjPropLevel", "FunctionTable")))
                      kindMarked = !panel->myFuncTypeList.empty() && marked(panel->myFuncTypeList[0]);
              }},
             {"opened",
              [&] {
                  if (auto* v = LevelData::StencilObjPropLevel::Find(LevelOf("StencilObjPropLevel")))
                      title = ObjectData::Text::Find(v->titleText)->text;
              }},
             {"committed",
              [&] {
                  if (auto* panel = ObjectData::StencilObjProp::Find(Find("StencilObjPropLevel", "VariableTable"))) {
                      types = panel->ObjData.varTypes;
                      names = panel->ObjData.varNames;
                      values = panel->ObjData.varValues;
                  }
                  // The committed variable must also reach cppConvert's list for Player, with its
                  // type.
                  filed = cppConvert.GetVarList("Player").count("jumpBoost") == 1;
                  filedType = cppConvert.GetVarType("jumpBoost");
              }},
             {"openGame",
              [&] {
                  // Both states are created here, and the script's level lines that follow then
                  // address them.
                  CreateStateByName("SinglePlayer");
                  CreateStateByName("InstanceEditor");
              }},
             {"inspected", [&] { look(inspected); }},
             {"later", [&] {
                  look(later);
                  // Ends the run, so Run returns the program's exit status.
                  SetQuitting(nullptr);
              }}});
    // The scripted runner must have finished every step with no failure, exited with status 0 and
    // had no stuck exits.
    ASSERT_TRUE(runner.has_value());
    EXPECT_EQ(runner->Failure(), "");
    EXPECT_TRUE(runner->Done()) << "stopped after frame " << runner->Frames();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stuckExits.load(), 0);

    EXPECT_EQ(title, "#0xC4BDAD#Player");
    EXPECT_NE(refused.find("Not committed: variables row 1 (DEFAULT): \"INSERT VALUE\" is no value of type int"),
              std::string::npos)
        << refused;
    EXPECT_TRUE(valueMarked) << "the value cell is marked";
    EXPECT_FALSE(filedBeforeTheMend) << "nothing was committed";
    EXPECT_NE(kindRefused.find("the kind \"ENGINET\" is none of EVENT, ENGINE and HELPER"), std::string::npos)
        << kindRefused;
    EXPECT_TRUE(kindMarked) << "the kind cell is marked";
    EXPECT_EQ(types, std::vector<std::string>{"float"});
    EXPECT_EQ(names, std::vector<std::string>{"jumpBoost"});
    EXPECT_EQ(values, std::vector<std::string>{"1.5"});
    EXPECT_TRUE(filed) << "GetVarList(\"Player\") holds jumpBoost";
    EXPECT_EQ(filedType, "float");

    // Both looks, 10 and 30 frames after the inspect click, must hold, so the values shown keep
    // following the player.
    for (const Look* l : {&inspected, &later}) {
        EXPECT_EQ(l->player, "inspected");
        // Exactly 30 rows appear although the player has more variables.
        EXPECT_EQ(l->rows, 30) << "the player has more than 30 variables";
        EXPECT_GT(l->read, 20);
        EXPECT_EQ(l->matching, l->read) << "every value shown is the player's own, read this frame";
    }
}

TEST(CommandLineTest, TheStartScreenOptionIsReadInBothSpellingsAndBadArgumentsAreRefused) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        std::string screen;
    };
    // Both "--start-screen X" and "--start-screen=X" set the screen; a missing or empty value and
    // an unknown option are refused.
    const Case cases[] = {
        {{"g"}, true, ""},
        {{"g", "--start-screen", "StencilEditor"}, true, "StencilEditor"},
        {{"g", "--start-screen=InstanceEditor"}, true, "InstanceEditor"},
        {{"g", "--start-screen"}, false, ""},
        {{"g", "--start-screen="}, false, ""},
        {{"g", "--frobnicate"}, false, ""},
    };
    for (const Case& c : cases) {
        CommandLine line;
        std::string error;
        // c.args.back() names the case in a failure message.
        EXPECT_EQ(ReadCommandLine(static_cast<int>(c.args.size()), c.args.data(), line, error), c.ok) << c.args.back();
        if (c.ok) {
            EXPECT_EQ(line.startScreen, c.screen);
        } else {
            // A refusal must always come with an error text.
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
