#include "platform/window/GuiWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/Game.h"
#include "framework/GameVariables.h"
#include "framework/Level.h"
#include "framework/Progress.h"
#include "framework/StartupTrace.h"
#include "framework/State.h"
#include "platform/graphics/GLTexture.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/input/InputHooks.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/window/GuiManager.h"
#include "platform/window/StateWindows.h"
#include "platform/window/WindowPlacement.h"

namespace GUI {

namespace {
constexpr std::uint32_t ACTIVE_BORDER = 0xFF424233u;
constexpr std::uint32_t BUTTON_IDLE = 0xFF7F7F7Fu;
constexpr std::uint32_t BUTTON_HOVER = 0xFFFFFFFFu;

SDL_Rect PrimaryScreen() {
    SDL_Rect screen{0, 0, 1280, 720};
    SDL_GetDisplayBounds(0, &screen);
    return screen;
}

// The usable area of the display that holds the point, or of the primary one.
SDL_Rect MonitorAt(int x, int y) {
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        const SDL_Point point{x, y};
        if (SDL_PointInRect(&point, &bounds)) {
            SDL_Rect usable = bounds;
            SDL_GetDisplayUsableBounds(i, &usable);
            return usable;
        }
    }
    SDL_Rect usable = PrimaryScreen();
    SDL_GetDisplayUsableBounds(0, &usable);
    return usable;
}

// Fits a size to an aspect by shrinking the dimension that is too large.
void FitToAspect(int& width, int& height, float aspect) {
    if (aspect <= 0.0f || height <= 0) return;
    const float current = static_cast<float>(width) / static_cast<float>(height);
    if (current > aspect)
        width = static_cast<int>(static_cast<float>(height) * aspect);
    else
        height = static_cast<int>(static_cast<float>(width) / aspect);
}
}  // namespace

GuiWindow::GuiWindow(std::atomic<bool>& isVisible) : visible(isVisible) {}

GuiWindow::~GuiWindow() {
    delete renderTarget;
    renderTarget = nullptr;
    if (window) {
        window->DeleteWindow();
        delete window;
        window = nullptr;
    }
}

std::uint32_t GuiWindow::Pack(float r, float g, float b, float a) {
    auto channel = [](float v) { return static_cast<std::uint32_t>(static_cast<int>(v * 255.0f)) & 0xFFu; };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

void GuiWindow::SetupGuiWindow(int width, int height, int x, int y, bool active, bool rounded,
                               const std::string& title) {
    name = title;
    window = new WindowClass(width, height, x, y, active, rounded, title);
    std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
    NoteFittedSize(width, height);
    renderTarget->offsetX = 10;
    renderTarget->offsetY = 30;
    renderTarget->width = width;
    renderTarget->height = height;
    renderTarget->Refresh();
    Publish();
}

void GuiWindow::Publish() {
    Published p;
    p.areaX = renderTarget->offsetX;
    p.areaY = renderTarget->offsetY;
    p.areaWidth = renderTarget->width;
    p.areaHeight = renderTarget->height;
    p.savedRenderWidth = savedRenderWidth;
    p.savedRenderHeight = savedRenderHeight;
    p.resolution = resolution;
    p.fullScreen = fullScreen.load();
    p.rounded = window != nullptr && window->GetRounded();
    published.Store(p);
}

void GuiWindow::SetSize(int width, int height, bool keepWindow, bool keepRenderTarget) {
    std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
    Resize(width, height, keepWindow, keepRenderTarget);
    Publish();
}

void GuiWindow::SetRenderTargetSize(int width, int height) {
    std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
    renderTarget->width = width;
    renderTarget->height = height;
    Publish();
}

SDL_Rect GuiWindow::WorkArea() const {
    const WindowClass* around = ownerWindow != nullptr ? ownerWindow->GetWindow() : window;
    return MonitorAt(around->GetXpos() + around->GetWidth() / 2, around->GetYpos() + around->GetHeight() / 2);
}

void GuiWindow::Resize(int width, int height, bool keepWindow, bool keepRenderTarget) {
    int windowWidth = keepWindow ? window->GetWidth() : width + 20;
    int windowHeight = keepWindow ? window->GetHeight() : height + 40;
    if (!keepRenderTarget) {
        renderTarget->width = width;
        renderTarget->height = height;
    }
    // A window the program sizes never opens larger than the desktop's work
    // area: its frame, title and close button stay on the screen, and the
    // picture is fitted inside the smaller frame on the next update.
    bool shrunk = false;
    if (!keepWindow) {
        const SDL_Rect area = WorkArea();
        shrunk = windowWidth > area.w || windowHeight > area.h;
        windowWidth = std::min(windowWidth, area.w);
        windowHeight = std::min(windowHeight, area.h);
        if (shrunk && !keepRenderTarget) {
            renderTarget->width = std::max(1, windowWidth - 20);
            renderTarget->height = std::max(1, windowHeight - 40);
        }
        askedWidth.store(windowWidth);
        askedHeight.store(windowHeight);
    }
    renderTarget->Refresh();
    PlaceCentred(windowWidth, windowHeight);
    NoteFittedSize(shrunk ? 0 : windowWidth, shrunk ? 0 : windowHeight);
}

void GuiWindow::PlaceCentred(int windowWidth, int windowHeight) {
    if (ownerWindow != nullptr) {
        PlaceBesideOwner(windowWidth, windowHeight);
        return;
    }
    const SDL_Rect area = WorkArea();
    window->Place(area.x + (area.w - windowWidth) / 2, area.y + (area.h - windowHeight) / 2, windowWidth, windowHeight);
}

void GuiWindow::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
    const SDL_Rect area = WorkArea();
    width = std::min(width, area.w);
    height = std::min(height, area.h);
    askedWidth.store(width);
    askedHeight.store(height);
    playerWidth.store(width);
    playerHeight.store(height);
    PlaceCentred(width, height);
    // The game area is fitted to the new frame on the next update.
    NoteFittedSize(0, 0);
    Publish();
}

