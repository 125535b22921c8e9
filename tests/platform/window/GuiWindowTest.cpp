#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../input/InputFixture.h"
#include "framework/Level.h"
#include "framework/Progress.h"
#include "framework/Quit.h"
#include "framework/State.h"
#include "platform/graphics/CameraGlobals.h"
#include "platform/graphics/DirectX.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/TripleBuffer.h"
#include "platform/input/Input.h"
#include "platform/input/InputHooks.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/window/GuiManager.h"
#include "platform/window/GuiWindow.h"
#include "platform/window/StateWindows.h"
#include "platform/window/WindowPlacement.h"
#include "support/EntityWorld.h"

using GUI::GuiWindow;

namespace {

// A window of 220 by 240 at (100, 100): game area 200 by 200 at (110, 130).
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Keeps the GL driver loaded between windows (see SanitizerSuppressions.cpp).
        SDL_GL_LoadLibrary(nullptr);
        WindowClass::SetWindowThread();
        window = new GuiWindow(visible);
        window->SetupGuiWindow(220, 240, 100, 100, false, false, "Test window");
        window->SetRenderTargetSize(200, 200);
    }
    void TearDown() override { delete window; }

    std::atomic<bool> visible{true};
    GuiWindow* window = nullptr;
};

}  // namespace

