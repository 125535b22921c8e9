// Building a stencil from its properties window and putting it into service
// while the frames go on: the build button and F5 commit both panels, the
// compiler runs as a child process the frames poll, the type is replaced on
// success, and a failed build names the function and line of its error and
// leaves the old type working. Uses the system compiler: without one these
// tests fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "converter/CppConvert.h"
#include "converter/DLL.h"
#include "converter/PluginPrefix.h"
#include "framework/Engine.h"
#include "framework/Globals.h"
#include "framework/Level.h"
#include "framework/TypeReplacement.h"
#include "stencil/StencilBuild.h"
#include "stencil/StencilCodeBlock.h"
#include "stencil/StencilFuncProp.h"
#include "stencil/StencilStore.h"
#include "stencil/StencilWorld.h"
#include "support/EntityWorld.h"
#include "support/TempFolder.h"
#include "widgets/SingleLineTextBox.h"
#include "widgets/Text.h"
#include "widgets/TextBox.h"

using namespace stenciltest;

namespace {

constexpr float kButtonsY = 0.45f;
constexpr float kApplyX = 0.5f, kAddX = 0.3f;
constexpr float kBuildX = 0.47f, kBuildY = -0.455f;

class StencilBuildTest : public StencilWorld {
protected:
    void SetUp() override {
        StencilWorld::SetUp();
        savedDirectory = Globals.workingDirectory;
        ASSERT_TRUE(CopyPath(Globals.workingDirectory, working.Path()));
        DLL::BuildSettings() = DLL::DefaultBuildSettings();
        world::RegisterThing("Glowworm");
    }
    void TearDown() override {
        DLL::BuildSettings() = DLL::DefaultBuildSettings();
        CopyPath(Globals.workingDirectory, savedDirectory);
        StencilWorld::TearDown();
    }

    ObjectData::StencilObjProp::Variables& Variables() { return Panel(window, "VariableTable"); }
    ObjectData::StencilFuncProp::Variables& Functions() {
        return *ObjectData::StencilFuncProp::Find(window->GetLevel()->GetMyObject("FunctionTable"));
    }

    // The properties window of "Glowworm" with one variable and one engine
    // function, as the modder types them; nothing committed yet.
    void Prepare(const std::string& body) {
        window = OpenProperties("Glowworm", "OBJECT");
        AllFrame();
        AllClick(-0.5f, kButtonsY);  // VARIABLES
        AllClick(kAddX, kButtonsY);
        StencilRows::SetText(Variables().myVariableList[0], "glow");
        StencilRows::SetText(Variables().myObjValueList[0], "7");
        AllClick(-0.3f, kButtonsY);  // functions
        AllClick(kAddX, kButtonsY);
        StencilRows::SetText(Functions().myFuncTypeList[0], "ENGINE");
        StencilRows::SetText(Functions().myFuncNameList[0], "Behavior");
        AllClick(kApplyX, kButtonsY);
        Functions().ObjData.functions[0].code = body;
    }