bool GuiWindow::PlayerSize(int& width, int& height) const {
    width = playerWidth.load();
    height = playerHeight.load();
    return width > 0 && height > 0;
}

// A window another one opened: first beside it, clear of the program's
// other windows, on the owner's display; afterwards where it stands, kept
// inside that display.
void GuiWindow::PlaceBesideOwner(int windowWidth, int windowHeight) {
    const WindowClass* ownerClass = ownerWindow->GetWindow();
    const WindowBox owner{ownerClass->GetXpos(), ownerClass->GetYpos(), ownerClass->GetWidth(),
                          ownerClass->GetHeight()};
    const SDL_Rect area = MonitorAt(owner.x + owner.width / 2, owner.y + owner.height / 2);
    const WindowBox screen{area.x, area.y, area.w, area.h};
    WindowBox place{window->GetXpos(), window->GetYpos(), windowWidth, windowHeight};
    if (!placedBesideOwner) {
        std::vector<WindowBox> others;
        for (GuiWindow* other : guiManager.Windows()) {
            const WindowClass* w = other != this ? other->GetWindow() : nullptr;
            if (w != nullptr) others.push_back({w->GetXpos(), w->GetYpos(), w->GetWidth(), w->GetHeight()});
        }
        place = PlaceBeside(owner, windowWidth, windowHeight, screen, others);
        placedBesideOwner = true;
    } else {
        place.x = std::max(screen.x, std::min(place.x, screen.x + screen.width - windowWidth));
        place.y = std::max(screen.y, std::min(place.y, screen.y + screen.height - windowHeight));
    }
    window->Place(place.x, place.y, windowWidth, windowHeight);
}

// The window's place is the system's (atomics); the game area's offset is
// read as published.
void GuiWindow::SetPos(int x, int y) {
    const Published p = published.Load();
    window->SetPos(x - p.areaX, y - p.areaY);
}

void GuiWindow::SetTitle(const std::string& title) {
    std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
    window->SetTitle(title);
}

// The render thread changes the geometry when it takes a window into or out
// of full screen, holding FreeCritical for its whole turn; the game thread
// reads the published copy and so never waits for that turn.
WindowGeometry GuiWindow::Geometry() const {
    const Published p = published.Load();
    WindowGeometry g;
    g.x = window->GetXpos();
    g.y = window->GetYpos();
    g.width = window->GetWidth();
    g.height = window->GetHeight();
    g.areaX = p.areaX;
    g.areaY = p.areaY;
    g.areaWidth = p.areaWidth;
    g.areaHeight = p.areaHeight;
    g.renderHeight = IsFullScreenWanted() ? p.savedRenderHeight : p.areaHeight;
    g.resolution = p.resolution;
    g.fullScreen = p.fullScreen;
    return g;
}

