// The screen between the levels of a match and the match level, one game in
// this process against a bare network engine as the other machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "MatchWorld.h"
#include "networking/NetTestSupport.h"
#include "networking/messages/MSG_GameRules.h"
#include "networking/messages/MSG_SetScores.h"
#include "platform/input/InputHooks.h"
#include "screens/LoadingLevel.h"
#include "support/TempUserFolder.h"

using namespace matchtest;
using namespace Networking::NetMessage;

namespace {

// The host's word that a player is made (the message's value constructor
// would make it here too).
MSG_CreateNetObj Made(const std::string& name, unsigned int owner, float x, const std::string& who) {
    MSG_CreateNetObj m;
    m.typeName = std::string("Player");
    m.objectName = name;
    m.ownerId = owner;
    m.position = D3DXVECTOR3(x, 1.5f, 0.0f);
    m.color = 0xFFE04020u;
    m.playerName = who;
    return m;
}

std::vector<int> Cells(const LevelCollision& grid) {
    const int* cells = grid.GetGridPtr();
    if (cells == nullptr) return {};
    return std::vector<int>(cells, cells + static_cast<std::size_t>(grid.GetWidth()) * grid.GetHeight());
}

LevelCollision BuiltIn(int number) {
    LevelCollision grid;
    EXPECT_TRUE(grid.SLoad(number));
    return grid;
}

class MatchTest : public MatchWorld {
protected:
    // This machine joins the peer's match of two built-in levels, as the
    // lobby leaves it (before the first entry); the peer's messages heard.
    void JoinTheHostsTwoLevelMatch() {
        LevelOrder = {"GrassLevel01", "GrassLevel02"};
        LevelOrderNumbers = {0, 1};
        GameVars().basicLevel = testsupport::LevelFromText(SmallLevel());
        ASSERT_NO_FATAL_FAILURE(JoinPeer());
        Listen();
        CurrentLevelIndex = -1;
    }
    // A level of the match played here, built from the small grid.
    void PlaySmallLevel() {
        GameVars().basicLevel = testsupport::LevelFromText(SmallLevel());
        CurrentLevelName = "Small";
        CurrentLevelIndex = 0;
        LevelOrder = {"Small"};
        LevelOrderNumbers = {-1};
        // As the screen between levels leaves it on the host.
        if (NetworkingEngine.IsServer()) NetworkingEngine.AddHandOverPoint("Small", "CreatePlayers", 30000);
        state = NewState("Multiplayer");
        Frame();
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (Object* object : state->Objects())
            if (!object->_Deleted() && object->GetName() == name) ++n;
        return n;
    }
};

TEST_F(MatchTest, AThreeLevelOrderLoadsEachEntryAndEndsOnTheResultsOnTheFourthPass) {
    TempUserFolder user;
    const LevelCollision custom = testsupport::LevelFromText(SmallLevel());
    ASSERT_TRUE(custom.Save("custom.lvl"));
    LevelOrder = {"GrassLevel01", "custom", "GrassLevel03"};
    LevelOrderNumbers = {0, -1, 2};
    const std::vector<std::vector<int>> expected = {Cells(BuiltIn(0)), Cells(custom), Cells(BuiltIn(2))};
    ASSERT_TRUE(NetworkingEngine.HostServer("Match"));

    state = NewState("LoadingLevel");
    for (int pass = 0; pass < 3; ++pass) {
        // Alone, the host too shows each level's name long enough to read it.
        const std::uint32_t shown = FakeClock::now.load();
        ASSERT_TRUE(FramesUntil([&] { return Shows("Multiplayer"); }, 200)) << "pass " << pass;
        EXPECT_GE(FakeClock::now.load() - shown, 1500u) << "pass " << pass;
        EXPECT_EQ(CurrentLevelIndex, pass);
        EXPECT_EQ(CurrentLevelName, LevelOrder[static_cast<std::size_t>(pass)]);
        EXPECT_EQ(Cells(GameVars().basicLevel), expected[static_cast<std::size_t>(pass)]) << "pass " << pass;
        EXPECT_EQ(MatchLevelCount, 3);
        // Alone, the host's own player arrives at the level's sync point.
        EXPECT_TRUE(FramesUntil([&] { return Named("Player_0") != nullptr; }, 5));
        EXPECT_TRUE(NetworkingEngine.GetSyncEvents().empty());
        State::SetLevel(state, "LoadingLevel");
        Frame();
    }
    EXPECT_TRUE(FramesUntil([&] { return Shows("GameResults"); }, 5));
    EXPECT_EQ(CurrentLevelIndex, 3);
}

// A test that gives the network update an engine of its own follows the
// match with it past the lobby: the screen between levels and the match
// level host, wait and make the players through that engine alone.
TEST_F(MatchTest, AnEngineGivenToTheNetworkUpdateCarriesTheMatchPastTheLobby) {
    Networking::NetEngine own(net.Config(3));
    EngineData::NetworkingUpdate::SetTarget(&own);
    LevelOrder = {"GrassLevel01"};
    LevelOrderNumbers = {0};
    ASSERT_TRUE(own.HostServer("Own"));
    state = NewState("LoadingLevel");
    EXPECT_TRUE(FramesUntil([&] { return Shows("Multiplayer"); }, 200));
    EXPECT_TRUE(FramesUntil([&] { return Named("Player_0") != nullptr; }, 5));
    EXPECT_TRUE(own.GetSyncEvents().empty());
    EXPECT_FALSE(NetworkingEngine.IsHosting());
    EXPECT_TRUE(NetworkingEngine.GetSyncEvents().empty());
    State::SetLevel(state, "Restart");
    Frame();
    own.Disconnect();
    EngineData::NetworkingUpdate::SetTarget(nullptr);
}

TEST_F(MatchTest, ALevelFileThatDoesNotLoadIsToldOnceOnTheMainMenu) {
    TempUserFolder user;
    LevelOrder = {"missing"};
    LevelOrderNumbers = {-1};
    ASSERT_TRUE(NetworkingEngine.HostServer("Match"));
    state = NewState("LoadingLevel");
    ASSERT_TRUE(FramesUntil([&] { return Shows("MainMenu"); }, 5));
    Frame();
    EXPECT_EQ(NetErrorText(), "Level could not be loaded.");
    EXPECT_EQ(CurrentLevelName, "missing");
    EXPECT_TRUE(NetworkingEngine.GetSyncEvents().empty()) << "no machine is waited for";
    State::SetLevel(state, "Restart");
    Frame();
    Frame();
    EXPECT_EQ(NetErrorText(), "") << "told once";
}

TEST_F(MatchTest, OnlyAClientOnTheFirstLevelAsksForTheLevel) {
    ASSERT_NO_FATAL_FAILURE(JoinTheHostsTwoLevelMatch());
    state = NewState("LoadingLevel");
    // The host answers the request with the grid, which starts the level here.
    ASSERT_TRUE(FramesUntil([&] { return Shows("Multiplayer"); }, 100));
    ASSERT_EQ(Heard<MSG_RequestLevel>().size(), 1u);
    EXPECT_TRUE(Heard<MSG_RequestLevel>()[0].startMatch);
    EXPECT_EQ(CurrentLevelIndex, 0);

    State::SetLevel(state, "LoadingLevel");
    ASSERT_TRUE(FramesUntil(
        [&] {
            int reached = 0;
            for (const auto& sync : Heard<MSG_Sync>()) reached += sync.syncName.value == "LoadingLevel";
            return reached == 2;
        },
        100));
    EXPECT_EQ(CurrentLevelIndex, 1);
    EXPECT_EQ(Heard<MSG_RequestLevel>().size(), 1u) << "later levels come through the host's hand-over";
    EXPECT_TRUE(Shows("LoadingLevel"));
}

// Many join at once: the rules the host sends to every client as one joiner
// gets its level reach another after its connection is confirmed and before
// its screen between levels has loaded. That joiner still asks for the level
// in play, and plays.
TEST_F(MatchTest, AJoinerThatHearsTheRulesBeforeItsScreenLoadsStillAsksForTheLevel) {
    ASSERT_NO_FATAL_FAILURE(JoinTheHostsTwoLevelMatch());
    LevelData::LoadingLevel::JoinedMatch();
    MSG_GameRules rules;
    rules.levelName = std::string("GrassLevel01");
    rules.levelIndex = 0u;  // the host on its first level
    rules.levelCount = 2u;
    rules.CallBack(NetworkingEngine);
    ASSERT_EQ(CurrentLevelIndex, 0);
    state = NewState("LoadingLevel");
    ASSERT_TRUE(FramesUntil([&] { return Shows("Multiplayer"); }, 100)) << "the joiner waits for a level";
    ASSERT_EQ(Heard<MSG_RequestLevel>().size(), 1u);
    EXPECT_EQ(CurrentLevelIndex, 0);
}

TEST_F(MatchTest, AHandOverPointThatAClientMissesGoesOnWithoutIt) {
    LevelOrder = {"GrassLevel01"};
    LevelOrderNumbers = {0};
    HostAndJoin();
    // The other machine never reaches "LoadingLevel": at the time-out the
    // host drops it and goes on alone.
    state = NewState("LoadingLevel");
    Frame();
    ASSERT_TRUE(Shows("LoadingLevel"));
    EXPECT_TRUE(FramesUntil([&] { return Shows("Multiplayer"); }, 100, 500));
    EXPECT_EQ(NetworkingEngine.GetClientList(), std::vector<unsigned int>{0});
}

TEST_F(MatchTest, TheBuildPingsAfterEvery64thRow) {
    static std::vector<int> rows;
    rows.clear();
    LevelData::Multiplayer::rowPing = [](int row) { rows.push_back(row); };
    ASSERT_TRUE(NetworkingEngine.HostServer("Match"));
    GameVars().basicLevel = LevelCollision(4, 200);
    CurrentLevelName = "Tall";
    state = NewState("Multiplayer");
    Frame();
    EXPECT_EQ(rows, (std::vector<int>{0, 64, 128, 192}));

    // The ping itself: the counter goes up once a ping.
    LevelData::Multiplayer::ResetRowPing();
    const std::uint16_t before = NetworkingEngine.PingNumber();
    State::SetLevel(state, "Restart");
    Frame();
    EXPECT_GE(static_cast<std::uint16_t>(NetworkingEngine.PingNumber() - before), 4u);
}

TEST_F(MatchTest, AMidLevelJoinerGetsOnePlayerAtTheCheckpoint) {
    ASSERT_TRUE(NetworkingEngine.HostServer("Match"));
    PlaySmallLevel();
    ASSERT_TRUE(FramesUntil([&] { return Named("Player_0") != nullptr; }, 5));
    EXPECT_EQ(GameVars().playerNames[0], "Hostess");
    GameVars().checkpointPosition = {5.5f, 1.5f};
    Listen();
    HostAndJoin();
    const unsigned int id = peer.NetID();
    const std::string name = Networking::PlayerObjectName(id);
    ASSERT_EQ(GameVars().pendingClients, std::list<int>{static_cast<int>(id)});
    ASSERT_TRUE(FramesUntil([&] { return !Heard<MSG_SetClientInfo>().empty(); }));
    EXPECT_EQ(Heard<MSG_SetClientInfo>()[0].clientId.value, 0u);
    EXPECT_EQ(Heard<MSG_SetClientInfo>()[0].playerName.value, "Hostess");

    // The joiner's level reaches the point named after its player.
    MSG_Sync reached(name);
    peer.PrivateSendNetMessage(reached, true, false);
    ASSERT_TRUE(FramesUntil([&] { return Named(name) != nullptr; }));
    EXPECT_EQ(CountNamed(name), 1);
    const D3DXVECTOR3 at = ObjectData::Player::Vars(Named(name)).position;
    EXPECT_FLOAT_EQ(at.x, 5.5f);
    EXPECT_FLOAT_EQ(at.y, 1.5f);
    EXPECT_TRUE(GameVars().pendingClients.empty());
    ASSERT_TRUE(FramesUntil([&] { return !Heard<MSG_CreateNetObj>().empty(); }));
    EXPECT_EQ(Heard<MSG_CreateNetObj>()[0].objectName.value, name);
    EXPECT_EQ(Heard<MSG_CreateNetObj>()[0].ownerId.value, id);
    EXPECT_FLOAT_EQ(Heard<MSG_CreateNetObj>()[0].position.value.x, 5.5f);
    EXPECT_FLOAT_EQ(GameVars().checkpointPosition.x, 5.5f) << "the host's respawn stays its own";

    // Stale ids are passed over: one that left, one whose player exists.
    GameVars().pendingClients = {7, static_cast<int>(id)};
    state->GetLevel()->DoEvent("NewPlayer");
    Frame();
    EXPECT_EQ(CountNamed(name), 1);
    EXPECT_TRUE(GameVars().pendingClients.empty());
    // Everyone's player made at a level's start: nobody waits any more.
    GameVars().pendingClients = {3};
    state->GetLevel()->DoEvent("CreatePlayers");
    EXPECT_TRUE(GameVars().pendingClients.empty());

    // The joiner leaves: its player drops out and the host is told.
    peer.Disconnect();
    ASSERT_TRUE(FramesUntil([&] { return NetErrorText().ends_with(" dropped."); }, 100, 100));
    Entity* gone = Named(name);
    EXPECT_TRUE(gone == nullptr || ObjectData::Player::Vars(gone).position.y < -1.0e6f ||
                ObjectData::Player::Vars(gone).position.y > 1.0e6f);
    EXPECT_TRUE(Shows("Multiplayer")) << "the level goes on";
}

// Players join a level in play one after the other, each before the one
// before has loaded its level, and load in any order: each joiner's player
// is made once its own level has loaded, and what the level holds (the
// players already made) is described to that joiner, not to the newest.
TEST_F(MatchTest, JoinersAtOnceEachGetTheirPlayerOnceTheirOwnLevelHasLoaded) {
    ASSERT_TRUE(NetworkingEngine.HostServer("Match"));
    PlaySmallLevel();
    ASSERT_TRUE(FramesUntil([&] { return Named("Player_0") != nullptr; }, 5));
    Networking::NetEngine other(net.Config(3));
    // What each joiner was told of players: made for all, or described to it.
    std::map<const Networking::NetEngine*, std::vector<std::string>> told;
    for (Networking::NetEngine* client : {&peer, &other})
        client->SetMessageObserver([&told, client](const Networking::BaseNetMessage& m) {
            if (auto* made = dynamic_cast<const MSG_CreateNetObj*>(&m))
                told[client].push_back("made " + made->objectName.value);
            if (auto* described = dynamic_cast<const MSG_SendCreateMsg*>(&m))
                told[client].push_back("described " + described->objectName.value);
        });
    auto frame = [&] { FrameWith(other); };
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) frame();
        return done();
    };
    HostAndJoin();
    const unsigned int first = peer.NetID();
    ASSERT_NO_FATAL_FAILURE(JoinSecond(other));
    const unsigned int second = other.NetID();
    const std::string firstName = Networking::PlayerObjectName(first),
                      secondName = Networking::PlayerObjectName(second);
    ASSERT_EQ(GameVars().pendingClients, (std::list<int>{int(first), int(second)}));

    // The second joiner's level loads first: its player alone is made, and
    // the host's player is described to it.
    MSG_Sync secondLoaded(secondName);
    other.PrivateSendNetMessage(secondLoaded, true, false);
    ASSERT_TRUE(until([&] { return Named(secondName) != nullptr; }));
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(Named(firstName), nullptr) << "made before its level could take it";
    EXPECT_EQ(GameVars().pendingClients, std::list<int>{int(first)});
    const std::vector<std::string> secondHeard = told[&other];
    EXPECT_NE(std::find(secondHeard.begin(), secondHeard.end(), "described Player_0"), secondHeard.end())
        << ::testing::PrintToString(secondHeard);
    EXPECT_NE(std::find(secondHeard.begin(), secondHeard.end(), "made " + secondName), secondHeard.end())
        << ::testing::PrintToString(secondHeard);

    // Then the first: its player is made, and both players before it are
    // described to it.
    MSG_Sync firstLoaded(firstName);
    peer.PrivateSendNetMessage(firstLoaded, true, false);
    ASSERT_TRUE(until([&] { return Named(firstName) != nullptr; }));
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(GameVars().pendingClients.empty());
    const std::vector<std::string> firstHeard = told[&peer];
    for (const std::string& line : {std::string("described Player_0"), "described " + secondName, "made " + firstName})
        EXPECT_NE(std::find(firstHeard.begin(), firstHeard.end(), line), firstHeard.end())
            << line << " in " << ::testing::PrintToString(firstHeard);
    EXPECT_EQ(std::count(secondHeard.begin(), secondHeard.end(), "described " + firstName), 0);
    other.Disconnect();
}

