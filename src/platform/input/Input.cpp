#include "platform/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "framework/Framerate.h"
#include "framework/Quit.h"
#include "framework/Time.h"
#include "platform/input/InputHooks.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/XBox.h"

Input_ inputEngine;

namespace {
// The Wii remote's button bits as the menus read them, the remote held sideways.
constexpr std::uint16_t kRemoteUp = 0x0002, kRemoteDown = 0x0001, kRemoteLeft = 0x0008, kRemoteRight = 0x0004,
                        kRemoteOne = 0x0200, kRemoteTwo = 0x0100, kRemotePlus = 0x0010, kRemoteHome = 0x8000,
                        kRemoteA = 0x0800;

bool Remote(std::uint16_t mask) { return (inputHooks.remoteButtons() & mask) != 0; }

// SDL's mouse buttons in the program's numbering: 0 left, 1 right, 2 middle, then the side buttons.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// A window-relative position in screen pixels (tests send events without a window).
void ToScreen(Uint32 windowID, int x, int y, int* sx, int* sy) {
    int wx = 0, wy = 0;
    if (windowID) {
        if (SDL_Window* w = SDL_GetWindowFromID(windowID)) SDL_GetWindowPosition(w, &wx, &wy);
    }
    *sx = wx + x;
    *sy = wy + y;
}

// An event's moment on the program's clock: the display library stamps each
// event as it reads it, however long the event then waits to be handed
// over. One given without a stamp (a script's, a test's) happens now.
std::uint32_t Moment(Uint32 stamp) {
    const std::uint32_t now = SystemTimeMs();
    if (stamp == 0) return now;
    return now - (SDL_GetTicks() - stamp);
}
}  // namespace

bool Input_::Init() {
    ForgetQueuedInput();
    bool ok = Keyboard.Init();
    ok = ok && Mouse.Init();
    ok = ok && inputHooks.remoteInit();
    ok = ok && XBox.Init();
    (void)ok;
    InitDIKMap();
    if (inputThread.joinable()) return true;  // already running
    threadFinished.store(false);
    inputThread = std::thread([] {
        Execute(nullptr);
        inputEngine.threadFinished.store(true);
    });
    return true;
}

unsigned long Input_::Execute(void*) {
    Framerate framerate("Input Loop", 120);
    while (!Quitting.load()) {
        framerate.StartFRC();
        inputEngine.InternalUpdate();
        framerate.EndFRC();
    }
    return 0;
}

void Input_::InternalUpdate() {
    // The keyboard and the mouse are not polled: their events join the
    // queue as they come (HandleEvent).
    inputHooks.remoteUpdate();
    XBox.Update();
}

void Input_::GameUpdate() {
    std::vector<InputEvent> frame;
    std::array<bool, InputQueue::kKeys> stillDown{};
    {
        std::lock_guard<std::recursive_mutex> hold(Critical);
        frame = queue.TakeFrame();
        // A held key repeats only while the window thread reads the display
        // and has seen no let-go of it since a read after its press.
        if (queue.Reads() != readsSeen) {
            readsSeen = queue.Reads();
            framesSinceRead = 0;
        } else if (framesSinceRead < kFramesWithoutRead) {
            ++framesSinceRead;
        }
        const bool reading = !queue.Reading() || framesSinceRead < kFramesWithoutRead;
        for (int k = 0; k < InputQueue::kKeys; ++k)
            stillDown[k] = reading && queue.KnownDown(static_cast<unsigned char>(k));
    }
    frameHasWindow = false;
    for (const InputEvent& e : frame)
        if (e.IsKey() || e.IsButton()) {
            frameHasWindow = true;
            frameWindow = e.window;
            break;
        }
    Keyboard.GetStateFromStream(frame, &stillDown);
    Mouse.GetStateFromStream(frame);
}

void Input_::Reset() {
    Mouse.Reset();
    Keyboard.Reset();
    // Nothing the frame took reads as new for the rest of it. What is still
    // queued came after it and nobody has seen it: it comes in the next
    // frames, but a key pressed before a screen loads types in its first
    // frame and presses none of its keys.
    Keyboard.ForgetFrame();
    Mouse.ForgetFrame();
    frameHasWindow = false;
    std::lock_guard<std::recursive_mutex> hold(Critical);
    queue.MarkBeforeReset();
}

bool Input_::FrameWindow(std::uint32_t& window) const {
    window = frameWindow;
    return frameHasWindow;
}

void Input_::KeysGoTo(std::uint32_t window) {
    std::lock_guard<std::recursive_mutex> hold(Critical);
    queue.KeysGoTo(window);
}

void Input_::ForgetQueuedInput() {
    std::lock_guard<std::recursive_mutex> hold(Critical);
    queue.Clear();
    pointerReported = reportedMotionQueued = reportedAtGiven = displayClockKnown = false;
    std::fill(std::begin(codeDown), std::end(codeDown), false);
    pressedCode = -1;
    readsSeen = 0;
    framesSinceRead = 0;
}