int GuiWindow::GetX() const { return GetPictureArea().left; }
int GuiWindow::GetY() const { return GetPictureArea().top; }
int GuiWindow::GetWidth() const { return GetPictureArea().width; }
int GuiWindow::GetHeight() const { return GetPictureArea().height; }

// Full screen changes the corners on the render thread.
void GuiWindow::SetRounded(bool value) {
    std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
    window->SetRounded(value);
    Publish();
}

bool GuiWindow::IsRounded() const { return published.Load().rounded; }

bool GuiWindow::IsFullScreenWanted() const { return fullScreenWanted.load(); }

int GuiWindow::GetRenderWidth() const {
    const Published p = published.Load();
    return IsFullScreenWanted() ? p.savedRenderWidth : p.areaWidth;
}

int GuiWindow::GetRenderHeight() const {
    const Published p = published.Load();
    return IsFullScreenWanted() ? p.savedRenderHeight : p.areaHeight;
}

// The hit tests run on the game thread every frame: the window's place from
// its atomics, the game area as published, no lock.
bool GuiWindow::IsMouseInsideWindow(int x, int y) const {
    const int left = window->GetXpos(), top = window->GetYpos();
    return x >= left && x <= left + window->GetWidth() && y >= top && y <= top + window->GetHeight();
}

bool GuiWindow::IsMouseInsideGuiWindow(int x, int y) const {
    const WindowGeometry g = Geometry();
    const PictureRect area = GameAreaBox(g);
    const int left = g.x + area.x, top = g.y + area.y;
    return x >= left && x <= left + area.width && y >= top && y <= top + area.height;
}

bool GuiWindow::IsMouseInsideMoveSection(int, int y) const {
    const int top = window->GetYpos();
    return y >= top + 10 && y <= top + 30;
}

bool GuiWindow::IsMouseInsideCloseButton(int x, int y) const {
    const int right = window->GetXpos() + window->GetWidth(), top = window->GetYpos();
    return x >= right - 30 && x <= right - 10 && y >= top + 5 && y <= top + 25;
}

bool GuiWindow::IsMouseInsideMinButton(int x, int y) const {
    const int right = window->GetXpos() + window->GetWidth(), top = window->GetYpos();
    return x >= right - 60 && x <= right - 40 && y >= top + 5 && y <= top + 25;
}

RESIZE_SIDE GuiWindow::IsMouseResizingLocation(int xi, int yi) const {
    const float x = static_cast<float>(xi), y = static_cast<float>(yi);
    const float L = window->GetXf(), T = window->GetYf();
    const float R = L + window->GetWidthf(), B = T + window->GetHeightf();
    const float m = static_cast<float>(resizeMargin);
    if (R - m < x && x < R && B - m < y && y < B) return RESIZE_BOTTOM_RIGHT;
    if (R - m < x && x < R && T < y && y < T + m) return RESIZE_TOP_RIGHT;
    if (L < x && x < L + m && B - m < y && y < B) return RESIZE_BOTTOM_LEFT;
    if (L < x && x < L + m && T < y && y < T + m) return RESIZE_TOP_LEFT;
    if (L - m < x && x < L + m && T < y && y < B) return RESIZE_LEFT;
    if (R - m < x && x < R + m && T < y && y < B) return RESIZE_RIGHT;
    if (L < x && x < R && T - m < y && y < T + m) return RESIZE_TOP;
    if (L < x && x < R && B - m < y && y < B + m) return RESIZE_BOTTOM;
    return RESIZE_NONE;
}

void GuiWindow::ResolveResizing(RESIZE_SIDE side) {
    const int dx = mouseX - previousMouseX, dy = mouseY - previousMouseY;
    int x = window->GetXpos(), y = window->GetYpos(), w = window->GetWidth(), h = window->GetHeight();
    const bool left = side == RESIZE_LEFT || side == RESIZE_TOP_LEFT || side == RESIZE_BOTTOM_LEFT;
    const bool right = side == RESIZE_RIGHT || side == RESIZE_TOP_RIGHT || side == RESIZE_BOTTOM_RIGHT;
    const bool top = side == RESIZE_TOP || side == RESIZE_TOP_LEFT || side == RESIZE_TOP_RIGHT;
    const bool bottom = side == RESIZE_BOTTOM || side == RESIZE_BOTTOM_LEFT || side == RESIZE_BOTTOM_RIGHT;
    if (left) {
        x += dx;
        w -= dx;
    }
    if (right) w += dx;
    if (top) {
        y += dy;
        h -= dy;
    }
    if (bottom) h += dy;
    window->Place(x, y, w, h);
    SetSize(w - 20, h - 40, false, false);
    playerWidth.store(window->GetWidth());
    playerHeight.store(window->GetHeight());
}

