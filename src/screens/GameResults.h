#pragma once
// "GameResults": the ranking that ends a networked match, one line per player
// who scored, in the player's colour. It runs the network engine's update, so
// that the host's last words reach every client, and the host leaves only
// once they have. "SPResults" shares its title prompt and its "Update": both
// leave for the main menu on a new press made once the screen has been up a
// moment.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/MenuScreen.h"
#include "screens/ScreenSteps.h"

namespace LevelData::GameResults {

// A press in the screen's first frames was made before the player could
// have seen it (a jump still going on as the last level ended): it leaves
// nothing. A third of a second, shorter than anyone takes to read the screen.
constexpr int kSettleFrames = 20;

// No script variables; the press tracker is the screen's own.
struct Variables {
    ScreenSteps::NewPress press;
    int framesShown = 0;
    // A press the screen has taken but not yet acted on: the host's ranking
    // waits for its clients before it leaves, and keeps the press meanwhile.
    bool pressed = false;
};
using _DATA = LevelTemplate::Data<Variables>;

// The client ids of the players who scored (score not 0), best first; of
// equal scores the one standing earlier in the remaining list, whose order
// each removal changes (the last entry takes the removed one's place).
std::vector<int> Rank(const std::array<std::int32_t, 16>& scores);
// "1st: ", "2nd: ", "3rd: ", "4th: " ... "16th: " (11th to 13th included).
std::string RankLabel(int rank);

// Where the line of rank k (0 for the first) of a ranking of count lines
// stands: the first three shrink as on a podium (0.15 high, then 0.65 of the
// line above), the others share the room left below them, at most 0.06 high,
// so that sixteen lines stand one under another between the title and the
// view's foot, each large enough to read.
struct RankPlace {
    float charHeight = 0.0f;
    float y = 0.0f;  // the line's centre
};
RankPlace RankLine(int k, int count);

// The ring round a player's name: light round a dark colour, dark round a
// light one, so that every name stands out from the night sky.
std::uint32_t NameOutline(std::uint32_t colour);

// The colour the results screens write their texts in.
constexpr std::uint32_t kHeadingColour = 0xFFC4BCAC;
// The heading of a results screen: centred at the top, large, in that colour.
ScreenSteps::LabelSetup Heading(const char* text);

// The copy step of "GameResults": the match's end on the network engine
// (no call-backs, no sync points, no new players), the engines (the network
// update among them), the title prompt, then "Load".
void _Copy(Entity* copy, const Entity* source);
// The title prompt that asks for a key.
void SpawnPrompt();
// Their builders' first step: a control held as the screen opens (the last
// level's run, say) does not end it unseen.
void Arm(Entity* level);
// Their "Update": a new press returns to "MainMenu".
void Update(Entity* self, Entity* other);

Level* _Init();

}  // namespace LevelData::GameResults
