#include "platform/window/StateWindows.h"

#include <algorithm>
#include <optional>

#include "framework/Level.h"
#include "framework/PlayerNotice.h"
#include "framework/State.h"
#include "framework/engines/BuiltInEngines.h"
#include "platform/graphics/CameraGlobals.h"
#include "platform/graphics/Frame.h"
#include "platform/graphics/FrameSignal.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/Text.h"
#include "platform/graphics/TripleBuffer.h"
#include "platform/input/Input.h"
#include "platform/input/InputHooks.h"
#include "platform/window/GuiManager.h"
#include "platform/window/GuiWindow.h"

namespace {
// The size the next state's window is made at (game thread only); none: the
// window starts at 200 by 200 with no shape, as every dialog's does.
struct FirstSize {
    int width = 0, height = 0;
    float resolution = -1.0f;
};
FirstSize nextWindowSize;
// The state whose window opens the next state's (game thread only).
State* nextWindowOwner = nullptr;
}  // namespace

StateWindow* StateWindowOf(const State* state) {
    // Only the platform makes a state's part, and always as a StateWindow.
    return state != nullptr ? static_cast<StateWindow*>(state->platform.get()) : nullptr;
}

StateWindow& MakeStateWindow(State& state) {
    if (!state.platform) state.platform = std::make_unique<StateWindow>();
    return *StateWindowOf(&state);
}

GUI::GuiWindow* WindowOf(const State* state) {
    const StateWindow* part = StateWindowOf(state);
    return part != nullptr ? part->window : nullptr;
}

State* CreateStateByName(const std::string& name) {
    if (!Level::_IsRegistered(name)) return nullptr;
    State* state = new State(name, true);
    State::_list.push_back(state);
    return state;
}

State* CreateStateByName(const std::string& name, int width, int height, float resolution) {
    if (!Level::_IsRegistered(name)) return nullptr;
    nextWindowSize = FirstSize{width, height, resolution};
    State* state = CreateStateByName(name);
    nextWindowSize = FirstSize{};
    return state;
}

State* CreateStateBeside(const std::string& name, State* owner) {
    if (!Level::_IsRegistered(name)) return nullptr;
    nextWindowOwner = owner;
    State* state = CreateStateByName(name);
    nextWindowOwner = nullptr;
    return state;
}

void BlockBehind(State* front, State* behind) {
    if (front == nullptr || behind == nullptr || front == behind) return;
    if (WindowOf(front) == nullptr || WindowOf(behind) == nullptr) return;
    WindowClass* frontWindow = WindowOf(front)->GetWindow();
    WindowClass* behindWindow = WindowOf(behind)->GetWindow();
    if (frontWindow != nullptr && behindWindow != nullptr) behindWindow->BlockBehind(*frontWindow);
}

void CloseClicked(State* state) {
    if (!state) return;
    // A screen that may hold unsaved work answers the close button itself.
    Level* level = state->GetLevel();
    if (level != nullptr && level->GetEvent("WindowClose")) {
        level->DoEvent("WindowClose");
        return;
    }
    if (state->currentLevelName == "Eula")
        CreateStateByName("QuitWindow");
    else
        State::SetLevel(state, "Quit");
}

