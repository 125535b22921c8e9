// The way into a networked match: the lobby's list of found games, joining
// one, the quick and custom starts and the custom-game set-up, driven by
// real key and mouse events against network engines of the test's own on
// loopback addresses (the screens' engine is one of them).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/BuiltInLevels.h"
#include "framework/GameVariables.h"
#include "networking/Match.h"
#include "networking/NetTestSupport.h"
#include "networking/NetworkingUpdate.h"
#include "screens/MakeGame.h"
#include "screens/MenuVariants.h"
#include "screens/NetworkActions.h"
#include "screens/ScreenWorld.h"
#include "screens/ServerMenu.h"
#include "widgets/CustomLevelSelector.h"
#include "widgets/PointSlider.h"
#include "widgets/ScrollBar.h"
#include "widgets/SingleLineTextBox.h"
#include "widgets/TextButton.h"

using namespace screentest;
using Networking::NetEngine;

namespace {

// Each test starts with the state's networking update pointed at the test's own engine on loopback
// address 1; hosted games sit on addresses from 10 up, and engines listed in others are ones a
// test makes and drives itself. Every Step advances the shared clock before any engine reads, so
// all of them see the same time.
class LobbyTest : public ScreenWorld {
protected:
    // The base world is set up before the networking update engine is included and before any
    // screen opens, so the Lobby and MakeGame screens find their engine already targeted.
    void SetUp() override {
        ScreenWorld::SetUp();
        Engine::_IncludeEngine("NetworkingUpdate", EngineData::NetworkingUpdate::_Init());
        Stub("LoadingLevel");
        own = std::make_unique<NetEngine>(net.Config(1));
        EngineData::NetworkingUpdate::SetTarget(own.get());
        CurrentLevelName.clear();  // what a server's own announcement names
        // A known order that a failed attempt to host must leave as it is; the quickstart and
        // custom-game tests see it replaced.
        LevelOrder = {"untouched"};
        LevelOrderNumbers = {99};
    }
    // The target is cleared before own is reset, so the networking update is never left naming an
    // engine that has been destroyed.
    void TearDown() override {
        ScreenWorld::TearDown();
        EngineData::NetworkingUpdate::SetTarget(nullptr);
        own.reset();
        servers.clear();
    }

