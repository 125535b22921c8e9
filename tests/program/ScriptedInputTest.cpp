// The script runner's wait for a window before it gives input, driven step
// by step on one thread: the test stands for the window thread (requests
// are carried out at once) and for the render thread (it activates and
// shows the windows in the orders a slow first drawing brings), a helper
// thread polls the input as the input thread does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/Game.h"
#include "framework/Quit.h"
#include "framework/State.h"
#include "platform/input/Input.h"
#include "platform/input/InputHooks.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/window/GuiWindow.h"
#include "platform/window/StateWindows.h"
#include "platform/window/WindowClass.h"
#include "program/ScriptedInput.h"
#include "support/EntityWorld.h"

namespace {

class ScriptedInputWindowsTest : public world::EntityWorld {
protected:
    void SetUp() override {
        world::EntityWorld::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Keeps the GL driver loaded between windows (see SanitizerSuppressions.cpp).
        SDL_GL_LoadLibrary(nullptr);
        WindowClass::SetWindowThread();
        InstallStateWindowHooks();
        Keyboard.Init();
        Mouse.Init();
        inputEngine.InitDIKMap();
        poller = std::thread([this] {
            while (!stop.load()) {
                inputEngine.InternalUpdate();
                std::this_thread::yield();
            }
        });
    }
    void TearDown() override {
        stop.store(true);
        poller.join();
        Keyboard.Free();
        Mouse.Free();
        world::EntityWorld::TearDown();
        ResetInputHooks();
    }

    // One game frame's input hand-over (the runner's steps), then the window
    // thread's turn at the events.
    static void Frame() {
        Game::hooks.takeInput();
        WindowClass::PumpOnce();
    }

    // The render thread's first turn for a window its state has drawn into:
    // the window shown, made active, and its picture's place published.
    static void Show(GUI::GuiWindow& window) {
        window.GetRenderTarget()->updated = true;
        window.Render();
    }

    std::atomic<bool> stop{false};
    std::thread poller;
};

// The render thread makes a window active as it first shows it, and on a
// busy machine it shows each window any number of frames after its state
// opened, the older window (shown later than it would be) taking the
// activity from the newer one. Input waits until the newest window is on
// the screen as drawn, and active: given before, a key reaches a
// window nobody can see yet, or is lost when the older window's first
// showing takes the activity away in the frame that reads it.
TEST_F(ScriptedInputWindowsTest, InputWaitsUntilTheWindowIsOnTheScreenAndActive) {
    struct Order {
        const char* name;
        // What the render thread does at each stage, before the next frames.
        std::vector<std::string> stages;
    } orders[] = {
        {"the new window activated before it is shown, the old one shown meanwhile",
         {"activate front", "show behind", "show front"}},
        {"the old window shown first, the new one activated before it is shown",
         {"show behind", "activate front", "show front"}},
    };
    world::RegisterLevel("Behind");
    world::RegisterLevel("Front");
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        State* behind = NewState("Behind");
        State* front = NewState("Front");
        ASSERT_NE(WindowOf(front), nullptr);
        std::string error;
        auto steps = ScriptedInput::Parse("tap F6\n", error);
        ASSERT_TRUE(steps.has_value()) << error;
        ScriptedInput::Runner runner(std::move(*steps));
        int carriedOut = 0;
        bool reachedTheKeyboard = false;
        runner.EachStep([&](const ScriptedInput::Step& s) {
            if (s.command == "tap") ++carriedOut;
        });
        // At the top of the frame after the tap: the frame before took it.
        runner.EachFrame([&](int) {
            if (carriedOut == 1 && !reachedTheKeyboard) reachedTheKeyboard = Keyboard._Pressed(DIK_F6);
        });
        runner.Install();
        for (const std::string& stage : order.stages) {
            if (stage == "activate front") WindowOf(front)->Activate();
            if (stage == "show behind") Show(*WindowOf(behind));  // shown, then made active
            if (stage == "show front") Show(*WindowOf(front));
            for (int i = 0; i < 5; ++i) Frame();
            EXPECT_EQ(carriedOut, stage == order.stages.back() ? 1 : 0) << "after \"" << stage << "\"";
        }
        EXPECT_TRUE(reachedTheKeyboard);
        EXPECT_EQ(runner.Failure(), "");
        for (State* state : State::_list) delete state;
        State::_list.clear();
    }
}