// On a client the host's count is the match's: its own player's points too
// come from the host's scores, and what it reaches itself adds nothing there.
TEST_F(MatchTest, AClientShowsTheHostsScoresItsOwnIncluded) {
    JoinPeer();
    PlaySmallLevel();
    const unsigned int own = NetworkingEngine.NetID();
    const std::string ownName = Networking::PlayerObjectName(own);
    MSG_CreateNetObj mine = Made(ownName, own, 3.5f, "Hostess");
    MSG_CreateNetObj other = Made("Player_0", 0, 4.5f, "Juno");
    peer.PrivateSendNetMessage(mine, true, false);
    peer.PrivateSendNetMessage(other, true, false);
    ASSERT_TRUE(FramesUntil([&] { return Named(ownName) != nullptr && Named("Player_0") != nullptr; }));
    // Reaching the checkpoint scores nothing here: the host counts it.
    ObjectData::Player::Vars(Named(ownName)).position = D3DXVECTOR3(5.5f, 1.5f, 0.0f);
    Frame();
    Frame();
    EXPECT_EQ(ObjectData::Player::Vars(Named(ownName)).score, 0);
    std::array<std::int32_t, 16> scores{};
    scores[0] = 72;
    scores[own] = 102;
    MSG_SetScores counted(scores);
    peer.PrivateSendNetMessage(counted, true, false);
    ASSERT_TRUE(FramesUntil([&] { return ObjectData::Player::Vars(Named(ownName)).score == 102; }));
    EXPECT_EQ(ObjectData::Player::Vars(Named("Player_0")).score, 72);
    Frame();
    EXPECT_EQ(GameVars().playerScores[own], 102);
    EXPECT_EQ(GameVars().playerScores[0], 72);
}

