// The program's life on the real platform: SDL windows served by the main
// thread, the GL renderer with its render thread, the input manager with its
// input thread.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/Fatal.h"
#include "framework/Level.h"
#include "framework/Progress.h"
#include "framework/SaveFile.h"
#include "framework/StartupTrace.h"
#include "framework/State.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/SheetData.h"
#include "platform/input/Input.h"
#include "platform/input/XBox.h"
#include "platform/window/DisplayLink.h"
#include "platform/window/GuiWindow.h"
#include "platform/window/StateWindows.h"
#include "platform/window/WindowClass.h"
#include "program/Startup.h"
#include "screens/Eula.h"

namespace {

// The connection to the display is gone (the display closed, or the
// program's connection killed): nothing can be shown or asked of it any more,
// and threads inside its calls never come back. What a quit saves is saved
// from what the game thread kept at its last frame, and the program ends.
[[noreturn]] void DisplayLost() {
    const bool saved = SaveKeptSettings();
    std::fputs(saved ? "glimmerfall: the connection to the display was lost; the settings were saved and the "
                       "program ends\n"
                     : "glimmerfall: the connection to the display was lost; the program ends\n",
               stderr);
    std::fflush(nullptr);
    _exit(1);
}

bool Named(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// The game shows its windows on a desktop: the X display or the Wayland one
// the environment names. SDL would otherwise fall back on drawing nowhere
// (its offscreen driver) and the game would run unseen; a run that means to
// draw headless (tests, tools) names its driver in SDL_VIDEODRIVER.
bool OpenVideo() {
    if (Named("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        ShowMessage("Window Creation Error!", "Cannot Create Window");
        return false;
    }
    std::string drivers;
    if (Named("DISPLAY")) drivers = "x11";
    if (Named("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    const char* display = SDL_getenv("DISPLAY");
    const std::string where = Named("DISPLAY")
                                  ? std::string("the display \"") + display + "\" (DISPLAY) cannot be opened"
                              : Named("WAYLAND_DISPLAY") ? std::string("the Wayland display cannot be opened")
                                                         : std::string("no display is named (DISPLAY is not set)");
    std::fprintf(stderr, "glimmerfall: no desktop to show the game on: %s; start it from an X11 or Wayland desktop\n",
                 where.c_str());
    return false;
}

bool OpenFirstWindow() {
    if (!OpenVideo()) return false;
    // The pad's layer of SDL is started here, on the thread that pumps the
    // events, before the start-up thread runs beside that pump.
    XBox_::StartSdl();
    DisplayLink::Watch(&DisplayLost);
    const bool shown = graphicsEngine.ShowInitialWindow();
    if (shown) TraceStartup("start-up window shown");
    return shown;
}

bool StartInput() {
    if (!inputEngine.Init()) return false;
    AddThreadHandle({"Input Loop", [] { return inputEngine.ThreadFinished(); }, [] { inputEngine.JoinThread(); },
                     [] { inputEngine.DetachThread(); }});
    return true;
}

bool StartGraphics() {
    const bool started = graphicsEngine.FirstInit();
    // A render thread that could not make its device has ended already; it is
    // listed all the same, so that it is joined.
    AddThreadHandle({"Graphics Loop", [] { return graphicsEngine.RenderThreadEnded(); },
                     [] { graphicsEngine.JoinRenderThread(); },
                     [] {
                         if (graphicsEngine.GetRenderThread().joinable()) graphicsEngine.GetRenderThread().detach();
                     }});
    // The sheet decoders the game thread may still start as the render
    // thread ends (or after it was left running) are ended with the others.
    AddThreadHandle({"Sheet decoders", [] { return SheetDecodersDone(); }, [] { EndSheetDecoders(); },
                     [] { LeaveSheetDecoders(); }});
    return started;
}

// Whether the main window is the player's game: the run began on the
// licence, as every ordinary start does. A run the command line started on
// another screen (a tool: an editor, framed as it needs) sizes its window
// for that screen, and no size given to it is the game's.
std::atomic<bool> mainWindowIsTheGames{false};

// The first state opens its window whether or not its level exists: an
// unknown level leaves an empty window rather than no program at all. The
// window starts at the main window's size and shape, so that a first screen
// without a size of its own (the level editor) draws as it does when the
// main menu leads to it.
void CreateFirstState(const char* levelName) {
    using namespace LevelData::Eula;
    mainWindowIsTheGames.store(std::strcmp(levelName, "Eula") == 0);
    if (CreateStateByName(levelName, kWidth, kHeight, kResolution) == nullptr)
        State::_list.push_back(new State(levelName, true));
    // The main window carries the game's name, whichever screen comes first,
    // unless that screen names its window itself (the stencil editor does):
    // a window no screen named still bears its level's name.
    State* main = State::_list.front();
    if (GUI::GuiWindow* window = WindowOf(main); window != nullptr && window->GetTitle() == main->GetStateName())
        window->SetTitle("Glimmerfall");
}

// The player's windowed choice is the first window's: the program's main
// window (the editors' dialogs come and go in windows of their own). A main
// window no choice was given to (a screen the command line started on: an
// editor, framed as the editor needs) leaves the kept choice as it was.
bool MainWindowWindowed() {
    State* main = State::_list.empty() ? nullptr : State::_list.front();
    GUI::GuiWindow* window = main != nullptr ? WindowOf(main) : nullptr;
    if (window == nullptr || !window->HasFullScreenChoice()) return Progress::Current().windowed;
    return !window->IsFullScreenChosen();
}

// The main window's size as the player gave it, once it is the game's: a
// size given to a tool's window leaves the kept one as it was (and adds none
// to a home that keeps full screen).
bool MainWindowSize(std::int32_t& width, std::int32_t& height) {
    if (!mainWindowIsTheGames.load()) return false;
    State* main = State::_list.empty() ? nullptr : State::_list.front();
    GUI::GuiWindow* window = main != nullptr ? WindowOf(main) : nullptr;
    int w = 0, h = 0;
    if (window == nullptr || !window->PlayerSize(w, h)) return false;
    width = w;
    height = h;
    return true;
}

void WireWindows() {
    InstallStateWindowHooks();
    Progress::hooks.windowedNow = &MainWindowWindowed;
    Progress::hooks.windowSizeNow = &MainWindowSize;
}

}  // namespace

StartupHooks PlatformStartupHooks() {
    StartupHooks hooks;
    hooks.openFirstWindow = &OpenFirstWindow;
    hooks.pumpFirstWindow = [] { graphicsEngine.HandleInitialWindow(); };
    hooks.pumpWindows = &WindowClass::PumpOnce;
    hooks.waitForWindowRequests = &WindowClass::ServeRequestsFor;
    hooks.hideAllWindows = &WindowClass::HideAllWindows;
    hooks.serveWindowRequests = &WindowClass::ServeWindowRequests;
    hooks.wireWindows = &WireWindows;
    hooks.inputInit = &StartInput;
    hooks.graphicsInit = &StartGraphics;
    hooks.windowInit = &WindowClass::Init;
    hooks.replaceFirstWindow = [] { graphicsEngine.ReplaceInitialWindow(); };
    hooks.createFirstState = &CreateFirstState;
    return hooks;
}

StartupHooks startupHooks = PlatformStartupHooks();
