#pragma once
// The mouse: per-button state of 8 buttons, movement and the cursor position
// for the game thread, taken frame by frame from the input queue
// (platform/input/InputQueue.h), which holds every press, let-go and motion
// in the order they came, each with the pointer's place.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/InputQueue.h"

// The mouse's state in a frame: x, y and wheel movement (the wheel in steps
// of 120 per notch) and 8 button bytes, nonzero = down.
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::uint8_t buttons[8] = {};
};

class Mouse_ {
public:
    static constexpr int NUM_BUTTONS = 8;

    Mouse_() = default;
    Mouse_(const Mouse_&) = delete;
    Mouse_& operator=(const Mouse_&) = delete;

    bool Init();
    // Game thread, under the input lock: this frame's share of the input
    // queue (its button, motion and wheel events; the keys are the
    // keyboard's). A button reads down as those events leave it, and goes
    // down or up at most once a frame; the pointer stands where the frame's
    // last event put it, which is where its button changed when one did (a
    // frame takes no motion after a press or a let-go).
    void GetStateFromStream(const std::vector<InputEvent>& frame);
    // Game thread (an input reset, a screen that loads): forgets this frame's
    // press or let-go and movement, so nothing reads as newly pressed or let
    // go for the rest of it; a button down stays down.
    void ForgetFrame();
    void Reset();
    void Free();

    // Down this frame.
    bool Pressed(unsigned char button) const;
    // Went down this frame.
    bool Triggered(unsigned char button) const;
    // Went up this frame, or down as the window lost the focus.
    bool Released(unsigned char button) const;
    bool Held(unsigned char button, int delay, int rate) const;
    bool AnyPressed() const;
    bool AnyTriggered() const;
    bool AnyReleased() const;
    bool _Pressed(unsigned char button) const { return button < NUM_BUTTONS && current.buttons[button]; }
    bool _Triggered(unsigned char button) const {
        return button < NUM_BUTTONS && current.buttons[button] && !previous.buttons[button];
    }
    bool _Released(unsigned char button) const {
        return button < NUM_BUTTONS && !current.buttons[button] && previous.buttons[button];
    }

    int PressCount(unsigned char button) const { return button < NUM_BUTTONS ? pressCount[button] : 0; }
    int LastPressed(unsigned char button) const { return button < NUM_BUTTONS ? lastPressed[button] : 0; }
    bool EverPressed(unsigned char button) const { return button < NUM_BUTTONS && everPressed[button]; }
    int UseCount() const { return useCount; }
    int LastUsed() const { return lastUsed; }
    bool EverUsed() const { return everUsed; }
    int MoveCount() const { return moveCount; }
    int LastMoved() const { return lastMoved; }
    bool EverMoved() const { return everMoved; }
    // A left press this frame within the system's double-click time of the
    // press before, measured between the two presses' own moments (however
    // many frames lie between them), however long that one was held and
    // however soon it was let go.
    bool DoubleClick() const { return doubleClick; }
    float DeltaX() const { return deltaX; }
    float DeltaY() const { return deltaY; }
    float DeltaZ() const { return deltaZ; }

    int GetScreenX() const { return screenX; }
    int GetScreenY() const { return screenY; }
    float GetX() const;
    float GetY() const;

    void Lock(float x, float y) { Lock(x, y, x, y); }
    void Lock(float left, float top, float right, float bottom);
    void Unlock() { locked = false; }

private:
    std::int32_t useCount = 0;
    std::int32_t lastUsed = 0;
    bool everUsed = false;
    std::int32_t moveCount = 0;
    std::int32_t lastMoved = 0;
    bool everMoved = false;
    bool doubleClick = false;
    // The moment of the last left press (InputEvent::at), when there was one.
    bool leftPressedBefore = false;
    std::uint32_t lastLeftPressAt = 0;
    std::array<std::int32_t, NUM_BUTTONS> pressCount{};
    std::array<std::int32_t, NUM_BUTTONS> lastPressed{};
    std::array<bool, NUM_BUTTONS> everPressed{};
    MouseState previous, current;
    bool locked = false;
    float lockRect[4] = {};
    float deltaX = 0.0f, deltaY = 0.0f, deltaZ = 0.0f;
    std::int32_t screenX = 0, screenY = 0;
};

extern Mouse_ Mouse;
