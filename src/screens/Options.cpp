/*
 * Runs the options screen. The prototype's copy step spawns the cursor, the back button, a
 * transition, two horizontal grid sliders and the toggle buttons. Load sets the sliders from the
 * stored volumes, labels them and moves the back button into the button grid. Update turns both
 * sliders into volumes every frame and plays a click while the effects handle is dragged. Load and
 * Update find the sliders by the names given here, so a rename must change all three places.
 */
#include "screens/Options.h"

#include "framework/GameVariables.h"
#include "framework/State.h"
#include "platform/input/Input.h"
#include "platform/sound/SoundEngine.h"
#include "screens/MenuVariants.h"

namespace LevelData::Options {

namespace {

// Filled by the BindVariable calls in _Init, which make t_val and background2 reachable by their
// enums.
VariableOffsetTable table;

void SpawnPieces() {
    LevelTemplate::Spawn("MMCursor", "Cursor");
    LevelTemplate::Spawn("toMMenu", "mainMenuButton");
    LevelTemplate::Spawn("Transition");
    LevelTemplate::Spawn("gridSliderH", "MusicSlider");
    LevelTemplate::Spawn("gridSliderH", "SoundSlider");
    for (const char* button : {"CustomizeButton", "FullScreenButton", "wiiToggleButton", "resolutionToggleButton",
                               "rummbleToggleButton", "xboxToggleButton", "counterToggleButton"})
        LevelTemplate::Spawn(button);
}

ScreenSteps::LabelSetup VolumeLabel(const char* text, float y) {
    ScreenSteps::LabelSetup label;
    label.text = text;
    label.x = -0.05f;
    label.y = y;
    label.charHeight = 0.082f;
    label.width = 1.0f;
    label.fixedWidth = false;
    label.multiLine = true;
    label.hAlign = 0;
    return label;
}

void Load(Entity* self, Entity*) {
    MenuScreen::Backdrop("BACK Main Menu");
    MenuScreen::FadeIn(self);
    GameData::TheGame::GameVariables& game = GameVars();
    game.backToWhere = "Options";
    // The handle starts at volume times kSliderMax, and Update divides by the same constant: a
    // stored volume of 0.5 shows at half travel and reads back as 0.5.
    ScreenSteps::SetUpSlider(self->GetMyObject("MusicSlider"), 0.0f, 0.05f, game.mVolume * ScreenSteps::kSliderMax);
    ScreenSteps::Label(VolumeLabel("#0xC4BDAD#BGM Volume", -0.35f));
    ScreenSteps::SetUpSlider(self->GetMyObject("SoundSlider"), 0.0f, -0.1f, game.sVolume * ScreenSteps::kSliderMax);
    ScreenSteps::Label(VolumeLabel("#0xC4BDAD#SFX Volume", -0.5f));
    VariablesOf<Variables>(self).background2 = MenuScreen::Backdrop("nightSky", true, -1.0f);
    // The way back is the last cell of the grid of buttons, of their size
    // and lettering.
    if (Entity* back = self->GetMyObject("mainMenuButton")) {
        back->SetPosition(kBackCell.x, kBackCell.y);
        LevelTemplate::SetIfPresent(back, enum_size, kGridButton);
        LevelTemplate::SetIfPresent<const char*>(back, enum_texture, "mainMenuButton");
        MenuVariants::SetLabel(back, "");
    }
}

// Whether the slider's handle is held by the pointer.
bool Dragged(Entity* slider) {
    // A missing drag button or a missing dragging flag counts as not dragged.
    Object* const* handle = FindVariable<Object*>(slider, enum_dragButton);
    const bool* dragging = handle != nullptr ? FindVariable<bool>(*handle, enum_dragging) : nullptr;
    return dragging != nullptr && *dragging;
}

void Update(Entity* self, Entity*) {
    // The rest of this update still runs after the level change is requested.
    if (inputEngine.BackButtonPressed()) State::SetLevel(self->_state, "MainMenu");
    GameData::TheGame::GameVariables& game = GameVars();
    if (const float* value = ScreenSteps::SliderValue(self, "MusicSlider")) {
        const float volume = *value / ScreenSteps::kSliderMax;
        ScreenSteps::hooks.setMusicVolume(volume);
        game.mVolume = volume;
    }
    if (const float* value = ScreenSteps::SliderValue(self, "SoundSlider")) {
        const float volume = *value / ScreenSteps::kSliderMax;
        ScreenSteps::hooks.setSoundVolume(volume);
        game.sVolume = volume;
    }
    // Counts held frames. Starting from 0, the click sounds on the 20th held frame (kClickFrames)
    // and the count restarts. Letting go resets the count, so every new drag waits the full 20
    // frames.
    float& held = VariablesOf<Variables>(self).t_val;
    if (Dragged(self->GetMyObject("SoundSlider"))) {
        held += 1.0f;
        if (held >= kClickFrames) {
            held = 0.0f;
            ScreenSteps::hooks.playSound(BUTTON_CLICK, 1.0f);
        }
    } else {
        held = 0.0f;
    }
}

}  // namespace

Level* _Init() {
    auto* prototype = MenuScreen::Register<Variables>("Options", table, &MenuScreen::Copy<Variables, &SpawnPieces>,
                                                      Event(), &Load, &Update);
    BindVariable(table, *prototype, enum_t_val, prototype->vars.t_val);
    BindVariable(table, *prototype, enum_background2, prototype->vars.background2);
    return prototype;
}

}  // namespace LevelData::Options