namespace {

void CreateWindow(State* state) {
    auto* window = new GUI::GuiWindow(state->visible);
    window->SetupGuiWindow(200, 200, 0, 0, false, false, state->stateName);
    // Before its first size is set, which places it.
    if (nextWindowOwner != nullptr) window->SetOwnerWindow(WindowOf(nextWindowOwner));
    nextWindowOwner = nullptr;
    const FirstSize size = nextWindowSize;
    nextWindowSize = FirstSize{};
    if (size.width > 0 && size.height > 0) {
        window->SetSize(size.width, size.height, false, false);
        window->SetResolution(size.resolution);
    }
    window->SetOwner(state);
    StateWindow& part = MakeStateWindow(*state);
    {
        std::lock_guard<WatchedMutex> lock(TripleBuffer::ListCritical);
        TripleBuffer::Position position = TripleBuffer::Add(window->GetRenderTarget(), window->GetResolutionPointer());
        part.renderData = &*position;
    }
    window->SetTripleBuffer(part.renderData);
    guiManager.RegisterGuiWindow(window);
    part.window = window;
    // The keys that follow what opened the window are its, from that moment
    // on: a window shows only once its state has drawn, and the keys typed
    // meanwhile must not reach the window behind it (F6 on a function's name
    // would rename it).
    if (state->visible.load() && window->GetWindow() != nullptr) window->GetWindow()->TakeKeys();
}

void DestroyWindow(State* state) {
    StateWindow* part = StateWindowOf(state);
    if (part == nullptr) return;
    // The windows this one opened close with it (the registry holds only
    // windows whose states live).
    if (part->window != nullptr)
        for (GUI::GuiWindow* other : guiManager.Windows())
            if (other != part->window && other->OwnerWindow() == part->window) {
                other->SetOwnerWindow(nullptr);
                State::SetLevel(other->GetOwner(), "Quit");
            }
    {
        std::lock_guard<WatchedMutex> lock(TripleBuffer::ListCritical);
        for (auto it = TripleBuffer::tripleBuffers.begin(); it != TripleBuffer::tripleBuffers.end(); ++it)
            if (&*it == part->renderData) {
                TripleBuffer::Remove(it);
                break;
            }
        part->renderData = nullptr;
    }
    if (part->window) guiManager.UnregisterWindow(part->window);
    part->window = nullptr;
    state->platform.reset();
}

void BeginFrame(State* state) {
    StateWindow* part = StateWindowOf(state);
    if (part != nullptr && part->window != nullptr) {
        state->windowActive = part->window->GetActive();
        part->window->Update(0.0f);
    }
    // A state without draw lists draws nowhere, never into another's.
    graphicsEngine.SetCurrentBuffer(nullptr);
    if (part == nullptr || part->renderData == nullptr) return;
    Buffer* buffer = part->renderData->GetOldestBuffer();
    part->takenBuffer = buffer;
    graphicsEngine.SetCurrentBuffer(buffer);
    if (!buffer) return;
    buffer->Clear();
    CameraGlobals::x = buffer->cameraX;
    CameraGlobals::y = buffer->cameraY;
    CameraGlobals::r = buffer->cameraScale;
}

// The view's shape (width over height): its window's, or, for a state
// drawn without one, its render target's.
float ViewAspect(const State* state) {
    if (const GUI::GuiWindow* window = WindowOf(state); window != nullptr && window->GetResolution() > 0.0f)
        return window->GetResolution();
    const int height = State::hooks.renderHeight ? State::hooks.renderHeight(state) : 0;
    const int width = engineHooks.renderWidth ? engineHooks.renderWidth() : 0;
    return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 16.0f / 9.0f;
}

// The line the player must be told (a save that could not be written), over
// whatever the main window shows: light letters on a dark plate along the
// top edge of the view, above the menus' title and buttons, in front of
// everything but a fade.
void DrawNotice(State* state) {
    if (State::_list.empty() || State::_list.front() != state) return;
    const std::string line = PlayerNotice::Current();
    if (line.empty()) return;
    const float aspect = ViewAspect(state);
    const float r = CameraGlobals::r != 0.0f ? CameraGlobals::r : 1.0f;
    const float unit = 1.0f / r;  // one unit of the view in the level's units
    TextData layout;
    TextSettings s;
    s.hAlign = 1;
    s.vAlign = 1;
    s.width = aspect * unit;
    s.charHeight = kNoticeLetters * unit;
    s.height = s.charHeight;
    s.font = "default";
    s.colorize = true;
    s.primaryColor = 0xFFFFF1C4u;
    s.information = &layout;
    CalcText(line, s, layout);
    const NoticePlace place = PlayerNoticePlace(aspect, layout.totalWidth * kNoticeLetters);
    // A line longer than the view is lettered smaller to fit it.
    s.charHeight = place.letters * unit;
    s.height = s.charHeight;
    s.x = CameraGlobals::x + place.x * unit;
    s.y = CameraGlobals::y + place.y * unit;
    constexpr float kDepth = 200000.0f;
    s.z = kDepth + 1.0f;
    graphicsEngine.AddFrame(s.x, s.y, kDepth, place.width * unit, place.height * unit, 0.0f, Frame::white,
                            static_cast<int>(0xF0141428u));
    CalcText(line, s, layout);
    DrawTextA(line, s);
}

// The frame's buffer goes back; nothing drawn after the frame may reach it
// (its window may be gone by the next frame).
void EndFrame(State* state) {
    StateWindow* part = StateWindowOf(state);
    Buffer* buffer = part != nullptr ? part->takenBuffer : nullptr;
    if (buffer) DrawNotice(state);
    graphicsEngine.SetCurrentBuffer(nullptr);
    if (!buffer) return;
    buffer->cameraX = CameraGlobals::x;
    buffer->cameraY = CameraGlobals::y;
    buffer->cameraScale = CameraGlobals::r;
    buffer->Ready();
    part->takenBuffer = nullptr;
    FrameSignal::HandedOver();
}

void AbandonFrame(State* state) {
    graphicsEngine.SetCurrentBuffer(nullptr);
    StateWindow* part = StateWindowOf(state);
    if (part == nullptr) return;
    if (part->takenBuffer) part->takenBuffer->Ready();
    part->takenBuffer = nullptr;
}

int RenderHeight(const State* state) {
    GUI::GuiWindow* window = WindowOf(state);
    return window ? window->GetRenderHeight() : 0;
}

bool AnyWindowActive() { return WindowClass::GetActive(nullptr); }

GameArea CurrentGameArea() {
    GUI::GuiWindow* window = WindowOf(State::_currentState);
    if (!window) return GameArea{};
    // One reading: the render thread may resize the window between reads.
    return window->GetPictureArea();
}

// Whether this frame's keys and buttons were made in the current state's
// window (each frame's are all one window's); nothing when it took none.
std::optional<bool> FrameMadeHere() {
    std::uint32_t made = 0;
    if (!inputEngine.FrameWindow(made)) return std::nullopt;
    if (made == 0) return false;
    if (State::_currentState == nullptr) return true;
    GUI::GuiWindow* window = WindowOf(State::_currentState);
    return window != nullptr && window->GetWindow() != nullptr && window->GetWindow()->Id() == made;
}

}  // namespace

