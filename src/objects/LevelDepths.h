#pragma once
// The depths a play level's frames are drawn at, from the bottom up (a frame
// of greater depth is drawn over one of less): the level's own objects up to
// kLevelTop, then what is shown over the level, all of it under the buttons
// of the pause menu and of the card after a level, which stand at 100.
namespace LevelDepths {

// Nothing of the level is drawn above this: a death's balls, which fly over
// everything else of the level, are drawn here at most.
constexpr float kLevelTop = 99.5f;
// The play counter in the view's corner, over every object of the level.
constexpr float kCounter = 99.6f;
// The card after a level, its lettering a little above it.
constexpr float kCard = 99.7f;
// The pause menu's shade, which dims all of the above.
constexpr float kPauseShade = 99.9f;

}  // namespace LevelDepths