// A window's first showing takes the focus, and on a busy machine the render
// thread shows a window any number of frames after its state opened. A
// focus step waits until every window shown is on the screen as drawn, as a
// person clicks into one window once the others are there: given before, the
// late window takes the focus back, and the input after the step reaches a
// window the script did not mean.
TEST_F(ScriptedInputWindowsTest, AFocusStepWaitsUntilEveryWindowShownIsOnTheScreen) {
    world::RegisterLevel("Behind");
    world::RegisterLevel("Front");
    State* behind = NewState("Behind");
    State* front = NewState("Front");
    Show(*WindowOf(behind));
    std::string error;
    auto steps = ScriptedInput::Parse("focus Behind\ntap F6\n", error);
    ASSERT_TRUE(steps.has_value()) << error;
    ScriptedInput::Runner runner(std::move(*steps));
    int focused = 0, tapped = 0;
    bool reachedTheKeyboard = false;
    runner.EachStep([&](const ScriptedInput::Step& s) {
        if (s.command == "focus") ++focused;
        if (s.command == "tap") ++tapped;
    });
    runner.EachFrame([&](int) {
        if (tapped == 1 && !reachedTheKeyboard) reachedTheKeyboard = Keyboard._Pressed(DIK_F6);
    });
    runner.Install();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(focused, 0) << "the front window is not on the screen yet";
    Show(*WindowOf(front));  // made active as it first shows
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(tapped, 1);
    EXPECT_TRUE(reachedTheKeyboard);
    EXPECT_TRUE(WindowOf(behind)->GetActive());
    EXPECT_FALSE(WindowOf(front)->GetActive());
    EXPECT_EQ(runner.Failure(), "");
    for (State* state : State::_list) delete state;
    State::_list.clear();
}

// The runner's bounds, driven frame by frame on the test's thread with the
// real-time clock injected: frames come as fast as the test gives them, the
// clock moves only when the test moves it.
class ScriptedRunBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Keyboard.Init();
        Mouse.Init();
        Quitting.store(false);
    }
    void TearDown() override {
        Game::hooks = Game::DefaultHooks();
        Keyboard.Free();
        Mouse.Free();
        Quitting.store(false);
    }

    void Start(const std::string& script) {
        std::string error;
        auto steps = ScriptedInput::Parse(script, error);
        ASSERT_TRUE(steps.has_value()) << error;
        runner.emplace(std::move(*steps));
        runner->When("never", [] { return false; });
        runner->UseClock([this] { return now; });
        runner->Install();
    }
    // Game frames with the clock standing still, as an optimised program
    // runs them while the work it waits on lags.
    void Frames(int count) {
        for (int i = 0; i < count && runner->Failure().empty(); ++i) Game::hooks.takeInput();
    }

    std::chrono::steady_clock::time_point now{};
    std::optional<ScriptedInput::Runner> runner;
};

// A wait for a screen, a condition or a window lasts as long as its limit's
// frames take at 60 a second, however fast the frames come, and no whole-run
// count of frames cuts it short; nor does real time alone fail it before the
// limit's frames have run. The failure names the step waited on.
TEST_F(ScriptedRunBoundsTest, AWaitIsBoundedInRealTimeAndNamesItsStep) {
    struct Case {
        const char* script;
        std::chrono::milliseconds limit;  // the limit's frames at 60 a second
        const char* failure;
    } cases[] = {
        {"level Nowhere\n", std::chrono::milliseconds(50000),
         "script line 1 (level Nowhere): level \"Nowhere\" not reached in 50 s"},
        {"limit 600\n# the condition\nawait never\n", std::chrono::milliseconds(10000),
         "script line 3 (await never): \"never\" did not hold in 10 s"},
        {"wait 2\nlimit 90\nfocus Nowhere\n", std::chrono::milliseconds(1500),
         "script line 3 (focus Nowhere): no window shows level \"Nowhere\" to take the focus in 1.5 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Start(c.script);
        Frames(30000);
        EXPECT_EQ(runner->Failure(), "") << "thirty thousand frames within a moment";
        now += c.limit;
        Frames(1);
        EXPECT_EQ(runner->Failure(), "") << "just at the limit";
        now += std::chrono::milliseconds(1);
        Frames(1);
        EXPECT_EQ(runner->Failure(), c.failure);
        EXPECT_TRUE(Quitting.load()) << "the program is asked to end";
        Quitting.store(false);
    }
    // The limit's time passed within its first frames: the frames still count.
    Start("limit 600\nlevel Nowhere\n");
    Frames(10);
    now += std::chrono::seconds(20);
    Frames(500);
    EXPECT_EQ(runner->Failure(), "");
    Frames(200);
    EXPECT_EQ(runner->Failure(), "script line 2 (level Nowhere): level \"Nowhere\" not reached in 10 s");
}

// The whole run is bounded in real time (ten minutes), never by its number of
// frames, and the program must end within a minute of the script's last step.
TEST_F(ScriptedRunBoundsTest, TheRunAndItsEndAreBoundedInRealTime) {
    Start("wait 5\nwait 1000000\n");
    Frames(100000);
    EXPECT_EQ(runner->Failure(), "");
    now += std::chrono::seconds(601);
    Frames(1);
    EXPECT_EQ(runner->Failure(), "the run took more than 600 s, at script line 2 (wait 1000000)");
    EXPECT_TRUE(Quitting.load());
    Quitting.store(false);

    Start("wait 1\n");
    Frames(20000);
    ASSERT_TRUE(runner->Done());
    EXPECT_EQ(runner->Failure(), "") << "frames after the end within a moment";
    now += std::chrono::seconds(60);
    Frames(1);
    EXPECT_EQ(runner->Failure(), "");
    now += std::chrono::milliseconds(1);
    Frames(1);
    EXPECT_EQ(runner->Failure(), "the program did not end within 60 s of the script's end");
    EXPECT_TRUE(Quitting.load());
}

}  // namespace
