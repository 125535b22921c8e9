#pragma once
// "MainMenu": the hub of the game. Its buttons appear as the screens they
// lead to are registered.
#include "framework/Vector.h"

class Level;

namespace LevelData::MainMenu {
Level* _Init();

// Where the menu's message line (a lost connection, a page that could not
// be opened) stands, in view units: below the title, right of the buttons.
constexpr D3DXVECTOR2 kMessagePlace{0.15f, -0.1f};
}  // namespace LevelData::MainMenu
