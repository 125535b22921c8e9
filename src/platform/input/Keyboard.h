#pragma once
// The keyboard: per-key state of 256 key codes for the game thread, taken
// frame by frame from the input queue (platform/input/InputQueue.h), which
// holds every key's press and let-go in the order they came.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputQueue.h"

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
    void Reset();
    // Game thread, under the input lock: this frame's share of the input
    // queue (its key events; the others are the mouse's). A key reads down
    // as those events leave it; each key goes down or up at most once a
    // frame, so a tap between two frames reads down in one and up in the
    // next. stillDown (one entry a key code; none: every key) tells which
    // keys are known to be down still as the window thread last read the
    // display: only those repeat by the held-key rule (Held, the repeats
    // among FramesPresses and the typed text), so a tap whose let-go is late
    // to arrive is never taken for a held key.
    void GetStateFromStream(const std::vector<InputEvent>& frame,
                            const std::array<bool, NUM_KEYS>* stillDown = nullptr);
    // Game thread (an input reset, a screen that loads): forgets this frame's
    // presses and typed text, so nothing reads as newly pressed or let go for
    // the rest of it; a key down stays down.
    void ForgetFrame();
    void Free();

    // Down this frame.
    bool Pressed(unsigned char key) const;
    // Went down this frame.
    bool Triggered(unsigned char key) const;
    // Went down this frame with exactly these modifiers (kShift, kCtrl,
    // kAlt, or'ed; kNoModifier for none) down at the moment it went down:
    // Triggered(DIK_A, kCtrl) is Ctrl+A, however quickly both keys came and
    // went.
    bool Triggered(unsigned char key, unsigned modifiers) const;
    // Went down this frame while that one modifier key (by its code, one
    // side: DIK_LCONTROL) was down at its moment, whatever else was.
    bool Chord(unsigned char modifierKey, unsigned char key) const;
    bool Released(unsigned char key) const;
    bool Held(unsigned char key, int delay, int rate) const;
    bool AnyPressed() const;
    bool AnyTriggered() const;
    bool AnyReleased() const;
    // The modifiers of the key's latest press (kShift | kCtrl | kAlt), kept
    // until it is pressed again: whether a key still seen down went down as
    // part of a chord.
    unsigned PressModifiers(unsigned char key) const { return pressModifiers[key]; }
    bool _Pressed(unsigned char key) const { return current[key] != 0; }
    bool _Triggered(unsigned char key) const { return pressed[key]; }
    bool _Released(unsigned char key) const { return !current[key] && previous[key]; }

    // Game thread: counts the key as down in the previous frame too, so that
    // Triggered answers false for it for the rest of this frame: a press one
    // widget has used up acts on nothing else.
    void UseUpTrigger(unsigned char key) {
        previous[key] = current[key];
        pressed[key] = false;
    }

    int PressCount(unsigned char key) const { return pressCount[key]; }
    int LastPressed(unsigned char key) const { return lastPressed[key]; }
    bool EverPressed(unsigned char key) const { return everPressed[key]; }
    int UseCount() const { return useCount; }
    int LastUsed() const { return lastUsed; }
    bool EverUsed() const { return everUsed; }

    // This frame's presses in the order the keys went down, each with the
    // modifiers of its moment; then this frame's repeats of held keys. The
    // one list a text box needs: typing, erasing and moving the caret in the
    // order the player did them. Empty while the window is not active. A
    // Tab or an Enter pressed ends the frame's presses (the input queue
    // keeps the keys after it for the next frame, for the widget the focus
    // moves to).
    const std::vector<KeyPress>& FramesPresses() const;

    // This frame's typed characters, keeping those whose entry in filter (256
    // entries, indexed by the character's byte value) is true; a null filter
    // keeps all. Every press types once, in the order the keys went down and
    // with the Shift, Caps Lock and Ctrl of that moment (a press with Ctrl
    // held types nothing); then the keys held long enough repeat, as Held
    // does. Empty while the window is not active.
    std::string GetFramesKeys(const bool* filter) const;
    // The text widget that took this frame's typed text uses it up: nothing
    // else this frame (the box the focus moves to on Enter) types it again.
    // The presses go with it: FramesPresses is empty for the rest of the frame.
    void UseUpFramesKeys() {
        framesKeys.clear();
        framesPresses.clear();
        framesCarried.clear();
        typingTaken = true;
    }
    // A text box holds the keyboard this frame and took its keys: they are
    // its (the arrows move its caret, W, A, S and D are letters), and move
    // no menu focus.
    bool TypingTaken() const { return typingTaken; }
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
    // toggle as the latest key event reported it (letters follow Shift
    // exclusive-or Caps Lock, other keys Shift alone), as typed text uses
    // it; 0 for a key that types nothing.
    char Character(unsigned char key) const;

private:
    void DetermineKeyVisibility();
    // What key types with the given modifiers; 0 for a key that types nothing.
    char Translate(unsigned char key, bool shift, bool caps) const;
    // The key repeats this frame by the held-key rule (not its first frame).
    bool RepeatsNow(unsigned char key) const;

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
    // This frame's presses that were queued before an input reset, by their
    // place in framesPresses: they type, but press nothing.
    std::vector<bool> framesCarried;
    std::array<bool, NUM_KEYS> pressed{};    // went down this frame
    std::array<bool, NUM_KEYS> knownDown{};  // may repeat (GetStateFromStream's stillDown)
    std::array<std::uint8_t, NUM_KEYS> pressModifiers{};
    bool tabTyped = false;
    bool enterTyped = false;
    bool capsLock = false;  // as the latest key event reported it
    bool typingTaken = false;
    // The keys that type, in the order one frame's typed text lists them
    // (symbols, then letters), and what each key code types.
    struct Typed {
        char plain = 0, shifted = 0;
        bool letter = false;
    };
    std::vector<unsigned char> typingOrder;
    std::array<Typed, NUM_KEYS> typed{};
};

extern Keyboard_ Keyboard;
