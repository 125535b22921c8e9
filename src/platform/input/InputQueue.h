#pragma once
// Every key and mouse event in the order it came, and the frames' share of
// them.
//
// The window thread (and the scripted input, and tests) give each event as
// the system reports it; the queue keeps them in order, with what the game
// needs to know of each at its moment: the modifiers and the Caps Lock of a
// key's press, the pointer's place at a button's press or let-go. Each game
// frame then takes events from the front only as far as one frame's state
// can hold them without losing or reordering anything, and leaves the rest
// for the frames after it:
//
// - a second change of the same key or button waits (a tap whose press and
//   let-go came between two frames reads down for one frame and up in the
//   next; a double click takes four frames);
// - a button's change waits once the frame took a key (the letters typed
//   before a click are typed before the click acts, and a click never
//   shares its frame with a key);
// - a button's change waits once the frame took a motion (a widget that
//   acts while the button is down, a slider's knob, a brush, sees the last
//   move before the let-go with the button still down);
// - a key, a motion and the wheel wait once a button changed (a press is
//   seen where it was made, and the keys that follow it reach whatever the
//   press gave the keyboard to);
// - a key waits once the frame took the wheel, and the wheel once the frame
//   took a key (the modifiers a frame shows are the wheel's own: Ctrl with
//   the wheel zooms, the wheel just before Ctrl scrolls);
// - a key waits once the frame took a Tab or an Enter press, or a command's
//   (Escape, a function key, a chord with Ctrl or Alt): they move the focus
//   or open or close a window at the end of their frame, and the keys after
//   them belong to the widget or the window the keyboard goes to;
// - a key or a button's change waits once the frame took one made in
//   another window: a frame's keys and buttons all belong to one window. A
//   let-go belongs to the window its press was made in, wherever the
//   keyboard is when it comes (a stroke let go while another program has
//   the focus ends in the window it was drawn in).
//
// So a frame sees at most one press or let-go of each key and button, at
// one place, after everything that came before it; a burst of a dozen
// letters and a click takes a few frames, which nobody sees.
//
// Not thread-safe by itself: the input manager guards it with the input lock.
#include <cstdint>
#include <deque>
#include <vector>

// One press of a key, with the modifiers that were down at its moment, or a
// held key's repeat (by the held-key rule, Keyboard_::Held with DELAY and
// RATE) with the modifiers down in the frame that repeats it.
struct KeyPress {
    unsigned char key = 0;
    bool shift = false, ctrl = false, alt = false;  // either side
    bool caps = false;                              // the Caps Lock toggle
    bool repeat = false;                            // a held key's repeat, not a press
    // What the press types: the character its key gives with its own Shift
    // and Caps Lock; 0 for a key that types nothing and for a press with
    // Ctrl held (a chord, never text).
    char character = 0;
    // Its modifiers as Keyboard_::kShift | kCtrl | kAlt.
    unsigned Modifiers() const;
    // Whether that modifier key (DIK_LSHIFT, DIK_RSHIFT, DIK_LCONTROL,
    // DIK_RCONTROL, DIK_LMENU, DIK_RMENU) was down at the press: one side
    // only, where the other side must not count.
    bool Under(unsigned char modifierKey) const;
    std::uint8_t modifierKeys = 0;  // the six modifier keys down at the press, one bit each
};

struct InputEvent {
    enum class Kind : std::uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp, Motion, Wheel };
    Kind kind = Kind::Motion;
    // The key code (platform/input/KeyCodes.h) or the mouse button (0 left,
    // 1 right, 2 middle, 3 and 4 the side buttons).
    unsigned char code = 0;
    // A key's press: its modifiers and Caps Lock at that moment (the
    // character is filled in by the frame that takes it).
    KeyPress press;
    // A key press queued before an input reset (a screen that loads): it
    // still types in the first frame after it, but presses none of that
    // screen's keys.
    bool beforeReset = false;
    // A key's or a button's: the window that had the keyboard when it came
    // (InputHooks::activeWindow; 0 none of the program's). A click belongs
    // to the window it was made in, and so do the keys typed into a window,
    // however late the frame that takes them.
    std::uint32_t window = 0;
    // The pointer's place in screen pixels: at a button's press or let-go,
    // and after a motion.
    std::int32_t x = 0, y = 0;
    // A motion's movement, and the wheel's (120 a notch).
    std::int32_t dx = 0, dy = 0, dz = 0;
    // A button's press: its moment, in milliseconds of the program's clock
    // (framework/Time.h), however late a frame takes it.
    std::uint32_t at = 0;

    bool IsKey() const { return kind == Kind::KeyDown || kind == Kind::KeyUp; }
    bool IsButton() const { return kind == Kind::ButtonDown || kind == Kind::ButtonUp; }
};

