#include "platform/input/InputQueue.h"

#include <bitset>
#include <optional>

#include "platform/input/KeyCodes.h"

namespace {
// The modifier keys a press records, one bit each in this order.
constexpr unsigned char kModifierKeys[] = {DIK_LSHIFT, DIK_RSHIFT, DIK_LCONTROL, DIK_RCONTROL, DIK_LMENU, DIK_RMENU};
constexpr unsigned kShiftBits = 0x03, kCtrlBits = 0x0C, kAltBits = 0x30;
// Keyboard_::kShift, kCtrl, kAlt.
constexpr unsigned kShift = 1, kCtrl = 2, kAlt = 4;

int ModifierBit(unsigned char key) {
    for (int i = 0; i < 6; ++i)
        if (kModifierKeys[i] == key) return i;
    return -1;
}

bool FunctionKey(unsigned char key) {
    return (key >= DIK_F1 && key <= DIK_F10) || key == DIK_F11 || key == DIK_F12 || (key >= DIK_F13 && key <= DIK_F15);
}

// Whether the press ends its frame's keys: a press that moves the focus (Tab,
// Enter) or gives a command (Escape, a function key, a chord with Ctrl or
// Alt) may hand the keyboard to another widget or open or close a window
// at the end of its frame, and the keys after it belong there.
bool EndsTheFramesKeys(const InputEvent& e) {
    if (e.kind != InputEvent::Kind::KeyDown) return false;
    if (e.code == DIK_TAB || e.code == DIK_RETURN || e.code == DIK_ESCAPE || FunctionKey(e.code)) return true;
    return (e.press.ctrl || e.press.alt) && ModifierBit(e.code) < 0;
}
}  // namespace

unsigned KeyPress::Modifiers() const { return (shift ? kShift : 0u) | (ctrl ? kCtrl : 0u) | (alt ? kAlt : 0u); }

bool KeyPress::Under(unsigned char modifierKey) const {
    const int bit = ModifierBit(modifierKey);
    return bit >= 0 && (modifierKeys >> bit & 1u) != 0;
}

void InputQueue::Push(const InputEvent& event) {
    // Movement in a row is one movement: a frame takes all of it anyway.
    if (event.kind == InputEvent::Kind::Motion && !events.empty() && events.back().kind == InputEvent::Kind::Motion) {
        InputEvent& last = events.back();
        last.x = event.x;
        last.y = event.y;
        last.dx += event.dx;
        last.dy += event.dy;
        return;
    }
    if (events.size() >= kMostEvents) events.pop_front();
    events.push_back(event);
}

void InputQueue::Key(unsigned char key, bool down, bool repeat, std::uint32_t at, bool caps, std::uint32_t window) {
    InputEvent event;
    event.code = key;
    event.window = window;
    if (!down) {
        if (!keysDown[key]) return;
        keysDown[key] = false;
        event.kind = InputEvent::Kind::KeyUp;
        event.window = keyWindow[key];
        Push(event);
        return;
    }
    if (keysDown[key]) {
        // The system's repeat of a held key changes nothing, unless it came
        // so soon after the key's press that it is a tap whose let-go the
        // display library folded away; a plain press of a key still down
        // lost its let-go. Either way the key went up first.
        const bool tap = at != 0 && lastPressAt[key] != 0 && at - lastPressAt[key] < kFastestRepeatMs;
        if (repeat && !tap) return;
        InputEvent up;
        up.kind = InputEvent::Kind::KeyUp;
        up.code = key;
        up.window = keyWindow[key];
        Push(up);
    }
    lastPressAt[key] = at;
    keyWindow[key] = window;
    pressRead[key] = reads;
    // The modifiers as they stood when the key went down (a modifier's own
    // press is not counted among them).
    KeyPress& press = event.press;
    press.key = key;
    for (int i = 0; i < 6; ++i)
        if (keysDown[kModifierKeys[i]]) press.modifierKeys = static_cast<std::uint8_t>(press.modifierKeys | 1u << i);
    press.shift = (press.modifierKeys & kShiftBits) != 0;
    press.ctrl = (press.modifierKeys & kCtrlBits) != 0;
    press.alt = (press.modifierKeys & kAltBits) != 0;
    press.caps = caps;
    keysDown[key] = true;
    event.kind = InputEvent::Kind::KeyDown;
    Push(event);
}