// A player whose machine the host lost leaves every machine: a client is
// told who left and lists the player no more.
TEST_F(MatchTest, AClientIsToldWhoDroppedAndTakesThePlayerOut) {
    JoinPeer();
    PlaySmallLevel();
    MSG_CreateNetObj other = Made("Player_2", 2, 4.5f, "Juno");
    peer.PrivateSendNetMessage(other, true, false);
    ASSERT_TRUE(FramesUntil([&] { return Named("Player_2") != nullptr; }));
    MSG_DropObj drop;
    drop.name = std::string("Player_2");
    peer.PrivateSendNetMessage(drop, true, false);
    ASSERT_TRUE(FramesUntil([&] { return NetErrorText() == "Juno dropped."; }, 100)) << NetErrorText();
    Frame();
    EXPECT_EQ(Named("Player_2"), nullptr);
    EXPECT_TRUE(Shows("Multiplayer"));
}

TEST_F(MatchTest, LosingTheHostReturnsToTheMainMenuWithTheNotice) {
    JoinPeer();
    PlaySmallLevel();
    ASSERT_TRUE(Shows("Multiplayer"));
    EXPECT_EQ(Named("Player_0"), nullptr) << "a client's players arrive from the host";
    peer.Disconnect();
    ASSERT_TRUE(FramesUntil([&] { return Shows("MainMenu"); }, 100, 100));
    Frame();
    EXPECT_EQ(NetErrorText(), "Connection dropped.");
    EXPECT_EQ(CurrentLevelIndex, -1);
}