    // A game hosted on the next loopback address of the test's network.
    NetEngine& Host(const std::string& name) {
        // The address counts up with the games already hosted: Host("Alpha") then Host("Beta") get
        // Config(10) and Config(11), and twelve hosts take 10 to 21. A failed host fails the test
        // but still returns its engine.
        servers.push_back(std::make_unique<NetEngine>(net.Config(10 + static_cast<int>(servers.size()))));
        EXPECT_TRUE(servers.back()->HostServer(name)) << name;
        return *servers.back();
    }
    // One game frame of ms: every other engine reads and runs; the screen's
    // own engine runs in the state's frame.
    void Step(std::uint32_t ms = 16) {
        clock.Advance(ms);
        for (auto& server : servers) {
            server->DrainReceive();
            server->Update(ms);
        }
        // others holds pointers only; a test that puts a local engine here must take it out again,
        // with others.clear() or a new list, before that engine goes out of scope.
        for (NetEngine* other : others) {
            other->DrainReceive();
            other->Update(ms);
        }
        own->DrainReceive();
        Frame();
    }
    // done is tested before each frame, so nothing is stepped when it already holds. The result is
    // done() after the last frame, so a caller learns whether it came in time: the 400 frames
    // default to 6.4 s of game time at 16 ms each.
    bool StepUntil(const std::function<bool()>& done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    // Pointing, pressing and releasing each get their own frame, so a button sees the pointer over
    // it before the press, and sees the release apart from the press.
    void ClickAt(float x, float y) {
        PointAt(x, y);
        Step();
        LeftButton(true);
        Step();
        LeftButton(false);
        Step();
    }
    // An ASSERT here returns from ClickOn only; the test goes on after a null button. The click
    // lands on the entity's position.
    void ClickOn(Entity* button) {
        ASSERT_NE(button, nullptr);
        const D3DXVECTOR3 at = *FindVariable<D3DXVECTOR3>(button, enum_position);
        ClickAt(at.x, at.y);
    }
    Entity* Named(const char* name) const { return state->GetLevel()->GetMyObject(name); }
    // The menu buttons, made from variants, found by their look.
    Object* Button(const std::string& texture, const std::string& label = "") const {
        for (Object* o : state->Objects()) {
            const char* const* t = FindVariable<const char*>(o, enum_texture);
            if (!o->_Deleted() && t != nullptr && *t != nullptr && *t == texture &&
                (label.empty() || MenuVariants::Label(o) == label))
                return o;
        }
        return nullptr;
    }
    Object* JoinButton() const { return Button("joinGameButton"); }
    Object* QuickstartButton() const { return Button("baseButton", "#0x444434#Quickstart"); }
    Object* StartButton() const { return Button("baseButton", "#0x444434#Start Game"); }
    // The result is dereferenced unchecked, so this may be called only while a ServerMenu object
    // is in the level.
    ObjectData::ServerMenu::Variables& List() const { return *ObjectData::ServerMenu::Find(Named("ServerMenu")); }
    std::string Caption(Entity* button) const {
        return ObjectData::Text::Find(VariablesOf<ObjectData::TextButton::Variables>(button).textObj)->text;
    }
    std::string NetError() const {
        return ObjectData::Text::Find(*FindVariable<Object*>(Named("NetError"), enum_textObj))->text;
    }
    std::int32_t NetErrorLife() const { return *FindVariable<std::int32_t>(Named("NetError"), enum_life); }
    bool Lists(std::size_t count) const { return List().serverNames.size() == count; }
    std::uint32_t JoinColour() const { return *FindVariable<std::uint32_t>(JoinButton(), enum_color); }
    // Opens the lobby and waits until it lists count servers.
    void OpenLobbyListing(std::size_t count) {
        Open("Lobby");
        ASSERT_EQ(LevelName(), "Lobby");
        // An ASSERT here returns from the helper only, not from the calling test.
        ASSERT_TRUE(StepUntil([&] { return Lists(count); })) << List().serverNames.size();
        Step();
    }
    // Waits out the fade of a hosting button.
    bool FadeEnds() {
        // Up to 120 frames, about 1.9 s: the wait ends once the level is neither screen, so it
        // serves a start from either the Lobby or MakeGame.
        return StepUntil([&] { return LevelName() != "Lobby" && LevelName() != "MakeGame"; }, 120);
    }

    nettest::LoopbackNet net;
    std::unique_ptr<NetEngine> own;
    std::vector<std::unique_ptr<NetEngine>> servers;
    std::vector<NetEngine*> others;
};

// ---- The server list ---------------------------------------------------------

TEST_F(LobbyTest, ListsFoundServersWithDecimalCountsAndKeepsEmptyLinesOutOfTheFocusOrder) {
    // Only Alpha is announced by the test, with a level and twelve players; Beta keeps the
    // announcement its own hosting makes.
    nettest::Announce(Host("Alpha"), "GrassLevel01", 12);
    Host("Beta");  // its own announcement: no level yet, one player
    OpenLobbyListing(2);
    std::vector<std::string> lines = List().stencilNames;
    // Sorted before the comparison, so the check does not depend on which server the list shows
    // first.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"Server: Alpha  Level: GrassLevel01  Players: 12",
                                               "Server: Beta  Level:   Players: 1"}));
    ASSERT_EQ(List().serverNames.size(), List().stencilNames.size());
    // Each line must belong to the server name at the same index, so the names and lines stay
    // paired.
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_NE(List().stencilNames[k].find("Server: " + List().serverNames[k] + " "), std::string::npos);
    // Used lines take the colour of their index plus one (1 and 2 here); lines past the count are
    // blank with colour 0.
    for (int i = 0; i < ObjectData::ServerMenu::kLines; ++i) {
        Object* line = List().stencilList[i];
        const auto color = VariablesOf<ObjectData::TextButton::Variables>(line).color;
        if (i < 2) {
            EXPECT_EQ(Caption(line), List().stencilNames[static_cast<std::size_t>(i)]);
            EXPECT_EQ(color, static_cast<std::uint32_t>(i + 1));
        } else {
            EXPECT_EQ(Caption(line), "") << i;
            EXPECT_EQ(color, 0u) << i;
        }
    }
    // Two servers fit on the lines with no scrolling: one tick, and a largest value of 0.
    const auto& bar = *Widgets::ScrollBar::Find(List().stencilSlider);
    EXPECT_EQ(bar.ticks, 1);
    EXPECT_EQ(bar.max, 0.0f);
    EXPECT_EQ(List().selectedStencil, -1);
    EXPECT_EQ(JoinColour(), 0x00FFFFFFu) << "no selection: the join button is hidden";
}

