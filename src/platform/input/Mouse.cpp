#include "platform/input/Mouse.h"

#include "platform/input/InputHooks.h"

Mouse_ Mouse;

bool Mouse_::Init() {
    moveX.store(0);
    moveY.store(0);
    moveZ.store(0);
    for (int b = 0; b < NUM_BUTTONS; ++b) {
        buttonDown[b].store(false);
        polledDown[b] = startDown[b] = 0;
        framePresses[b] = frameLetGos[b] = 0;
    }
    {
        std::lock_guard<std::mutex> hold(clickLock);
        pendingClicks.clear();
    }
    framesClicks.clear();
    whole = FrameAnswers{};
    showingStep = false;
    previous = current = pending = poll = MouseState{};
    taken = false;
    Reset();
    return true;
}

void Mouse_::DeviceMove(int dx, int dy) {
    moveX.fetch_add(dx, std::memory_order_relaxed);
    moveY.fetch_add(dy, std::memory_order_relaxed);
}

void Mouse_::DeviceWheel(int dz) { moveZ.fetch_add(dz, std::memory_order_relaxed); }

void Mouse_::DeviceButton(unsigned char button, bool down) {
    if (button >= NUM_BUTTONS) return;
    // The place the event came with, set just before.
    const std::int64_t at = Packed(cursorX.load(std::memory_order_relaxed), cursorY.load(std::memory_order_relaxed));
    const bool wasDown = buttonDown[button].exchange(down, std::memory_order_relaxed);
    // A let-go of a button already up changes nothing.
    if (!down && !wasDown) return;
    // A press while the button is still down means its let-go went nowhere:
    // the system sends none when the window under a held button goes away (a
    // dialog closed by that very press). The let-go is queued here, so the
    // new press is a press, not lost.
    if (down && wasDown) QueueClick(button, false, at);
    // The frames take the presses and let-gos themselves, in order and each
    // with its place: a double click within one frame has two places.
    QueueClick(button, down, at);
}

void Mouse_::QueueClick(unsigned char b, bool down, std::int64_t at) {
    std::lock_guard<std::mutex> hold(clickLock);
    // Nobody takes them while no game frame runs: the oldest go first.
    if (pendingClicks.size() >= kMostClicks) pendingClicks.erase(pendingClicks.begin());
    pendingClicks.push_back(MouseClick{b, down, PackedX(at), PackedY(at)});
}

void Mouse_::DeviceCursor(int x, int y) {
    cursorX.store(x, std::memory_order_relaxed);
    cursorY.store(y, std::memory_order_relaxed);
}

void Mouse_::Update() {
    // Nothing in the program clips the cursor, so there is no clipping to
    // release while the mouse is unlocked.
    poll = MouseState{};
    poll.x = moveX.exchange(0, std::memory_order_relaxed);
    poll.y = moveY.exchange(0, std::memory_order_relaxed);
    poll.z = moveZ.exchange(0, std::memory_order_relaxed);
    // The buttons are not polled: their presses and let-gos are queued as
    // they come (DeviceButton), and the frames take the queue.
    if (duringPoll != nullptr) duringPoll();
    polledX = cursorX.load(std::memory_order_relaxed);
    polledY = cursorY.load(std::memory_order_relaxed);
}

void Mouse_::SendStateToStream() {
    // The first poll after a frame took the block starts its movement afresh.
    if (taken) {
        pending = MouseState{};
        taken = false;
    }
    pending.x += poll.x;
    pending.y += poll.y;
    pending.z += poll.z;
    pendingX = polledX;
    pendingY = polledY;
}

void Mouse_::ForgetFramesClicks() {
    ShowWholeFrame();
    framesClicks.clear();
    for (int b = 0; b < NUM_BUTTONS; ++b) {
        framePresses[b] = frameLetGos[b] = 0;
        startDown[b] = current.buttons[b] = polledDown[b] ? 0x80 : 0;
    }
    previous = current;
    doubleClick = false;
    deltaX = deltaY = deltaZ = 0.0f;
    whole = FrameAnswers{};
    for (int b = 0; b < NUM_BUTTONS; ++b) whole.buttons[b] = current.buttons[b];
    whole.x = screenX;
    whole.y = screenY;
}