    // Frames until the build has ended (bounded in real time: the compiler
    // may be slow, never the frames); the frames it took.
    int FramesUntilBuilt() {
        int frames = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (StencilBuild::Busy() && std::chrono::steady_clock::now() < end) {
            AllFrame();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(StencilBuild::Busy()) << "the build did not end";
        return frames;
    }

    // What a variable of a type built from a script holds in entity.
    template <class T>
    static T* Own(Entity* entity, const char* name) {
        return static_cast<T*>(_PluginVariable(entity, cppConvert.VariableNumber(name), name));
    }

    // Whether a row shows the red of a cell that is wrong.
    static bool MarkedRed(Object* row) {
        const D3DXVECTOR3 c = ObjectData::SingleLineTextBox::Find(row)->colorBG;
        return c.x > c.y + 100.0f;
    }

    TempFolder working;
    std::string savedDirectory;
    State* window = nullptr;
};

TEST_F(StencilBuildTest, TheBuildButtonCommitsBuildsAndReplacesTheTypeWhileTheFramesGoOn) {
    ASSERT_FALSE(DLL::DefaultBuildSettings().compiler.empty());
    Object* before = Object::MakeCopy(state, "Glowworm", "before");
    Prepare("\n\tself->glow = self->glow + 1;\n");
    AllClick(kBuildX, kBuildY);
    EXPECT_TRUE(StencilBuild::Busy());
    EXPECT_NE(Report(window).find("Building Glowworm"), std::string::npos) << Report(window);
    EXPECT_GT(FramesUntilBuilt(), 0) << "the frames ran while the compiler did";

    const StencilBuild::Status& status = StencilBuild::Current();
    ASSERT_EQ(status.phase, StencilBuild::Phase::Replaced) << status.report;
    EXPECT_EQ(Report(window).rfind("built and replaced Glowworm in ", 0), 0u) << Report(window);
    EXPECT_TRUE(StencilStore::Has("OBJECT", "Glowworm")) << "the build committed both panels";

    // A new copy has the script's variable at its default and runs its
    // engine function every frame; the old copy keeps the old type.
    Object* after = Object::MakeCopy(window, "Glowworm", "after");
    ASSERT_NE(after, nullptr);
    ASSERT_NE(Own<int>(after, "glow"), nullptr);
    EXPECT_EQ(*Own<int>(after, "glow"), 7);
    AllFrames(3);
    EXPECT_EQ(*Own<int>(after, "glow"), 10);
    EXPECT_NE(before->GetParentStencil(), Object::_FindPrototype("Glowworm"));
    EXPECT_TRUE(HasVariable(before, enum_counter));
}

TEST_F(StencilBuildTest, ACppErrorInABodyNamesItsFunctionAndLineAndTheOldTypeStays) {
    Prepare("\n\tself->glow = 1;\n\tundeclaredThing = 2;\n");
    Object* old = Object::_FindPrototype("Glowworm");
    // F5 does what the button does.
    AllTap(SDL_SCANCODE_F5);
    FramesUntilBuilt();
    const StencilBuild::Status& status = StencilBuild::Current();
    ASSERT_EQ(status.phase, StencilBuild::Phase::Failed) << status.report;
    ASSERT_FALSE(status.problems.empty()) << status.report;
    EXPECT_EQ(status.problems[0].function, "Behavior") << status.report;
    EXPECT_EQ(status.problems[0].line, 3) << status.report;
    EXPECT_NE(status.problems[0].text.find("undeclaredThing"), std::string::npos) << status.report;
    EXPECT_NE(Report(window).find("Behavior, line 3: "), std::string::npos) << Report(window);
    EXPECT_NE(Report(window).find("the old Glowworm stays in service"), std::string::npos) << Report(window);
    EXPECT_NE(StencilBuild::ProblemsIn("OBJECT", "Glowworm", "Behavior").find("line 3: "), std::string::npos);
    EXPECT_EQ(Object::_FindPrototype("Glowworm"), old);
    Object* copy = Object::MakeCopy(window, "Glowworm", "copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(HasVariable(copy, enum_counter)) << "a copy of the old type";

    // The function's name is marked in the properties window, and its code
    // block, opened after the build, shows the error with a mark at line 3.
    EXPECT_TRUE(MarkedRed(Functions().myFuncNameList[0]));
    AllClick(-0.05f, 0.3875f);
    AllTap(SDL_SCANCODE_F6);
    State* block = nullptr;
    for (State* s : State::_list)
        if (s->GetLevelName() == "StencilCodeBlock") block = s;
    ASSERT_NE(block, nullptr);
    AllFrame();
    const auto& v = *LevelData::StencilCodeBlock::Find(block->GetLevel());
    EXPECT_NE(StencilRows::LabelText(v.message).find("line 3: "), std::string::npos)
        << StencilRows::LabelText(v.message);
    EXPECT_NE(StencilRows::LabelText(v.message).find("undeclaredThing"), std::string::npos);
    const auto* box = ObjectData::TextBox::Find(v.codeBlock);
    const TextSettings& text = ObjectData::Text::Find(box->textObject)->settings;
    const TextSettings& mark = ObjectData::Text::Find(v.errorSign)->settings;
    EXPECT_NEAR(mark.y, text.y + text.height / 2 - 2.5f * text.charHeight, 1e-4f) << "beside the third line";
    EXPECT_LT(mark.x, box->position.x - box->size.x / 2) << "left of the box";
}

// The compiler's words in the modder's: the plug-in's generated namespace
// and record read as the type's own name, another kind's record as its
// type's name, and typographic quotes as the plain ones the fonts have; in
// the window's report and in what the body's code block shows.
TEST_F(StencilBuildTest, CompilerMessagesNameTheModdersTypesInPlainQuotes) {
    // A compiler that says of the build's names what a real one says, and
    // fails: one error at the body's wrong line, one in a header.
    const std::string compiler = working.Path() + "/saying-compiler";
    std::ofstream(compiler)
        << "#!/bin/sh\n"
           "for last; do :; done\n"
           "line=$(grep -n undeclaredThing \"$last\" | head -n 1 | cut -d: -f1)\n"
           "echo \"$last:$line:2: error: \xE2\x80\x98struct gf_plugin_77_tempDLL3::_DATA\xE2\x80\x99 has no member "
           "\xE2\x80\x9CundeclaredThing\xE2\x80\x9D\"\n"
           "echo \"Core.h:9:1: error: no match for \xE2\x80\x98operator=\xE2\x80\x99 (operand types are "
           "\xE2\x80\x98gf_plugin_77_tempDLL3::_DATA\xE2\x80\x99 and \xE2\x80\x98ObjectData::Player::_DATA\xE2\x80\x99)"
           " in gf_plugin_77_tempDLL3::Behavior\"\n"
           "exit 1\n";
    ASSERT_EQ(::chmod(compiler.c_str(), 0755), 0);
    DLL::BuildSettings().compiler = compiler;
    Prepare("\n\tself->glow = 1;\n\tundeclaredThing = 2;\n");
    AllTap(SDL_SCANCODE_F5);
    FramesUntilBuilt();
    PluginPrefix::Reset();  // a prefix made with that compiler fails too
    const StencilBuild::Status& status = StencilBuild::Current();
    ASSERT_EQ(status.phase, StencilBuild::Phase::Failed) << status.report;

    const std::string report = Report(window);
    const std::string body = StencilBuild::ProblemsIn("OBJECT", "Glowworm", "Behavior");
    const struct {
        const char* where;
        const std::string& text;
        const char* said;
    } cases[] = {
        {"the body's problems", body, "line 3: 'struct Glowworm' has no member \"undeclaredThing\""},
        {"the report", report, "Behavior, line 3: 'struct Glowworm' has no member \"undeclaredThing\""},
        {"the report", report, "no match for 'operator=' (operand types are 'Glowworm' and 'Player') in Behavior"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.text.find(c.said), std::string::npos) << c.where << " says:\n" << c.text;
        for (const char* generated : {"gf_plugin", "_DATA", "tempDLL", "\xE2\x80"})
            EXPECT_EQ(c.text.find(generated), std::string::npos) << c.where << " keeps " << generated << ":\n"
                                                                 << c.text;
    }
}

// An error the compiler finds in the generated code outside the bodies is
// placed at the row whose text caused it: a variable's type no one
// declares, a helper's return type; the row is named and marked.
TEST_F(StencilBuildTest, AnErrorInTheGeneratedCodeIsReportedAtTheRowThatCausedIt) {
    Prepare("\n\tself->glow = self->glow + 1;\n");
    AllClick(-0.5f, kButtonsY);  // VARIABLES
    StencilRows::SetText(Variables().myTypeList[0], "Glimmer");
    AllClick(kBuildX, kBuildY);
    FramesUntilBuilt();
    const StencilBuild::Status& status = StencilBuild::Current();
    ASSERT_EQ(status.phase, StencilBuild::Phase::Failed) << status.report;
    EXPECT_NE(Report(window).find("variables row 1 (glow): "), std::string::npos) << Report(window);
    EXPECT_NE(Report(window).find("Glimmer"), std::string::npos) << Report(window);
    EXPECT_EQ(Report(window).find("generated code, line"), std::string::npos) << Report(window);
    EXPECT_TRUE(MarkedRed(Variables().myTypeList[0])) << "the type cell is marked";

    // A helper whose return type no one declares: its row, named and marked.
    StencilRows::SetText(Variables().myTypeList[0], "int");
    AllClick(-0.3f, kButtonsY);  // functions
    AllClick(kAddX, kButtonsY);
    StencilRows::SetText(Functions().myFuncTypeList[1], "HELPER");
    StencilRows::SetText(Functions().myReturnList[1], "Sparkle");
    StencilRows::SetText(Functions().myFuncNameList[1], "Shine");
    AllClick(kBuildX, kBuildY);
    FramesUntilBuilt();
    ASSERT_EQ(StencilBuild::Current().phase, StencilBuild::Phase::Failed) << StencilBuild::Current().report;
    EXPECT_NE(Report(window).find("functions row 2 (Shine): "), std::string::npos) << Report(window);
    EXPECT_TRUE(MarkedRed(Functions().myReturnList[1])) << "the return type cell is marked";
    EXPECT_FALSE(MarkedRed(Variables().myTypeList[0])) << "the mended row is no longer marked";
}

// A build the compiler warns about is put into service, and its report
// shows each warning where the stencil caused it, counted in words: a
// helper that returns a number and has no body earns one.
TEST_F(StencilBuildTest, ABuildsWarningsAreShownInItsReportAndCounted) {
    Prepare("\n\tself->glow = 1;\n");
    struct Case {
        const char* helper;  // added before the build
        const char* counted;
    };
    std::vector<std::string> helpers;
    for (const Case& c : {Case{"Twice", " (1 warning)"}, Case{"Thrice", " (2 warnings)"}}) {
        SCOPED_TRACE(c.counted);
        helpers.emplace_back(c.helper);
        AllClick(kAddX, kButtonsY);
        StencilRows::SetText(Functions().myFuncTypeList[helpers.size()], "HELPER");
        StencilRows::SetText(Functions().myReturnList[helpers.size()], "int");
        StencilRows::SetText(Functions().myFuncNameList[helpers.size()], c.helper);
        AllClick(kBuildX, kBuildY);
        FramesUntilBuilt();
        const StencilBuild::Status& status = StencilBuild::Current();
        ASSERT_EQ(status.phase, StencilBuild::Phase::Replaced) << status.report;
        const std::string report = Report(window);
        const std::string headline = report.substr(0, report.find('\n'));
        const std::string counted = c.counted;
        EXPECT_EQ(headline.rfind("built and replaced Glowworm in ", 0), 0u) << report;
        EXPECT_EQ(headline.substr(headline.size() - std::min(headline.size(), counted.size())), counted) << report;
        for (const std::string& helper : helpers)
            EXPECT_NE(report.find("warning: " + helper + ", line "), std::string::npos) << report;
        EXPECT_NE(report.find("no return statement"), std::string::npos) << report;
    }
}

// An engine and a level are built and put into service as an object type
// is: what is made of them afterwards has the script's variable at its
// default and runs the script's event.
TEST_F(StencilBuildTest, AnEngineAndALevelAreBuiltAndReplacedAsAnObjectTypeIs) {
    struct Case {
        const char* kind;
        const char* name;
        const char* event;
    };
    for (const Case& c : {Case{"ENGINE", "GlowEngine", "Reset"}, Case{"LEVEL", "GlowLevel", "Update"}}) {
        SCOPED_TRACE(c.kind);
        CppData record;
        record.kind = c.kind;
        record.typeName = c.name;
        record.varNames = {"glow"};
        record.varTypes = {"int"};
        record.varValues = {"7"};
        record.functions.push_back({"void", c.event, {}, "EVENT", "\n\tself->glow = self->glow + 1;\n", 0});
        ASSERT_TRUE(StencilStore::CommitAll(record, record).saved);
        ASSERT_TRUE(StencilBuild::Start(c.kind, c.name)) << StencilBuild::Current().report;
        // No editor window is open to take the build on: the test does,
        // once a frame, what they do.
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (StencilBuild::Busy() && std::chrono::steady_clock::now() < end) {
            AllFrame();
            StencilBuild::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(StencilBuild::Current().phase, StencilBuild::Phase::Replaced) << StencilBuild::Current().report;

        Entity* made = nullptr;
        if (std::string(c.kind) == "ENGINE") {
            made = Engine::_engines[c.name];
        } else {
            State* play = NewState(c.name);
            made = play->GetLevel();
        }
        ASSERT_NE(made, nullptr);
        ASSERT_NE(Own<int>(made, "glow"), nullptr);
        EXPECT_EQ(*Own<int>(made, "glow"), 7);
        made->DoEvent(c.event);
        EXPECT_EQ(*Own<int>(made, "glow"), 8);
    }
}

// A failed build with more errors than its lines hold: the properties
// window's report and the code block's message each scroll, and each bar,
// both its arrows included, stands inside its window.
TEST_F(StencilBuildTest, AFailedBuildsScrollBarsStandWholeInTheirWindows) {
    const std::string compiler = working.Path() + "/many-errors";
    std::ofstream(compiler) << "#!/bin/sh\n"
                               "for last; do :; done\n"
                               "line=$(grep -n undeclaredThing \"$last\" | head -n 1 | cut -d: -f1)\n"
                               "for n in 1 2 3 4 5 6; do echo \"$last:$line:2: error: wrong thing $n\"; done\n"
                               "exit 1\n";
    ASSERT_EQ(::chmod(compiler.c_str(), 0755), 0);
    DLL::BuildSettings().compiler = compiler;
    Prepare("\n\tundeclaredThing = 2;\n");
    AllTap(SDL_SCANCODE_F5);
    FramesUntilBuilt();
    PluginPrefix::Reset();  // a prefix made with that compiler fails too
    ASSERT_EQ(StencilBuild::Current().phase, StencilBuild::Phase::Failed) << StencilBuild::Current().report;
    // The function's code block, opened after the build, shows its errors.
    AllClick(-0.05f, 0.3875f);
    AllTap(SDL_SCANCODE_F6);
    State* block = nullptr;
    for (State* s : State::_list)
        if (s->GetLevelName() == "StencilCodeBlock") block = s;
    ASSERT_NE(block, nullptr);
    AllFrames(2);
    const struct {
        const char* window;
        Object* bar;
    } bars[] = {
        {"properties", LevelData::StencilObjPropLevel::Find(window->GetLevel())->reportBar},
        {"code block", LevelData::StencilCodeBlock::Find(block->GetLevel())->messageBar},
    };
    for (const auto& b : bars) {
        SCOPED_TRACE(b.window);
        const Widgets::ScrollBar::Variables& bar = Bar(b.bar);
        ASSERT_GT(bar.ticks, 1) << "the lines do not all fit";
        for (Object* part : {b.bar, bar.highButton, bar.lowButton}) {
            const D3DXVECTOR3& at = Position(part);
            const D3DXVECTOR2& size = *FindVariable<D3DXVECTOR2>(part, enum_size);
            EXPECT_GE(at.y - size.y / 2, -0.5f) << "bottom";
            EXPECT_LE(at.y + size.y / 2, 0.5f) << "top";
        }
    }
}

// A stand-in compiler that waits for the test's word: while it runs, every
// frame returns at once and the window shows the build going on; the word
// given, the build ends and its report follows.
TEST_F(StencilBuildTest, TheFramesNeverWaitForTheCompiler) {
    const std::string go = working / "go";
    const std::string compiler = working / "slow-compiler";
    {
        std::ofstream out(compiler);
        out << "#!/bin/sh\ni=0\nwhile [ ! -e \"" << go << "\" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"
            << "echo 'TEMP.cpp:1:1: error: the stand-in says no'\nexit 1\n";
    }
    ::chmod(compiler.c_str(), 0755);
    DLL::BuildSettings().compiler = compiler;
    Prepare("\n\tself->glow = 2;\n");
    AllTap(SDL_SCANCODE_F5);
    for (int i = 0; i < 20; ++i) {
        AllFrame();
        ASSERT_TRUE(StencilBuild::Busy()) << "frame " << i;
    }
    EXPECT_NE(Report(window).find("Building Glowworm... "), std::string::npos) << Report(window);
    { std::ofstream(go) << "go"; }
    FramesUntilBuilt();
    EXPECT_EQ(StencilBuild::Current().phase, StencilBuild::Phase::Failed);
    EXPECT_NE(Report(window).find("the stand-in says no"), std::string::npos) << Report(window);
}

}  // namespace