// The empty list is never a blank box: it says it searches, after three
// seconds with no game how to host one, and nothing once a game is listed.
TEST_F(LobbyTest, TheEmptyListSaysItSearchesThenHowToHostAGame) {
    Open("Lobby");
    ASSERT_EQ(LevelName(), "Lobby");
    auto hint = [&] { return ObjectData::Text::Find(List().hint)->text; };
    Step();
    EXPECT_EQ(hint(), ObjectData::ServerMenu::kSearching);
    // Ten frames of 250 ms make 2.5 s with no game found; the 600 ms frame after them crosses
    // three seconds.
    for (int i = 0; i < 10; ++i) Step(250);  // 2.5 s
    EXPECT_EQ(hint(), ObjectData::ServerMenu::kSearching);
    Step(600);
    EXPECT_EQ(hint(), ObjectData::ServerMenu::kHowToHost);
    EXPECT_NE(hint().find("Quickstart"), std::string::npos);
    Host("Alpha");
    ASSERT_TRUE(StepUntil([&] { return Lists(1); }));
    EXPECT_EQ(hint(), "");
}

TEST_F(LobbyTest, TheSelectionClearsWhenAServerAppearsOrVanishesButNotWhenACountChanges) {
    NetEngine& alpha = Host("Alpha");
    nettest::Announce(alpha, "GrassLevel01", 2);
    NetEngine& beta = Host("Beta");
    OpenLobbyListing(2);
    auto selectSecondLine = [&] {
        ClickOn(List().stencilList[1]);
        ASSERT_EQ(List().selectedStencil, 1);
        EXPECT_EQ(JoinColour(), 0xFFFFFFFFu);
    };
    selectSecondLine();

    // The same server, announced again with three players: the list changes a line's text but not
    // which servers it holds.
    nettest::Announce(alpha, "GrassLevel01", 3);
    ASSERT_TRUE(StepUntil([&] {
        const auto& l = List().stencilNames;
        return std::any_of(l.begin(), l.end(), [](const std::string& s) { return s.ends_with("Players: 3"); });
    }));
    EXPECT_EQ(List().selectedStencil, 1) << "the same servers: the selection stays";

    Host("Gamma");
    ASSERT_TRUE(StepUntil([&] { return Lists(3); }));
    EXPECT_EQ(List().selectedStencil, -1) << "a server appeared";
    // The join button's colour is checked a frame after the selection clears.
    Step();
    EXPECT_EQ(JoinColour(), 0x00FFFFFFu);

    selectSecondLine();
    beta.Disconnect();
    ASSERT_TRUE(StepUntil([&] { return Lists(2); }));
    EXPECT_EQ(List().selectedStencil, -1) << "a server vanished";
}

TEST_F(LobbyTest, AClickOnTheThirdLineScrolledByFourSelectsServerSix) {
    for (int i = 0; i < 12; ++i) Host("Game " + std::to_string(i));
    OpenLobbyListing(12);
    auto& bar = *Widgets::ScrollBar::Find(List().stencilSlider);
    EXPECT_EQ(bar.ticks, 5) << "twelve servers on eight lines";
    EXPECT_EQ(bar.max, 4.0f);
    for (int i = 0; i < 4; ++i) ClickOn(bar.highButton);  // the arrow at the bottom, four times
    ASSERT_EQ(bar.value, 4.0f);
    EXPECT_EQ(Caption(List().stencilList[0]), List().stencilNames[4]);
    ClickOn(List().stencilList[2]);
    EXPECT_EQ(List().selectedStencil, 6);
    EXPECT_EQ(List().stencilNames[6], Caption(List().stencilList[2])) << "the line clicked is the server selected";
}

// ---- Joining -----------------------------------------------------------------

TEST_F(LobbyTest, JoinWithNoSelectionJoinsNothing) {
    Host("Alpha");
    OpenLobbyListing(1);
    // A score set beforehand shows whether the join went ahead: a join that starts resets it to 0,
    // as the next test checks.
    GameVars().playerScores[3] = 7;
    ClickOn(JoinButton());
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FALSE(own->IsClient());
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(GameVars().playerScores[3], 7);
    EXPECT_EQ(LevelName(), "Lobby");
}