TEST_F(WindowTest, HitTests) {
    struct Case {
        int x, y;
        bool inside, close, minimise, move;
    } cases[] = {
        {100, 100, true, false, false, false},                                        // the corner pixel
        {320, 340, true, false, false, false},                                        // the opposite corner
        {99, 150, false, false, false, false}, {290, 105, true, true, false, false},  // close: 290..310 by 105..125
        {310, 125, true, true, false, true},  // the buttons lie in the move band
        {311, 115, true, false, false, true},  {289, 115, true, false, false, true},
        {260, 105, true, false, true, false},  // minimise: 260..280
        {280, 125, true, false, true, true},   {281, 104, true, false, false, false},
        {200, 110, true, false, false, true},  // move band: rows 110..130
        {200, 130, true, false, false, true},  {200, 131, true, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window->IsMouseInsideWindow(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(window->IsMouseInsideCloseButton(c.x, c.y), c.close) << c.x << "," << c.y;
        EXPECT_EQ(window->IsMouseInsideMinButton(c.x, c.y), c.minimise) << c.x << "," << c.y;
        EXPECT_EQ(window->IsMouseInsideMoveSection(c.x, c.y), c.move) << c.x << "," << c.y;
    }
    EXPECT_TRUE(window->IsMouseInsideGuiWindow(110, 130));
    EXPECT_TRUE(window->IsMouseInsideGuiWindow(310, 330));
    EXPECT_FALSE(window->IsMouseInsideGuiWindow(109, 200));
}

TEST_F(WindowTest, ResizeZones) {
    using namespace GUI;
    struct Case {
        int x, y;
        RESIZE_SIDE side;
    } cases[] = {
        {100, 100, RESIZE_NONE},      // the exact corner pixel
        {101, 101, RESIZE_TOP_LEFT},  // one pixel inside
        {109, 109, RESIZE_TOP_LEFT},  {110, 109, RESIZE_TOP},         {319, 339, RESIZE_BOTTOM_RIGHT},
        {319, 101, RESIZE_TOP_RIGHT}, {101, 339, RESIZE_BOTTOM_LEFT}, {100, 200, RESIZE_LEFT},  // the edge line
        {320, 200, RESIZE_RIGHT},     {200, 100, RESIZE_TOP},         {200, 340, RESIZE_BOTTOM},
        {92, 200, RESIZE_LEFT},  // side zones reach beyond the edge
        {90, 200, RESIZE_NONE},       {200, 200, RESIZE_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(window->IsMouseResizingLocation(c.x, c.y), c.side) << c.x << "," << c.y;
}

TEST_F(WindowTest, DraggingAnEdgeKeepsItsSideUntilReleased) {
    window->SetResizable(true);
    window->Activate();
    GUI::WindowInput input{320, 200, false, false, false};
    window->UpdateWith(input);
    input = {320, 200, true, true, false};
    window->UpdateWith(input);
    EXPECT_TRUE(window->IsResizing());
    // Far out of the zone, still the right edge: the window grows by 30.
    input = {350, 10, true, false, false};
    window->UpdateWith(input);
    EXPECT_EQ(window->GetWindow()->GetWidth(), 250);
    EXPECT_EQ(window->GetWindow()->GetHeight(), 240);
    EXPECT_EQ(window->GetRenderTarget()->width, 230);
    input = {350, 10, false, false, false};
    window->UpdateWith(input);
    EXPECT_FALSE(window->IsResizing());
}

TEST_F(WindowTest, ZonesOfAFixedWindowMoveIt) {
    window->Activate();
    GUI::WindowInput input{101, 200, false, false, false};
    window->UpdateWith(input);
    input = {101, 200, true, true, false};
    window->UpdateWith(input);
    EXPECT_TRUE(window->IsMoving());
    input = {111, 205, true, false, false};
    window->UpdateWith(input);
    EXPECT_EQ(window->GetWindow()->GetXpos(), 110);
    EXPECT_EQ(window->GetWindow()->GetYpos(), 105);
}

// A press on the frame that comes in the same frame as a jump of the pointer
// (the pointer was elsewhere the frame before) is judged where it was: a
// move starts there and carries the window only as far as the pointer goes
// on from it; the close and minimise buttons start no move at all.
TEST_F(WindowTest, APressAfterAPointerJumpMovesTheWindowOnlyFromWhereItWas) {
    struct Case {
        const char* what;
        int x, y;  // the press, on the frame
        bool moves;
        int endX, endY;  // the window after the pointer goes on by (10, 5)
    } cases[] = {
        {"title bar", 200, 115, true, 110, 105},
        {"left side", 101, 200, true, 110, 105},
        {"close button", 300, 115, false, 100, 100},
        {"minimise button", 270, 115, false, 100, 100},  // last: it takes the window off the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->GetWindow()->SetPos(100, 100);
        window->Activate();
        GUI::WindowInput input;
        input.mouseX = 700;
        input.mouseY = 500;
        window->UpdateWith(input);
        input.mouseX = c.x;
        input.mouseY = c.y;
        input.leftDown = input.leftClicked = true;
        window->UpdateWith(input);
        EXPECT_EQ(window->IsMoving(), c.moves);
        EXPECT_EQ(window->GetWindow()->GetXpos(), 100) << "the press itself moves nothing";
        EXPECT_EQ(window->GetWindow()->GetYpos(), 100);
        input = GUI::WindowInput{};
        input.mouseX = c.x + 10;
        input.mouseY = c.y + 5;
        input.leftDown = true;
        window->UpdateWith(input);
        EXPECT_EQ(window->GetWindow()->GetXpos(), c.endX);
        EXPECT_EQ(window->GetWindow()->GetYpos(), c.endY);
        input.leftDown = false;
        window->UpdateWith(input);
    }
}

// The pointer's last motion of a drag may reach the game only in the frame
// that also takes the let-go, where the button already reads up: the drag
// still ends where the button came up, however many moves came before.
TEST_F(WindowTest, ADragEndsWhereThePointerLetGo) {
    struct Case {
        const char* what;
        bool resizable;
        int pressX, pressY;
        int moves;  // held moves of (10, 5) each before the let-go's frame
        // The window after the let-go, 10 and 5 further on (a resize places
        // the resized window itself: its place is not checked, -1).
        int x, y, width, height;
    } cases[] = {
        {"title bar, no move held", false, 200, 115, 0, 110, 105, 220, 240},
        {"title bar, four moves held", false, 200, 115, 4, 150, 125, 220, 240},
        {"title bar, five moves held", false, 200, 115, 5, 160, 130, 220, 240},
        {"right edge, four moves held", true, 320, 200, 4, -1, -1, 270, 240},
        {"bottom edge, five moves held", true, 200, 340, 5, -1, -1, 220, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->SetResizable(c.resizable);
        window->GetWindow()->Place(100, 100, 220, 240);
        window->Activate();
        GUI::WindowInput input;
        input.mouseX = c.pressX;
        input.mouseY = c.pressY;
        window->UpdateWith(input);
        input.leftDown = input.leftClicked = true;
        window->UpdateWith(input);
        ASSERT_TRUE(window->IsMoving() || window->IsResizing());
        input.leftClicked = false;
        for (int i = 1; i <= c.moves; ++i) {
            input.mouseX = c.pressX + 10 * i;
            input.mouseY = c.pressY + 5 * i;
            window->UpdateWith(input);
        }
        // The last motion and the let-go in one frame.
        input.mouseX = c.pressX + 10 * (c.moves + 1);
        input.mouseY = c.pressY + 5 * (c.moves + 1);
        input.leftDown = false;
        window->UpdateWith(input);
        EXPECT_FALSE(window->IsMoving());
        EXPECT_FALSE(window->IsResizing());
        if (c.x >= 0) {
            EXPECT_EQ(window->GetWindow()->GetXpos(), c.x);
            EXPECT_EQ(window->GetWindow()->GetYpos(), c.y);
        }
        EXPECT_EQ(window->GetWindow()->GetWidth(), c.width);
        EXPECT_EQ(window->GetWindow()->GetHeight(), c.height);
        // Nothing more once the button is up.
        const int x = window->GetWindow()->GetXpos();
        input.mouseX += 30;
        window->UpdateWith(input);
        EXPECT_EQ(window->GetWindow()->GetXpos(), x);
        EXPECT_EQ(window->GetWindow()->GetWidth(), c.width);
    }
}

TEST_F(WindowTest, HoverTintsAndCursor) {
    window->Activate();
    window->SetBorderColor(0xFF102030u);
    GUI::WindowInput input{300, 115, false, false, false};
    window->UpdateWith(input);
    EXPECT_EQ(window->GetCloseColor(), 0xFFFFFFFFu);
    EXPECT_EQ(window->GetMinimizeColor(), 0xFF7F7F7Fu);
    EXPECT_EQ(window->GetDrawnBorderColor(), 0xFF424233u);  // active
    EXPECT_EQ(window->GetGuiCursor(), GUI::CURSOR_FRAME);
    input = {200, 200, false, false, false};
    window->UpdateWith(input);
    EXPECT_EQ(window->GetCloseColor(), 0xFF7F7F7Fu);
    EXPECT_EQ(window->GetGuiCursor(), GUI::CURSOR_GAME);
    input = {20, 20, false, false, false};
    window->UpdateWith(input);
    EXPECT_EQ(window->GetGuiCursor(), GUI::CURSOR_OUTSIDE);
    window->DeActivate();
    window->UpdateWith(input);
    EXPECT_EQ(window->GetDrawnBorderColor(), 0xFF102030u);
}

TEST_F(WindowTest, FullScreenIsEnteredAndLeftRestoringTheGeometry) {
    window->SetResolution(1.0f);
    WindowClass& w = *window->GetWindow();
    const int x = w.GetXpos(), y = w.GetYpos(), width = w.GetWidth(), height = w.GetHeight();
    window->ToggleFullScreen();
    window->HandleFullscreen();
    EXPECT_TRUE(window->IsFullScreen());
    SDL_Rect monitor;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &monitor), 0);
    EXPECT_EQ(w.GetXpos(), monitor.x);
    EXPECT_EQ(w.GetWidth(), monitor.w);
    EXPECT_EQ(w.GetHeight(), monitor.h);
    EXPECT_FALSE(window->IsRounded());
    EXPECT_EQ(window->GetRenderWidth(), 200);  // the windowed size while full screen
    // The image is centred on the monitor.
    EXPECT_EQ(window->GetRenderTarget()->offsetX, (monitor.w - 200) / 2);
    window->ToggleFullScreen();
    window->HandleFullscreen();
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(w.GetWidth(), width);
    EXPECT_EQ(w.GetHeight(), height);
    // Back centred on the monitor it was on.
    EXPECT_EQ(w.GetXpos(), monitor.x + (monitor.w - width) / 2);
    EXPECT_EQ(w.GetYpos(), monitor.y + (monitor.h - height) / 2);
    (void)x;
    (void)y;
    EXPECT_TRUE(window->IsRounded());
    EXPECT_EQ(window->GetRenderTarget()->offsetX, 10);
    EXPECT_EQ(window->GetRenderTarget()->offsetY, 30);
    EXPECT_EQ(window->GetRenderTarget()->width, 200);
}

// The player's choice is kept before the render thread may carry it out:
// when the progress file is written, the wish the window acts on is still
// the old one, so a change the player has seen is already on the disk (a
// program killed right after the window changed kept the old choice).
TEST_F(WindowTest, AToggleIsKeptBeforeTheWindowMayCarryItOut) {
    static GuiWindow* toggled = nullptr;
    static std::vector<std::pair<bool, bool>> whenKept;  // (chosen, wished) as the choice is kept
    toggled = window;
    whenKept.clear();
    const Progress::Hooks hooksBefore = Progress::hooks;
    const Progress::Record recordBefore = Progress::Current();
    Progress::hooks.windowedNow = [] {
        whenKept.emplace_back(toggled->IsFullScreenChosen(), toggled->IsFullScreenWanted());
        return !toggled->IsFullScreenChosen();
    };
    Progress::hooks.windowSizeNow = nullptr;
    window->ToggleFullScreen();
    const bool wishedAfterFirst = window->IsFullScreenWanted();
    window->ToggleFullScreen();
    Progress::hooks = hooksBefore;
    Progress::Current() = recordBefore;
    const std::vector<std::pair<bool, bool>> expected = {{true, false}, {false, true}};
    EXPECT_EQ(whenKept, expected);
    EXPECT_TRUE(wishedAfterFirst);
    EXPECT_FALSE(window->IsFullScreenWanted());
    EXPECT_FALSE(window->IsFullScreenChosen());
}

// A window the system sized otherwise (a window manager's maximise or
// tiling, xdotool windowsize): its picture lies inside the frame at once, and
// at the next update the game area takes the picture's size, in place;
// a window in full screen, or on its way there, keeps its game area.
TEST_F(WindowTest, AWindowResizedFromOutsideDrawsItsPictureInsideItsFrame) {
    window->SetResolution(1.0f);
    WindowClass& w = *window->GetWindow();
    GUI::WindowInput away{0, 0, false, false, false};
    struct Case {
        int width, height;
        GameArea picture;  // left, top, width, height on the screen
    };
    const Case cases[] = {
        {420, 240, {210, 130, 200, 200}},  // wider: centred across
        {160, 400, {110, 240, 140, 140}},  // narrower and taller: fitted, centred down the frame
        {220, 240, {110, 130, 200, 200}},  // back as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        w.Place(100, 100, c.width, c.height);
        for (bool followed : {false, true}) {
            if (followed) window->UpdateWith(away);
            const GameArea area = window->GetPictureArea();
            EXPECT_EQ(area.left, c.picture.left);
            EXPECT_EQ(area.top, c.picture.top);
            EXPECT_EQ(area.width, c.picture.width);
            EXPECT_EQ(area.height, c.picture.height);
        }
        EXPECT_EQ(window->GetRenderWidth(), c.picture.width) << "drawn at the size it is shown";
        EXPECT_EQ(window->GetRenderHeight(), c.picture.height);
        EXPECT_EQ(w.GetXpos(), 100) << "the window stays where the system put it";
        EXPECT_EQ(w.GetWidth(), c.width);
    }
    window->ToggleFullScreen();
    w.Place(100, 100, 300, 300);
    window->UpdateWith(away);
    EXPECT_EQ(window->GetRenderTarget()->width, 200) << "full screen wanted: the render thread decides";
}

// The chrome around the game image, read back from the window.
TEST_F(WindowTest, ChromeIsDrawnWithItsColoursAndTints) {
    SetGLWindowAttributes();
    GraphicsEngine engine;
    engine.SetDeviceWindow(window->GetHwnd());
    ASSERT_TRUE(engine.InitDX(220, 240));
    // The global renderer draws the chrome; it shares this engine's context.
    graphicsEngine.SetDeviceWindow(window->GetHwnd());
    ASSERT_TRUE(graphicsEngine.InitDX(220, 240));
    window->GetRenderTarget()->Refresh();
    window->SetResolution(2.0f);  // a wide image: 200 by 100, from the game area's top row
    window->SetBorderColor(0xFF203040u);
    window->SetGameAreaColor(0xFF00FF00u);
    ASSERT_TRUE(graphicsEngine.SetRenderTarget(window->GetRenderTarget()));
    graphicsEngine.Clear(0xFFFF0000u, true);  // the game image is red
    GUI::WindowInput away{0, 0, false, false, false};
    window->UpdateWith(away);  // inactive: the chosen border colour

    window->RenderHelper(false, false);
    std::vector<std::uint8_t> image(220 * 240 * 4);
    glReadPixels(0, 0, 220, 240, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    auto at = [&](int x, int y) {  // y from the top
        const std::size_t i = static_cast<std::size_t>(((239 - y) * 220 + x) * 4);
        return std::array<int, 3>{image[i], image[i + 1], image[i + 2]};
    };
    EXPECT_EQ(at(3, 3), (std::array<int, 3>{0x20, 0x30, 0x40}));  // frame
    EXPECT_EQ(at(5, 200), (std::array<int, 3>{0x20, 0x30, 0x40}));
    EXPECT_EQ(at(110, 80), (std::array<int, 3>{255, 0, 0}));   // image from row 30
    EXPECT_EQ(at(110, 200), (std::array<int, 3>{0, 255, 0}));  // game area below it
    // Buttons (white pictures while no sheets are loaded) in their tints.
    EXPECT_EQ(at(200, 15), (std::array<int, 3>{0x7F, 0x7F, 0x7F}));
    EXPECT_EQ(at(170, 15), (std::array<int, 3>{0x7F, 0x7F, 0x7F}));
    EXPECT_EQ(at(200, 3), (std::array<int, 3>{0x20, 0x30, 0x40}));  // just above the button
    window->Activate();
    GUI::WindowInput hover{100 + 200, 100 + 15, false, false, false};
    window->UpdateWith(hover);
    window->RenderHelper(false, false);
    glReadPixels(0, 0, 220, 240, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    EXPECT_EQ(at(200, 15), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(at(170, 15), (std::array<int, 3>{0x7F, 0x7F, 0x7F}));
    EXPECT_EQ(at(3, 3), (std::array<int, 3>{0x42, 0x42, 0x33}));
    window->GetRenderTarget()->Release();
    graphicsEngine.ReleaseDevice();
    engine.ReleaseDevice();
}

// A window whose resolution was never set draws nothing.
TEST_F(WindowTest, UnsetResolutionDrawsNothing) {
    SetGLWindowAttributes();
    graphicsEngine.SetDeviceWindow(window->GetHwnd());
    ASSERT_TRUE(graphicsEngine.InitDX(220, 240));
    window->GetRenderTarget()->Refresh();
    window->SetBorderColor(0xFF203040u);
    GUI::WindowInput away{0, 0, false, false, false};
    window->UpdateWith(away);
    auto corner = [] {
        std::array<std::uint8_t, 4> pixel{};
        glReadPixels(3, 236, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return std::array<int, 3>{pixel[0], pixel[1], pixel[2]};
    };
    // The window holds a blue picture from before.
    graphicsEngine.SetWindowTarget(window->GetHwnd(), 220, 240);
    graphicsEngine.Clear(0xFF0000FFu, false);
    ASSERT_EQ(corner(), (std::array<int, 3>{0, 0, 255}));

    EXPECT_EQ(window->GetResolution(), -1.0f);
    window->RenderHelper(false, false);
    EXPECT_EQ(corner(), (std::array<int, 3>{0, 0, 255}));
    // Once the resolution is set the same call draws the frame.
    window->SetResolution(2.0f);
    window->RenderHelper(false, false);
    EXPECT_EQ(corner(), (std::array<int, 3>{0x20, 0x30, 0x40}));
    window->GetRenderTarget()->Release();
    graphicsEngine.ReleaseDevice();
}

namespace {

class StateWindowTest : public world::EntityWorld {
protected:
    void SetUp() override {
        world::EntityWorld::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Keeps the GL driver loaded between windows (see SanitizerSuppressions.cpp).
        SDL_GL_LoadLibrary(nullptr);
        WindowClass::SetWindowThread();
        InstallStateWindowHooks();
    }
    void TearDown() override {
        world::EntityWorld::TearDown();
        ResetInputHooks();
    }
    // Two screens, each in its own window: the licence and the title.
    std::pair<State*, State*> TwoWindows() {
        world::RegisterLevel("Eula");
        world::RegisterLevel("Title");
        State* eula = NewState("Eula");
        return {eula, NewState("Title")};
    }
    // Clicks the close button of the state's window.
    void ClickClose(State* state) {
        GUI::GuiWindow& w = *WindowOf(state);
        w.Activate();
        WindowClass& os = *w.GetWindow();
        GUI::WindowInput click{os.GetXpos() + os.GetWidth() - 20, os.GetYpos() + 15, true, true, false};
        w.UpdateWith(click);
    }
};

}  // namespace

TEST_F(StateWindowTest, CloseOnTheLicenceWindowOpensTheQuitDialogByName) {
    world::RegisterLevel("Eula");
    State* eula = NewState("Eula");
    ASSERT_NE(WindowOf(eula), nullptr);
    ASSERT_NE(StateWindowOf(eula)->renderData, nullptr);
    // While "QuitWindow" is not registered nothing opens.
    ClickClose(eula);
    EXPECT_EQ(State::_list.size(), 1u);
    EXPECT_EQ(eula->nextLevelName, "Eula");
    world::RegisterLevel("QuitWindow");
    ClickClose(eula);
    ASSERT_EQ(State::_list.size(), 2u);
    EXPECT_EQ(State::_list.back()->stateName, "QuitWindow");
    EXPECT_EQ(eula->nextLevelName, "Eula");
    // Elsewhere the close button asks for "Quit".
    ClickClose(State::_list.back());
    EXPECT_EQ(State::_list.back()->nextLevelName, "Quit");
}

// The window manager's close button reaches the window thread as a window
// event; the state's next frame handles it as a click on the drawn close
// button, whether or not the window is active, and once.
TEST_F(StateWindowTest, AWindowManagerCloseActsAsTheDrawnCloseButton) {
    world::RegisterLevel("Eula");
    world::RegisterLevel("QuitWindow");
    world::RegisterLevel("Title");
    State* eula = NewState("Eula");
    State* title = NewState("Title");
    auto closeFromOutside = [](State* state) {
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(WindowOf(state)->GetWindow()->GetHwnd());
        ASSERT_EQ(SDL_PushEvent(&close), 1) << SDL_GetError();
        WindowClass::PumpOnce();
    };
    auto frame = [](State* state) {
        State::hooks.beginFrame(state);
        State::hooks.abandonFrame(state);
    };
    WindowOf(eula)->GetWindow()->DeActivate();
    closeFromOutside(eula);
    EXPECT_EQ(State::_list.size(), 2u);  // nothing happens off the game thread
    frame(eula);
    ASSERT_EQ(State::_list.size(), 3u);
    EXPECT_EQ(State::_list.back()->stateName, "QuitWindow");
    EXPECT_EQ(eula->nextLevelName, "Eula");
    frame(eula);
    EXPECT_EQ(State::_list.size(), 3u);  // one request, one dialog

    closeFromOutside(title);
    frame(eula);
    EXPECT_EQ(title->nextLevelName, "Title");  // only the window it was meant for
    frame(title);
    EXPECT_EQ(title->nextLevelName, "Quit");
    EXPECT_FALSE(Quitting.load());
}

// A press in a window that lost the keyboard focus (another program's
// message came and went, with no window manager to give the focus back)
// makes that window the active one, so the press itself counts.
TEST_F(StateWindowTest, APressInAnInactiveWindowMakesItActive) {
    const auto [eula, title] = TwoWindows();
    WindowClass& first = *WindowOf(eula)->GetWindow();
    WindowClass& second = *WindowOf(title)->GetWindow();
    second.Activate();
    WindowClass::PumpOnce();
    first.DeActivate();
    second.DeActivate();
    ASSERT_FALSE(first.GetActive());
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.windowID = SDL_GetWindowID(first.GetHwnd());
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    WindowClass::PumpOnce();
    EXPECT_TRUE(first.GetActive());
    EXPECT_FALSE(second.GetActive()) << "one window is active at a time";
}

// Keys and clicks faster than the frames, in two windows: each counts in
// the window it was made in, however late the frame that takes it, also
// after a click in the other window has taken the keyboard there. Keys
// typed ahead as the program gives the keyboard to another window (a
// dialog opening) go with it.
TEST_F(StateWindowTest, KeysAndClicksCountInTheWindowTheyWereMadeIn) {
    const auto [eula, title] = TwoWindows();
    WindowClass& first = *WindowOf(eula)->GetWindow();
    WindowClass& second = *WindowOf(title)->GetWindow();
    inputEngine.ForgetQueuedInput();
    Keyboard.Init();
    Mouse.Init();
    first.Activate();
    WindowClass::PumpOnce();
    auto push = [](SDL_Event e) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        WindowClass::PumpOnce();
    };
    auto key = [&](SDL_Scancode code, bool down, WindowClass& in) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.windowID = SDL_GetWindowID(in.GetHwnd());
        push(e);
    };
    auto button = [&](bool down, WindowClass& in) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.windowID = SDL_GetWindowID(in.GetHwnd());
        push(e);
    };
    // What each window's state sees in a frame: its typed text and its
    // presses, in order.
    std::string seenFirst, seenSecond;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            inputEngine.GameUpdate();
            for (State* s : {eula, title}) {
                State::_currentState = s;
                std::string& seen = s == eula ? seenFirst : seenSecond;
                seen += Keyboard.GetFramesKeys(nullptr);
                if (Mouse.Triggered(0)) seen += '*';
            }
            State::_currentState = nullptr;
        }
    };

    // Typed and clicked in the first window, then a click in the second
    // (which takes the keyboard there at once) and keys typed into it.
    key(SDL_SCANCODE_A, true, first);
    key(SDL_SCANCODE_A, false, first);
    button(true, first);
    button(false, first);
    button(true, second);
    ASSERT_TRUE(second.GetActive());
    button(false, second);
    key(SDL_SCANCODE_B, true, second);
    key(SDL_SCANCODE_B, false, second);
    frames(12);
    EXPECT_EQ(seenFirst, "a*");
    EXPECT_EQ(seenSecond, "*b");

    // Keys typed ahead in the second window, then the program gives the
    // keyboard to the first before a frame takes them.
    seenFirst.clear();
    seenSecond.clear();
    key(SDL_SCANCODE_C, true, second);
    key(SDL_SCANCODE_C, false, second);
    first.Activate();
    frames(4);
    EXPECT_EQ(seenFirst, "c");
    EXPECT_EQ(seenSecond, "");
    inputEngine.ForgetQueuedInput();
}

// A window opened by a key (F6 on a function's name opens its code block)
// takes the keys typed after that key at once, the ones still queued and
// the ones typed before it shows, while the system's focus is still on the
// window behind it: none of them reaches the window that opened it.
TEST_F(StateWindowTest, KeysTypedAfterTheKeyThatOpensAWindowAreThatWindowsBeforeItShows) {
    world::RegisterLevel("StencilFuncPropLevel");
    world::RegisterLevel("StencilCodeBlock");
    State* properties = NewState("StencilFuncPropLevel");
    WindowClass& opener = *WindowOf(properties)->GetWindow();
    inputEngine.ForgetQueuedInput();
    Keyboard.Init();
    opener.Activate();
    WindowClass::PumpOnce();
    auto key = [&](SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.windowID = SDL_GetWindowID(opener.GetHwnd());  // the system's focus stays there
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        WindowClass::PumpOnce();
    };
    std::string seenOpener, seenBlock;
    State* block = nullptr;
    auto frame = [&] {
        inputEngine.GameUpdate();
        for (State* s : {properties, block}) {
            if (s == nullptr) continue;
            State::_currentState = s;
            (s == properties ? seenOpener : seenBlock) += Keyboard.GetFramesKeys(nullptr);
            // The opener's F6 opens the block in the frame that takes it.
            if (s == properties && Keyboard.Triggered(DIK_F6) && block == nullptr) block = NewState("StencilCodeBlock");
        }
        State::_currentState = nullptr;
    };
    // F6 and letters typed in one go, before any frame; more letters typed
    // after the frame that opened the block, before it shows.
    key(SDL_SCANCODE_F6, true);
    key(SDL_SCANCODE_F6, false);
    key(SDL_SCANCODE_X, true);
    key(SDL_SCANCODE_X, false);
    frame();
    ASSERT_NE(block, nullptr) << "F6 opened nothing";
    key(SDL_SCANCODE_Y, true);
    key(SDL_SCANCODE_Y, false);
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(seenOpener, "");
    EXPECT_EQ(seenBlock, "xy");
    EXPECT_TRUE(WindowOf(block)->GetWindow()->GetActive());
    EXPECT_FALSE(opener.GetActive());
    inputEngine.ForgetQueuedInput();
}

// A dialog stands in front of the window that opened it: it is the active
// window from the moment it opens; a press in the window behind, or the focus
// given to it by the system, leaves the dialog active and the press reaches
// no input; once the dialog is gone, the window behind is active again and
// takes presses.
TEST_F(StateWindowTest, ADialogStandsInFrontOfTheWindowThatOpenedIt) {
    world::RegisterLevel("LevelEditor");
    world::RegisterLevel("LevelEditorCreate");
    State* editor = NewState("LevelEditor");
    State* dialog = NewState("LevelEditorCreate");
    WindowClass& behind = *WindowOf(editor)->GetWindow();
    WindowClass& front = *WindowOf(dialog)->GetWindow();
    behind.Activate();
    ASSERT_TRUE(behind.GetActive());

    BlockBehind(dialog, editor);
    EXPECT_TRUE(front.GetActive()) << "keys typed as the dialog opens reach it";
    EXPECT_FALSE(behind.GetActive());
    EXPECT_TRUE(behind.Blocked());
    EXPECT_FALSE(front.Blocked());

    inputEngine.ForgetQueuedInput();
    Mouse.Init();
    auto leftDownAfterPoll = [] {
        inputEngine.GameUpdate();
        return Mouse._Pressed(0);
    };
    auto push = [](Uint32 type, Uint8 windowEvent, Uint32 windowId) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_WINDOWEVENT) {
            e.window.event = windowEvent;
            e.window.windowID = windowId;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.windowID = windowId;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        WindowClass::PumpOnce();
    };
    const Uint32 behindId = SDL_GetWindowID(behind.GetHwnd());
    struct Case {
        const char* what;
        Uint32 type;
        Uint8 windowEvent;
    };
    for (const Case& c : {Case{"a press in the window behind", SDL_MOUSEBUTTONDOWN, 0},
                          Case{"the focus given to the window behind", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED},
                          Case{"activating the window behind", 0, 0}}) {
        SCOPED_TRACE(c.what);
        if (c.type == 0)
            behind.Activate();
        else
            push(c.type, c.windowEvent, behindId);
        EXPECT_TRUE(front.GetActive());
        EXPECT_FALSE(behind.GetActive());
        EXPECT_FALSE(leftDownAfterPoll()) << "the press reached the input";
        push(SDL_MOUSEBUTTONUP, 0, behindId);
        leftDownAfterPoll();
    }

    // The dialog closes: the window behind is active again, and a press in it counts.
    delete dialog;
    State::_list.remove(dialog);
    EXPECT_FALSE(behind.Blocked());
    EXPECT_TRUE(behind.GetActive());
    push(SDL_MOUSEBUTTONDOWN, 0, behindId);
    EXPECT_TRUE(leftDownAfterPoll());
    push(SDL_MOUSEBUTTONUP, 0, behindId);
    leftDownAfterPoll();
}

// A quit request from the system (a signal, the session ending) ends the
// program; a close event for a window the program no longer has is ignored.
TEST_F(StateWindowTest, QuitRequestsEndTheProgramAndStrayClosesAreIgnored) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = 987654;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    WindowClass::PumpOnce();
    EXPECT_FALSE(Quitting.load());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    WindowClass::PumpOnce();
    EXPECT_TRUE(Quitting.load());
    Quitting.store(false);
}