void Mouse_::GetStateFromStream() {
    ShowWholeFrame();
    previous = current;
    current = pending;
    {
        std::lock_guard<std::mutex> hold(clickLock);
        framesClicks.swap(pendingClicks);
        pendingClicks.clear();
    }
    std::int64_t changedAt = Packed(pendingX, pendingY);
    if (!framesClicks.empty()) changedAt = Packed(framesClicks.front().x, framesClicks.front().y);
    for (int b = 0; b < NUM_BUTTONS; ++b) {
        framePresses[b] = frameLetGos[b] = 0;
        startDown[b] = polledDown[b];
    }
    for (const MouseClick& c : framesClicks) {
        std::uint16_t& n = c.down ? framePresses[c.button] : frameLetGos[c.button];
        if (n < 0xFFFF) ++n;
        polledDown[c.button] = c.down ? 1 : 0;
    }
    for (int b = 0; b < NUM_BUTTONS; ++b) current.buttons[b] = (polledDown[b] || framePresses[b] != 0) ? 0x80 : 0;
    // Until the next poll, a frame sees no movement.
    pending.x = pending.y = pending.z = 0;
    taken = true;
    screenX = PackedX(changedAt);
    screenY = PackedY(changedAt);

    deltaX = static_cast<float>(current.x);
    deltaY = static_cast<float>(current.y);
    deltaZ = static_cast<float>(current.z);
    const bool moved = current.x || current.y || current.z;
    moveCount = moved ? moveCount + 1 : 0;
    lastMoved = moved ? 0 : lastMoved + 1;
    everMoved = everMoved || moved;

    // A left press within the double-click time (in 60-per-second frames) of
    // the last one, or the second of two within this frame. Counted from
    // press to press: a quick click's let-go and the next press may fall in
    // the frame right after its press, where the button never read up.
    const std::int32_t limit =
        1 + static_cast<std::int32_t>(static_cast<float>(inputHooks.doubleClickTime()) / 16.6666f);
    if (sinceLeftPress < kNoPressYet) ++sinceLeftPress;
    doubleClick = framePresses[0] >= 2 || (framePresses[0] == 1 && sinceLeftPress <= limit);
    if (framePresses[0] != 0) sinceLeftPress = 0;

    bool anyDown = false;
    for (int b = 0; b < NUM_BUTTONS; ++b) {
        bool down = current.buttons[b] != 0;
        pressCount[b] = down ? pressCount[b] + 1 : 0;
        lastPressed[b] = down ? 0 : lastPressed[b] + 1;
        everPressed[b] = everPressed[b] || down;
        anyDown = anyDown || down;
    }
    const bool used = moved || anyDown;
    useCount = used ? useCount + 1 : 0;
    lastUsed = used ? 0 : lastUsed + 1;
    everUsed = everUsed || used;

    for (int b = 0; b < NUM_BUTTONS; ++b) {
        whole.buttons[b] = current.buttons[b];
        whole.presses[b] = framePresses[b];
        whole.letGos[b] = frameLetGos[b];
    }
    whole.x = screenX;
    whole.y = screenY;
}

int Mouse_::Steps() const { return framesClicks.size() > 1 ? static_cast<int>(framesClicks.size()) : 1; }

void Mouse_::ShowStep(int step) {
    if (framesClicks.size() <= 1 || step < 0 || step >= static_cast<int>(framesClicks.size())) return;
    showingStep = true;
    std::uint8_t down[NUM_BUTTONS];
    for (int b = 0; b < NUM_BUTTONS; ++b) down[b] = startDown[b];
    for (int i = 0; i <= step; ++i)
        down[framesClicks[static_cast<std::size_t>(i)].button] = framesClicks[static_cast<std::size_t>(i)].down;
    const MouseClick& c = framesClicks[static_cast<std::size_t>(step)];
    for (int b = 0; b < NUM_BUTTONS; ++b) {
        current.buttons[b] = down[b] ? 0x80 : 0;
        framePresses[b] = frameLetGos[b] = 0;
    }
    (c.down ? framePresses : frameLetGos)[c.button] = 1;
    screenX = c.x;
    screenY = c.y;
}

