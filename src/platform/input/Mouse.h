#pragma once
// The mouse: per-button state of 8 buttons, movement and the cursor position
// for the game thread. The window thread queues each button's presses and
// let-gos with their places; the input thread's polls add up the movement.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// One read of the mouse: x, y and wheel movement since the last read (the
// wheel in steps of 120 per notch) and 8 button bytes, nonzero = down.
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::uint8_t buttons[8] = {};
};

// One press or let-go of a mouse button, where the pointer was at it
// (screen pixels).
struct MouseClick {
    unsigned char button = 0;
    bool down = false;  // a press; false: a let-go
    std::int32_t x = 0, y = 0;
};

class Mouse_ {
public:
    static constexpr int NUM_BUTTONS = 8;

    Mouse_() = default;
    Mouse_(const Mouse_&) = delete;
    Mouse_& operator=(const Mouse_&) = delete;

    bool Init();
    // Input thread: reads the device into the poll buffer and the newest cursor position.
    void Update();
    // Input thread, under the input lock: the newest poll goes into the
    // pending block. Until the game thread takes the block, its movement adds
    // up; the buttons' presses and let-gos do not wait for it (they are
    // queued as they come).
    void SendStateToStream();
    // Game thread, under the input lock: takes the pending block's movement
    // and every press and let-go queued since the last frame as this frame's.
    // A button reads down this frame when it is down now or was pressed since
    // the last frame (a click within one frame included); a frame that takes
    // a press or a let-go has the pointer where the first of them was (a busy
    // frame often comes after the pointer moved on), the next frame where it
    // is now.
    void GetStateFromStream();
    // Game thread (an input reset, a screen that loads): forgets this frame's
    // presses and let-gos, so nothing reads as newly pressed or let go for
    // the rest of the frame; a button down stays down. The presses and
    // let-gos not taken yet stay queued for the next frame: a click that
    // came after the last frame was seen by nobody, and counts there.
    void ForgetFramesClicks();
    void Reset();
    void Free();

    // Down this frame: held, or pressed since the last frame (a click
    // within one frame reads down for that frame).
    bool Pressed(unsigned char button) const;
    // Pressed at least once since the last frame (Presses says how often).
    bool Triggered(unsigned char button) const;
    // Let go at least once since the last frame, or down as the window lost
    // the focus.
    bool Released(unsigned char button) const;
    bool Held(unsigned char button, int delay, int rate) const;
    bool AnyPressed() const;
    bool AnyTriggered() const;
    bool AnyReleased() const;
    bool _Pressed(unsigned char button) const { return button < NUM_BUTTONS && current.buttons[button]; }
    bool _Triggered(unsigned char button) const { return button < NUM_BUTTONS && framePresses[button] != 0; }
    bool _Released(unsigned char button) const { return button < NUM_BUTTONS && frameLetGos[button] != 0; }
    // How often the button went down, and up, since the last frame (0 while
    // the window is not active).
    int Presses(unsigned char button) const;
    int LetGos(unsigned char button) const;
    // This frame's presses and let-gos of every button, in the order they
    // came (across buttons too); empty while
    // the window is not active.
    const std::vector<MouseClick>& FramesClicks() const;
    // Where the button's first press of this frame was (screen pixels);
    // false when it was not pressed this frame.
    bool PressedAt(unsigned char button, int& x, int& y) const;

    // A widget that acts on the button's state (down, newly down, let go)
    // rather than on its presses, such as a drawing tool, sees a frame that
    // holds several changes one change at a time: Steps() is how many (at
    // least 1), ShowStep(i) makes the queries answer as after the i-th
    // change alone (its press or let-go, the pointer at its place), and
    // ShowWholeFrame() puts the frame's answers back.
    int Steps() const;
    void ShowStep(int step);
    void ShowWholeFrame();

    int PressCount(unsigned char button) const { return button < NUM_BUTTONS ? pressCount[button] : 0; }
    int LastPressed(unsigned char button) const { return button < NUM_BUTTONS ? lastPressed[button] : 0; }
    bool EverPressed(unsigned char button) const { return button < NUM_BUTTONS && everPressed[button]; }
    int UseCount() const { return useCount; }
    int LastUsed() const { return lastUsed; }
    bool EverUsed() const { return everUsed; }
    int MoveCount() const { return moveCount; }
    int LastMoved() const { return lastMoved; }
    bool EverMoved() const { return everMoved; }
    // A left press this frame that is a double click's second: a second
    // press within this frame, or one within the system's double-click time
    // (in 60-per-second frames) of the press before, however long that one
    // was held and however soon it was let go.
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

