#pragma once
// What a desktop case opens and ends with: a desktop of its own (an X
// server of the size asked for, openbox when a window manager matters), the
// program started there on a fresh home and known by its screens; and, at
// the end, a run that ended well.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/GameOnDesktop.h"

namespace desktop {

class DesktopCase : public ::testing::Test {
protected:
    explicit DesktopCase(DesktopSession::Options desk = {}, std::vector<std::string> programArguments = {})
        : session(desk), arguments(std::move(programArguments)) {}

    // The server is up and the program runs on a fresh home; otherwise the
    // case fails here, saying which did not start.
    void SetUp() override {
        ASSERT_TRUE(session.Ready());
        home = session.NewHome();
        run = session.StartProgram(home, arguments);
        ASSERT_NE(run, nullptr) << "the program did not start";
        game.emplace(session, *run);
    }

    // Waits (within the harness's bound) for `program` to end after `what`
    // ("Escape", "the quit dialog's Quit"): it ends with status 0 and no
    // sanitizer's report.
    static void ExpectEndsWell(ProgramRun& program, const std::string& what) {
        ASSERT_EQ(program.EndFault("the program did not end after " + what), "");
    }

    DesktopSession session;
    // What the program is started with ("--start-screen", "LevelEditor").
    const std::vector<std::string> arguments;
    std::string home;
    ProgramRun* run = nullptr;
    std::optional<GameOnDesktop> game;
};

}  // namespace desktop
