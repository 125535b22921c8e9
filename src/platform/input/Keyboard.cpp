#include "platform/input/Keyboard.h"

#include <algorithm>

#include "platform/input/InputHooks.h"
#include "platform/input/KeyCodes.h"

Keyboard_ Keyboard;

Keyboard_::Keyboard_() { DetermineKeyVisibility(); }

bool Keyboard_::Init() {
    for (int k = 0; k < NUM_KEYS; ++k) {
        liveKeys[k].store(0, std::memory_order_relaxed);
        latchedKeys[k].store(0, std::memory_order_relaxed);
        lastPressAt[k].store(0, std::memory_order_relaxed);
    }
    {
        std::lock_guard<std::recursive_mutex> hold(Critical);
        current.fill(0);
        previous.fill(0);
        pending.fill(0);
        pressedSince.fill(0);
        lastPoll.fill(0);
        poll.fill(0);
        presses.clear();
    }
    pressesOf.fill(0);
    pressModifiers.fill(0);
    framesPresses.clear();
    framesCarried.clear();
    framesKeys.clear();
    DetermineKeyVisibility();
    Reset();
    return true;
}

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

char Keyboard_::Translate(unsigned char key, bool shift, bool caps) const {
    const Typed& t = typed[key];
    return (t.letter ? shift != caps : shift) ? t.shifted : t.plain;
}

char Keyboard_::Character(unsigned char key) const {
    return Translate(key, current[DIK_LSHIFT] || current[DIK_RSHIFT], CapsLockOn());
}

namespace {
// The modifier keys a press records, one bit each in this order.
constexpr unsigned char kModifierKeys[] = {DIK_LSHIFT, DIK_RSHIFT, DIK_LCONTROL, DIK_RCONTROL, DIK_LMENU, DIK_RMENU};

int ModifierBit(unsigned char key) {
    for (int i = 0; i < 6; ++i)
        if (kModifierKeys[i] == key) return i;
    return -1;
}
}  // namespace

unsigned KeyPress::Modifiers() const {
    return (shift ? Keyboard_::kShift : 0u) | (ctrl ? Keyboard_::kCtrl : 0u) | (alt ? Keyboard_::kAlt : 0u);
}

bool KeyPress::Under(unsigned char modifierKey) const {
    const int bit = ModifierBit(modifierKey);
    return bit >= 0 && (modifierKeys >> bit & 1u) != 0;
}

void Keyboard_::DeviceKey(unsigned char key, bool down, bool repeat, std::uint32_t at) {
    if (!down) {
        liveKeys[key].store(0, std::memory_order_relaxed);
        return;
    }
    bool newPress = liveKeys[key].load(std::memory_order_relaxed) == 0 || !repeat;
    // A "repeat" this soon after the key's press is a tap whose let-go the
    // display library folded away.
    const std::uint32_t last = lastPressAt[key].load(std::memory_order_relaxed);
    if (!newPress && at != 0 && last != 0 && at - last < kFastestRepeatMs) newPress = true;
    if (newPress) lastPressAt[key].store(at, std::memory_order_relaxed);
    // The modifiers as they stood when the key went down (a modifier's own
    // press is not counted among them).
    auto live = [this](unsigned char k) { return liveKeys[k].load(std::memory_order_relaxed) != 0; };
    KeyPress press;
    press.key = key;
    press.shift = live(DIK_LSHIFT) || live(DIK_RSHIFT);
    press.ctrl = live(DIK_LCONTROL) || live(DIK_RCONTROL);
    press.alt = live(DIK_LMENU) || live(DIK_RMENU);
    press.caps = CapsLockOn();
    for (int i = 0; i < 6; ++i)
        if (live(kModifierKeys[i])) press.modifierKeys = static_cast<std::uint8_t>(press.modifierKeys | 1u << i);
    latchedKeys[key].store(1, std::memory_order_relaxed);
    liveKeys[key].store(1, std::memory_order_relaxed);
    if (!newPress) return;
    std::lock_guard<std::recursive_mutex> hold(Critical);
    // Nobody takes them while no game frame runs: the oldest go first.
    if (presses.size() >= kMostPresses) presses.erase(presses.begin());
    presses.push_back(Queued{press, false});
}