void Mouse_::ShowWholeFrame() {
    if (!showingStep) return;
    showingStep = false;
    for (int b = 0; b < NUM_BUTTONS; ++b) {
        current.buttons[b] = whole.buttons[b];
        framePresses[b] = whole.presses[b];
        frameLetGos[b] = whole.letGos[b];
    }
    screenX = whole.x;
    screenY = whole.y;
}

int Mouse_::Presses(unsigned char button) const {
    return button < NUM_BUTTONS && inputHooks.windowActive() ? framePresses[button] : 0;
}

int Mouse_::LetGos(unsigned char button) const {
    return button < NUM_BUTTONS && inputHooks.windowActive() ? frameLetGos[button] : 0;
}

const std::vector<MouseClick>& Mouse_::FramesClicks() const {
    static const std::vector<MouseClick> none;
    return inputHooks.windowActive() ? framesClicks : none;
}

bool Mouse_::PressedAt(unsigned char button, int& x, int& y) const {
    if (button >= NUM_BUTTONS || framePresses[button] == 0) return false;
    if (showingStep) {
        x = screenX;
        y = screenY;
        return true;
    }
    for (const MouseClick& c : framesClicks) {
        if (c.button == button && c.down) {
            x = c.x;
            y = c.y;
            return true;
        }
    }
    return false;
}

void Mouse_::Reset() {
    pressCount.fill(0);
    lastPressed.fill(0);
    everPressed.fill(false);
    useCount = 0;
    lastUsed = 0;
    everUsed = false;
    moveCount = 0;
    lastMoved = 0;
    everMoved = false;
    doubleClick = false;
    sinceLeftPress = kNoPressYet;
    locked = false;
}

void Mouse_::Free() {
    // Every button up as far as the window thread's events go: the next
    // press of a button held now is a plain press.
    for (std::atomic<bool>& down : buttonDown) down.store(false, std::memory_order_relaxed);
}

void Mouse_::Lock(float left, float top, float right, float bottom) {
    locked = true;
    lockRect[0] = left;
    lockRect[1] = top;
    lockRect[2] = right;
    lockRect[3] = bottom;
}

float Mouse_::GetX() const {
    float x = 0.0f, y = 0.0f;
    inputHooks.screenToGame(screenX, screenY, &x, &y);
    return x;
}

float Mouse_::GetY() const {
    float x = 0.0f, y = 0.0f;
    inputHooks.screenToGame(screenX, screenY, &x, &y);
    return y;
}

bool Mouse_::Pressed(unsigned char button) const { return inputHooks.windowActive() && _Pressed(button); }

bool Mouse_::Triggered(unsigned char button) const { return inputHooks.windowActive() && _Triggered(button); }

bool Mouse_::Released(unsigned char button) const {
    if (button >= NUM_BUTTONS || !inputHooks.windowWasActive()) return false;
    // Losing the focus while the button is down counts as letting it go.
    if (!inputHooks.windowActive()) return current.buttons[button] != 0 || _Released(button);
    return _Released(button);
}

bool Mouse_::Held(unsigned char button, int delay, int rate) const {
    if (button >= NUM_BUTTONS || !inputHooks.windowActive()) return false;
    int n = pressCount[button];
    if (n <= 0) return false;
    if (n == 1) return true;
    if (n < delay) return false;
    if (rate <= 0) return false;
    return (n - rate) % rate == 0;
}

bool Mouse_::AnyPressed() const {
    if (!inputHooks.windowActive()) return false;
    for (int b = 0; b < NUM_BUTTONS; ++b)
        if (current.buttons[b]) return true;
    return false;
}

bool Mouse_::AnyTriggered() const {
    if (!inputHooks.windowActive()) return false;
    for (int b = 0; b < NUM_BUTTONS; ++b)
        if (framePresses[b] != 0) return true;
    return false;
}

bool Mouse_::AnyReleased() const {
    if (!inputHooks.windowWasActive()) return false;
    const bool active = inputHooks.windowActive();
    for (int b = 0; b < NUM_BUTTONS; ++b) {
        if (!active && current.buttons[b]) return true;
        if (frameLetGos[b] != 0) return true;
    }
    return false;
}