    // Window thread: mouse events from the system. Each button press and
    // let-go is queued with the cursor's place for the frames (a let-go of a
    // button already up changes nothing; a press of one still down is a
    // let-go and a press); movement adds up until the next poll; the cursor
    // position is in screen pixels.
    void DeviceMove(int dx, int dy);
    void DeviceWheel(int dz);
    void DeviceButton(unsigned char button, bool down);
    void DeviceCursor(int x, int y);

    // Test seam: called once in every poll, after it has read the movement
    // and before it reads the cursor: the window thread's events may come at
    // any moment of a poll, and a press or let-go that comes then must still
    // be seen once, at its place. Null in the program.
    void (*duringPoll)() = nullptr;

private:
    std::int32_t useCount = 0;
    std::int32_t lastUsed = 0;
    bool everUsed = false;
    std::int32_t moveCount = 0;
    std::int32_t lastMoved = 0;
    bool everMoved = false;
    bool doubleClick = false;
    // Frames since the last frame with a left press; large when none was.
    std::int32_t sinceLeftPress = kNoPressYet;
    static constexpr std::int32_t kNoPressYet = 1 << 30;
    std::array<std::int32_t, NUM_BUTTONS> pressCount{};
    std::array<std::int32_t, NUM_BUTTONS> lastPressed{};
    std::array<bool, NUM_BUTTONS> everPressed{};
    // The frames' buttons come from the queue of clicks: the polls carry
    // only movement (poll, pending); current and previous hold the frames'.
    MouseState previous, current, pending, poll;
    // Each button's state after the clicks the frames have taken.
    std::uint8_t polledDown[NUM_BUTTONS] = {};
    // This frame's clicks and what they add up to; the frame's own answers
    // are kept while a step of it is shown.
    std::vector<MouseClick> framesClicks;
    std::uint8_t startDown[NUM_BUTTONS] = {};  // each button's state before this frame's clicks
    std::uint16_t framePresses[NUM_BUTTONS] = {};
    std::uint16_t frameLetGos[NUM_BUTTONS] = {};
    struct FrameAnswers {
        std::uint8_t buttons[NUM_BUTTONS] = {};
        std::uint16_t presses[NUM_BUTTONS] = {};
        std::uint16_t letGos[NUM_BUTTONS] = {};
        std::int32_t x = 0, y = 0;
    };
    FrameAnswers whole;
    bool showingStep = false;
    static std::int64_t Packed(std::int32_t x, std::int32_t y) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 |
                                         static_cast<std::uint32_t>(y));
    }
    static std::int32_t PackedX(std::int64_t at) {
        return static_cast<std::int32_t>(static_cast<std::uint64_t>(at) >> 32);
    }
    static std::int32_t PackedY(std::int64_t at) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(at)); }
    // Whether a frame has taken the pending block since the last poll.
    bool taken = false;
    bool locked = false;
    float lockRect[4] = {};
    float deltaX = 0.0f, deltaY = 0.0f, deltaZ = 0.0f;
    std::int32_t screenX = 0, screenY = 0;
    // The newest poll's cursor, and the copy handed over with the pending block.
    std::int32_t polledX = 0, polledY = 0;
    std::int32_t pendingX = 0, pendingY = 0;

    // The device.
    std::atomic<std::int32_t> moveX{0}, moveY{0}, moveZ{0};
    // Whether each button is down as the window thread's events left it.
    // Nothing reads it for the frames (they take the queue); it stays because
    // it catches a let-go that never came: a press of a button still down
    // queues the missing let-go first, so the press counts (Free lets every
    // button go).
    std::array<std::atomic<bool>, NUM_BUTTONS> buttonDown{};
    std::atomic<std::int32_t> cursorX{0}, cursorY{0};
    // Every press and let-go, with its place, in the order they came, until
    // a frame takes them (under clickLock, taken after the input lock; the
    // window thread takes it alone).
    static constexpr std::size_t kMostClicks = 256;
    std::mutex clickLock;
    std::vector<MouseClick> pendingClicks;
    void QueueClick(unsigned char button, bool down, std::int64_t at);
};

extern Mouse_ Mouse;