TEST_F(MatchTest, TheResultsTakeNoNoticeOfMachinesLeaving) {
    NetworkingEngine.SetOnKillClientCallBack(&LevelData::Multiplayer::OnClientLeft);
    NetworkingEngine.SetOnKillServerCallBack(&LevelData::Multiplayer::OnServerLost);
    state = NewState("GameResults");
    Frame();
    EXPECT_EQ(NetworkingEngine.GetOnKillClientCallBack(), nullptr);
    EXPECT_EQ(NetworkingEngine.GetOnKillServerCallBack(), nullptr);
}

TEST_F(MatchTest, TheMatchLevelsBackControlCountsTheRemoteOnlyWhileItIsInUse) {
    static std::uint16_t buttons = 0;
    inputHooks.remoteButtons = [] { return buttons; };
    PlayLevel::ResetControls();
    struct Case {
        std::uint16_t buttons;
        bool wiiControls;
        bool back;
    };
    for (const Case& c : {Case{0x0200, false, false}, Case{0x0200, true, true}, Case{0x0100, true, false}}) {
        buttons = c.buttons;
        GameVars().wiiControls = c.wiiControls;
        EXPECT_EQ(PlayLevel::controls.matchBack(), c.back) << c.buttons << " " << c.wiiControls;
    }
    GameVars().wiiControls = false;
    ResetInputHooks();
}