TEST_F(StateWindowTest, AFrameFillsTheOldestBufferAndKeepsTheCamera) {
    world::RegisterLevel("Title");
    State* state = NewState("Title");
    State::hooks.beginFrame(state);
    ASSERT_NE(StateWindowOf(state)->takenBuffer, nullptr);
    EXPECT_EQ(graphicsEngine.GetCurrentBuffer(), StateWindowOf(state)->takenBuffer);
    CameraGlobals::x = 3.0f;
    CameraGlobals::r = 0.25f;
    Buffer* filled = StateWindowOf(state)->takenBuffer;
    State::hooks.endFrame(state);
    EXPECT_EQ(StateWindowOf(state)->takenBuffer, nullptr);
    EXPECT_EQ(filled->cameraX, 3.0f);
    EXPECT_EQ(filled->cameraScale, 0.25f);
    // The render side now finds this frame.
    EXPECT_EQ(StateWindowOf(state)->renderData->GetNewestBuffer(), filled);
    filled->Ready();
    const std::size_t before = TripleBuffer::tripleBuffers.size();
    delete state;
    State::_list.clear();
    EXPECT_EQ(TripleBuffer::tripleBuffers.size(), before - 1);
    EXPECT_TRUE(guiManager.Windows().empty());
}

TEST_F(StateWindowTest, ForwardersReachTheCurrentStatesWindow) {
    world::RegisterLevel("Options");
    State* state = NewState("Options");
    State::_currentState = state;
    State::SetSize(400, 300);
    EXPECT_FLOAT_EQ(State::GetResolution(), 4.0f / 3.0f);
    EXPECT_EQ(State::GetRenderWidth(), 400);
    EXPECT_EQ(State::GetRenderHeight(), 300);
    EXPECT_EQ(WindowOf(state)->GetWindow()->GetWidth(), 420);
    EXPECT_EQ(WindowOf(state)->GetWindow()->GetHeight(), 340);
    EXPECT_EQ(StateWindowOf(state)->renderData->layerRenderTarget[2].width, 400);
    State::SetPos(50, 60);
    EXPECT_EQ(State::GetX(), 50);
    EXPECT_EQ(State::GetY(), 60);
    EXPECT_EQ(WindowOf(state)->GetWindow()->GetXpos(), 40);
    State::SetX(70);
    EXPECT_EQ(State::GetX(), 70);
    EXPECT_EQ(State::GetY(), 0);
    State::SetTitle("Options");
    EXPECT_EQ(State::GetTitle(), "Options");
    EXPECT_NE(WindowOf(state)->GetHwnd(), nullptr);
    State::Activate();
    EXPECT_TRUE(State::Active());
    // With no current state nothing is reached.
    State::_currentState = nullptr;
    EXPECT_EQ(State::GetWidth(), 0);
    EXPECT_FALSE(State::IsFullscreen());
    State::SetSize(10, 10);
}

