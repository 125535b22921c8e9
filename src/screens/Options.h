#pragma once
// "Options": the music and effect volumes on two sliders, written to the
// sound engine and the game entity every frame, the switches for full
// screen, resolution, rumble, remote and pad, and the way to the
// character's customisation.
#include "screens/MenuScreen.h"
#include "screens/ScreenSteps.h"

namespace LevelData::Options {

struct Variables {
    float t_val = 0.0f;  // frames the effect-volume handle has been dragged
    Object* background2 = nullptr;
};
using _DATA = LevelTemplate::Data<Variables>;

// While the effect-volume handle is dragged, the click sounds every this many
// frames at the new volume.
constexpr float kClickFrames = 20.0f;

// The buttons stand in a grid of four columns and two rows, each of one
// size; the way back to the main menu takes the grid's last cell.
constexpr D3DXVECTOR2 kGridButton{0.3f, 0.1f};
constexpr D3DXVECTOR2 kBackCell{0.7f, -0.4f};

Level* _Init();

}  // namespace LevelData::Options
