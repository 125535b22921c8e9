#pragma once
// The keyboard: per-key state of 256 key codes for the game thread, fed by
// the input thread's polls, which read what the window thread's key events
// left behind.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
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

class Keyboard_ {
public:
    static constexpr int NUM_KEYS = 256;
    static constexpr int DELAY = 30;  // frames before a held key repeats
    static constexpr int RATE = 3;    // frames between repeats
    // Modifiers of a chord, for Triggered(key, modifiers); either side counts.
    static constexpr unsigned kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4;

    Keyboard_();
    Keyboard_(const Keyboard_&) = delete;
    Keyboard_& operator=(const Keyboard_&) = delete;

    bool Init();
    // Input thread: reads the device into the poll buffer.
    void Update();
    void Reset();
    // Input thread, under the input lock: the poll buffer becomes the pending
    // block; keys that went down since the game thread last took it stay marked.
    void SendStateToStream();
    // Game thread, under the input lock: takes the pending block as this
    // frame's state, a key pressed since the last frame as down; a key let go
    // and pressed again in between reads up for one frame first, so that no
    // press is lost. Without takeTyped (the input reset of a screen that
    // loads) the presses waiting to be typed stay for the next frame: keys
    // typed as a dialog opens reach its first frame.
    void GetStateFromStream(bool takeTyped = true);
    void Free();

    // Down this frame (a key pressed and let go since the last frame too).
    bool Pressed(unsigned char key) const;
    // Pressed at least once since the last frame: every press counts, however
    // short and however many keys went down with it (see Presses).
    bool Triggered(unsigned char key) const;
    // Pressed since the last frame with exactly these modifiers (kShift,
    // kCtrl, kAlt, or'ed; kNoModifier for none) down at the moment it went
    // down: Triggered(DIK_A, kCtrl) is Ctrl+A, however quickly both keys
    // came and went.
    bool Triggered(unsigned char key, unsigned modifiers) const;
    // Pressed since the last frame while that one modifier key (by its code,
    // one side: DIK_LCONTROL) was down at its moment, whatever else was.
    bool Chord(unsigned char modifierKey, unsigned char key) const;
    bool Released(unsigned char key) const;
    bool Held(unsigned char key, int delay, int rate) const;
    bool AnyPressed() const;
    bool AnyTriggered() const;
    bool AnyReleased() const;
    // How often the key was pressed since the last frame (0 when its window
    // is not active); a held key's repeats are not presses.
    int Presses(unsigned char key) const;
    // How often the key acts this frame: its presses and its repeat while
    // held (the held-key rule): what BackSpace, Delete and the arrows do.
    int Strokes(unsigned char key) const;
    // The modifiers of the key's latest press (kShift | kCtrl | kAlt), kept
    // until it is pressed again: whether a key still seen down went down as
    // part of a chord.
    unsigned PressModifiers(unsigned char key) const { return pressModifiers[key]; }
    bool _Pressed(unsigned char key) const { return current[key] != 0; }
    bool _Triggered(unsigned char key) const { return pressesOf[key] != 0; }
    bool _Released(unsigned char key) const { return !current[key] && previous[key]; }

    // Game thread: counts the key as down in the previous frame too, so that
    // Triggered answers false for it for the rest of this frame: a press one
    // widget has used up acts on nothing else.
    void UseUpTrigger(unsigned char key) {
        previous[key] = current[key];
        pressesOf[key] = 0;
    }

    int PressCount(unsigned char key) const { return pressCount[key]; }
    int LastPressed(unsigned char key) const { return lastPressed[key]; }
    bool EverPressed(unsigned char key) const { return everPressed[key]; }
    int UseCount() const { return useCount; }
    int LastUsed() const { return lastUsed; }
    bool EverUsed() const { return everUsed; }

    // Every press since the last frame, in the order the keys went down, each
    // with the modifiers of its moment; then this frame's repeats of held
    // keys. The one list a text box needs: typing, erasing and moving the
    // caret in the order the player did them, however many presses a slow
    // frame holds. Empty while the window is not active. Like the typed
    // text, it ends with the first Tab or Enter pressed: the presses after
    // it are the next frame's.
    const std::vector<KeyPress>& FramesPresses() const;

