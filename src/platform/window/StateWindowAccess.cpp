// The current state's window, reached through State's statics.
#include <algorithm>
#include <atomic>

#include "framework/State.h"
#include "platform/graphics/TripleBuffer.h"
#include "platform/window/GuiManager.h"
#include "platform/window/GuiWindow.h"
#include "platform/window/StateWindows.h"

namespace {

// The test runs' cap on a window's height (0: none).
std::atomic<int> heightCap{0};

// Every call below goes through this: the current state's window, or null when there is no current
// state or it has none, in which case setters do nothing and getters return 0, false or an empty
// title.
GUI::GuiWindow* Current() { return WindowOf(State::_currentState); }

// A new size loses the frames kept for the window; its layer targets take
// the new size.
void ResetDrawLists(int width, int height) {
    // The layer targets are resized and the kept frames dropped under one hold of ListCritical, so
    // no other holder of that lock sees layers of the new size beside frames of the old one.
    StateWindow* part = StateWindowOf(State::_currentState);
    if (!part || !part->renderData) return;
    std::lock_guard<WatchedMutex> lock(TripleBuffer::ListCritical);
    for (RenderTarget& layer : part->renderData->layerRenderTarget) {
        layer.width = width;
        layer.height = height;
        layer.Refresh();
    }
    part->renderData->ClearBuffers();
}

}  // namespace

// Zero or a negative value turns the cap off.
void CapWindowHeight(int pixels) { heightCap.store(pixels > 0 ? pixels : 0); }

// The window is sized and its shape set first; the draw lists then follow the same, possibly
// capped, size.
void State::SetSize(int width, int height) {
    GUI::GuiWindow* window = Current();
    if (!window) return;
    // The picture keeps the shape asked for, however small it is drawn.
    const float shape = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    // Worked example with a cap of 600 and 1920 by 1080 asked: width becomes 1920*600/1080 = 1066,
    // height 600, while the shape stays 1920/1080 rather than 1066/600. The product is taken in
    // long long so a large width times the cap cannot overflow int, and the width never drops
    // below 1.
    const int cap = heightCap.load();
    if (cap > 0 && height > cap) {
        width = std::max(1, static_cast<int>(static_cast<long long>(width) * cap / height));
        height = cap;
    }
    window->SetSize(width, height, false, false);
    // A zero or negative height leaves the window's shape as it was.
    if (height > 0) window->SetResolution(shape);
    ResetDrawLists(width, height);
}

// The window's own size, frame included; unlike SetSize, no height cap or draw-list reset applies.
void State::SetWindowSize(int width, int height) {
    if (GUI::GuiWindow* window = Current()) window->SetWindowSize(width, height);
}

// Both go through State::SetSize, so the cap, the shape and the draw-list reset apply to one-sided
// changes too.
void State::SetWidth(int width) { SetSize(width, GetRenderHeight()); }
void State::SetHeight(int height) { SetSize(GetRenderWidth(), height); }

void State::SetPos(int x, int y) {
    if (GUI::GuiWindow* window = Current()) window->SetPos(x, y);
}
void State::SetX(int x) {
    if (GUI::GuiWindow* window = Current()) window->SetX(x);
}
void State::SetY(int y) {
    if (GUI::GuiWindow* window = Current()) window->SetY(y);
}

void State::SetResolution(float resolution) {
    if (GUI::GuiWindow* window = Current()) window->SetResolution(resolution);
}
float State::GetResolution() {
    GUI::GuiWindow* window = Current();
    return window ? window->GetResolution() : 0.0f;
}

// These report where the picture lies on the screen as drawn, which can differ from the render
// target's size given to SetSize.
D3DXVECTOR2 State::GetSize() { return D3DXVECTOR2(static_cast<float>(GetWidth()), static_cast<float>(GetHeight())); }
int State::GetWidth() {
    GUI::GuiWindow* window = Current();
    return window ? window->GetWidth() : 0;
}
int State::GetHeight() {
    GUI::GuiWindow* window = Current();
    return window ? window->GetHeight() : 0;
}
D3DXVECTOR2 State::GetPos() { return D3DXVECTOR2(static_cast<float>(GetX()), static_cast<float>(GetY())); }
int State::GetX() {
    GUI::GuiWindow* window = Current();
    return window ? window->GetX() : 0;
}
int State::GetY() {
    GUI::GuiWindow* window = Current();
    return window ? window->GetY() : 0;
}
int State::GetRenderWidth() {
    GUI::GuiWindow* window = Current();
    return window ? window->GetRenderWidth() : 0;
}

void State::SetRounded(bool rounded) {
    if (GUI::GuiWindow* window = Current()) window->SetRounded(rounded);
}
bool State::IsRounded() {
    GUI::GuiWindow* window = Current();
    return window && window->IsRounded();
}
void State::SetTitle(const std::string& title) {
    if (GUI::GuiWindow* window = Current()) window->SetTitle(title);
}
std::string State::GetTitle() {
    GUI::GuiWindow* window = Current();
    return window ? window->GetTitle() : std::string();
}

// Flips only the current window's own flag; the game-wide switch that ApplyStretch follows is
// untouched.
void State::ToggleStretchPixels() {
    if (GUI::GuiWindow* window = Current()) window->SetStretchPixels(!window->GetStretchPixels());
}
bool State::IsStretchPixels() {
    GUI::GuiWindow* window = Current();
    return window && window->GetStretchPixels();
}
void State::ToggleFullscreen() {
    if (GUI::GuiWindow* window = Current()) window->ToggleFullScreen();
}
bool State::IsFullscreen() {
    GUI::GuiWindow* window = Current();
    return window && window->IsFullScreen();
}

void State::SetActive(bool active) {
    if (GUI::GuiWindow* window = Current()) window->SetActive(active);
}
void State::Activate() {
    if (GUI::GuiWindow* window = Current()) window->Activate();
}
void State::DeActivate() {
    if (GUI::GuiWindow* window = Current()) window->DeActivate();
}
// With no current state WindowOf gives null and windowActive is left as it was.
void State::UpdateActivity() {
    State* state = State::_currentState;
    if (GUI::GuiWindow* window = WindowOf(state)) state->windowActive = window->GetActive();
}
// GetActive with null asks about any window of the program, not one state's.
void State::UpdateAnyActivity() { wasAnyActive = WindowClass::GetActive(nullptr); }
// Without a current state the answer is whether any window is active; with one, only its own
// window counts, and a state without a window is inactive.
bool State::Active() {
    GUI::GuiWindow* window = Current();
    if (State::_currentState == nullptr) return WindowClass::GetActive(nullptr);
    return window && window->GetActive();
}