class InputQueue {
public:
    static constexpr int kKeys = 256;
    static constexpr int kButtons = 8;
    // Nobody takes events while no game frame runs (start-up, a stalled
    // game thread): past this many the oldest go. A frame takes about one
    // typed character, so a tool that types a long text at once leaves
    // tens of thousands waiting; every one of them is kept.
    static constexpr std::size_t kMostEvents = 1u << 16;
    // Where the window thread cannot read the display's own key events
    // (Input_::DisplayKey), the display library takes a key's let-go
    // followed within a millisecond or two by a new press of it for the
    // system's repeat of a held key: it drops the let-go and marks the press
    // a repeat. A "repeat" sooner after the key's last press than any system
    // repeats is such a tap. Events with no time (0) are never taken so.
    static constexpr std::uint32_t kFastestRepeatMs = 80;

    // ---- what the system reports (the window thread) ----
    // A key went down or up. repeat: the system's repeat of a held key,
    // which is no change (but see kFastestRepeatMs); at: the event's time in
    // milliseconds (0 unknown); caps: the Caps Lock toggle with the event;
    // window: the one that has the keyboard now (a let-go takes its press's).
    // A press of a key still down (its let-go went nowhere) is a let-go and
    // a press; a let-go of a key already up changes nothing.
    void Key(unsigned char key, bool down, bool repeat, std::uint32_t at, bool caps, std::uint32_t window = 0);
    // A mouse button went down or up at (x, y), screen pixels; as keys, a
    // press of a button still down queues the let-go that went nowhere first
    // (the system sends none when the window under a held button goes away),
    // and a let-go belongs to its press's window. at: the event's moment on
    // the program's clock (a press's is kept with it).
    void Button(unsigned char button, bool down, std::int32_t x, std::int32_t y, std::uint32_t window = 0,
                std::uint32_t at = 0);
    // The pointer moved by (dx, dy) to (x, y).
    void Motion(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy);
    void Wheel(std::int32_t dz);
    // The window thread read everything the display had sent (it drained
    // the display's events): a key down now is known to be down at least
    // until this moment. Until the first read, every given event counts as
    // read at once (scripts and tests give their events whole).
    void Read();

    // ---- the game thread ----
    // The events of the next frame, oldest first, removed from the queue.
    std::vector<InputEvent> TakeFrame();
    // An input reset: the key presses still queued type but press nothing.
    void MarkBeforeReset();
    // The program gave the keyboard to another window (a dialog opened, or
    // closed): the keys still queued go with it.
    void KeysGoTo(std::uint32_t window);
    // Forgets every event and every key and button as down (the devices
    // started or stopped).
    void Clear();

    std::size_t Size() const { return events.size(); }
    // Whether the key or button is down as the events given so far leave it.
    bool KeyDown(unsigned char key) const { return keysDown[key]; }
    // Whether the key is down and the display was read after its press was
    // given: no let-go of it came by that read, so the key was really held,
    // not tapped with a let-go the window thread has not read yet.
    bool KnownDown(unsigned char key) const { return keysDown[key] && (!reading || reads != pressRead[key]); }
    // How many reads the window thread has reported (Read), and whether it
    // reported any.
    std::uint64_t Reads() const { return reads; }
    bool Reading() const { return reading; }
    bool ButtonDown(unsigned char button) const { return button < kButtons && buttonsDown[button]; }

private:
    void Push(const InputEvent& event);

    std::deque<InputEvent> events;
    bool keysDown[kKeys] = {};
    std::uint32_t lastPressAt[kKeys] = {};
    // The window of each key's and button's latest press: its let-go's.
    std::uint32_t keyWindow[kKeys] = {};
    std::uint32_t buttonWindow[kButtons] = {};
    // The reads reported so far, and the count at each key's latest press.
    bool reading = false;
    std::uint64_t reads = 0;
    std::uint64_t pressRead[kKeys] = {};
    bool buttonsDown[kButtons] = {};
};
