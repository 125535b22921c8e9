/*
 * Keeps the game thread's view of 256 key codes, which GetStateFromStream rebuilds once a frame
 * from that frame's key events. current and previous hold each key's down byte, pressed marks the
 * presses seen this frame, and the per-key counters track how long each key has been down or up.
 * Each press goes into framesPresses, with a matching entry in framesCarried, and its translated
 * character goes into framesKeys; keys held long enough follow as repeats. The public queries
 * answer nothing while the window is not active, and ForgetFrame and the UseUp calls clear parts
 * of the frame state once a widget has consumed it.
 */
#include "platform/input/Keyboard.h"

#include "platform/input/InputHooks.h"
#include "platform/input/KeyCodes.h"

Keyboard_ Keyboard;

// knownDown starts all true, so any held key may repeat until a frame says otherwise. The typing
// table is built here as well, so Character works even before Init.
Keyboard_::Keyboard_() {
    knownDown.fill(true);
    DetermineKeyVisibility();
}

// Returns every key to up with no history and rebuilds the typing table; it returns true in every
// case.
bool Keyboard_::Init() {
    current.fill(0);
    previous.fill(0);
    pressed.fill(false);
    pressModifiers.fill(0);
    framesPresses.clear();
    framesCarried.clear();
    framesKeys.clear();
    tabTyped = enterTyped = capsLock = false;
    knownDown.fill(true);
    DetermineKeyVisibility();
    Reset();
    return true;
}