TEST_F(LobbyTest, JoiningTheSelectedGameGoesOnToTheScreenBetweenLevels) {
    NetEngine& alpha = Host("Alpha");
    OpenLobbyListing(1);
    ClickOn(List().stencilList[0]);
    ASSERT_EQ(List().selectedStencil, 0);
    GameVars().playerScores[3] = 7;
    ClickOn(JoinButton());
    EXPECT_EQ(GameVars().playerScores[3], 0);
    ASSERT_TRUE(StepUntil([&] { return LevelName() == "LoadingLevel"; }));
    EXPECT_EQ(CurrentLevelIndex, -1);
    EXPECT_TRUE(own->IsClient());
    // The host takes the slot when the confirmation, sent as the client goes on, arrives.
    EXPECT_TRUE(StepUntil([&] { return alpha.GetClientList() == std::vector<unsigned int>{0u, 1u}; }));
}

TEST_F(LobbyTest, AServerGoneBeforeTheClickIsNotFound) {
    NetEngine& alpha = Host("Alpha");
    OpenLobbyListing(1);
    ClickOn(List().stencilList[0]);
    ASSERT_EQ(List().selectedStencil, 0);
    const D3DXVECTOR3 join = *FindVariable<D3DXVECTOR3>(JoinButton(), enum_position);
    // The pointer is on the button a frame early, so the press later is the only new input.
    PointAt(join.x, join.y);
    Step();
    // The game ends; its entry runs out at the end of a frame, and the click
    // comes in the next, before the list has seen it go.
    alpha.Disconnect();
    // One long frame lets the engine's entry run out while the list still holds the selection it
    // had.
    Step(3000);
    ASSERT_TRUE(own->GetServerList().empty());
    ASSERT_EQ(List().selectedStencil, 0);
    LeftButton(true);
    Step();
    LeftButton(false);
    Step();
    EXPECT_EQ(NetError(), "Game not found");
    // A life above 100 shows the message stays up for a while, not just for the frame it appears
    // in.
    EXPECT_GT(NetErrorLife(), 100);
    EXPECT_FALSE(own->IsClient());
    EXPECT_EQ(LevelName(), "Lobby");
}

TEST_F(LobbyTest, LosingTheServerWhileWaitingSaysSoAndStays) {
    Host("Alpha");
    OpenLobbyListing(1);
    // The connection is made directly on the engine, not by a click, so only the loss of the host
    // is under test.
    ASSERT_TRUE(own->ConnectToServer("Alpha"));
    servers.clear();  // the host is gone before it answers
    // At most 80 frames of 100 ms, 8 s, stopping as soon as an error shows.
    for (int i = 0; i < 80 && NetError().empty(); ++i) Step(100);
    EXPECT_EQ(NetError(), "Connection dropped.");
    EXPECT_FALSE(own->IsClient());
    EXPECT_TRUE(own->IsSearching()) << "the lobby goes on listing games";
    EXPECT_EQ(LevelName(), "Lobby");
}

// A game with all the players it can take is marked in the list, and Join
// on it says so at once without asking the host.
TEST_F(LobbyTest, AFullGameIsMarkedAndJoinSaysTheGameIsFullWithoutAsking) {
    NetEngine& alpha = Host("Alpha");
    // Sixteen announced players are marked full under the default configuration, so Join is
    // refused on the list's count alone.
    nettest::Announce(alpha, "GrassLevel01", 16);
    OpenLobbyListing(1);
    EXPECT_EQ(List().stencilNames.at(0), "Server: Alpha  Level: GrassLevel01  Players: 16 (full)");
    ClickOn(List().stencilList[0]);
    ASSERT_EQ(List().selectedStencil, 0);
    ClickOn(JoinButton());
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(NetError(), "The game is full.");
    EXPECT_FALSE(own->IsClient());
    EXPECT_EQ(LevelName(), "Lobby");
}

