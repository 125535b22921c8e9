#pragma once
// "LoadingLevel": the screen between the levels of a match. It moves the
// match on to the next entry of LevelOrder (the server loads its grid), brings
// every machine through the hand-over points "LoadingLevel" and "StartLevel",
// sends the grid to the clients and then every machine to "Multiplayer";
// after the last entry, to "GameResults".
#include <cstddef>
#include <string>

class Entity;
class Level;

namespace LevelData::LoadingLevel {

struct Variables {
    std::string levelName = "LoadingLevel";
};

Level* _Init();

// Loads entry index of the match's order into the game's basicLevel: a
// built-in grid by its number, a level file by its name (".lvl" added when
// missing). False when it does not load.
bool LoadEntry(std::size_t index);

// This machine has just joined a match: its next "Load" asks the host for
// the level in play, whatever rules reached it meanwhile.
void JoinedMatch();
// The server-lost call-back: "Connection dropped." on the main menu.
void OnServerLost();

// The letters' height of the screen's status lines when it shows that many:
// as large as they were for a few, smaller for more, so that every line (the
// next level's name and a line for each of up to 16 players) stands inside
// the view, which is one unit high at every window size.
float StatusCharHeight(int lines);

// Shows that text (lines ended by '\n') as the status of the screen on show,
// its lines sized and centred to fit the view.
void ShowStatus(Entity* level, const std::string& text);

}  // namespace LevelData::LoadingLevel