void Keyboard_::Update() {
    // A key reads as down when it is down now or went down since the last read.
    for (int k = 0; k < NUM_KEYS; ++k) {
        std::uint8_t latched = latchedKeys[k].exchange(0, std::memory_order_relaxed);
        poll[k] = (liveKeys[k].load(std::memory_order_relaxed) | latched) ? 0x80 : 0;
    }
}

void Keyboard_::Reset() {
    pressCount.fill(0);
    lastPressed.fill(0);
    everPressed.fill(false);
    useCount = 0;
    lastUsed = 0;
    everUsed = false;
}

void Keyboard_::SendStateToStream() {
    std::lock_guard<std::recursive_mutex> hold(Critical);
    // The newest poll stands for the keys' state; a press (up in one poll,
    // down in the next) is kept until the game thread takes it, so a tap
    // between two frames is still seen, while a release is seen at once.
    for (int k = 0; k < NUM_KEYS; ++k) {
        if (poll[k] && !lastPoll[k]) pressedSince[k] = 0x80;
        lastPoll[k] = poll[k];
        pending[k] = poll[k];
    }
}

void Keyboard_::GetStateFromStream(bool takeTyped) {
    std::vector<Queued> taken;
    {
        std::lock_guard<std::recursive_mutex> hold(Critical);
        if (takeTyped) {
            taken.swap(presses);
        } else {
            // A screen loads: what was pressed before it types in its first
            // frame, but presses none of its keys.
            for (Queued& q : presses) q.beforeReset = true;
        }
        // What follows the first Tab or Enter is the next frame's.
        const auto step = std::find_if(taken.begin(), taken.end(), [](const Queued& q) {
            return q.press.key == DIK_TAB || q.press.key == DIK_RETURN;
        });
        if (step != taken.end() && step + 1 != taken.end()) {
            presses.insert(presses.begin(), step + 1, taken.end());
            taken.erase(step + 1, taken.end());
        }
        previous = current;
        // A key reads down when it is down now, as the window thread's
        // events left it, or was pressed since the last frame. Not from the
        // input thread's newest poll: a busy machine can keep that thread
        // waiting for many frames, and a key it last saw down read as held
        // all that while and repeated.
        std::array<bool, NUM_KEYS> pressedNow{};
        for (const Queued& q : taken)
            if (!q.beforeReset) pressedNow[q.press.key] = true;
        for (int k = 0; k < NUM_KEYS; ++k) {
            pressedSince[k] = 0;
            const bool live = liveKeys[k].load(std::memory_order_relaxed) != 0;
            current[k] = live || pressedNow[k] ? 0x80 : 0;
            // A new press starts the held-key count afresh.
            if (pressedNow[k]) pressCount[k] = 0;
        }
    }
    bool anyDown = false;
    for (int k = 0; k < NUM_KEYS; ++k) {
        bool down = current[k] != 0;
        pressCount[k] = down ? pressCount[k] + 1 : 0;
        lastPressed[k] = down ? 0 : lastPressed[k] + 1;
        everPressed[k] = everPressed[k] || down;
        anyDown = anyDown || down;
    }
    useCount = anyDown ? useCount + 1 : 0;
    lastUsed = anyDown ? 0 : lastUsed + 1;
    everUsed = everUsed || anyDown;

    // This frame's presses: every press since the last frame, in the order
    // the keys went down, as its own modifiers made it; then the keys held
    // long enough to repeat by the held-key rule (the typing keys in list
    // order, then the others), with this frame's modifiers. The typed text
    // is their characters.
    framesPresses.clear();
    framesCarried.clear();
    pressesOf.fill(0);
    framesKeys.clear();
    enterTyped = false;
    for (const Queued& q : taken) {
        KeyPress press = q.press;
        press.character = press.ctrl ? '\0' : Translate(press.key, press.shift, press.caps);
        framesPresses.push_back(press);
        framesCarried.push_back(q.beforeReset);
        pressModifiers[press.key] = static_cast<std::uint8_t>(press.Modifiers());
        if (!q.beforeReset && pressesOf[press.key] < 0xFFFF) ++pressesOf[press.key];
        if (press.character != 0) framesKeys += press.character;
        enterTyped = enterTyped || (press.key == DIK_RETURN && press.character != 0);
    }
    KeyPress held;
    held.repeat = true;
    held.shift = current[DIK_LSHIFT] || current[DIK_RSHIFT];
    held.ctrl = current[DIK_LCONTROL] || current[DIK_RCONTROL];
    held.alt = current[DIK_LMENU] || current[DIK_RMENU];
    for (int i = 0; i < 6; ++i)
        if (current[kModifierKeys[i]]) held.modifierKeys = static_cast<std::uint8_t>(held.modifierKeys | 1u << i);
    held.caps = CapsLockOn();
    auto repeat = [&](unsigned char key) {
        held.key = key;
        held.character = held.ctrl ? '\0' : Translate(key, held.shift, held.caps);
        framesPresses.push_back(held);
        framesCarried.push_back(false);
        if (held.character != 0) framesKeys += held.character;
    };
    for (unsigned char key : typingOrder)
        if (RepeatsNow(key)) repeat(key);
    for (int k = 0; k < NUM_KEYS; ++k) {
        const auto key = static_cast<unsigned char>(k);
        if (typed[key].plain == 0 && RepeatsNow(key)) repeat(key);
    }
    tabTyped = framesKeys.find('\t') != std::string::npos;
}

