// The program ended from outside while start-up shows a message box (its
// data folder read-only: levels cannot be saved), on a desktop with no
// window manager: SIGTERM and SIGINT end it, and however it ends, neither
// the box's process nor any of its windows stays behind.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

// A process's parent and state from /proc ("" state when it is gone).
struct ProcessSeen {
    pid_t parent = 0;
    char state = 0;
};

ProcessSeen SeeProcess(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "pid (name) state ppid ...": the name may hold spaces and brackets.
    const std::size_t close = text.rfind(')');
    ProcessSeen seen;
    if (close == std::string::npos) return seen;
    std::istringstream rest(text.substr(close + 1));
    rest >> seen.state >> seen.parent;
    return seen;
}

// Still running: there, and not a zombie nobody reaped (a process whose
// parent died is handed to the first process, which need not reap it here).
bool Alive(pid_t pid) {
    const char state = SeeProcess(pid).state;
    return state != 0 && state != 'Z' && state != 'X';
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (SeeProcess(pid).parent == parent && Alive(pid)) children.push_back(pid);
    }
    return children;
}

class StartupEnd : public ::testing::Test {
protected:
    StartupEnd() : session({1280, 720, false}) {}

    // The program started on a home whose data folder it may read but not
    // write, up to its message box; the box's processes (the program's
    // children then).
    std::vector<pid_t> StartUpToTheBox() {
        const std::string home = session.NewHome();
        std::filesystem::create_directories(home + "/Tavelin");
        run = session.StartProgram(home, {}, {}, home + "/Tavelin");
        if (run == nullptr) return {};
        const pid_t program = run->process.Pid();
        const std::optional<TopWindow> box = session.WaitForWindow(
            [&](const TopWindow& w) { return w.viewable && w.name == "Glimmerfall" && w.pid != program; },
            "levels-cannot-be-saved-message");
        if (!box) return {};
        EXPECT_NE(run->ErrorText().find("levels will not be saved"), std::string::npos) << run->ErrorText();
        session.Keep(session.Grab(), "message");
        std::vector<pid_t> boxes;
        WaitUntil([&] {
            boxes = ChildrenOf(program);
            return !boxes.empty();
        });
        return boxes;
    }

    // Nothing of the program is left: its box's processes ended and no
    // window on the screen.
    void ExpectNothingLeft(const std::vector<pid_t>& boxes) {
        for (const pid_t box : boxes)
            EXPECT_TRUE(WaitUntil([&] { return !Alive(box); })) << "the message box's process " << box << " stays";
        std::vector<TopWindow> left;
        const bool none = WaitUntil([&] {
            left.clear();
            for (const TopWindow& w : session.Windows())
                if (w.viewable) left.push_back(w);
            return left.empty();
        });
        EXPECT_TRUE(none) << left.size() << " windows stay, the first \"" << left.front().name << "\" "
                          << Describe(left.front().box);
        if (!none) session.Keep(session.Grab(), "left-on-screen");
        // What stays is ended here, by its id.
        for (const pid_t box : boxes)
            if (Alive(box)) ::kill(box, SIGKILL);
    }

    DesktopSession session;
    ProgramRun* run = nullptr;
};

class StartupEndsOnSignal : public StartupEnd, public ::testing::WithParamInterface<int> {};

// SIGTERM or SIGINT while the box waits for the player: the program ends as
// a quit does, and the box with it.
TEST_P(StartupEndsOnSignal, EndsWhileTheMessageBoxIsShown) {
    ASSERT_TRUE(session.Ready());
    const std::vector<pid_t> boxes = StartUpToTheBox();
    ASSERT_FALSE(boxes.empty()) << "no message box process";
    run->process.Signal(GetParam());
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "the program did not end after signal " << GetParam();
    EXPECT_EQ(*status, 0) << run->ErrorText();
    EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
    ExpectNothingLeft(boxes);
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, StartupEndsOnSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

// SIGKILL cannot be answered: the box's process goes with the program all
// the same, and with it the last hold on the program's windows.
TEST_F(StartupEnd, AKilledProgramLeavesNoMessageBoxBehind) {
    ASSERT_TRUE(session.Ready());
    const std::vector<pid_t> boxes = StartUpToTheBox();
    ASSERT_FALSE(boxes.empty()) << "no message box process";
    run->process.Signal(SIGKILL);
    ASSERT_TRUE(run->process.WaitExit());
    ExpectNothingLeft(boxes);
}

}  // namespace
}  // namespace desktop
