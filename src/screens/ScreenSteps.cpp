/*
 * Implements the screen helpers: a back step, slider set-up and lookup, a text length limit, label
 * and button spawning, and new-press detection. Sound goes through the replaceable hooks, which
 * start wired to the sound engine. NewPress compares the pad and remote buttons held now with
 * those held the frame before, packed into one word by HeldPadButtons.
 */
#include "screens/ScreenSteps.h"

#include "framework/State.h"
#include "platform/input/Input.h"
#include "platform/input/InputHooks.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/XBox.h"
#include "platform/sound/SoundEngine.h"
#include "widgets/Text.h"

namespace ScreenSteps {

namespace {

// The pad's and the remote's buttons that count as "anything pressed": the
// pad's A, B, X, Y and Start, the remote's A, plus, 1 and 2.
constexpr std::uint16_t kPadButtons =
    XBox_::BUTTON_A | XBox_::BUTTON_B | XBox_::BUTTON_X | XBox_::BUTTON_Y | XBox_::START;
constexpr std::uint16_t kRemoteButtons = 0x0800 | 0x0010 | 0x0200 | 0x0100;

std::uint32_t HeldPadButtons() {
    const std::uint32_t pad = XBox.Buttons() & kPadButtons;
    const std::uint32_t remote = inputHooks.remoteButtons != nullptr ? inputHooks.remoteButtons() & kRemoteButtons : 0u;
    // Pad buttons take the low 16 bits and the remote's are shifted into the high 16, so one mask
    // compares both; with no remote hook the high half is 0.
    return pad | remote << 16;
}

void MusicVolume(float volume) { soundEngine.SetMusicVolume(volume); }
void SoundVolume(float volume) { soundEngine.SetSoundVolume(volume); }
void Play(int sound, float volume) { soundEngine.PlaySoundA(static_cast<AudioList>(sound), volume); }

}  // namespace

Hooks hooks{&MusicVolume, &SoundVolume, &Play};
// Puts back the sound-engine hooks after a test replaced them.
void ResetHooks() { hooks = Hooks{&MusicVolume, &SoundVolume, &Play}; }

void BackStep(Entity* self, Entity*) {
    if (inputEngine.BackButtonPressed()) State::SetLevel(self->_state, "MainMenu");
}

void SetUpSlider(Entity* slider, float x, float y, float value) {
    if (slider == nullptr) return;
    slider->SetPosition(x, y);
    LevelTemplate::SetIfPresent(slider, enum_min, 0.0f);
    LevelTemplate::SetIfPresent(slider, enum_max, kSliderMax);
    LevelTemplate::SetIfPresent(slider, enum_ticks, kSliderTicks);
    LevelTemplate::SetIfPresent(slider, enum_value, value);
}

const float* SliderValue(Entity* level, const char* name) {
    return FindVariable<float>(level->GetMyObject(name), enum_value);
}

void KeepWithin(std::string& text, std::int32_t& caret, std::size_t limit) {
    // Worked through: "abcdefg" with limit 5 has excess 2. Caret 7 erases "fg" from 5 and the
    // caret goes to 5; caret 3 erases "bc" from 1, giving "adefg" and caret 1; caret 1 stands
    // before the excess, so the text is cut to "abcde" and the caret stays.
    if (text.size() <= limit) return;
    const std::size_t excess = text.size() - limit;
    if (caret >= 0 && static_cast<std::size_t>(caret) >= excess && static_cast<std::size_t>(caret) <= text.size()) {
        text.erase(static_cast<std::size_t>(caret) - excess, excess);
        caret -= static_cast<std::int32_t>(excess);
    } else {
        text.resize(limit);
        if (caret > static_cast<std::int32_t>(limit)) caret = static_cast<std::int32_t>(limit);
    }
}

Object* Label(const LabelSetup& setup) {
    Object* label = LevelTemplate::Spawn("Text");
    ObjectData::Text::Variables* v = ObjectData::Text::Find(label);
    // Without Text variables the label comes back as spawned, unconfigured.
    if (v == nullptr) return label;
    TextSettings& s = v->settings;
    v->text = setup.text;
    s.x = setup.x;
    s.y = setup.y;
    if (setup.setZ) s.z = setup.z;
    s.width = setup.width;
    if (setup.setHeight) s.height = setup.height;
    s.charHeight = setup.charHeight;
    s.hAlign = setup.hAlign;
    if (setup.setVAlign) s.vAlign = setup.vAlign;
    s.multiLine = setup.multiLine;
    s.fixedWidth = setup.fixedWidth;
    s.colorize = setup.colorize;
    s.font = setup.font;
    if (setup.setColor) s.primaryColor = setup.primaryColor;
    s.outline = setup.outline;
    return label;
}

Object* TextButton(const std::string& name, const D3DXVECTOR3& position, const D3DXVECTOR2& size,
                   const std::string& label, Event logic, const char* texture) {
    Object* button = LevelTemplate::Spawn("TextButton", name);
    if (button == nullptr) return nullptr;
    LevelTemplate::SetIfPresent(button, enum_position, position);
    LevelTemplate::SetIfPresent(button, enum_size, size);
    LevelTemplate::SetIfPresent<const char*>(button, enum_texture, texture);
    // The caption is set only when the button holds a text object with Text variables.
    if (Object** caption = FindVariable<Object*>(button, enum_textObj))
        if (ObjectData::Text::Variables* t = ObjectData::Text::Find(*caption)) t->text = label;
    button->AddEvent("Logic", logic);
    return button;
}

void NewPress::Arm() { heldBefore = HeldPadButtons(); }

bool NewPress::Check() {
    const std::uint32_t held = HeldPadButtons();
    // Only bits set now but clear last frame count, so a button held since Arm never triggers;
    // keys and mouse buttons use the devices' own triggered state instead.
    const bool padDown = (held & ~heldBefore) != 0;
    heldBefore = held;
    return Keyboard.AnyTriggered() || Mouse.AnyTriggered() || padDown;
}

}  // namespace ScreenSteps