// A game that filled between the list and the click: the host refuses the
// confirmation, and the lobby says the game is full and goes on listing.
TEST_F(LobbyTest, AGameThatFilledBeforeTheJoinRefusesItAndTheLobbySaysSo) {
    // A host that takes one client, filled by another engine before the lobby's join, so the
    // refusal can only come from the host.
    Networking::NetConfig config = net.Config(10);
    config.maxClients = 1;
    servers.push_back(std::make_unique<NetEngine>(config));
    NetEngine& alpha = *servers.back();
    ASSERT_TRUE(alpha.HostServer("Alpha"));
    NetEngine first(net.Config(20));
    others.push_back(&first);
    ASSERT_TRUE(nettest::Join(alpha, first, "Alpha"));
    OpenLobbyListing(1);
    ClickOn(List().stencilList[0]);
    ASSERT_EQ(List().selectedStencil, 0);
    ClickOn(JoinButton());
    ASSERT_TRUE(StepUntil([&] { return !NetError().empty(); }));
    EXPECT_EQ(NetError(), "The game is full.");
    EXPECT_FALSE(own->IsClient());
    EXPECT_TRUE(own->IsSearching()) << "the lobby goes on listing games";
    EXPECT_EQ(LevelName(), "Lobby");
    EXPECT_EQ(alpha.NumClients(), 1);
    // The local engine is taken out of others before it goes out of scope.
    others.clear();
}

// ---- Hosting -------------------------------------------------------------------

TEST_F(LobbyTest, QuickstartHostsMyGameWithTheBuiltInOrderAndHandsOver) {
    Open("Lobby");
    Step();
    GameVars().playerScores[5] = 9;
    ClickOn(QuickstartButton());
    EXPECT_TRUE(own->IsHosting());
    EXPECT_EQ(GameVars().playerScores[5], 0);
    // Quickstart replaces the order with every built-in level in its own order, each numbered by
    // its index, 0 to 12.
    ASSERT_EQ(LevelOrder.size(), 13u);
    EXPECT_EQ(LevelOrder.front(), "GrassLevel01");
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(LevelOrder[i], BuiltInLevelNames[i]);
        EXPECT_EQ(LevelOrderNumbers[i], static_cast<int>(i));
    }
    // Other machines find it under its name.
    NetEngine finder(net.Config(30));
    others.push_back(&finder);
    finder.FindServers();
    ASSERT_TRUE(StepUntil([&] { return !finder.GetServerList().empty(); }, 60));
    EXPECT_EQ(finder.GetServerList().front().name, "My Game");
    others.clear();

    ASSERT_TRUE(FadeEnds());
    EXPECT_EQ(LevelName(), "LoadingLevel");
    EXPECT_EQ(CurrentLevelIndex, -1);
    // Handing over leaves one sync event for the screen between levels, with no machine yet
    // arrived.
    const auto& syncs = own->GetSyncEvents();
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0].name, "LoadingLevel");
    EXPECT_EQ(syncs[0].eventName, "NextLevel");
    EXPECT_TRUE(syncs[0].arrived.empty());
}

TEST_F(LobbyTest, AGameThatCannotBeHostedSaysSoAndStays) {
    // The socket takes the game port on the screens' own address (Ip(1)) first, so the screens'
    // engine cannot bind it and hosting fails.
    Networking::UDPSocket taken;
    ASSERT_TRUE(taken.Open(net.gamePort));
    ASSERT_TRUE(taken.BindSocket(Networking::Address(net.Ip(1), net.gamePort)));
    Open("Lobby");
    Step();
    ClickOn(QuickstartButton());
    EXPECT_EQ(NetError(), "Unable to host game.");
    EXPECT_FALSE(own->IsServer());
    EXPECT_TRUE(own->IsSearching()) << "the lobby goes on listing games";
    EXPECT_EQ(LevelOrder, std::vector<std::string>{"untouched"});
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(LevelName(), "Lobby");
}

// ---- The custom game -------------------------------------------------------------

class MakeGameTest : public LobbyTest {
protected:
    void OpenMakeGame() {
        Open("MakeGame");
        ASSERT_EQ(LevelName(), "MakeGame");
        Step();
    }
    ObjectData::Text::Variables& NameBox() const {
        return *ObjectData::Text::Find(ObjectData::SingleLineTextBox::Find(Named("serverName"))->textObject);
    }
    ObjectData::CustomLevelSelector::Variables& Picker() const {
        return *ObjectData::CustomLevelSelector::Find(Named("CustomSelect"));
    }
    // Looks for a game for up to 60 frames from a separate engine on address 30; an empty string
    // when none is found.
    std::string FoundName() {
        NetEngine finder(net.Config(30));
        others.push_back(&finder);
        finder.FindServers();
        StepUntil([&] { return !finder.GetServerList().empty(); }, 60);
        others.clear();
        return finder.GetServerList().empty() ? std::string() : finder.GetServerList().front().name;
    }
};

