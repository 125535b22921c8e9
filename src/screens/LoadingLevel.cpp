#include "screens/LoadingLevel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/Engine.h"
#include "framework/GameVariables.h"
#include "framework/LevelTemplate.h"
#include "framework/State.h"
#include "framework/Time.h"
#include "networking/LevelTransfer.h"
#include "networking/Match.h"
#include "networking/NetEngine.h"
#include "networking/NetworkingUpdate.h"
#include "networking/SyncPoints.h"
#include "networking/messages/MSG_LoadLevel.h"
#include "networking/messages/MSG_RequestLevel.h"
#include "networking/messages/MSG_SetScores.h"
#include "screens/PlayLevel.h"
#include "screens/ScreenSteps.h"
#include "widgets/Text.h"
#include "widgets/WidgetSupport.h"

namespace LevelData::LoadingLevel {

namespace {

using _DATA = LevelTemplate::Data<Variables>;

// The match's network engine: the program's, or one a test gave the
// per-frame network update.
Networking::NetEngine& Net() { return EngineData::NetworkingUpdate::Target(); }

VariableOffsetTable table;

// How long each hand-over point waits for every machine, in milliseconds.
constexpr int kLoadingTimeOut = 30000;
constexpr int kStartTimeOut = 20000;
constexpr int kCreateTimeOut = 30000;

// The status lines: their width, the letters' height while a few lines
// fit, and the share of the view's height that many lines may take.
constexpr float kStatusWidth = 1.2f;
constexpr float kStatusCharHeight = 0.06f;
constexpr float kStatusReach = 0.88f;

// How long the screen stays once every machine holds the next level, so
// that each player can read its name: the host reaches "StartLevel", which
// sends every machine on, only this long after the last machine confirmed
// the level (a client learns the name with the level, before it confirms).
constexpr std::uint32_t kReadingTimeMs = 1500;

// What the screen tells the player while the machines wait for each other:
// the next level's name and who is still being waited for.
struct Status {
    std::string nameAtLoad;  // a client learns the next level's name with its rules
    std::string shown;
    // The machines the host knows to be on this screen. It only grows: a
    // machine once ready stays ready while it is here, whichever point the
    // host waits at.
    std::vector<unsigned int> ready;
    // On the host: since when every client has held the next level (the
    // reading time runs from there), or nothing while one has not.
    std::optional<std::uint32_t> allHoldSince;
};
Status status;
constexpr char kStatusName[] = "LoadingStatus";
// Set as this machine joins a match; the next "Load" takes it.
bool justJoined = false;

void Copy(Entity* copy, const Entity* source) {
    ConstructVariables<Variables>(copy, source);
    copy->DoEvent("PreLoad");
    Engine::_MakeCopy("NetworkingUpdate", 1.075);
    Engine::_MakeCopy("GraphicsDraw", 1.0);
    LevelTemplate::Spawn("LoadingLevelBackground");
    ScreenSteps::LabelSetup setup;
    setup.y = 0.0f;
    setup.width = kStatusWidth;
    setup.height = 0.6f;
    setup.setHeight = true;
    setup.charHeight = kStatusCharHeight;
    setup.hAlign = 1;
    setup.vAlign = 1;
    setup.setVAlign = true;
    setup.multiLine = true;
    setup.primaryColor = 0xFFF2ECFFu;
    setup.setColor = true;
    status = Status{};
    if (Object* text = ScreenSteps::Label(setup)) text->SetName(kStatusName);
    copy->DoEvent("Load");
}

std::string PlayerLabel(unsigned int id) {
    if (id == Net().NetID() && !GameVars().playerName.empty()) return GameVars().playerName;
    if (id > 15) return "Player";
    const std::string& name = GameVars().playerNames[id];
    return name.empty() ? "Player " + std::to_string(id + 1) : name;
}

const Networking::SyncEvent* Pending(const char* name) {
    for (const Networking::SyncEvent& e : Net().GetSyncEvents())
        if (e.name == name) return &e;
    return nullptr;
}

bool Reached(const Networking::SyncEvent& point, unsigned int id) {
    return std::find(point.arrived.begin(), point.arrived.end(), id) != point.arrived.end();
}

void MarkReady(unsigned int id) {
    if (std::find(status.ready.begin(), status.ready.end(), id) == status.ready.end()) status.ready.push_back(id);
}

// On the host: the machines that have reached either point since the last
// look are ready.
void NoteArrivals() {
    for (const char* name : {"LoadingLevel", "StartLevel"})
        if (const Networking::SyncEvent* point = Pending(name))
            for (unsigned int id : point->arrived) MarkReady(id);
}

// The lines of the screen as this machine knows them: the server knows who
// has reached the hand-over point it waits at; a client knows the level once
// the server has sent its rules.
std::string StatusText() {
    const bool server = Net().IsServer();
    std::string text = "Next level: ";
    if (server || CurrentLevelName != status.nameAtLoad)
        text += CurrentLevelName.empty() ? std::string("...") : CurrentLevelName;
    else
        text += "...";
    text += "\n";
    if (!server) return text + PlayerLabel(Net().NetID()) + " ready\nWaiting for the host";
    for (unsigned int id : Net().GetClientList()) {
        if (id > 15) continue;
        const bool ready = id == 0 || std::find(status.ready.begin(), status.ready.end(), id) != status.ready.end();
        text += PlayerLabel(id) + (ready ? " ready\n" : " waiting\n");
    }
    return text;
}

// On the host, while it waits at "StartLevel": once every client has
// confirmed the level and the reading time has passed since the last one
// did, the host reaches the point itself, which sends every machine on. A
// client that joins meanwhile confirms the level too, and the reading time
// starts again from its confirmation.
void HoldStart() {
    const Networking::SyncEvent* start = Net().IsServer() ? Pending("StartLevel") : nullptr;
    if (start == nullptr || Reached(*start, 0)) {
        status.allHoldSince.reset();
        return;
    }
    const std::vector<unsigned int> clients = Net().GetClientList();
    if (!std::all_of(clients.begin(), clients.end(), [&](unsigned int id) { return id == 0 || Reached(*start, id); })) {
        status.allHoldSince.reset();
        return;
    }
    const std::uint32_t now = TimeGetTime();
    if (!status.allHoldSince) status.allHoldSince = now;
    if (now - *status.allHoldSince >= kReadingTimeMs) Net().SendSync("StartLevel");
}

void Update(Entity* self, Entity*) {
    if (Net().IsServer()) {
        NoteArrivals();
        HoldStart();
    }
    const std::string text = StatusText();
    if (text == status.shown) return;
    status.shown = text;
    ShowStatus(self, text);
}

void Free(Entity* self) {
    self->DoEvent("Unload");
    status = Status{};
    VariablesOf<Variables>(self).levelName.clear();
}

void SendLoadLevel(const char* level) {
    Networking::NetMessage::MSG_LoadLevel message;
    message.levelName = std::string(level);
    Net().PrivateSendNetMessage(message, true, false);
}

void Load(Entity* self, Entity*) {
    Net().SetOnKillClientCallBack(nullptr);
    Net().SetOnKillServerCallBack(&OnServerLost);
    // A joiner starts from before the first entry, so that it asks for the
    // level in play: the rules the host sends to every client (as another
    // joiner gets its level) may have reached it before this screen and set
    // the host's index.
    if (std::exchange(justJoined, false) && Net().IsClient()) CurrentLevelIndex = -1;
    ++CurrentLevelIndex;
    status.nameAtLoad = CurrentLevelName;
    const bool server = Net().IsServer();
    if (server) {
        if (CurrentLevelIndex >= 0 && CurrentLevelIndex < static_cast<int>(LevelOrder.size())) {
            const auto index = static_cast<std::size_t>(CurrentLevelIndex);
            const bool loaded = LoadEntry(index);
            CurrentLevelName = LevelOrder[index];
            if (!loaded) {
                // Told once on the main menu, as a dropped connection is; the
                // match ends there, so no machine is waited for.
                LevelLoadFailed = true;
                State::SetLevel(self->_state, "MainMenu");
                return;
            }
        } else {
            // The ranking is the host's count on every machine: the scores go
            // ahead of the switch, in the same reliable order.
            std::array<std::int32_t, 16> scores{};
            std::copy(std::begin(GameVars().playerScores), std::end(GameVars().playerScores), scores.begin());
            Networking::NetMessage::MSG_SetScores ranking(scores);
            Net().PrivateSendNetMessage(ranking, true, false);
            SendLoadLevel("GameResults");
            Net().SendAllMessages();
            State::SetLevel(self->_state, "GameResults");
            return;
        }
    }
    if (CurrentLevelIndex == 0 && Net().IsClient()) {
        Networking::NetMessage::MSG_RequestLevel request(true);
        Net().PrivateSendNetMessage(request, true, false);
    }
    // The point may have been set up when the last level ended; the first
    // level of a match sets it up here.
    if (server) Net().AddHandOverPoint("LoadingLevel", "NextLevel", kLoadingTimeOut);
    Net().SendSync("LoadingLevel");
}

// Every machine has reached "LoadingLevel" (or the point timed out and the
// machines that missed it were dropped): all that are left are here. The
// host reaches "StartLevel" once they all hold the level (HoldStart).
void NextLevel(Entity*, Entity*) {
    for (unsigned int id : Net().GetClientList()) MarkReady(id);
    SendLevelToClient(Net(), 0, false);
    Net().AddHandOverPoint("StartLevel", "StartLevel", kStartTimeOut);
}

// Every machine holds the level's grid (or the point timed out).
void StartLevel(Entity* self, Entity*) {
    State::SetLevel(self->_state, "Multiplayer");
    Net().AddHandOverPoint(CurrentLevelName, "CreatePlayers", kCreateTimeOut);
    SendLoadLevel("Multiplayer");
}

}  // namespace

void JoinedMatch() { justJoined = true; }

float StatusCharHeight(int lines) {
    return lines <= 0 ? kStatusCharHeight : std::min(kStatusCharHeight, kStatusReach / static_cast<float>(lines));
}

void ShowStatus(Entity* level, const std::string& text) {
    Entity* line = level != nullptr ? level->GetMyObject(kStatusName) : nullptr;
    ObjectData::Text::Variables* t = ObjectData::Text::Find(line);
    if (t == nullptr) return;
    int lines = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines += end > at ? 1 : 0;
        at = end + 1;
    }
    const float charHeight = StatusCharHeight(lines);
    t->text = text;
    t->settings.charHeight = charHeight;
    t->settings.height = charHeight * static_cast<float>(std::max(lines, 1));
    Widgets::RaiseOwn(line, "CalcText", line);
}

bool LoadEntry(std::size_t index) {
    if (index >= LevelOrder.size()) return false;
    LevelCollision& grid = GameVars().basicLevel;
    const int number = index < LevelOrderNumbers.size() ? LevelOrderNumbers[index] : -1;
    if (number >= 0) return grid.SLoad(number);
    std::string file = LevelOrder[index];
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".lvl") != 0) file += ".lvl";
    return grid.Load(file);
}

void OnServerLost() {
    ConnectionDropped = true;
    State::SetLevel(State::_currentState, "MainMenu");
}

Level* _Init() {
    _DATA* prototype = LevelTemplate::Begin<Variables>("LoadingLevel", table, &Copy, &Free);
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("NextLevel", &NextLevel);
    prototype->_AddEvent("StartLevel", &StartLevel);
    prototype->_AddEvent("Update", &Update);
    LevelTemplate::StartVariables(prototype, table);
    BindVariable(table, *prototype, enum_levelName, prototype->vars.levelName);
    return prototype;
}

}  // namespace LevelData::LoadingLevel