// ---------------------------------------------------------------- the screen between levels

// The host between two levels with one client (the peer, which reaches the
// points as a client's screen would), every datagram lost at the given rate.
class BetweenLevelsTest : public MatchTest, public ::testing::WithParamInterface<double> {};

// Each line of the host's list says "ready" or "waiting" after a player's
// name: the words shown for each name, one entry a change.
void NoteList(const std::string& text, std::map<std::string, std::vector<std::string>>& shown) {
    std::istringstream words(text);
    std::string previous;
    for (std::string word; words >> word; previous = word) {
        if (word != "ready" && word != "waiting") continue;
        std::vector<std::string>& seen = shown[previous];
        if (seen.empty() || seen.back() != word) seen.push_back(word);
    }
}

// The screen stays until every machine has held the next level for the
// reading time, whatever is lost on the way; and the host's list of who is
// ready never takes a player back, whichever point the host waits at.
TEST_P(BetweenLevelsTest, TheScreenStaysToBeReadAndItsListNeverTakesAPlayerBack) {
    LevelOrder = {"GrassLevel01", "GrassLevel02"};
    LevelOrderNumbers = {0, 1};
    GameVars().playerNames[0] = "Hostess";
    // Two clients: the peer and a second bare engine, run beside it.
    Networking::NetEngine other(net.Config(3));
    auto frame = [&] { FrameWith(other); };
    HostAndJoin();
    ASSERT_NO_FATAL_FAILURE(JoinSecond(other));
    GameVars().playerNames[peer.NetID()] = "Guest";
    GameVars().playerNames[other.NetID()] = "Third";
    Listen();
    nettest::TestSeam seam(7);
    seam.loss = GetParam();
    // The first level has ended: the goal set the point up on the host.
    CurrentLevelIndex = 0;
    CurrentLevelName = "GrassLevel01";
    NetworkingEngine.AddHandOverPoint("LoadingLevel", "NextLevel", 30000);
    state = NewState("LoadingLevel");
    std::map<std::string, std::vector<std::string>> shown;
    auto look = [&] {
        frame();
        Entity* line = Shows("LoadingLevel") ? Named("LoadingStatus") : nullptr;
        ObjectData::Text::Variables* t = line != nullptr ? ObjectData::Text::Find(line) : nullptr;
        if (t != nullptr) NoteList(t->text, shown);
    };
    auto pending = [&](const char* name) -> const Networking::SyncEvent* {
        for (const auto& e : NetworkingEngine.GetSyncEvents())
            if (e.name == name) return &e;
        return nullptr;
    };
    auto reached = [&](const char* name, unsigned int id) {
        const Networking::SyncEvent* point = pending(name);
        return point != nullptr && std::count(point->arrived.begin(), point->arrived.end(), id) > 0;
    };
    for (int i = 0; i < 10; ++i) look();
    // The clients arrive one after the other, later than the host; once all
    // are there each is sent the level.
    peer.SendSync("LoadingLevel");
    for (int i = 0; i < 300 && !reached("LoadingLevel", peer.NetID()); ++i) look();
    for (int i = 0; i < 10; ++i) look();
    other.SendSync("LoadingLevel");
    for (int i = 0; i < 300 && pending("StartLevel") == nullptr; ++i) look();
    ASSERT_NE(pending("StartLevel"), nullptr);
    // They confirm the level, again one after the other; from when the host
    // has the last confirmation, the name is read.
    for (Networking::NetEngine* client : {&peer, &other}) {
        for (int i = 0; i < 10; ++i) look();
        client->SendSync("StartLevel");
    }
    std::uint32_t confirmed = 0;
    for (int i = 0; i < 300 && Shows("LoadingLevel") && confirmed == 0; ++i) {
        look();
        if (reached("StartLevel", peer.NetID()) && reached("StartLevel", other.NetID()))
            confirmed = FakeClock::now.load();
    }
    ASSERT_NE(confirmed, 0u);
    for (int i = 0; i < 300 && Shows("LoadingLevel"); ++i) look();
    ASSERT_TRUE(Shows("Multiplayer"));
    const std::uint32_t left = FakeClock::now.load();
    EXPECT_GE(left - confirmed, 1500u);
    EXPECT_LE(left - confirmed, 1500u + 3 * 16u);
    ASSERT_TRUE(FramesUntil(
        [&] {
            for (const auto& load : Heard<MSG_LoadLevel>())
                if (load.levelName.value == "Multiplayer") return true;
            return false;
        },
        300));
    EXPECT_EQ(shown["Hostess"], std::vector<std::string>{"ready"});
    for (const char* client : {"Guest", "Third"})
        EXPECT_EQ(shown[client], (std::vector<std::string>{"waiting", "ready"})) << client;
    other.Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Loss, BetweenLevelsTest, ::testing::Values(0.0, 0.15, 0.35));

