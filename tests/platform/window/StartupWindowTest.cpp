/*
 * Checks the startup window: its picture index advances every 500 ms through three pictures and
 * wraps, and it is shown 400 by 300, centred on display 0, then replaced from a game thread while
 * this thread pumps window events.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/graphics/GraphicsEngine.h"
#include "platform/window/WindowClass.h"
#include "support/WaitFor.h"

TEST(StartupWindow, PicturesCycleEveryHalfSecond) {
    const int expected[] = {0, 0, 1, 2, 0, 1};
    // Traced: 499 ms still gives picture 0, 500 gives 1, 1000 gives 2, and 1500 wraps back to 0.
    const std::uint32_t times[] = {0, 499, 500, 1000, 1500, 2000};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GraphicsEngine::InitialPictureAt(times[i]), expected[i]) << times[i];
}

// Shown centred by the main thread, closed through the window thread when
// the game thread replaces it; only then may the render thread draw.
TEST(StartupWindow, ShownCentredThenReplacedFromAnotherThread) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_LoadLibrary(nullptr);
    WindowClass::SetWindowThread();
    GraphicsEngine engine;
    ASSERT_TRUE(engine.ShowInitialWindow());
    SDL_Window* window = engine.GetInitialWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(engine.GetDeviceWindow(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Glimmerfall");
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(x, (screen.w - 400) / 2);
    EXPECT_EQ(y, (screen.h - 300) / 2);
    engine.HandleInitialWindow();
    // The id is read before replacement so the window's destruction can still be checked once the
    // engine clears its pointer.
    const Uint32 id = SDL_GetWindowID(window);

    std::atomic<bool> replaced{false};
    std::thread game([&] {
        engine.ReplaceInitialWindow();
        replaced.store(true);
    });
    // This thread is the window thread, so it must keep pumping events, or the game thread's
    // replacement would never finish; it gives up after ten seconds.
    testsupport::WaitFor(
        [&] {
            WindowClass::PumpOnce();
            return replaced.load();
        },
        std::chrono::seconds(10), {});
    game.join();
    EXPECT_TRUE(engine.InitialWindowReplaced());
    EXPECT_EQ(engine.GetInitialWindow(), nullptr);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    // The device window stays after the replacement, so the test destroys it itself.
    SDL_DestroyWindow(engine.GetDeviceWindow());
}
