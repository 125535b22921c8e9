/*
 * Keeps the game thread's view of 8 mouse buttons, this frame's movement and the pointer's screen
 * position, all rebuilt once a frame by GetStateFromStream. Movement and wheel amounts are summed
 * afresh each frame, while the button bytes carry over, and comparing current with previous gives
 * the press and let-go queries. The file also tracks use counters and double clicks, the latter
 * timed by the presses' own timestamps. ForgetFrame drops a single frame's changes, and Reset
 * clears the counters and the double-click history.
 */
#include "platform/input/Mouse.h"

#include "platform/input/InputHooks.h"

Mouse_ Mouse;

bool Mouse_::Init() {
    previous = current = MouseState{};
    deltaX = deltaY = deltaZ = 0.0f;
    screenX = screenY = 0;
    Reset();
    return true;
}

void Mouse_::GetStateFromStream(const std::vector<InputEvent>& frame) {
    previous = current;
    // Movement is counted per frame, so x, y and z restart at zero, while each button keeps last
    // frame's byte until an event changes it.
    current.x = current.y = current.z = 0;
    for (const InputEvent& e : frame) {
        switch (e.kind) {
            case InputEvent::Kind::Motion:
                // Relative motion adds up over the frame, but the absolute pointer position is
                // overwritten, so the last event wins.
                current.x += e.dx;
                current.y += e.dy;
                screenX = e.x;
                screenY = e.y;
                break;
            case InputEvent::Kind::Wheel: current.z += e.dz; break;
            case InputEvent::Kind::ButtonDown:
            case InputEvent::Kind::ButtonUp:
                current.buttons[e.code] = e.kind == InputEvent::Kind::ButtonDown ? 0x80 : 0;
                screenX = e.x;
                screenY = e.y;
                break;
            default: break;
        }
    }

    // The deltas are the frame's sums as floats: x motions of 3 and -5 give a DeltaX of -2.
    deltaX = static_cast<float>(current.x);
    deltaY = static_cast<float>(current.y);
    deltaZ = static_cast<float>(current.z);
    const bool moved = current.x || current.y || current.z;
    moveCount = moved ? moveCount + 1 : 0;
    lastMoved = moved ? 0 : lastMoved + 1;
    everMoved = everMoved || moved;

    // A left press within the double-click time of the last one, by the
    // presses' own moments, however slowly the frames come. Counted from
    // press to press: a quick click's let-go comes in the frame right after
    // its press.
    const bool leftPressed = _Triggered(0);
    doubleClick = false;
    if (leftPressed) {
        // at takes the timestamp of the frame's last left ButtonDown. The unsigned subtraction
        // below still gives the right gap if the timestamp has wrapped around.
        std::uint32_t at = 0;
        for (const InputEvent& e : frame)
            if (e.kind == InputEvent::Kind::ButtonDown && e.code == 0) at = e.at;
        doubleClick = leftPressedBefore && at - lastLeftPressAt <= inputHooks.doubleClickTime();
        // Every left press becomes the reference for the next one, so a quick third press also
        // counts as a double click with the second.
        leftPressedBefore = true;
        lastLeftPressAt = at;
    }

    bool anyDown = false;
    for (int b = 0; b < NUM_BUTTONS; ++b) {
        bool down = current.buttons[b] != 0;
        pressCount[b] = down ? pressCount[b] + 1 : 0;
        lastPressed[b] = down ? 0 : lastPressed[b] + 1;
        everPressed[b] = everPressed[b] || down;
        anyDown = anyDown || down;
    }
    // Movement alone counts as use here, unlike the keyboard, where only keys that are down do.
    const bool used = moved || anyDown;
    useCount = used ? useCount + 1 : 0;
    lastUsed = used ? 0 : lastUsed + 1;
    everUsed = everUsed || used;
}

void Mouse_::ForgetFrame() {
    // previous takes current, so no button reads as pressed or released for the rest of the frame;
    // the counters and the pointer position are left unchanged.
    previous = current;
    current.x = current.y = current.z = 0;
    doubleClick = false;
    deltaX = deltaY = deltaZ = 0.0f;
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
    // Clearing leftPressedBefore means the next left press cannot be a double click.
    leftPressedBefore = false;
    locked = false;
}

void Mouse_::Free() {
    // Every button up, as a fresh start finds them.
    previous = current = MouseState{};
}

// Stores the rectangle in left, top, right, bottom order; Lock(x, y) gives a rectangle of zero
// size.
void Mouse_::Lock(float left, float top, float right, float bottom) {
    locked = true;
    lockRect[0] = left;
    lockRect[1] = top;
    lockRect[2] = right;
    lockRect[3] = bottom;
}

float Mouse_::GetX() const {
    float x = 0.0f, y = 0.0f;
    // Both coordinates are converted on each call, and only one of them is returned.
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
    // Button codes of 8 and above answer false, as they do in every button query.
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
    // This follows the same rule as Keyboard_::Held but without the stillDown check: with delay 30
    // and rate 3, a held button answers true on frames 1, 30, 33 and so on.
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
        if (_Triggered(static_cast<unsigned char>(b))) return true;
    return false;
}

bool Mouse_::AnyReleased() const {
    if (!inputHooks.windowWasActive()) return false;
    const bool active = inputHooks.windowActive();
    for (int b = 0; b < NUM_BUTTONS; ++b) {
        if (!active && current.buttons[b]) return true;
        if (_Released(static_cast<unsigned char>(b))) return true;
    }
    return false;
}