// Only the game thread changes the wish; the render thread carries it out.
// The player's choice is kept on the disk before the render thread may carry
// it out: a change the player has seen is on the disk, so a crash or a
// SIGTERM right after keeps it.
void GuiWindow::ToggleFullScreen() {
    const bool full = !fullScreenChosen.load();
    fullScreenChosen.store(full);
    fullScreenChoiceGiven.store(true);
    Progress::KeepWindowChoice();
    fullScreenWanted.store(full);
}

void GuiWindow::SetResolution(float value) {
    std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
    resolution = value;
    Publish();
}

void GuiWindow::ShowWindow() {
    window->ShowWindow();
    window->Activate();
    shown = true;
}

void GuiWindow::HideWindow() {
    window->HideWindow();
    shown = false;
    presented.Store(Presented{});
}

void GuiWindow::Update(float) {
    if (freed) return;
    WindowInput input;
    input.mouseX = Mouse.GetScreenX();
    input.mouseY = Mouse.GetScreenY();
    input.leftDown = Mouse.Pressed(0);
    input.leftClicked = Mouse.Triggered(0);
    input.madeHere = inputHooks.windowActive();
    // Alt+F4 closes the window, as a desktop's close does; where no window
    // manager takes it first, the keys reach the window itself.
    ReadWindowKeys(Keyboard, input);
    input.stretchSwitch = GetMyGame() != nullptr ? GameVars().resolutionAuto : stretchPixels;
    UpdateWith(input);
}

void ReadWindowKeys(const Keyboard_& keyboard, WindowInput& input) {
    input.closeKeys = keyboard.Chord(DIK_LMENU, DIK_F4) || keyboard.Chord(DIK_RMENU, DIK_F4);
    input.toggleFullScreen = keyboard.Triggered(DIK_F4) && !input.closeKeys;
}

void GuiWindow::UpdateWith(const WindowInput& input) {
    if (freed) return;
    // The window manager's close button, and Alt+F4, count as a click on our own.
    if ((window != nullptr && window->TakeCloseRequest()) || input.closeKeys) CloseClicked(owner);
    closeColor.store(BUTTON_IDLE);
    minimizeColor.store(BUTTON_IDLE);
    mBorderColor.store(GetActive() ? ACTIVE_BORDER : chosenBorderColor);
    previousMouseX = mouseX;
    previousMouseY = mouseY;
    mouseX = input.mouseX;
    mouseY = input.mouseY;
    if (input.toggleFullScreen) ToggleFullScreen();
    if (input.stretchSwitch != stretchPixels) ApplyStretch(!stretchPixels);
    FollowSystemSize();
    const bool wanted = IsFullScreenWanted();
    const bool click = input.leftClicked;
    // A frame that takes a press has the pointer where it was made (the
    // input queue gives it no motion after the press): the press is judged
    // there, and a move or a resize it starts follows the pointer from there.
    if (!wanted && (GetActive() || input.madeHere)) {
        if (IsMouseInsideWindow(mouseX, mouseY)) {
            cursorStatus.store(CURSOR_FRAME);
            bool testMore = true;
            if (IsMouseInsideCloseButton(mouseX, mouseY)) {
                closeColor.store(BUTTON_HOVER);
                if (click) CloseClicked(owner);
                testMore = !click;
            }
            if (testMore && IsMouseInsideMinButton(mouseX, mouseY)) {
                minimizeColor.store(BUTTON_HOVER);
                if (click) window->Minimize();
                testMore = !click;
            }
            if (!testMore) {
                // The close and minimise buttons start no move.
            } else if (!resizable) {
                if (IsMouseResizingLocation(mouseX, mouseY) != RESIZE_NONE && click) moving = true;
            } else {
                if (!resizing) resizeSide = IsMouseResizingLocation(mouseX, mouseY);
                if (resizeSide != RESIZE_NONE) {
                    if (click) resizing = true;
                    testMore = false;
                }
            }
            if (testMore) {
                if (IsMouseInsideMoveSection(mouseX, mouseY)) {
                    if (click) moving = true;
                } else if (IsMouseInsideGuiWindow(mouseX, mouseY)) {
                    cursorStatus.store(CURSOR_GAME);
                }
            }
            // The motion that brought the pointer to the press, taken in the
            // same frame, carries nothing.
            if (click && (moving || resizing)) {
                previousMouseX = mouseX;
                previousMouseY = mouseY;
            }
        } else {
            cursorStatus.store(CURSOR_OUTSIDE);
        }
    }
    if (wanted) cursorStatus.store(CURSOR_GAME);
    // A resize re-creates the render target the render thread draws into, so
    // it waits for FreeCritical; a move only asks the system to move the
    // window, whose place is atomics.
    if (resizing) {
        std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
        ResolveResizing(resizeSide);
    }
    if (moving && (mouseX != previousMouseX || mouseY != previousMouseY))
        window->SetPos(window->GetXpos() + mouseX - previousMouseX, window->GetYpos() + mouseY - previousMouseY);
    // A move or a resize ends only after the let-go's frame has carried it to
    // where the button came up: the motion before the let-go may come in its
    // frame.
    if (!input.leftDown) {
        moving = resizing = false;
        resizeSide = RESIZE_NONE;
    }
    previousMouseX = mouseX;
    previousMouseY = mouseY;
}