void Input_::DisplayKey(bool down, unsigned keycode) {
    std::lock_guard<std::recursive_mutex> hold(Critical);
    reportedMotionQueued = false;
    pressedCode = -1;
    if (keycode >= std::size(codeDown)) return;
    if (down) {
        // Its key is told by the library's event that follows.
        pressedCode = static_cast<int>(keycode);
        pressedRepeats = codeDown[keycode];
        codeDown[keycode] = true;
        return;
    }
    codeDown[keycode] = false;
    // A key never seen pressed (held as the program started, or pressed in
    // another program) lets go through the library's event, if it sends one.
    if (const unsigned char key = keyOfCode[keycode]) queue.Key(key, false, false, 0, false);
}

void Input_::DisplayRead() {
    std::lock_guard<std::recursive_mutex> hold(Critical);
    queue.Read();
}

unsigned Input_::DisplayEvent(bool pointer, bool motion, int x, int y, int buttons, std::uint32_t displayTime) {
    std::lock_guard<std::recursive_mutex> hold(Critical);
    reportedAtGiven = displayTime != 0;
    if (reportedAtGiven) {
        // Taken once: moments on the display's clock keep their distances
        // on the program's. Again only if the two clocks have come apart by
        // far more than any lag (a display restarted, a clock set).
        const std::uint32_t behind = SystemTimeMs() - displayTime;
        const std::int32_t drift = static_cast<std::int32_t>(behind - displayClockBehind);
        if (!displayClockKnown || drift > kClocksApartMs || drift < -kClocksApartMs) displayClockBehind = behind;
        displayClockKnown = true;
        reportedAt = displayTime + displayClockBehind;
    }
    // Buttons the display says are up before this report, whose let-go
    // never came: up where the pointer was last seen, before it moves on.
    unsigned letGo = 0;
    if (buttons >= 0)
        for (unsigned char b = 0; b < 3; ++b)
            if ((static_cast<unsigned>(buttons) >> b & 1u) == 0 && queue.ButtonDown(b)) {
                queue.Button(b, false, queuedX, queuedY);
                letGo |= 1u << b;
            }
    // The library's motion event for the last reported motion, if it made
    // one, came before this report; the library's event for a reported key
    // press too.
    reportedMotionQueued = false;
    pressedCode = -1;
    if (!pointer) return letGo;
    // The movement is counted from where the pointer was last seen; the
    // first report knows of no earlier place.
    const bool first = !pointerReported;
    const int fromX = first ? x : queuedX, fromY = first ? y : queuedY;
    pointerReported = true;
    reportedX = queuedX = x;
    reportedY = queuedY = y;
    if (!motion) return letGo;
    if (first || x != fromX || y != fromY) queue.Motion(x, y, x - fromX, y - fromY);
    reportedMotionQueued = true;
    return letGo;
}

std::size_t Input_::QueuedEvents() {
    std::lock_guard<std::recursive_mutex> hold(Critical);
    return queue.Size();
}

void Input_::Free() {
    if (inputThread.joinable() && threadFinished.load()) inputThread.join();
    Mouse.Free();
    Keyboard.Free();
    ForgetQueuedInput();
    inputHooks.remoteFree();
    // A pad is only closed once nothing polls it any more.
    if (!inputThread.joinable()) XBox.Free();
}

void Input_::JoinThread() {
    if (inputThread.joinable()) inputThread.join();
}

void Input_::DetachThread() {
    if (inputThread.joinable()) inputThread.detach();
}

void Input_::HandleEvent(const SDL_Event& event, bool fromDisplay) {
    // Asked before the lock: the window layer's answer takes its own.
    const std::uint32_t window = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
                                         event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP
                                     ? inputHooks.activeWindow()
                                     : 0;
    std::lock_guard<std::recursive_mutex> hold(Critical);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const unsigned char key = DikFromScancode(event.key.keysym.scancode);
            bool repeat = event.key.repeat != 0;
            std::uint32_t at = event.key.timestamp;
            if (fromDisplay && event.type == SDL_KEYDOWN && pressedCode >= 0) {
                // The press the display just reported: whether it repeats
                // is the display's word, and no let-go was folded into it.
                keyOfCode[pressedCode] = key;
                repeat = pressedRepeats;
                at = 0;
            }
            pressedCode = -1;
            if (key)
                queue.Key(key, event.type == SDL_KEYDOWN, repeat, at, (event.key.keysym.mod & KMOD_CAPS) != 0, window);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (fromDisplay && reportedMotionQueued) {
                reportedMotionQueued = false;
                break;
            }
            int sx, sy;
            ToScreen(event.motion.windowID, event.motion.x, event.motion.y, &sx, &sy);
            queue.Motion(sx, sy, event.motion.xrel, event.motion.yrel);
            queuedX = sx;
            queuedY = sy;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int sx = reportedX, sy = reportedY;
            if (!fromDisplay || !pointerReported)
                ToScreen(event.button.windowID, event.button.x, event.button.y, &sx, &sy);
            const int b = MouseButton(event.button.button);
            const std::uint32_t at = fromDisplay && reportedAtGiven ? reportedAt : Moment(event.button.timestamp);
            reportedAtGiven = false;
            if (b >= 0)
                queue.Button(static_cast<unsigned char>(b), event.type == SDL_MOUSEBUTTONDOWN, sx, sy, window, at);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int steps = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            queue.Wheel(steps * 120);
            break;
        }
        default: break;
    }
}