void InputQueue::Button(unsigned char button, bool down, std::int32_t x, std::int32_t y, std::uint32_t window,
                        std::uint32_t at) {
    if (button >= kButtons) return;
    InputEvent event;
    event.code = button;
    event.window = window;
    event.x = x;
    event.y = y;
    event.at = at;
    if (!down && !buttonsDown[button]) return;
    if (buttonsDown[button]) {
        // A let-go ends the press where it was made, in its window.
        event.window = buttonWindow[button];
        if (down) {
            event.kind = InputEvent::Kind::ButtonUp;
            Push(event);
            event.window = window;
        }
    }
    if (down) buttonWindow[button] = window;
    buttonsDown[button] = down;
    event.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    Push(event);
}

void InputQueue::Motion(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
    InputEvent event;
    event.kind = InputEvent::Kind::Motion;
    event.x = x;
    event.y = y;
    event.dx = dx;
    event.dy = dy;
    Push(event);
}

void InputQueue::Wheel(std::int32_t dz) {
    InputEvent event;
    event.kind = InputEvent::Kind::Wheel;
    event.dz = dz;
    Push(event);
}

void InputQueue::Read() {
    reading = true;
    ++reads;
}

std::vector<InputEvent> InputQueue::TakeFrame() {
    std::vector<InputEvent> frame;
    std::bitset<kKeys> keysChanged;
    unsigned buttonsChanged = 0;
    bool keyTaken = false, keysEnded = false, motionTaken = false, wheelTaken = false;
    std::optional<std::uint32_t> window;  // of the frame's keys and buttons
    while (!events.empty()) {
        const InputEvent& e = events.front();
        const bool keyOrButton = e.IsKey() || e.IsButton();
        if (keyOrButton && window && e.window != *window) break;
        if (e.IsKey()) {
            if (keysChanged[e.code] || buttonsChanged != 0 || keysEnded || wheelTaken) break;
            keysChanged.set(e.code);
            keyTaken = true;
            keysEnded = EndsTheFramesKeys(e);
        } else if (e.IsButton()) {
            if ((buttonsChanged >> e.code & 1u) != 0 || keyTaken || motionTaken) break;
            buttonsChanged |= 1u << e.code;
        } else if (buttonsChanged != 0) {
            break;
        } else if (e.kind == InputEvent::Kind::Wheel) {
            if (keyTaken) break;
            wheelTaken = true;
        } else {
            motionTaken = true;
        }
        if (keyOrButton) window = e.window;
        frame.push_back(e);
        events.pop_front();
    }
    return frame;
}

void InputQueue::MarkBeforeReset() {
    for (InputEvent& e : events)
        if (e.kind == InputEvent::Kind::KeyDown) e.beforeReset = true;
}

void InputQueue::KeysGoTo(std::uint32_t window) {
    // A press still queued goes with the keyboard, and its let-go with it;
    // the let-go of a press some frame already took stays with that press.
    std::bitset<kKeys> pressQueued;
    for (InputEvent& e : events) {
        if (!e.IsKey()) continue;
        if (e.kind == InputEvent::Kind::KeyDown) {
            pressQueued.set(e.code);
            keyWindow[e.code] = window;
        } else if (!pressQueued[e.code]) {
            continue;
        }
        e.window = window;
    }
}

void InputQueue::Clear() {
    events.clear();
    for (int k = 0; k < kKeys; ++k) {
        keysDown[k] = false;
        lastPressAt[k] = 0;
        keyWindow[k] = 0;
        pressRead[k] = 0;
    }
    for (int b = 0; b < kButtons; ++b) {
        buttonsDown[b] = false;
        buttonWindow[b] = 0;
    }
    reading = false;
    reads = 0;
}