TEST_F(MakeGameTest, TheChosenOrderIsTheMatchOrderAndTheTypedNameIsTheGamesName) {
    OpenMakeGame();
    NameBox().text = "Moon Race";
    auto& picker = Picker();
    ASSERT_GT(picker.levelNames.size(), 5u);
    // The chosen entries are indices into the built-in levels, and the match order follows the
    // order chosen, not the levels' own order.
    picker.rightNames = {4, 0, 2};
    ClickOn(StartButton());
    EXPECT_EQ(LevelOrder, (std::vector<std::string>{BuiltInLevelNames[4], BuiltInLevelNames[0], BuiltInLevelNames[2]}));
    EXPECT_EQ(LevelOrderNumbers, (std::vector<int>{4, 0, 2}));
    EXPECT_EQ(FoundName(), "Moon Race");
    ASSERT_TRUE(FadeEnds());
    EXPECT_EQ(LevelName(), "LoadingLevel");
    EXPECT_EQ(CurrentLevelIndex, -1);
    ASSERT_EQ(own->GetSyncEvents().size(), 1u);
}

// Nothing is chosen, so the order the start writes is empty.
TEST_F(MakeGameTest, AnEmptyOrderStillHostsAndHandsOverWithNoLevels) {
    OpenMakeGame();
    NameBox().text = "Nothing";
    ClickOn(StartButton());
    EXPECT_TRUE(own->IsHosting());
    EXPECT_TRUE(LevelOrder.empty());
    EXPECT_TRUE(LevelOrderNumbers.empty());
    ASSERT_TRUE(FadeEnds());
    EXPECT_EQ(LevelName(), "LoadingLevel");
}

TEST_F(MakeGameTest, ABlankNameHostsUnderThePlayersName) {
    GameVars().playerName = "Wren";
    OpenMakeGame();
    NameBox().text = "   ";
    ClickOn(StartButton());
    EXPECT_EQ(FoundName(), "Wren");
}

// A typed name with any character that is not blank is kept as it is, spaces included; a blank one
// falls back to the player's name, and a blank player's name to "My Game". A name longer than
// Networking::MAX_SERVER_NAME, typed or the player's, is cut to that many characters.
TEST(HostedNameTest, BlankNamesFallBackToThePlayerThenToMyGameAndLongOnesAreCut) {
    using NetworkActions::HostedName;
    const std::string longest(Networking::MAX_SERVER_NAME, 'n');
    struct Case {
        std::string typed, player, hosted;
    } cases[] = {
        {"Moon Race", "Wren", "Moon Race"},
        {" spaced ", "Wren", " spaced "},
        {"", "Wren", "Wren"},
        {" \t ", "Wren", "Wren"},
        {"", "", "My Game"},
        {"  ", " ", "My Game"},
        {longest + "xyz", "Wren", longest},
        {"", longest + "q", longest},
    };
    for (const Case& c : cases) EXPECT_EQ(HostedName(c.typed, c.player), c.hosted) << c.typed << "|" << c.player;
}

// The click gives the box the keys; the text is then one character short of the limit with the
// cursor at its end, so "b" fills it and "c" must be refused.
TEST_F(MakeGameTest, TheNameBoxRefusesCharactersPastWhatAnAnnouncementCarries) {
    OpenMakeGame();
    const D3DXVECTOR3 box = *FindVariable<D3DXVECTOR3>(Named("serverName"), enum_position);
    ClickAt(box.x, box.y);
    NameBox().text = std::string(Networking::MAX_SERVER_NAME - 1, 'a');
    NameBox().settings.cursorLoc = NameBox().settings.selectedStart =
        static_cast<std::int32_t>(Networking::MAX_SERVER_NAME - 1);
    for (SDL_Scancode key : {SDL_SCANCODE_B, SDL_SCANCODE_C}) {
        Key(key, true);
        Step();
        Key(key, false);
        Step();
    }
    EXPECT_EQ(NameBox().text.size(), Networking::MAX_SERVER_NAME);
    EXPECT_EQ(NameBox().text.back(), 'b') << "the first letter fits, the second is refused";
}