// The ten codes from DIK_1 upward type '1' to '9' and then '0', followed by the 14 listed symbol
// keys and then the 26 letters, so typingOrder holds 50 codes in that order. Any code that is not
// added keeps a zeroed Typed, which Translate turns into 0.
void Keyboard_::DetermineKeyVisibility() {
    static const unsigned char letters[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                              DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                              DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
    typed.fill(Typed{});
    typingOrder.clear();
    auto add = [this](unsigned char key, char plain, char shifted, bool letter) {
        typingOrder.push_back(key);
        typed[key] = Typed{plain, shifted, letter};
    };
    static const char digits[] = "1234567890";
    static const char digitsShifted[] = "!@#$%^&*()";
    for (int i = 0; i < 10; ++i) add(static_cast<unsigned char>(DIK_1 + i), digits[i], digitsShifted[i], false);
    struct Other {
        unsigned char key;
        char plain, shifted;
    };
    static const Other others[] = {
        {DIK_MINUS, '-', '_'},      {DIK_EQUALS, '=', '+'},    {DIK_LBRACKET, '[', '{'},    {DIK_RBRACKET, ']', '}'},
        {DIK_BACKSLASH, '\\', '|'}, {DIK_SEMICOLON, ';', ':'}, {DIK_APOSTROPHE, '\'', '"'}, {DIK_COMMA, ',', '<'},
        {DIK_PERIOD, '.', '>'},     {DIK_SLASH, '/', '?'},     {DIK_SPACE, ' ', ' '},       {DIK_GRAVE, '`', '~'},
        {DIK_TAB, '\t', '\t'},      {DIK_RETURN, '\n', '\n'},
    };
    for (const Other& o : others) add(o.key, o.plain, o.shifted, false);
    for (int i = 0; i < 26; ++i) add(letters[i], static_cast<char>('a' + i), static_cast<char>('A' + i), true);
}

// A letter takes its shifted form when exactly one of Shift and Caps Lock is on, so Shift with
// Caps Lock gives 'a' for DIK_A. Other keys follow Shift alone.
char Keyboard_::Translate(unsigned char key, bool shift, bool caps) const {
    const Typed& t = typed[key];
    return (t.letter ? shift != caps : shift) ? t.shifted : t.plain;
}

char Keyboard_::Character(unsigned char key) const {
    return Translate(key, current[DIK_LSHIFT] || current[DIK_RSHIFT], capsLock);
}

void Keyboard_::Reset() {
    pressCount.fill(0);
    lastPressed.fill(0);
    everPressed.fill(false);
    useCount = 0;
    lastUsed = 0;
    everUsed = false;
}

void Keyboard_::GetStateFromStream(const std::vector<InputEvent>& frame, const std::array<bool, NUM_KEYS>* stillDown) {
    if (stillDown != nullptr)
        knownDown = *stillDown;
    else
        knownDown.fill(true);
    typingTaken = false;
    // previous takes last frame's state before the events change current, so _Released and
    // AnyReleased compare the two frames.
    previous = current;
    framesPresses.clear();
    framesCarried.clear();
    pressed.fill(false);
    framesKeys.clear();
    enterTyped = false;
    // The frame's presses, in the order the keys went down, each as its own
    // modifiers made it; the typed text is their characters.
    for (const InputEvent& e : frame) {
        if (!e.IsKey()) continue;
        if (e.kind == InputEvent::Kind::KeyUp) {
            current[e.code] = 0;
            continue;
        }
        current[e.code] = 0x80;
        KeyPress press = e.press;
        // Each press records the Caps Lock state its event carried, and a press made with Ctrl
        // down yields no character.
        capsLock = press.caps;
        press.character = press.ctrl ? '\0' : Translate(press.key, press.shift, press.caps);
        framesPresses.push_back(press);
        // This list is kept index for index with framesPresses, so Triggered(key, modifiers) and
        // Chord can skip the carried entries.
        framesCarried.push_back(e.beforeReset);
        pressModifiers[press.key] = static_cast<std::uint8_t>(press.Modifiers());
        // Only a press queued after the last reset counts as new. Setting pressCount to 0 lets the
        // loop below raise it to 1, which Held reads as the first frame.
        if (!e.beforeReset) {
            pressed[press.key] = true;
            // A new press starts the held-key count afresh.
            pressCount[press.key] = 0;
        }
        if (press.character != 0) framesKeys += press.character;
        // Only a real Enter press that types sets enterTyped; a repeat or an Enter pressed with
        // Ctrl does not.
        enterTyped = enterTyped || (press.key == DIK_RETURN && press.character != 0);
    }
    bool anyDown = false;
    // The counters advance after all events, so they reflect the frame's final state. pressCount
    // is the number of frames held, including this one, and lastPressed is the number of frames
    // since the key was last down, which is 0 while it is down.
    for (int k = 0; k < NUM_KEYS; ++k) {
        bool down = current[k] != 0;
        pressCount[k] = down ? pressCount[k] + 1 : 0;
        lastPressed[k] = down ? 0 : lastPressed[k] + 1;
        everPressed[k] = everPressed[k] || down;
        anyDown = anyDown || down;
    }
    // These counters do the same for the keyboard as a whole, with any key down counting as use.
    useCount = anyDown ? useCount + 1 : 0;
    lastUsed = anyDown ? 0 : lastUsed + 1;
    everUsed = everUsed || anyDown;

    // Then the keys held long enough to repeat by the held-key rule (the
    // typing keys in list order, then the others), with this frame's
    // modifiers.
    KeyPress held;
    held.repeat = true;
    static constexpr unsigned char kModifierKeys[] = {DIK_LSHIFT,   DIK_RSHIFT, DIK_LCONTROL,
                                                      DIK_RCONTROL, DIK_LMENU,  DIK_RMENU};
    // Bits 0 to 5 of modifierKeys mark left Shift, right Shift, left Ctrl, right Ctrl, left Alt
    // and right Alt in that order, taken from this frame's final down state.
    for (int i = 0; i < 6; ++i)
        if (current[kModifierKeys[i]]) held.modifierKeys = static_cast<std::uint8_t>(held.modifierKeys | 1u << i);
    held.shift = current[DIK_LSHIFT] || current[DIK_RSHIFT];
    held.ctrl = current[DIK_LCONTROL] || current[DIK_RCONTROL];
    held.alt = current[DIK_LMENU] || current[DIK_RMENU];
    held.caps = capsLock;
    auto repeat = [&](unsigned char key) {
        held.key = key;
        held.character = held.ctrl ? '\0' : Translate(key, held.shift, held.caps);
        framesPresses.push_back(held);
        framesCarried.push_back(false);
        if (held.character != 0) framesKeys += held.character;
    };
    // The second loop skips every key that types, so no key repeats twice. The keys outside the
    // table add repeat presses but no characters.
    for (unsigned char key : typingOrder)
        if (RepeatsNow(key)) repeat(key);
    for (int k = 0; k < NUM_KEYS; ++k) {
        const auto key = static_cast<unsigned char>(k);
        if (typed[key].plain == 0 && RepeatsNow(key)) repeat(key);
    }
    // This is set from the whole text, so a Tab that came from a repeat counts too.
    tabTyped = framesKeys.find('\t') != std::string::npos;
}

// UseUpFramesKeys sets typingTaken, so the last line must come after it to leave typingTaken
// false.
void Keyboard_::ForgetFrame() {
    previous = current;
    pressed.fill(false);
    UseUpFramesKeys();
    tabTyped = enterTyped = typingTaken = false;
}

// With DELAY 30 and RATE 3, a key repeats when pressCount is 30, 33, 36 and so on, and never in
// its first frame. (n - RATE) % RATE is zero exactly when n is a multiple of RATE.
bool Keyboard_::RepeatsNow(unsigned char key) const {
    const int n = pressCount[key];
    return n >= DELAY && (n - RATE) % RATE == 0 && knownDown[key];
}

void Keyboard_::Free() {
    // Every key up, as a fresh start finds them.
    current.fill(0);
    previous.fill(0);
    pressed.fill(false);
    // This also empties the frame's presses and typed text.
    UseUpFramesKeys();
}

bool Keyboard_::Pressed(unsigned char key) const { return inputHooks.windowActive() && _Pressed(key); }

bool Keyboard_::Triggered(unsigned char key) const { return inputHooks.windowActive() && _Triggered(key); }

// Triggered first rules out an inactive window or a key that was not newly pressed. The matching
// press must then be a real one, neither a repeat nor a carried entry, and its Modifiers value
// must equal modifiers exactly, so Ctrl+Shift+A does not match kCtrl.
bool Keyboard_::Triggered(unsigned char key, unsigned modifiers) const {
    if (!Triggered(key)) return false;
    for (std::size_t i = 0; i < framesPresses.size(); ++i) {
        const KeyPress& p = framesPresses[i];
        if (p.key == key && !p.repeat && !framesCarried[i] && p.Modifiers() == modifiers) return true;
    }
    return false;
}

// This is the same search as Triggered(key, modifiers), except that the press only has to pass its
// Under test for modifierKey.
bool Keyboard_::Chord(unsigned char modifierKey, unsigned char key) const {
    if (!Triggered(key)) return false;
    for (std::size_t i = 0; i < framesPresses.size(); ++i) {
        const KeyPress& p = framesPresses[i];
        if (p.key == key && !p.repeat && !framesCarried[i] && p.Under(modifierKey)) return true;
    }
    return false;
}

const std::vector<KeyPress>& Keyboard_::FramesPresses() const {
    // A static empty list keeps the returned reference valid while the window is inactive.
    static const std::vector<KeyPress> none;
    return inputHooks.windowActive() ? framesPresses : none;
}

bool Keyboard_::Released(unsigned char key) const {
    // If the window was not active, no key reads as let go, even one that went up.
    if (!inputHooks.windowWasActive()) return false;
    // Losing the focus while a key is down counts as letting it go.
    if (!inputHooks.windowActive() && current[key]) return true;
    return _Released(key);
}

// n is 1 on a key's first frame down, which always answers true. After that, repeats fall where n
// is at least delay and a multiple of rate: with delay 10 and rate 4, that is frames 12, 16 and
// 20. A key no longer in stillDown never repeats.
bool Keyboard_::Held(unsigned char key, int delay, int rate) const {
    if (!inputHooks.windowActive()) return false;
    int n = pressCount[key];
    if (n <= 0) return false;
    if (n == 1) return true;
    if (n < delay) return false;
    if (rate <= 0) return false;  // no repeat rather than a division by zero
    return (n - rate) % rate == 0 && knownDown[key];
}

bool Keyboard_::AnyPressed() const {
    if (!inputHooks.windowActive()) return false;
    for (int k = 0; k < NUM_KEYS; ++k)
        if (current[k]) return true;
    return false;
}

bool Keyboard_::AnyTriggered() const {
    if (!inputHooks.windowActive()) return false;
    for (int k = 0; k < NUM_KEYS; ++k)
        if (pressed[k]) return true;
    return false;
}

// A key still down after the window loses the focus counts as let go, as in Released.
bool Keyboard_::AnyReleased() const {
    if (!inputHooks.windowWasActive()) return false;
    const bool active = inputHooks.windowActive();
    for (int k = 0; k < NUM_KEYS; ++k) {
        if (!active && current[k]) return true;
        if (!current[k] && previous[k]) return true;
    }
    return false;
}

// Each char is cast to unsigned char before indexing, so bytes above 127 index slots 128 to 255
// rather than a negative one.
std::string Keyboard_::GetFramesKeys(const bool* filter) const {
    if (!inputHooks.windowActive()) return {};
    if (!filter) return framesKeys;
    std::string out;
    for (char c : framesKeys)
        if (filter[static_cast<unsigned char>(c)]) out += c;
    return out;
}