bool Keyboard_::RepeatsNow(unsigned char key) const {
    const int n = pressCount[key];
    return n >= DELAY && (n - RATE) % RATE == 0;
}

void Keyboard_::Free() {
    for (int k = 0; k < NUM_KEYS; ++k) {
        liveKeys[k].store(0, std::memory_order_relaxed);
        latchedKeys[k].store(0, std::memory_order_relaxed);
    }
    std::lock_guard<std::recursive_mutex> hold(Critical);
    presses.clear();
}

bool Keyboard_::Pressed(unsigned char key) const { return inputHooks.windowActive() && _Pressed(key); }

bool Keyboard_::Triggered(unsigned char key) const { return inputHooks.windowActive() && _Triggered(key); }

bool Keyboard_::Triggered(unsigned char key, unsigned modifiers) const {
    if (!Triggered(key)) return false;
    for (std::size_t i = 0; i < framesPresses.size(); ++i) {
        const KeyPress& p = framesPresses[i];
        if (p.key == key && !p.repeat && !framesCarried[i] && p.Modifiers() == modifiers) return true;
    }
    return false;
}

bool Keyboard_::Chord(unsigned char modifierKey, unsigned char key) const {
    if (!Triggered(key)) return false;
    for (std::size_t i = 0; i < framesPresses.size(); ++i) {
        const KeyPress& p = framesPresses[i];
        if (p.key == key && !p.repeat && !framesCarried[i] && p.Under(modifierKey)) return true;
    }
    return false;
}

int Keyboard_::Presses(unsigned char key) const { return inputHooks.windowActive() ? pressesOf[key] : 0; }

int Keyboard_::Strokes(unsigned char key) const {
    if (!inputHooks.windowActive()) return 0;
    return pressesOf[key] + (RepeatsNow(key) ? 1 : 0);
}

const std::vector<KeyPress>& Keyboard_::FramesPresses() const {
    static const std::vector<KeyPress> none;
    return inputHooks.windowActive() ? framesPresses : none;
}

bool Keyboard_::Released(unsigned char key) const {
    if (!inputHooks.windowWasActive()) return false;
    // Losing the focus while a key is down counts as letting it go.
    if (!inputHooks.windowActive() && current[key]) return true;
    return _Released(key);
}

bool Keyboard_::Held(unsigned char key, int delay, int rate) const {
    if (!inputHooks.windowActive()) return false;
    int n = pressCount[key];
    if (n <= 0) return false;
    if (n == 1) return true;
    if (n < delay) return false;
    if (rate <= 0) return false;  // no repeat rather than a division by zero
    return (n - rate) % rate == 0;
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
        if (pressesOf[k] != 0) return true;
    return false;
}

bool Keyboard_::AnyReleased() const {
    if (!inputHooks.windowWasActive()) return false;
    const bool active = inputHooks.windowActive();
    for (int k = 0; k < NUM_KEYS; ++k) {
        if (!active && current[k]) return true;
        if (!current[k] && previous[k]) return true;
    }
    return false;
}

std::string Keyboard_::GetFramesKeys(const bool* filter) const {
    if (!filter) return framesKeys;
    std::string out;
    for (char c : framesKeys)
        if (filter[static_cast<unsigned char>(c)]) out += c;
    return out;
}