// Test runs cap the height a level asks for, the width in proportion, the
// draw lists with it; a size under the cap, and any size without it, stay.
TEST_F(StateWindowTest, ACappedHeightShrinksTheAskedSizeInProportion) {
    world::RegisterLevel("Eula");
    State* state = NewState("Eula");
    State::_currentState = state;
    struct Case {
        int cap, width, height, wantWidth, wantHeight;
    };
    for (const Case& c : {Case{144, 853, 480, 255, 144}, Case{144, 400, 100, 400, 100}, Case{0, 853, 480, 853, 480},
                          Case{144, 2000, 1440, 200, 144}}) {
        SCOPED_TRACE(std::to_string(c.cap) + ": " + std::to_string(c.width) + "x" + std::to_string(c.height));
        CapWindowHeight(c.cap);
        State::SetSize(c.width, c.height);
        EXPECT_EQ(State::GetRenderWidth(), c.wantWidth);
        EXPECT_EQ(State::GetRenderHeight(), c.wantHeight);
        EXPECT_EQ(StateWindowOf(state)->renderData->layerRenderTarget[2].height, c.wantHeight);
        EXPECT_FLOAT_EQ(State::GetResolution(), float(c.width) / float(c.height));
    }
    CapWindowHeight(0);
    State::_currentState = nullptr;
}