// Opening the screen must not change the game's values; each slider points at its own value, in
// the order listed, with a top of 100.
TEST_F(MakeGameTest, ThePointSlidersOpenAtTheGameValuesAndWriteThemBack) {
    auto& game = GameVars();
    game.SCORE_GOAL = 20;
    game.SCORE_KILL = 77;
    OpenMakeGame();
    const auto sliders = OfType("PointSlider");
    ASSERT_EQ(sliders.size(), 5u);
    const std::pair<const char*, std::int32_t*> expected[] = {
        {"Level End: ", &game.SCORE_GOAL},       {"Checkpoints: ", &game.SCORE_CHECKPOINT},
        {"Moonshards: ", &game.SCORE_MOONSHARD}, {"Fireflies: ", &game.SCORE_FIREFLY},
        {"Death: ", &game.SCORE_KILL},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        auto* v = ObjectData::PointSlider::Find(sliders[i]);
        EXPECT_EQ(v->name, expected[i].first);
        EXPECT_EQ(v->pValue, expected[i].second);
        EXPECT_EQ(v->max, 100.0f);
    }
    EXPECT_EQ(game.SCORE_GOAL, 20);
    EXPECT_EQ(game.SCORE_KILL, 77);
    // The up arrow of the fifth slider, Death, raises its value by one, 77 to 78.
    ClickOn(Widgets::ScrollBar::Find(ObjectData::PointSlider::Find(sliders[4])->slider)->highButton);
    EXPECT_EQ(game.SCORE_KILL, 78) << "one step up, a whole number";
}

TEST_F(MakeGameTest, ClientsThatConnectWhileTheHostWaitsArePrepared) {
    OpenMakeGame();
    GameVars().pendingClients.clear();
    // The screens' engine hosts directly, so the test needs no click to start a game that clients
    // can join.
    ASSERT_TRUE(own->HostServer("Waiting"));
    NetEngine first(net.Config(31)), second(net.Config(32));
    others = {&first, &second};
    auto join = [&](NetEngine& client) {
        client.FindServers();
        ASSERT_TRUE(StepUntil([&] { return !client.GetServerList().empty(); }, 60));
        client.StopFindingServers();
        ASSERT_TRUE(client.ConnectToServer("Waiting"));
        // The wait ends once the client has been given an id (255 until then) and the host counts
        // it as joined.
        ASSERT_TRUE(StepUntil([&] { return client.NetID() != 255 && nettest::Joined(*own, client.NetID()); }, 60));
    };
    join(first);
    join(second);
    // The first client gets id 1 and the second 2, in the order they joined.
    EXPECT_EQ(GameVars().pendingClients, (std::list<int>{1, 2}));
    const auto& syncs = own->GetSyncEvents();
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_EQ(syncs[0].name, "Player_1");
    EXPECT_EQ(syncs[0].eventName, "NewPlayer");
    EXPECT_EQ(syncs[0].arrived, std::vector<unsigned int>{0u}) << "the host counts as arrived";
    EXPECT_EQ(syncs[1].name, "Player_2");
    EXPECT_EQ(syncs[1].arrived, (std::vector<unsigned int>{0u, 1u})) << "so does the client already there";

    // A client that leaves is told about.
    others = {&second};
    for (int i = 0; i < 60 && NetError().empty(); ++i) Step(100);
    EXPECT_EQ(NetError(), "Client dropped.");
    EXPECT_EQ(LevelName(), "MakeGame");
    others.clear();
}

// ---- Leaving -------------------------------------------------------------------------

class NetScreensBackTest : public LobbyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NetScreensBackTest, TheBackKeyLeavesForTheMainMenuAtOnce) {
    Open(GetParam());
    ASSERT_EQ(LevelName(), GetParam());
    // A few frames first, so the screen stands in its own level before the key comes.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(LevelName(), GetParam());
    Key(SDL_SCANCODE_ESCAPE, true);
    Step();
    EXPECT_EQ(LevelName(), "MainMenu") << "the same frame, no fade first";
}

// The back key is tried on both screens of the way into a networked match.
INSTANTIATE_TEST_SUITE_P(Screens, NetScreensBackTest, ::testing::Values("Lobby", "MakeGame"));

}  // namespace