// ---------------------------------------------------------------- the match's last words

// One machine of the match in one of the states a match ends through, the
// peer the other machine, every datagram lost at the given rate and the first
// tenth of a second of this machine's datagrams to the peer lost whole (the
// host's switch to the results, or the client's acknowledgements).
struct EndCase {
    bool host;          // this machine hosts; else it is the peer's client
    const char* state;  // where this machine is
    double loss;
};

class MatchEndTest : public MatchTest, public ::testing::WithParamInterface<EndCase> {};

// The update keeps running: the host's last word (the switch to the
// results) reaches the client and is acknowledged, a client acknowledges
// what reaches it, and pings keep both linked past twice the time-out.
TEST_P(MatchEndTest, TheNetworkUpdateRunsUntilEveryMachineHasTheMatchsLastWord) {
    const EndCase c = GetParam();
    nettest::TestSeam seam(11);
    seam.loss = c.loss;
    const std::string peerIp = net.Ip(2);
    std::uint32_t lostUntil = 0;
    seam.drop = [&](const nettest::SentDatagram& d) { return d.to == peerIp && TimeGetTime() < lostUntil; };
    GameVars().basicLevel = testsupport::LevelFromText(SmallLevel());
    LevelOrder = {"GrassLevel01"};
    LevelOrderNumbers = {0};
    if (c.host) {
        HostAndJoin();
        Listen();
        // The last level has ended: its pass of the screen between levels
        // sends every machine to the results.
        CurrentLevelIndex = 0;
        lostUntil = TimeGetTime() + 100;
        state = NewState("LoadingLevel");
        Frame();
        ASSERT_TRUE(Shows(c.state));
    } else {
        JoinPeer();
        CurrentLevelIndex = 0;
        state = NewState(c.state);
        Frame();
        ASSERT_TRUE(Shows(c.state));
        MSG_AnimateSpring word;
        word.name = std::string("NoSuchSpring");
        lostUntil = TimeGetTime() + 100;
        peer.PrivateSendNetMessage(word, true, false);
    }
    const unsigned int id = c.host ? peer.NetID() : NetworkingEngine.NetID();
    Networking::NetEngine& server = c.host ? NetworkingEngine : peer;
    auto delivered = [&] {
        const auto slot = server.GetSlotState(id);
        return slot.savedPacks == 0 && slot.reliablePacks == 0;
    };
    EXPECT_TRUE(FramesUntil(delivered, 600)) << "the last word was never acknowledged";
    if (c.host) {
        ASSERT_EQ(Heard<MSG_LoadLevel>().size(), 1u);
        EXPECT_EQ(Heard<MSG_LoadLevel>()[0].levelName.value, "GameResults");
    }
    // Twice the time-out later both are still linked, and the results stay.
    for (int i = 0; i < 500; ++i) Frame();
    EXPECT_TRUE(server.GetSlotState(id).inUse) << "the server timed the client out";
    Networking::NetEngine& client = c.host ? peer : NetworkingEngine;
    EXPECT_TRUE(client.IsClient()) << "the client timed the server out";
    EXPECT_TRUE(Shows(c.state));
}