TEST_F(WindowTest, StretchSwitchResizesTheFullScreenImage) {
    window->SetResolution(16.0f / 9.0f);
    window->ToggleFullScreen();
    window->HandleFullscreen();
    ASSERT_TRUE(window->IsFullScreen());
    GUI::WindowInput input{0, 0, false, false, false, true};
    window->UpdateWith(input);
    EXPECT_TRUE(window->GetStretchPixels());
    const WindowClass& w = *window->GetWindow();
    const int expectedWidth = std::min(853, w.GetWidth());
    EXPECT_LE(window->GetRenderTarget()->width, expectedWidth);
    EXPECT_LE(window->GetRenderTarget()->height, 480);
    EXPECT_EQ(window->GetRenderTarget()->offsetX, (w.GetWidth() - window->GetRenderTarget()->width) / 2);
    input.stretchSwitch = false;
    window->UpdateWith(input);
    EXPECT_FALSE(window->GetStretchPixels());
    // Back to as many pixels as the screen has (fitted to the image's aspect).
    EXPECT_LE(window->GetRenderTarget()->width, w.GetWidth());
    EXPECT_TRUE(window->GetRenderTarget()->width == w.GetWidth() || window->GetRenderTarget()->height == w.GetHeight());
}

// A window that goes into or out of full screen, or whose full-screen picture
// changes size with the stretch switch, stays on the screen and active the
// whole time: a window taken off the screen under a held mouse button loses
// the button's let-go (the system sends it nowhere), and the next click on
// the program then reads as the button still held and is lost.
TEST_F(WindowTest, AWindowStaysOnTheScreenAndActiveThroughEverySizeChange) {
    window->SetResolution(16.0f / 9.0f);
    window->ShowWindow();
    window->Activate();
    auto onScreenAndActive = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_NE(SDL_GetWindowFlags(window->GetHwnd()) & SDL_WINDOW_SHOWN, 0u) << "hidden";
        EXPECT_TRUE(window->GetActive()) << "not active";
    };
    window->ToggleFullScreen();
    window->HandleFullscreen();
    ASSERT_TRUE(window->IsFullScreen());
    onScreenAndActive("into full screen");
    GUI::WindowInput input{0, 0, false, false, false, true};
    window->UpdateWith(input);
    ASSERT_TRUE(window->GetStretchPixels());
    onScreenAndActive("stretched");
    input.stretchSwitch = false;
    window->UpdateWith(input);
    onScreenAndActive("unstretched");
    window->ToggleFullScreen();
    window->HandleFullscreen();
    ASSERT_FALSE(window->IsFullScreen());
    onScreenAndActive("out of full screen");
}