    // This frame's typed characters, keeping those whose entry in filter (256
    // entries, indexed by the character's byte value) is true; a null filter
    // keeps all. Every press since the last frame types once, in the order
    // the keys went down and with the Shift, Caps Lock and Ctrl of that
    // moment (a press with Ctrl held types nothing), however many presses
    // one frame holds; then the keys held long enough repeat, as Held does.
    //
    // A Tab or an Enter moves the focus at the end of the frame that sees
    // it, so a frame's typed text ends with the first of them: the presses
    // after it wait for the next frame, and reach the widget the focus
    // moved to, however many keys a slow frame collects.
    std::string GetFramesKeys(const bool* filter) const;
    // The text widget that took this frame's typed text uses it up: nothing
    // else this frame (the box the focus moves to on Enter) types it again.
    // The presses go with it: FramesPresses is empty for the rest of the frame.
    void UseUpFramesKeys() {
        framesKeys.clear();
        framesPresses.clear();
        framesCarried.clear();
    }
    // This frame's typed text held a Tab (a press, or the held key's
    // repeat), used up or not: the focus moves on once.
    bool TabTyped() const { return tabTyped; }
    // This frame's typed text ended with an Enter pressed (not a held key's
    // repeat): the text box that has the focus hands it on.
    bool EnterTyped() const { return enterTyped; }
    // The box that handed the focus on used that Enter up: the box the focus
    // went to does not hand it on again this frame.
    void UseUpEnter() { enterTyped = false; }

    // The character key types with this frame's Shift and the Caps Lock
    // toggle (letters follow Shift exclusive-or Caps Lock, other keys Shift
    // alone), as typed text uses it; 0 for a key that types nothing.
    char Character(unsigned char key) const;

    // Window thread: a key event from the system, and the Caps Lock toggle
    // that came with it. A key that goes down stays latched until the next
    // poll, so a press and release between two polls is still seen once.
    // Each press (not the system's own repeat of a held key) is also queued,
    // with the modifiers down at that moment, for the next game frame.
    //
    // at is the event's time in milliseconds (0: unknown). The display
    // library takes a let-go followed within a millisecond or two by a new
    // press of the same key for the system's repeat: it drops the let-go and
    // marks the press a repeat. A repeat that comes sooner after the key's
    // last press than any system repeats (kFastestRepeatMs) is such a tap.
    void DeviceKey(unsigned char key, bool down, bool repeat = false, std::uint32_t at = 0);
    static constexpr std::uint32_t kFastestRepeatMs = 80;
    void DeviceCapsLock(bool on) { capsLock.store(on, std::memory_order_relaxed); }

    // The keyboard's own lock (taken after the input lock).
    std::recursive_mutex Critical;

private:
    void DetermineKeyVisibility();
    bool CapsLockOn() const { return capsLock.load(std::memory_order_relaxed); }
    // What key types with the given modifiers; 0 for a key that types nothing.
    char Translate(unsigned char key, bool shift, bool caps) const;

    std::array<std::uint8_t, NUM_KEYS> current{};
    std::array<std::uint8_t, NUM_KEYS> previous{};
    std::int32_t useCount = 0;
    std::int32_t lastUsed = 0;
    bool everUsed = false;
    std::array<std::int32_t, NUM_KEYS> pressCount{};
    std::array<std::int32_t, NUM_KEYS> lastPressed{};
    std::array<bool, NUM_KEYS> everPressed{};
    std::string framesKeys;
    std::vector<KeyPress> framesPresses;
    std::array<std::uint16_t, NUM_KEYS> pressesOf{};  // this frame's presses of each key
    std::array<std::uint8_t, NUM_KEYS> pressModifiers{};
    bool tabTyped = false;
    bool enterTyped = false;
    // The keys that type, in the order one frame's typed text lists them
    // (symbols, then letters), and what each key code types.
    struct Typed {
        char plain = 0, shifted = 0;
        bool letter = false;
    };
    std::vector<unsigned char> typingOrder;
    std::array<Typed, NUM_KEYS> typed{};
    std::array<std::uint8_t, NUM_KEYS> pending{};       // the newest poll
    std::array<std::uint8_t, NUM_KEYS> pressedSince{};  // went down since the game thread last took the block
    std::array<std::uint8_t, NUM_KEYS> lastPoll{};
    std::array<std::uint8_t, NUM_KEYS> poll{};

    // The device: keys down now and keys that went down since the last poll.
    std::array<std::atomic<std::uint8_t>, NUM_KEYS> liveKeys{};
    std::array<std::atomic<std::uint8_t>, NUM_KEYS> latchedKeys{};
    std::array<std::atomic<std::uint32_t>, NUM_KEYS> lastPressAt{};  // the event time of each key's last press
    std::atomic<bool> capsLock{false};

    // Presses since the game thread last took them, oldest first (under
    // Critical): the window thread queues, the game thread's hand-over
    // turns them into this frame's presses and typed text.
    // A press queued before an input reset (a screen that loads) still
    // types in the next frame, but is no press of that frame's keys: after
    // a reset nothing reads as newly pressed until it goes down again.
    struct Queued {
        KeyPress press;
        bool beforeReset = false;
    };
    static constexpr std::size_t kMostPresses = 512;
    std::vector<Queued> presses;
    // This frame's presses that were queued before a reset, by their place
    // in framesPresses.
    std::vector<bool> framesCarried;
    // The key repeats this frame by the held-key rule (not its first frame).
    bool RepeatsNow(unsigned char key) const;
};

extern Keyboard_ Keyboard;