void GuiWindow::FollowSystemSize() {
    // Cheap checks first: nearly every frame finds the window at the size
    // the game area was last fitted to, and takes no lock.
    auto changed = [this] {
        if (resizing || IsFullScreenWanted() || fullScreen.load()) return false;
        return window->GetWidth() != fittedWidth.load() || window->GetHeight() != fittedHeight.load();
    };
    if (!changed()) return;
    std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
    // The render thread may have begun a full-screen change meanwhile.
    if (!changed()) return;
    const WindowGeometry g = Geometry();
    NoteFittedSize(g.width, g.height);
    // Another size than the program gave it: the player's (a window
    // manager's resize or maximise, another program's), kept for later runs.
    if (g.width != askedWidth.load() || g.height != askedHeight.load()) {
        playerWidth.store(g.width);
        playerHeight.store(g.height);
    }
    // The game area takes the picture's size as the frame now places it, so
    // that it is drawn at the size it is shown, pixel for pixel.
    const PictureRect picture = PlacePicture(g);
    if (picture.width <= 0 || picture.height <= 0) return;
    renderTarget->width = picture.width;
    renderTarget->height = picture.height;
    renderTarget->Refresh();
    Publish();
}

void GuiWindow::NoteFittedSize(int width, int height) {
    fittedWidth.store(width);
    fittedHeight.store(height);
}

void GuiWindow::ApplyStretch(bool stretch) {
    stretchPixels = stretch;
    if (!fullScreen.load()) return;
    std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
    // The window stays on the screen and active (see HandleFullscreen); its
    // picture is presented anew at its new size.
    presented.Store(Presented{});
    // Stretched pixels: a small image scaled up to the screen; otherwise
    // as many pixels as the screen has.
    int width = stretch ? 853 : window->GetWidth();
    int height = stretch ? 480 : window->GetHeight();
    if (width < renderTarget->width || height < renderTarget->height) FitToAspect(width, height, resolution);
    renderTarget->width = width;
    renderTarget->height = height;
    renderTarget->offsetX = (window->GetWidth() - width) / 2;
    renderTarget->offsetY = (window->GetHeight() - height) / 2;
    renderTarget->Refresh();
    Publish();
}

void GuiWindow::Render() {
    if (freed) return;
    // A window destroyed from outside is drawn no more.
    if (!window->StillThere()) {
        shown = false;
        presented.Store(Presented{});
        return;
    }
    if (renderTarget->updated && visible.load()) {
        if (!shown) window->Activate();
        const GameArea area = RenderHelper(fullScreen.load());
        if (!shown) {
            window->ShowWindow();
            window->Activate();
        }
        shown = visible.load();
        if (shown && !presented.Load().shown) {
            // The system reports a window's showing (the pointer entering
            // it where the pointer is, the focus) as events the window
            // thread takes on its next turn; a request is carried out at the
            // end of a turn, so once this one is, they have been taken.
            WindowData taken;
            taken.kind = WINDOW_NONE;
            WindowClass::SendWinMessage(&taken);
        }
        presented.Store(Presented{area, shown});
    } else if (shown) {
        // Hidden until its state draws again; the request is sent only when
        // the window is on screen, so a hidden window costs the render turn
        // nothing.
        HideWindow();
    }
}