// What the game thread does with a window every frame (the update with its
// hit tests and a drag that moves the window, F4, the cursor, the geometry
// the pointer's conversion and the draw lists read) completes while another
// thread holds the locks the render thread holds for its whole turn. The
// holder lets go as soon as anyone waits for them, so a step that would
// wait shows as a counted wait instead of hanging.
TEST_F(WindowTest, TheGameThreadsWindowStepsNeverWaitForARenderTurn) {
    window->SetResolution(1.1f);
    window->Activate();
    guiManager.RegisterGuiWindow(window);
    std::atomic<bool> held{false}, done{false};
    std::thread turn([&] {
        std::lock_guard<WatchedMutex> list(TripleBuffer::ListCritical);
        std::lock_guard<WatchedMutex> free(GUI::GuiManager::FreeCritical);
        held.store(true);
        held.notify_one();
        while (!done.load() && GUI::GuiManager::FreeCritical.Waiting() == 0 &&
               TripleBuffer::ListCritical.Waiting() == 0)
            std::this_thread::yield();
    });
    held.wait(false);
    WatchedMutex::ResetThisThreadWaits();
    int seen = 0;
    const GUI::WindowInput frames[] = {
        {101, 200, false, false, false},  // over the left edge of a fixed window
        {101, 200, true, true, false},    // pressed there: a move begins
        {121, 210, true, false, false},   // dragged
        {200, 200, false, false, true},   // released over the game area, F4
        {200, 200, false, false, true},   // F4 again
    };
    for (const GUI::WindowInput& input : frames) {
        window->UpdateWith(input);
        guiManager.UpdateCursor();
        const GUI::WindowGeometry g = window->Geometry();
        seen += g.areaWidth + window->GetX() + window->GetY() + window->GetWidth() + window->GetHeight() +
                window->GetRenderWidth() + window->GetRenderHeight() + (window->IsRounded() ? 1 : 0) +
                static_cast<int>(window->GetResolution());
    }
    const LockWaits waits = WatchedMutex::ThisThreadWaits();
    done.store(true);
    turn.join();
    guiManager.UnregisterWindow(window);
    window = nullptr;  // deleted with its registration
    EXPECT_EQ(waits.count, 0u) << "the game thread waited for a lock the render turn holds";
    EXPECT_GT(seen, 0);
}