std::string EndCaseName(const ::testing::TestParamInfo<EndCase>& info) {
    return std::string(info.param.host ? "Host" : "Client") + "In" + info.param.state + "At" +
           std::to_string(int(info.param.loss * 100)) + "PercentLoss";
}

INSTANTIATE_TEST_SUITE_P(StatesAndLoss, MatchEndTest,
                         ::testing::Values(EndCase{true, "GameResults", 0.0}, EndCase{true, "GameResults", 0.15},
                                           EndCase{true, "GameResults", 0.35}, EndCase{false, "LoadingLevel", 0.0},
                                           EndCase{false, "LoadingLevel", 0.15}, EndCase{false, "LoadingLevel", 0.35},
                                           EndCase{false, "GameResults", 0.0}, EndCase{false, "GameResults", 0.15},
                                           EndCase{false, "GameResults", 0.35}),
                         EndCaseName);

// A match that has ended takes no new players: the host no longer answers
// the lobby's search, and its results wait for nothing.
TEST_F(MatchTest, TheHostsResultsAreNoLongerListedAndWaitForNothing) {
    LevelOrder = {"GrassLevel01"};
    LevelOrderNumbers = {0};
    HostAndJoin();
    NetworkingEngine.AddHandOverPoint("LoadingLevel", "NextLevel", 30000);
    CurrentLevelIndex = 0;
    state = NewState("LoadingLevel");
    Frame();
    ASSERT_TRUE(Shows("GameResults"));
    EXPECT_FALSE(NetworkingEngine.IsHosting());
    EXPECT_TRUE(NetworkingEngine.IsServer()) << "the client is still linked";
    EXPECT_TRUE(NetworkingEngine.GetSyncEvents().empty());
    Networking::NetEngine searcher(net.Config(3));
    searcher.FindServers();
    for (int i = 0; i < 100; ++i) {
        Frame();
        searcher.Update(16);
    }
    EXPECT_TRUE(searcher.GetServerList().empty());
}

}  // namespace