int Input_::GetMappedKey(int action) const {
    auto it = keyMap.find(action);
    return it == keyMap.end() ? 0 : it->second;
}

void Input_::SetMappedKey(int action, int key) { keyMap[action] = static_cast<unsigned char>(key & 0xFF); }

std::string Input_::GetMappedString(int key) const {
    auto it = DIKNameTable.find(key);
    if (it == DIKNameTable.end() || it->second.empty()) return "UNKNOWN";
    return it->second;
}

void Input_::InitDIKMap() {
    for (std::size_t i = 0; i < DIKNameCount; ++i) DIKNameTable[DIKNames[i].code] = DIKNames[i].name;
}

bool Input_::AnythingPressed() const {
    return Keyboard.AnyPressed() || Mouse.AnyPressed() || Remote(kRemoteA | kRemotePlus | kRemoteOne | kRemoteTwo) ||
           XBox.A() || XBox.B() || XBox.X() || XBox.Y() || XBox.Start();
}

bool Input_::AnythingTriggered() const { return Keyboard.AnyTriggered() || Mouse.AnyTriggered(); }

bool Input_::AnythingReleased() const { return Keyboard.AnyReleased() || Mouse.AnyReleased(); }

int Input_::UseCount() const { return std::max(Keyboard.UseCount(), Mouse.UseCount()); }

int Input_::LastUsed() const { return std::min(Keyboard.LastUsed(), Mouse.LastUsed()); }

bool Input_::EverUsed() const { return Keyboard.EverUsed() || Mouse.EverUsed(); }

bool Input_::SelectButtonPressed() const {
    return Keyboard.Pressed(DIK_RETURN) || Keyboard.Pressed(DIK_SPACE) || Remote(kRemoteTwo) || XBox.A();
}

bool Input_::PauseButtonPressed() const {
    return Keyboard.Pressed(DIK_RETURN) || Keyboard.Pressed(DIK_ESCAPE) || Keyboard.Pressed(DIK_P) ||
           Remote(kRemoteHome | kRemotePlus) || XBox.Start();
}

bool Input_::MenuPauseButtonPressed() const {
    return Keyboard.Pressed(DIK_ESCAPE) || Keyboard.Pressed(DIK_P) || Remote(kRemoteHome | kRemotePlus) || XBox.Start();
}

bool Input_::BackButtonPressed() const {
    return Keyboard.Pressed(DIK_ESCAPE) || Remote(kRemoteOne) || XBox.B() || XBox.Back();
}

namespace {
// An arrow key, or W, A, S or D, as a menu direction. Not while a text box
// holds the keyboard and took the frame's keys: there the arrows move its
// caret and the letters are typed, and the focus stays (a letter typed into
// the code block used to hand the focus to a scroll bar's arrow, which then
// led the pointer away from under the mouse). The letters not under Ctrl
// either: Ctrl with a letter is a command (the level editor's Ctrl+A
// selects all), also when the letter is still seen down after a quick Ctrl
// has gone up.
bool DirectionKey(unsigned char arrow, unsigned char letter) {
    if (Keyboard.TypingTaken()) return false;
    return Keyboard.Pressed(arrow) ||
           (Keyboard.Pressed(letter) && (Keyboard.PressModifiers(letter) & Keyboard_::kCtrl) == 0 &&
            !Keyboard.Pressed(DIK_LCONTROL) && !Keyboard.Pressed(DIK_RCONTROL));
}
}  // namespace

bool Input_::UpPressed() const {
    return DirectionKey(DIK_UP, DIK_W) || Remote(kRemoteUp) || XBox.LeftThumbY() > STICK_THRESHOLD || XBox.Up();
}

bool Input_::DownPressed() const {
    return DirectionKey(DIK_DOWN, DIK_S) || Remote(kRemoteDown) || XBox.LeftThumbY() < -STICK_THRESHOLD || XBox.Down();
}

bool Input_::LeftPressed() const {
    return DirectionKey(DIK_LEFT, DIK_A) || Remote(kRemoteLeft) || XBox.LeftThumbX() < -STICK_THRESHOLD || XBox.Left();
}

bool Input_::RightPressed() const {
    return DirectionKey(DIK_RIGHT, DIK_D) || Remote(kRemoteRight) || XBox.LeftThumbX() > STICK_THRESHOLD ||
           XBox.Right();
}