bool GuiWindow::OnScreen() const {
    const Presented p = presented.Load();
    return p.shown && p.area == GetPictureArea();
}

GameArea GuiWindow::RenderHelper(bool full, bool present) {
    if (!window) return GameArea{};
    WindowGeometry g = Geometry();
    g.fullScreen = full;
    const GameArea drawnAt = PictureArea(g);
    if (resolution < 0.0f || !window->GetHwnd()) return drawnAt;
    GraphicsEngine& engine = graphicsEngine;
    const int W = g.width, H = g.height;
    engine.SetWindowTarget(window->GetHwnd(), W, H);
    // A full-screen picture whose shape is not the screen's has opaque black
    // bars beside it; a framed window has its frame colour around the game area.
    engine.Clear(full ? 0xFF000000u : mBorderColor.load(), false);
    if (!full) {
        const PictureRect area = GameAreaBox(g);
        engine.SetViewport(area.x, area.y, area.width, area.height);
        engine.Clear(mGameAreaColor.load(), false);
    }
    const PictureRect picture = PlacePicture(g);
    if (picture.width <= 0 || picture.height <= 0) return drawnAt;
    engine.SetViewport(picture.x, picture.y, picture.width, picture.height);
    engine.RenderTexture(renderTarget->GetTexture(), picture.width, picture.height, full);
    if (!IsFullScreenWanted()) {
        engine.SetViewport(W - 30, 5, 20, 20);
        engine.DrawChromePicture("exit", closeColor.load());
        engine.SetViewport(W - 60, 5, 20, 20);
        engine.DrawChromePicture("minimize", minimizeColor.load());
        engine.DrawChromeTitle(window->GetTitle(), 15, 2, 25);
    }
    if (present) {
        engine.Present(window->GetHwnd());
        TraceStartup("first screen shown");
    }
    return drawnAt;
}

void GuiWindow::HandleFullscreen() {
    const bool wanted = IsFullScreenWanted();
    if (wanted == fullScreen.load()) return;
    std::lock_guard<WatchedMutex> lock(GuiManager::FreeCritical);
    // The window is moved and sized where it stands, never hidden meanwhile:
    // a window taken off the screen under a held button loses the button's
    // let-go (the system sends it nowhere), and the next click on the
    // program would then read as the button still held, and be lost. It is
    // shown, raised and activated again with its first picture at the new
    // place, and on the screen as a person sees it once that is presented.
    presented.Store(Presented{});
    if (wanted) {
        const SDL_Rect monitor =
            MonitorAt(window->GetXpos() + window->GetWidth() / 2, window->GetYpos() + window->GetHeight() / 2);
        savedWidth = window->GetWidth();
        savedHeight = window->GetHeight();
        savedX = monitor.x + (monitor.w - savedWidth) / 2;
        savedY = monitor.y + (monitor.h - savedHeight) / 2;
        savedRenderWidth = renderTarget->width;
        savedRenderHeight = renderTarget->height;
        window->SetRounded(false);
        int renderWidth = renderTarget->width, renderHeight = renderTarget->height;
        if (monitor.w < renderWidth || monitor.h < renderHeight) {
            renderWidth = std::min(renderWidth, monitor.w);
            renderHeight = std::min(renderHeight, monitor.h);
            FitToAspect(renderWidth, renderHeight, resolution);
        }
        Resize(renderWidth, renderHeight, true, false);
        window->Place(monitor.x, monitor.y, monitor.w, monitor.h);
        NoteFittedSize(monitor.w, monitor.h);
        renderTarget->offsetX = (monitor.w - renderWidth) / 2;
        renderTarget->offsetY = (monitor.h - renderHeight) / 2;
    } else {
        window->SetRounded(true);
        Resize(savedRenderWidth, savedRenderHeight, true, false);
        window->Place(savedX, savedY, savedWidth, savedHeight);
        NoteFittedSize(savedWidth, savedHeight);
        renderTarget->offsetX = 10;
        renderTarget->offsetY = 30;
    }
    shown = false;
    fullScreen.store(wanted);
    Publish();
}

void GuiWindow::OnLostDevice() { renderTarget->Release(); }
void GuiWindow::OnReset() { renderTarget->Refresh(); }

}  // namespace GUI
