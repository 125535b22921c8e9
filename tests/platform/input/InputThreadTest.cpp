// The three threads that meet in the input layer, run for real: the window
// thread feeding events into the input queue, the input thread polling the
// pads, the game thread taking its frames' share of the queue. The clock is injected: the input thread's frame sleeps
// only advance it and yield, so nothing waits on real time.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "InputFixture.h"
#include "framework/Framerate.h"
#include "framework/Quit.h"
#include "support/WaitFor.h"

using namespace inputtest;

namespace {
std::atomic<std::uint32_t> threadClock{0};

class InputThread : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        threadClock.store(0);
        oldClock = SetClockFunction([] { return threadClock.load(); });
        oldSleep = SetSleepFunction([](std::uint32_t ms) {
            threadClock.fetch_add(ms);
            std::this_thread::yield();
        });
        Quitting.store(false);
    }
    void TearDown() override {
        StopThread();
        inputEngine.Free();
        SetClockFunction(oldClock);
        SetSleepFunction(oldSleep);
        InputTest::TearDown();
    }
    void StopThread() {
        Quitting.store(true);
        inputEngine.JoinThread();
        Quitting.store(false);
    }
    ClockFunction oldClock = nullptr;
    SleepFunction oldSleep = nullptr;
};
}  // namespace

TEST_F(InputThread, EveryShortPressFromTheWindowThreadReachesTheGame) {
    ASSERT_TRUE(inputEngine.Init());
    ASSERT_TRUE(inputEngine.ThreadRunning());

    // The letters and digits: each pressed and let go once, never held.
    std::vector<SDL_Scancode> keys;
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_0; ++sc) keys.push_back(static_cast<SDL_Scancode>(sc));

    // As the window thread, which reports each time it has read all the
    // display sent: here each key's and click's press and let-go come in
    // one read, however the game thread's frames fall among them.
    std::atomic<bool> windowDone{false};
    inputEngine.DisplayRead();
    std::thread window([&] {
        for (SDL_Scancode sc : keys) {
            Key(sc, true);
            Motion(static_cast<int>(sc), 0, 1, 1);
            Button(SDL_BUTTON_LEFT, true);
            Key(sc, false);
            Button(SDL_BUTTON_LEFT, false);
            inputEngine.DisplayRead();
            std::this_thread::yield();
        }
        windowDone.store(true);
    });

    // Every key types once, in the order it came, and every click is one
    // press, however the frames fall among the events.
    std::string typed;
    int clicks = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int frame = 0; frame < 2000000 && std::chrono::steady_clock::now() < deadline; ++frame) {
        inputEngine.GameUpdate();
        typed += Keyboard.GetFramesKeys(nullptr);
        clicks += Mouse.Triggered(0) ? 1 : 0;
        if (windowDone.load() && inputEngine.QueuedEvents() == 0) break;
        std::this_thread::yield();
    }
    window.join();
    EXPECT_EQ(typed, "abcdefghijklmnopqrstuvwxyz1234567890");
    EXPECT_EQ(clicks, static_cast<int>(keys.size()));

    StopThread();
    EXPECT_TRUE(inputEngine.ThreadFinished());
    EXPECT_FALSE(inputEngine.ThreadRunning());
}

// A quick tap's let-go that reaches the window thread's read only a second
// of frames after its press (the window thread starved while the game
// thread runs) types the letter once: the game's own repeat of a held key
// waits for the window thread to have read the key still down, and a held
// key read down at every read still repeats.
TEST_F(InputThread, ATapWhoseLetGoComesASecondLateTypesOnce) {
    std::atomic<int> frames{0};
    std::atomic<bool> windowDone{false};
    inputEngine.DisplayRead();
    std::thread window([&] {
        Key(SDL_SCANCODE_A, true);
        inputEngine.DisplayRead();
        // Then nothing read for a second of the game's frames.
        testsupport::WaitFor([&] { return frames.load() >= 90; }, std::chrono::seconds(60), {});
        Key(SDL_SCANCODE_A, false);
        inputEngine.DisplayRead();
        windowDone.store(true);
    });
    std::string typed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(windowDone.load() && inputEngine.QueuedEvents() == 0) && std::chrono::steady_clock::now() < deadline) {
        inputEngine.GameUpdate();
        typed += Keyboard.GetFramesKeys(nullptr);
        frames.fetch_add(1);
        std::this_thread::yield();
    }
    window.join();
    inputEngine.GameUpdate();
    typed += Keyboard.GetFramesKeys(nullptr);
    EXPECT_EQ(typed, "a");

    // Held for real: read down at each of the frames, it repeats as ever.
    Key(SDL_SCANCODE_B, true);
    typed.clear();
    for (int frame = 1; frame <= 36; ++frame) {
        inputEngine.DisplayRead();
        inputEngine.GameUpdate();
        typed += Keyboard.GetFramesKeys(nullptr);
    }
    EXPECT_EQ(typed, "bbbb");  // frames 1, 30, 33 and 36
    Key(SDL_SCANCODE_B, false);
}

TEST_F(InputThread, InputLoopPacesItselfAt120AndEndsOnQuit) {
    ASSERT_TRUE(inputEngine.Init());
    // Wait (bounded) for the loop to have run a good number of frames.
    testsupport::WaitFor([&] { return threadClock.load() >= 2000; }, std::chrono::seconds(20), {});
    bool listed = false;
    for (const std::string& name : Framerate::GetNames()) listed = listed || name == "Input Loop";
    EXPECT_TRUE(listed);
    StopThread();
    EXPECT_TRUE(inputEngine.ThreadFinished());
    // The injected clock only moves by the loop's sleeps: 8 ms of each 1/120 s frame.
    EXPECT_GE(threadClock.load(), 2000u);
}