// Where a window another one opened first stands: beside its owner inside
// the screen, clear of the program's other windows where there is room, the
// nearest such place; with no room, where it covers the least.
TEST(WindowPlacement, AWindowOpensBesideItsOwnerInsideTheScreenClearOfTheOthers) {
    using GUI::WindowBox;
    const WindowBox screen{0, 0, 2000, 1000};
    const WindowBox owner{600, 200, 800, 600};
    struct Case {
        const char* what;
        WindowBox owner;
        int width, height;
        std::vector<WindowBox> others;  // the owner among them
        WindowBox expected;
    };
    const Case cases[] = {
        {"room to the right", owner, 500, 400, {owner}, {1408, 200, 500, 400}},
        {"the right taken: to the left", owner, 500, 400, {owner, {1408, 0, 592, 1000}}, {92, 200, 500, 400}},
        {"no room beside it: below", {100, 100, 1800, 500}, 600, 300, {{100, 100, 1800, 500}}, {100, 608, 600, 300}},
        {"a second window of the owner: not on the first one's place",
         owner,
         500,
         400,
         {owner, {1408, 200, 500, 400}},
         {92, 200, 500, 400}},
        {"no clear place: the least covered", {0, 0, 1500, 1000}, 800, 600, {{0, 0, 1500, 1000}}, {1200, 0, 800, 600}},
        {"larger than the screen: its top left", owner, 2500, 1200, {owner}, {0, 0, 2500, 1200}},
    };
    for (const Case& c : cases) {
        const WindowBox placed = GUI::PlaceBeside(c.owner, c.width, c.height, screen, c.others);
        EXPECT_EQ(placed.x, c.expected.x) << c.what;
        EXPECT_EQ(placed.y, c.expected.y) << c.what;
        if (c.width <= screen.width && c.height <= screen.height) {
            EXPECT_GE(placed.x, 0) << c.what;
            EXPECT_GE(placed.y, 0) << c.what;
            EXPECT_LE(placed.x + c.width, screen.width) << c.what;
            EXPECT_LE(placed.y + c.height, screen.height) << c.what;
        }
    }
}

