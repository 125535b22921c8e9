#include "screens/GameResults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/GameVariables.h"
#include "framework/State.h"
#include "networking/NetEngine.h"
#include "networking/NetworkingUpdate.h"

namespace LevelData::GameResults {

namespace {

// The match's network engine: the program's, or one a test gave the
// per-frame network update.
Networking::NetEngine& Net() { return EngineData::NetworkingUpdate::Target(); }

VariableOffsetTable table;

void Load(Entity* self, Entity*) {
    Arm(self);
    MenuScreen::Backdrop("nightSky");
    ScreenSteps::Label(Heading("Player Ranking:"));

    GameData::TheGame::GameVariables& game = GameVars();
    std::array<std::int32_t, 16> scores{};
    for (std::size_t i = 0; i < scores.size(); ++i) scores[i] = game.playerScores[i];
    const std::vector<int> ranking = Rank(scores);
    const int count = static_cast<int>(ranking.size());
    for (int k = 0; k < count; ++k) {
        const auto id = static_cast<std::size_t>(ranking[static_cast<std::size_t>(k)]);
        ScreenSteps::LabelSetup line = Heading("");
        line.text = RankLabel(k + 1) + game.playerNames[id] + " (" + std::to_string(game.playerScores[id]) + ")\n";
        const RankPlace place = RankLine(k, count);
        line.charHeight = place.charHeight;
        line.height = place.charHeight;
        line.y = place.y;
        line.vAlign = 1;
        line.setVAlign = true;
        line.multiLine = false;
        // The player's colour drawn opaque, whatever its alpha, ringed so
        // that it reads on the sky.
        line.primaryColor = static_cast<std::uint32_t>(game.playerColors[id]) | 0xFF000000u;
        line.outline = NameOutline(line.primaryColor);
        ScreenSteps::Label(line);
    }
}

// The ranking's room: from under the title down to the view's foot, and the
// space between two lines (a share of the upper one's height).
constexpr float kRankingTop = 0.28f, kRankingFoot = -0.48f;
constexpr float kLineSpacing = 1.1f;
constexpr int kPodium = 3;
constexpr float kFirstHeight = 0.15f, kPodiumStep = 0.65f, kMostHeight = 0.06f;

// The ranking keeps the network engine running: the host's switch to it
// may still be on its way to a client (a lost datagram is resent only by the
// update), and a client's acknowledgements leave only with the update.
void SpawnMatchEnd() {
    MenuScreen::TakeNetworkingUpdate();
    SpawnPrompt();
}

// Has every client still linked to the host acknowledged every reliable
// word the host sent it? A client that is gone has been timed out.
bool EveryClientHasItAll() {
    Networking::NetEngine& net = Net();
    if (!net.IsServer()) return true;
    for (unsigned int id : net.GetClientList()) {
        if (id == 0) continue;
        const Networking::NetEngine::SlotState slot = net.GetSlotState(id);
        if (slot.inUse && (slot.savedPacks > 0 || slot.reliablePacks > 0)) return false;
    }
    return true;
}

// Notes this frame's press (one made in the screen's first kSettleFrames
// frames is none) and keeps it until the screen acts on it; true once there
// is one.
bool NotePress(Entity* level) {
    Variables& v = VariablesOf<Variables>(level);
    if (v.framesShown < kSettleFrames) ++v.framesShown;
    // Read every frame, so that a pad button pressed while the screen
    // settles counts as held from before.
    const bool press = v.press.Check();
    if (press && v.framesShown >= kSettleFrames) v.pressed = true;
    return v.pressed;
}

void MatchUpdate(Entity* self, Entity*) {
    // The host stays until every client has the ranking: leaving for the
    // main menu ends the link, and with it the resends. A press made
    // meanwhile is kept, and acted on once they have.
    if (NotePress(self) && EveryClientHasItAll()) State::SetLevel(self->_state, "MainMenu");
}

}  // namespace

void SpawnPrompt() { LevelTemplate::Spawn("TitleInstruction"); }

std::vector<int> Rank(const std::array<std::int32_t, 16>& scores) {
    std::vector<int> remaining;
    for (int id = 0; id < 16; ++id)
        if (scores[static_cast<std::size_t>(id)] != 0) remaining.push_back(id);
    std::vector<int> ranking;
    while (!remaining.empty()) {
        std::size_t best = 0;
        std::int64_t bestScore = -1;
        for (std::size_t i = 0; i < remaining.size(); ++i) {
            const std::int32_t score = scores[static_cast<std::size_t>(remaining[i])];
            if (score > bestScore) {
                best = i;
                bestScore = score;
            }
        }
        ranking.push_back(remaining[best]);
        remaining[best] = remaining.back();
        remaining.pop_back();
    }
    return ranking;
}

RankPlace RankLine(int k, int count) {
    count = std::max(count, k + 1);
    float podium = 0.0f, height = kFirstHeight;
    float heights[kPodium] = {};
    for (int i = 0; i < kPodium; ++i, height *= kPodiumStep) {
        heights[i] = height;
        if (i < count) podium += height * kLineSpacing;
    }
    const int rest = count - kPodium;
    const float restHeight =
        rest > 0
            ? std::min(kMostHeight, (kRankingTop - kRankingFoot - podium) / (static_cast<float>(rest) * kLineSpacing))
            : kMostHeight;
    float top = kRankingTop;
    for (int i = 0; i < k; ++i) top -= (i < kPodium ? heights[i] : restHeight) * kLineSpacing;
    RankPlace place;
    place.charHeight = k < kPodium ? heights[k] : restHeight;
    place.y = top - place.charHeight * kLineSpacing / 2.0f;
    return place;
}

std::uint32_t NameOutline(std::uint32_t colour) {
    // The colour's relative luminance: below this a name is too dim to stand
    // out from the night sky by itself, and gets a light ring.
    const auto linear = [](std::uint32_t v) {
        const double s = static_cast<double>(v & 0xFFu) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double light = 0.2126 * linear(colour >> 16) + 0.7152 * linear(colour >> 8) + 0.0722 * linear(colour);
    return light < 0.3 ? 0xFFE8E2F4u : 0xFF0E0B1Eu;
}

std::string RankLabel(int rank) {
    const char* format = rank == 1 ? "%ist: " : rank == 2 ? "%ind: " : rank == 3 ? "%ird: " : "%ith: ";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, rank);
    return buffer;
}

void _Copy(Entity* copy, const Entity* source) {
    // The match is over: a machine leaving now throws no one off the results,
    // nothing is waited for any more, and the host takes no new players.
    Networking::NetEngine& net = Net();
    net.SetOnKillClientCallBack(nullptr);
    net.SetOnKillServerCallBack(nullptr);
    net.ClearSyncs();
    if (net.IsHosting()) net.StopBroadcasting();
    MenuScreen::Copy<Variables, &SpawnMatchEnd>(copy, source);
}

void Arm(Entity* level) { VariablesOf<Variables>(level).press.Arm(); }

ScreenSteps::LabelSetup Heading(const char* text) {
    ScreenSteps::LabelSetup heading;
    heading.text = text;
    heading.hAlign = 1;
    heading.x = 0.0f;
    heading.y = 0.4f;
    heading.z = -1000.0f;
    heading.setZ = true;
    heading.width = 2.0f;
    heading.height = 0.2f;
    heading.setHeight = true;
    heading.multiLine = true;
    heading.charHeight = 0.2f;
    heading.primaryColor = kHeadingColour;
    heading.setColor = true;
    return heading;
}

void Update(Entity* self, Entity*) {
    if (NotePress(self)) State::SetLevel(self->_state, "MainMenu");
}

Level* _Init() { return MenuScreen::Register<Variables>("GameResults", table, &_Copy, Event(), &Load, &MatchUpdate); }

}  // namespace LevelData::GameResults