void InstallStateWindowHooks() {
    State::hooks.createWindow = &CreateWindow;
    State::hooks.destroyWindow = &DestroyWindow;
    State::hooks.beginFrame = &BeginFrame;
    State::hooks.endFrame = &EndFrame;
    State::hooks.abandonFrame = &AbandonFrame;
    State::hooks.renderHeight = &RenderHeight;
    State::hooks.anyWindowActive = &AnyWindowActive;
    GraphicsEngine::currentGameArea = &CurrentGameArea;
    // The input layer asks the windows whether input counts and where the
    // cursor lies in game units.
    // Keys and buttons count in the window they were made in (a click in
    // one window and a click in the next, faster than the frames, each act
    // where they were made); with none this frame, where the keyboard is.
    inputHooks.windowActive = [] {
        const std::optional<bool> here = FrameMadeHere();
        return here ? *here : State::Active();
    };
    inputHooks.activeWindow = [] { return WindowClass::ActiveWindowId(); };
    // A let-go comes to the window its press was made in, also after the
    // keyboard went to another program: there the window had the input.
    inputHooks.windowWasActive = [] { return State::WasActive() || FrameMadeHere().value_or(false); };
    inputHooks.screenToGame = [](int x, int y, float* gx, float* gy) { graphicsEngine.ScreenToGame(x, y, *gx, *gy); };
}

NoticePlace PlayerNoticePlace(float aspect, float lettersWidth) {
    const float margin = kNoticeLetters * 0.6f;
    float letters = kNoticeLetters;
    if (lettersWidth + 2.0f * margin > aspect && lettersWidth > 0.0f)
        letters = std::max(kNoticeLetters * 0.6f, kNoticeLetters * (aspect - 2.0f * margin) / lettersWidth);
    const float width = std::min(aspect, lettersWidth * letters / kNoticeLetters + 2.0f * margin);
    const float height = kNoticeLetters * 1.5f;
    return NoticePlace{0.0f, 0.5f - height * 0.5f, width, height, letters};
}
