#include "screens/Multiplayer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "framework/GameVariables.h"
#include "framework/State.h"
#include "framework/Time.h"
#include "networking/GameLink.h"
#include "networking/Match.h"
#include "networking/NetEngine.h"
#include "networking/NetworkingUpdate.h"
#include "networking/SyncPoints.h"
#include "networking/messages/MSG_CreateNetObj.h"
#include "networking/messages/MSG_DropObj.h"
#include "networking/messages/MSG_SetClientInfo.h"
#include "networking/messages/MSG_SetScores.h"
#include "objects/Player.h"
#include "screens/MenuScreen.h"
#include "screens/PlayLevel.h"

namespace LevelData::Multiplayer {

namespace {

// The match's network engine: the program's, or one a test gave the
// per-frame network update.
Networking::NetEngine& Net() { return EngineData::NetworkingUpdate::Target(); }

void KeepAlive(int) { Net().SendKeepAlive(); }

void PingEvery64Rows(int row) {
    if (row % 64 == 0) rowPing(row);
}

// The scores the host last sent its clients; none once there is something
// new to tell (a level started, a player joined).
std::optional<std::array<std::int32_t, 16>> shared;

void Build(Entity* self, Entity*) {
    PlayLevel::Variables& v = PlayLevel::Vars(self);
    self->SetName(v.levelName.c_str());
    if (Net().IsServer()) MatchLevelCount = static_cast<int>(LevelOrder.size());
    v.startTime = TimeGetTime();
    PlayLevel::StartMusic();
    Object* player = PlayLevel::MakeLocalPlayer(self);
    PlayLevel::RegisterLocalPlayer(player);
    v.ObjectList.clear();
    PlayLevel::BuildFromGrid(self, true, &PingEvery64Rows);

    shared.reset();
    Net().SetOnNewClientCallBack(&OnClientJoined);
    Net().SetOnKillClientCallBack(&OnClientLeft);
    Net().SetOnServerConnectCallBack(&OnConnected);
    Net().SetOnKillServerCallBack(&OnServerLost);
    if (PlayLevel::InNetworkGame()) PlayLevel::RetireLocalPlayer(self);
    Net().SendSync(Net().GetPlayerName());
    Net().SendSync(CurrentLevelName);
    LevelTemplate::Spawn("WanderBotAI", "Wanderer");
    LevelTemplate::Spawn("SolverBotAI", "Solver");
}

// A client told by the host that a player's machine was lost (MSG_DropObj).
void PlayerDropped(Entity*, Entity* player) { TakeOut(player, ""); }

// Everyone's player is made at the level's start: no joiner waits any more.
void CreatePlayers(Entity*, Entity*) { GameVars().pendingClients.clear(); }

bool Connected(unsigned int id) {
    const std::vector<unsigned int> clients = Net().GetClientList();
    return std::find(clients.begin(), clients.end(), id) != clients.end();
}

bool Pending(const std::string& point) {
    const std::vector<Networking::SyncEvent>& points = Net().GetSyncEvents();
    return std::any_of(points.begin(), points.end(), [&](const Networking::SyncEvent& e) { return e.name == point; });
}

// The player of a joiner whose level has loaded (its point is no longer
// pending): several may join at once and load in any order, and each is
// made only once its own level can take it. Ids that left meanwhile, or
// whose player exists already, are passed over.
void NewPlayer(Entity* self, Entity*) {
    GameData::TheGame::GameVariables& game = GameVars();
    for (auto it = game.pendingClients.begin(); it != game.pendingClients.end();) {
        const int id = *it;
        if (id < 1 || id > 15 || !Connected(static_cast<unsigned int>(id))) {
            it = game.pendingClients.erase(it);
            continue;
        }
        const std::string name = Networking::PlayerObjectName(static_cast<unsigned int>(id));
        if (Pending(name)) {
            ++it;
            continue;
        }
        game.pendingClients.erase(it);
        if (self->GetMyObject(name.c_str()) != nullptr) return;
        shared.reset();  // the joiner hears every score
        // What the level holds describes itself to this joiner, not to
        // another announced since.
        Net().SetMostRecentClient(static_cast<unsigned char>(id));
        self->CallEvent("OnNewPlayer");
        const D3DXVECTOR3 at{game.checkpointPosition.x, game.checkpointPosition.y, game.startPos.z};
        Networking::NetMessage::MSG_CreateNetObj create("Player", name, static_cast<unsigned int>(id), at,
                                                        static_cast<std::uint32_t>(game.playerColors[id]),
                                                        game.playerNames[id]);
        Net().PrivateSendNetMessage(create, true, false);
        return;
    }
}

// The host's count is the match's: it takes the scores from the players, as
// its rules have counted them, and sends them to every client whenever one
// has changed. A client takes them only from the host (MSG_SetScores).
void Update(Entity* self, Entity*) {
    GameData::TheGame::GameVariables& game = GameVars();
    if (!Net().IsClient()) {
        for (unsigned int i = 0; i < 16; ++i) {
            Entity* player = self->GetMyObject(Networking::PlayerObjectName(i).c_str());
            if (ObjectData::Player::IsPlayer(player)) game.playerScores[i] = ObjectData::Player::Vars(player).score;
        }
    }
    if (Net().IsServer()) {
        std::array<std::int32_t, 16> scores{};
        std::copy(std::begin(game.playerScores), std::end(game.playerScores), scores.begin());
        if (shared != scores) {
            Networking::NetMessage::MSG_SetScores message(scores);
            Net().PrivateSendNetMessage(message, true, false);
            shared = scores;
        }
    }
    PlayLevel::PauseStep(self, PlayLevel::controls.matchBack());
}

}  // namespace

void (*rowPing)(int row) = &KeepAlive;
void ResetRowPing() { rowPing = &KeepAlive; }

void OnClientJoined(char id) {
    const auto joiner = static_cast<unsigned char>(id);
    const std::string name = Networking::PlayerObjectName(joiner);
    GameData::TheGame::GameVariables& game = GameVars();
    Net().AddSyncEvent(name, "NewPlayer", 30000);
    // Joiners before this one, still loading, wait only for their own
    // levels: this one counts as there at each of their points.
    for (int c : game.pendingClients)
        if (c != joiner && c >= 0) Net().SetSync(Networking::PlayerObjectName(static_cast<unsigned int>(c)), joiner);
    for (unsigned int c : Net().GetClientList()) {
        if (c == joiner || c > 15) continue;
        Net().SetSync(name, c);
        Networking::NetMessage::MSG_SetClientInfo info(static_cast<std::uint32_t>(game.playerColors[c]),
                                                       game.playerNames[c], c);
        Net().PrivateSendNetMessageToClient(joiner, info, true, false);
    }
    game.pendingClients.push_back(joiner);
}

void OnClientLeft(char id) {
    const auto number = static_cast<unsigned char>(id);
    const std::string name = Networking::PlayerObjectName(number);
    Entity* left = nullptr;
    if (State* state = State::_currentState; state != nullptr && state->GetLevel() != nullptr)
        left = state->GetLevel()->GetMyObject(name.c_str());
    const std::string who = ObjectData::Player::IsPlayer(left) || number > 15 ? "" : GameVars().playerNames[number];
    Networking::NetMessage::MSG_DropObj drop(name);
    Net().PrivateSendNetMessage(drop, true, false);
    TakeOut(left, who);
}

void TakeOut(Entity* player, const std::string& name) {
    std::string who = name;
    // The player leaves the level: a joiner given the same id later must find
    // no player of that name, or none would be made for it, and no machine
    // lists the one who left among the players any more.
    if (ObjectData::Player::IsPlayer(player)) {
        if (who.empty()) who = ObjectData::Player::Vars(player).playerName;
        player->SetName("");
        player->_Delete();
    }
    MenuScreen::ShowNetError(State::_currentState, who.empty() ? "Player dropped." : who + " dropped.");
}

void OnConnected() { PlayLevel::LogServerConnected(); }

void OnServerLost() {
    ConnectionDropped = true;
    CurrentLevelIndex = -1;
    State::SetLevel(State::_currentState, "MainMenu");
}

Level* _Init() {
    PlayLevel::_DATA* prototype = PlayLevel::Register("Multiplayer", &Build, &Update);
    prototype->_AddEvent("NewPlayer", &NewPlayer);
    prototype->_AddEvent("CreatePlayers", &CreatePlayers);
    prototype->_AddEvent("PlayerDropped", &PlayerDropped);
    return prototype;
}

}  // namespace LevelData::Multiplayer