// A window opened by another's state opens beside it, and the windows it
// opened close when it closes, down the line; a window of its own stays.
TEST_F(StateWindowTest, AWindowOpenedBesideItsOwnerClosesWithIt) {
    for (const char* name : {"Editor", "Properties", "CodeBlock", "Other"}) world::RegisterLevel(name);
    State* editor = NewState("Editor");
    WindowOf(editor)->SetSize(300, 200, false, false);
    State* properties = CreateStateBeside("Properties", editor);
    ASSERT_NE(properties, nullptr);
    WindowOf(properties)->SetSize(200, 150, false, false);
    State* block = CreateStateBeside("CodeBlock", properties);
    WindowOf(block)->SetSize(200, 150, false, false);
    State* other = CreateStateByName("Other");

    auto box = [](State* s) {
        const WindowClass& w = *WindowOf(s)->GetWindow();
        return GUI::WindowBox{w.GetXpos(), w.GetYpos(), w.GetWidth(), w.GetHeight()};
    };
    auto apart = [](const GUI::WindowBox& a, const GUI::WindowBox& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    EXPECT_TRUE(apart(box(editor), box(properties))) << "beside its owner, not on it";
    EXPECT_TRUE(apart(box(properties), box(block)));
    EXPECT_TRUE(apart(box(editor), box(block)));
    // Later sizes keep the place it was given.
    const GUI::WindowBox first = box(properties);
    WindowOf(properties)->SetSize(210, 150, false, false);
    EXPECT_EQ(box(properties).x, first.x);
    EXPECT_EQ(box(properties).y, first.y);

    // The editor closes: its properties window with it, and that one's code
    // block with that (within the frames' removals that follow).
    State::SetLevel(editor, "Quit");
    for (int frame = 0; frame < 3; ++frame) State::RemoveDeleted();
    ASSERT_EQ(State::_list.size(), 1u);
    EXPECT_EQ(State::_list.front(), other);
    EXPECT_EQ(other->nextLevelName, "Other");
}

// Alt+F4 on a window does what its close button does; F4 alone still
// switches full screen.
TEST_F(StateWindowTest, AltF4ActsAsTheCloseButton) {
    world::RegisterLevel("Title");
    State* title = NewState("Title");
    GUI::WindowInput keys{};
    keys.closeKeys = true;
    WindowOf(title)->UpdateWith(keys);
    EXPECT_EQ(title->nextLevelName, "Quit");
    EXPECT_FALSE(WindowOf(title)->IsFullScreenWanted());
}

// The window keys read from the keyboard as real key events come: the Alt of
// Alt+F4 counts when it was down as F4 went down, even when a quick chord let
// both keys go before the frames that take it; each acts once.
namespace {
class WindowKeysTest : public inputtest::InputTest {};
}  // namespace

TEST_F(WindowKeysTest, AltF4ClosesByTheAltDownAtItsMomentAndF4AloneSwitchesFullScreen) {
    using inputtest::Key;
    using inputtest::PollAndFrame;
    struct Case {
        const char* what;
        bool altHeldFromTheFrameBefore;  // Alt went down a frame before F4
        bool altLetGoBeforeF4;           // Alt came and went before F4 went down
        bool closes;
    };
    const Case cases[] = {
        {"a quick Alt+F4 between two frames", false, false, true},
        {"Alt held from the frame before, all let go before the next", true, false, true},
        {"F4 alone", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keyboard.Init();
        inputEngine.Reset();
        PollAndFrame();
        Key(SDL_SCANCODE_LALT, true);
        if (c.altHeldFromTheFrameBefore) PollAndFrame();
        if (c.altLetGoBeforeF4) Key(SDL_SCANCODE_LALT, false);
        Key(SDL_SCANCODE_F4, true, c.altLetGoBeforeF4 ? KMOD_NONE : KMOD_LALT);
        Key(SDL_SCANCODE_F4, false, c.altLetGoBeforeF4 ? KMOD_NONE : KMOD_LALT);
        if (!c.altLetGoBeforeF4) Key(SDL_SCANCODE_LALT, false);
        int closes = 0, toggles = 0;
        for (int frame = 0; frame < 6; ++frame) {
            PollAndFrame();
            GUI::WindowInput input;
            GUI::ReadWindowKeys(Keyboard, input);
            closes += input.closeKeys ? 1 : 0;
            toggles += input.toggleFullScreen ? 1 : 0;
        }
        EXPECT_EQ(closes, c.closes ? 1 : 0);
        EXPECT_EQ(toggles, c.closes ? 0 : 1);
    }
}
