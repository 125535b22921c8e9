// The code block's tick clicked as a quick modder clicks it: a body typed
// fast (a millisecond between keys) after Ctrl+A has chosen the box's text,
// then the tick clicked at once (press and let-go within microseconds), with
// the pointer resting on it while typing, jumping onto it from the box a
// moment after typing, or coming over from a commit in the properties
// window. Every tick commits its body: the stencil's script holds it. Each
// case ticks twenty times in one run of the program and names every tick
// whose body the script did not get. Every place clicked is found from the
// screen's pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/StencilOnDesktop.h"

namespace desktop {
namespace {

constexpr int kTicks = 20;

// The body typed before tick `tick` (from 0) of a case: a declaration whose
// name starts with "a" at every other tick and with "u" at the others, the
// numbers telling the ticks apart ("int a5101 = 5101;"). The menus read A
// (as W, S and D) as a direction; typed into a box it is a letter only, and
// a body with it must commit as one without it.
std::string Body(int firstNumber, int tick) {
    const std::string number = std::to_string(firstNumber + tick);
    return std::string("int ") + (tick % 2 == 0 ? "a" : "u") + number + " = " + number + ";";
}

class StencilTicksOnDesktop : public StencilDesktopCase {
protected:
    StencilTicksOnDesktop() : session({2560, 1440, true}) {}

    // The editor, the first object's properties window and its function's
    // code block, with the places a modder clicks in them.
    void SetUp() override {
        ASSERT_TRUE(session.Ready());
        run = Start(session, kOneEngineFunctionScript);
        ASSERT_NE(run, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenFirstFunctionsCodeBlock(session, w));
        kindCell = w.columns[2];
    }

    // Clicks into the box's first line and chooses all its text with Ctrl+A.
    void ChooseTheBody() {
        session.Click(w.code.left + 30, w.code.top + 10);
        session.Key("ctrl+a");
    }

    // Types the body with a millisecond between keys.
    void TypeFast(const std::string& body) { session.Type(body, 1); }

    // The function's body as the stencil's script holds it now.
    std::string SavedBody() const {
        const std::string script = SavedScript();
        const std::size_t from = script.find("Behavior\n{");
        if (from == std::string::npos) return "(no function Behavior in the script)\n" + script;
        const std::size_t to = script.find('}', from);
        return script.substr(from, to == std::string::npos ? std::string::npos : to + 1 - from);
    }

    // After a tick: the program has caught up with it, and the script holds
    // the body (a short bounded wait on top, for the file's write); else the
    // tick and its body go on the list of lost ones.
    void ExpectSaved(int at, const std::string& body) {
        ASSERT_TRUE(CaughtUp(session, w.code))
            << "tick " << at + 1 << ": the code block did not draw its pointer in its box";
        if (WaitUntil([&] { return SavedBody().find(body) != std::string::npos; }, std::chrono::seconds(3))) return;
        lost.push_back("tick " + std::to_string(at + 1) + " of " + std::to_string(kTicks) + ", body \"" + body +
                       "\": the script's body is\n" + SavedBody());
    }

    // No tick lost; the editor closed, the program ends well.
    void ExpectEveryTickTakenAndEndsWell() {
        std::string list;
        for (const std::string& l : lost) list += "\n" + l;
        EXPECT_TRUE(lost.empty()) << lost.size() << " of " << kTicks << " ticks lost:" << list;
        CloseAndExpectEndsWell(session, *run, *w.editor);
    }

    DesktopSession session;
    ProgramRun* run = nullptr;
    CodeBlockWindows w;
    Box kindCell;
    std::vector<std::string> lost;
};

// The pointer goes to the tick (a fifth of a second from Ctrl+A to the
// first key) and rests there while the body is typed; then a click at once.
TEST_F(StencilTicksOnDesktop, ATickClickedAtOnceAfterTypingWithThePointerRestingOnItCommitsTheBody) {
    for (int i = 0; i < kTicks; ++i) {
        const std::string body = Body(5101, i);
        ChooseTheBody();
        // As a hand moves it: a few steps from the box to the tick.
        std::vector<std::pair<int, int>> path;
        for (int step = 1; step <= 7; ++step)
            path.emplace_back(w.code.left + 30 + (w.tick.CentreX() - w.code.left - 30) * step / 7,
                              w.code.top + 10 + (w.tick.CentreY() - w.code.top - 10) * step / 7);
        session.MovePointerAlong(path);
        TypeFast(body);
        session.InstantClick(w.tick.CentreX(), w.tick.CentreY());
        ASSERT_NO_FATAL_FAILURE(ExpectSaved(i, body));
    }
    ExpectEveryTickTakenAndEndsWell();
}

// The body typed with the pointer resting in the box; 0.4 s later the
// pointer jumps onto the tick and clicks at once, the motion and the click
// within microseconds.
TEST_F(StencilTicksOnDesktop, ATickJumpedOntoAndClickedAtOnceShortlyAfterTypingCommitsTheBody) {
    for (int i = 0; i < kTicks; ++i) {
        const std::string body = Body(5201, i);
        ChooseTheBody();
        TypeFast(body);
        session.InstantClickAfterRest(w.tick.CentreX(), w.tick.CentreY(), 400);
        ASSERT_NO_FATAL_FAILURE(ExpectSaved(i, body));
    }
    ExpectEveryTickTakenAndEndsWell();
}

// The body typed, then the function's kind changed and committed in the
// properties window (its commit button clicked as a hand does); the first
// tick after that commit, the pointer jumping onto it from the properties
// window and clicking at once, as soon as the script shows the commit.
TEST_F(StencilTicksOnDesktop, TheFirstTickAfterACommitInThePropertiesWindowCommitsTheBody) {
    for (int i = 0; i < kTicks; ++i) {
        const std::string body = Body(5301, i);
        ChooseTheBody();
        TypeFast(body);
        const bool engine = i % 2 == 1;
        session.Click(kindCell.CentreX(), kindCell.CentreY());
        session.Key("ctrl+a");
        session.Type(engine ? "ENGINE" : "EVENT", 12);
        session.Click(w.commit.CentreX(), w.commit.CentreY());
        const std::string bound = std::string("// Function bound to ") + (engine ? "engine" : "event") + "\nBehavior";
        ASSERT_TRUE(WaitUntil([&] { return SavedScript().find(bound) != std::string::npos; }))
            << "tick " << i + 1 << ": the functions list was not committed with the kind changed:\n"
            << SavedScript();
        session.InstantClick(w.tick.CentreX(), w.tick.CentreY());
        ASSERT_NO_FATAL_FAILURE(ExpectSaved(i, body));
    }
    ExpectEveryTickTakenAndEndsWell();
}

}  // namespace
}  // namespace desktop
