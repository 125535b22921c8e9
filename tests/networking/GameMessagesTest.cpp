// The game messages' callbacks on a receiving copy: what they change in the
// world, the entities they skip, and the server's relay to the other clients.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "networking/GameLink.h"
#include "networking/GameWorld.h"
#include "networking/MatchOfThree.h"
#include "networking/Messages.h"
#include "networking/NetTestSupport.h"
#include "networking/NetworkingUpdate.h"
#include "support/FakeClock.h"

using namespace Networking;
using namespace Networking::NetMessage;
using gameworld::Heard;
using nettest::LoopbackNet;

namespace {

// Every callback here runs on an engine that is neither server nor client:
// it applies the message and sends nothing.
class GameMessages : public gameworld::GameWorld {
protected:
    FakeClock clock;
    LoopbackNet net;
    // The engine handed to every CallBack in the GameMessages tests, built from the loopback net's
    // config 1. Only CreatePlayersMakesTheServersOwnPlayerToo hosts on it; everywhere else it
    // neither hosts nor joins.
    NetEngine alone{net.Config(1)};
};

// A server with two connected clients, A and B.
class Relaying : public gameworld::MatchOfThree {
protected:
    // How many packs an engine holds queued for one slot, split by channel. The tests read it
    // before and after a callback, and the difference shows whether the callback queued a relay.
    struct Queued {
        std::size_t reliable, unreliable;
    };
    // Reads the engine's state for one slot. Pack counts are taken as they stand at the call, so
    // callers flush with SendAllMessages first.
    static Queued QueuedFor(const NetEngine& engine, unsigned int slot) {
        auto s = engine.GetSlotState(slot);
        return {s.reliablePacks, s.unreliablePacks};
    }
};

// One row of the message table. `make` builds a fresh message on each call because every case
// calls CallBack and then Free on its own copy. `relayed` says whether the server passes the
// message on, and `reliable` picks the channel; only UpdatePlayer goes unreliably.
struct Case {
    const char* name;
    std::function<std::unique_ptr<BaseNetMessage>()> make;
    bool relayed;
    bool reliable = true;
};

// The arguments are captured by value, so each call of the returned function builds a new message
// from the same values.
template <class T, class... Args>
std::function<std::unique_ptr<BaseNetMessage>()> Make(Args... args) {
    return [=]() -> std::unique_ptr<BaseNetMessage> { return std::make_unique<T>(args...); };
}

// Default-constructs the message, then fills only its name. The value constructors act on the
// sending copy (DropObj kills, DeleteObj deletes, as the later tests show), and that is kept out
// of the relay table.
template <class T>
std::function<std::unique_ptr<BaseNetMessage>()> Named(const char* entityName) {
    return [=]() -> std::unique_ptr<BaseNetMessage> {
        auto m = std::make_unique<T>();
        m->name = std::string(entityName);
        return m;
    };
}

// All 28 game messages, each naming entities that do not exist here (or
// carrying what changes nothing that matters), with how the server passes it on.
std::vector<Case> AllGameMessages() {
    // 27 rows. Most name entities or players that are never spawned, or cells outside any grid, so
    // each callback finds nothing to change and only its relaying is measured.
    return {
        {"ServerInfo", Make<MSG_ServerInfo>(std::string("L"), 2u), false},
        {"Finished", Make<MSG_Finished>(), true},
        {"Explode", Named<MSG_Explode>("nobody"), true},
        {"RemoveTerrain", Make<MSG_RemoveTerrain>(D3DXVECTOR2(-3.0f, -3.0f)), false},
        {"BreakTerrain",
         [] {
             // Built empty and then given a cell, because the value constructor breaks the cell on
             // the sending copy at once. (-3, -3) lies outside every grid.
             auto m = std::make_unique<MSG_BreakTerrain>();
             m->cell = D3DXVECTOR2(-3.0f, -3.0f);
             return std::unique_ptr<BaseNetMessage>(std::move(m));
         },
         true},
        {"GrabPlayer", Make<MSG_GrabPlayer>(14u, 15u), true},
        {"CancelGrab", Make<MSG_CancelGrab>(14u, 15u), true},
        {"DeleteObj", Named<MSG_DeleteObj>("nobody"), true},
        {"DropObj", Named<MSG_DropObj>("nobody"), true},
        {"Sync", Make<MSG_Sync>(std::string("nothing")), false},
        {"CollectShard", Named<MSG_CollectShard>("nobody"), true},
        {"CollectFireFly", Named<MSG_CollectFireFly>("nobody"), true},
        {"CollectMoonRock", Named<MSG_CollectMoonRock>("nobody"), true},
        {"ChangeLevel", Make<MSG_ChangeLevel>(std::string("Match")), true},
        {"LoadLevel", Make<MSG_LoadLevel>(std::string("Match")), false},
        {"NextLevel", Make<MSG_NextLevel>(), true},
        {"GameRules", Make<MSG_GameRules>(0u), false},
        {"LevelData", Make<MSG_LevelData>(), false},
        {"CreateNetObj",
         [] {
             // Built empty for the same reason: the value constructor creates the object, as
             // CreatingNetworkedObjects shows. An unknown type name makes the callback skip it.
             auto m = std::make_unique<MSG_CreateNetObj>();
             m->typeName = std::string("NoSuchType");
             m->objectName = std::string("x");
             return std::unique_ptr<BaseNetMessage>(std::move(m));
         },
         true},
        {"SendCreateMsg",
         [] {
             // The value constructor of this message takes an existing entity. Here only an
             // unknown type name is set, so the receiver makes nothing.
             auto m = std::make_unique<MSG_SendCreateMsg>();
             m->typeName = std::string("NoSuchType");
             return std::unique_ptr<BaseNetMessage>(std::move(m));
         },
         false},
        {"UpdatePlayer", Named<MSG_UpdatePlayer>("nobody"), true, false},
        {"Throw", Make<MSG_Throw>(14u, true), true},
        {"SetClientInfo", Make<MSG_SetClientInfo>(0u, std::string(), 15u), true},
        {"SetCheckPoint", Make<MSG_SetCheckPoint>(D3DXVECTOR2(0.0f, 0.0f)), true},
        {"ChangeScore", Make<MSG_ChangeScore>(14u, 1), true},
        {"AnimateSpring", Make<MSG_AnimateSpring>(std::string("nobody")), true},
        {"SetScores", Make<MSG_SetScores>(), false},
    };
}

}  // namespace

// Each name is "Player_" plus the character the player number gives when added to '0'. Numbers 0
// to 9 give digits; from 10 on the character is punctuation, so 10 gives ':' and 15 gives '?'.
TEST(PlayerNames, OneCharacterAfterTheDigitZero) {
    EXPECT_EQ(PlayerObjectName(0), "Player_0");
    EXPECT_EQ(PlayerObjectName(9), "Player_9");
    EXPECT_EQ(PlayerObjectName(10), "Player_:");
    EXPECT_EQ(PlayerObjectName(12), "Player_<");
    EXPECT_EQ(PlayerObjectName(15), "Player_?");
}

// For every table message sent by client A, the server must queue nothing back to A. B must get
// one pack on the case's channel when the case is relayed, and nothing otherwise.
TEST_F(Relaying, AbsentEntitiesAreSkippedAndTheServerRelaysToEveryoneButTheSender) {
    auto cases = AllGameMessages();
    // Every game message but the level request (which answers with the level).
    EXPECT_EQ(cases.size() + 1, 28u);
    const unsigned int idA = a.NetID(), idB = b.NetID();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto msg = c.make();
        // The sender's id tells the server which slot to leave out of the relay.
        msg->sender = static_cast<std::uint8_t>(idA);
        // Flushing first means that any pack counted afterwards was queued by this callback alone.
        server.SendAllMessages();  // nothing left queued from before
        Queued beforeA = QueuedFor(server, idA), beforeB = QueuedFor(server, idB);
        msg->CallBack(server);
        Queued afterA = QueuedFor(server, idA), afterB = QueuedFor(server, idB);
        EXPECT_EQ(afterA.reliable, beforeA.reliable);
        EXPECT_EQ(afterA.unreliable, beforeA.unreliable);
        // Exactly one pack, not one per message field: the relay queues a single copy for B.
        EXPECT_EQ(afterB.reliable - beforeB.reliable, c.relayed && c.reliable ? 1u : 0u);
        EXPECT_EQ(afterB.unreliable - beforeB.unreliable, c.relayed && !c.reliable ? 1u : 0u);
        // Free is called before the unique_ptr deletes the message, the same order FreeAll uses.
        msg->Free();
        Settle();
    }
}

// With sender 0, the server's id, a client's callback must queue nothing toward slot 0, which is
// the server.
TEST_F(Relaying, AClientNeverPassesAMessageOn) {
    for (const Case& c : AllGameMessages()) {
        SCOPED_TRACE(c.name);
        auto msg = c.make();
        msg->sender = 0;
        a.SendAllMessages();
        Queued before = QueuedFor(a, 0);
        msg->CallBack(a);
        Queued after = QueuedFor(a, 0);
        EXPECT_EQ(after.reliable, before.reliable);
        EXPECT_EQ(after.unreliable, before.unreliable);
        msg->Free();
    }
}

TEST_F(Relaying, AScoreChangeIsAppliedByTheServerAndReachesTheOtherClientOnly) {
    // Player 12 is "Player_<", not "Player_12". It holds client A's player,
    // which dies: the points of the kill go from A's player to player 12.
    Object* twelve = Spawn("Player_<");
    // A pawn named the decimal way. Its score must stay 0, which shows the lookup goes through
    // PlayerObjectName.
    Object* decoy = Spawn("Player_12");
    // A's own player, held by player 12, with 20 points. The server takes the change's points from
    // the player that player 12 holds.
    Object* victim = Spawn(PlayerObjectName(a.NetID()));
    V(victim).grabbedBy = 12;
    V(victim).score = 20;
    std::vector<std::string> seenByA, seenByB;
    std::vector<unsigned int> sendersSeenByB;
    // Game messages only; the link's own (pings, round-trip times) come and go.
    const auto game = [](const BaseNetMessage& m) { return m.typeId <= MSG_SetScores::MSG_ID; };
    a.SetMessageObserver([&](const BaseNetMessage& m) {
        if (game(m)) seenByA.push_back(MessageName(m.typeId));
    });
    b.SetMessageObserver([&](const BaseNetMessage& m) {
        if (!game(m)) return;
        seenByB.push_back(MessageName(m.typeId));
        sendersSeenByB.push_back(m.sender);
    });
    int appliedByServer = 0;
    server.SetMessageObserver([&](const BaseNetMessage& m) {
        if (m.typeId == MSG_ChangeScore::MSG_ID) ++appliedByServer;
    });

    MSG_ChangeScore change(12, 5);
    a.PrivateSendNetMessage(change, true, false);
    // Pumps until B has the change, then five more rounds so that any late or echoed copy would be
    // seen too.
    ASSERT_TRUE(nettest::PumpUntil({&server, &a, &b}, [&] { return !seenByB.empty(); }));
    nettest::Pump({&server, &a, &b}, 5);

    EXPECT_EQ(appliedByServer, 1);
    EXPECT_EQ(seenByB, std::vector<std::string>{"MSG_ChangeScore"});
    // B sees sender 0: the relay goes out under the server's id, not A's.
    EXPECT_EQ(sendersSeenByB, std::vector<unsigned int>{0u});
    EXPECT_TRUE(seenByA.empty());
    // All three copies share this process's world: the server and B each
    // applied it once; A, its sender, did not get it back.
    EXPECT_EQ(V(twelve).score, 10);
    EXPECT_EQ(V(decoy).score, 0);
    EXPECT_EQ(V(victim).score, 15) << "the server took the points from the dying player";
}

TEST_F(Relaying, AGrabByAHeldPlayerIsRefusedAndGoesNoFurther) {
    Object* one = Spawn("Player_1");
    Object* two = Spawn("Player_2");
    // A nonzero `grabbed` marks player 1 as held. A held player's grab is refused.
    V(one).grabbed = 3;  // player 1 is held by someone
    MSG_GrabPlayer grab(1, 2);
    grab.sender = static_cast<std::uint8_t>(a.NetID());
    server.SendAllMessages();
    Queued before = QueuedFor(server, b.NetID());
    grab.CallBack(server);
    // A refused grab leaves every field as it was and queues nothing for B.
    EXPECT_EQ(V(one).grabbing, -1);
    EXPECT_EQ(V(two).grabbed, 0);
    EXPECT_EQ(V(two).grabbedBy, -1);
    EXPECT_EQ(QueuedFor(server, b.NetID()).reliable, before.reliable);

    // Free again, the same grab takes hold and is passed on.
    V(one).grabbed = 0;
    // The held player's `grabbed` takes the value of its grabSize: 7 here. In the next test, where
    // grabSize is left as spawned, it comes out as 5.
    V(two).grabSize = 7;
    grab.CallBack(server);
    EXPECT_EQ(V(one).grabbing, 2);
    EXPECT_EQ(V(two).grabbed, 7);
    EXPECT_EQ(V(two).grabbedBy, 1);
    // The accepted grab is relayed as one reliable pack.
    EXPECT_EQ(QueuedFor(server, b.NetID()).reliable, before.reliable + 1);
}

TEST_F(GameMessages, GrabCancelAndThrowMoveTheGrabStateBetweenPlayers) {
    Object* holder = Spawn("Player_3");
    Object* held = Spawn("Player_4");
    MSG_GrabPlayer(3, 4).CallBack(alone);
    EXPECT_EQ(V(holder).grabbing, 4);
    EXPECT_EQ(V(held).grabbed, 5);
    EXPECT_EQ(V(held).grabbedBy, 3);

    MSG_CancelGrab(3, 4).CallBack(alone);
    EXPECT_EQ(V(holder).grabbing, -1);
    EXPECT_EQ(V(held).grabbed, 0);
    EXPECT_EQ(V(held).grabbedBy, -1);

    // The thrown player flies the way of the throw at its throw speed.
    struct {
        bool right;
        float velocityX, airRun;
    } throws[] = {{true, 0.3f, 1.0f}, {false, -0.3f, -1.0f}};
    // A throw to the right sets velocity.x to 0.3 and airRun to 1; to the left, -0.3 and -1.
    // velocity.y is kept and both grab fields are cleared.
    for (const auto& t : throws) {
        SCOPED_TRACE(t.right);
        // The grab is set up again each round, because the previous throw cleared it.
        V(held).grabbed = 5;
        V(held).grabbedBy = 3;
        V(held).velocity = D3DXVECTOR2(0.0f, 0.25f);
        MSG_Throw(4, t.right).CallBack(alone);
        EXPECT_FLOAT_EQ(V(held).velocity.x, t.velocityX);
        EXPECT_FLOAT_EQ(V(held).velocity.y, 0.25f);
        EXPECT_FLOAT_EQ(V(held).airRun, t.airRun);
        EXPECT_EQ(V(held).grabbed, 0);
        EXPECT_EQ(V(held).grabbedBy, -1);
    }
}

// Changes are added to the current score and may take it below zero: 10 + 15 = 25, then 25 - 30 =
// -5.
TEST_F(GameMessages, ScoreChangesAddUp) {
    Object* p = Spawn("Player_0");
    V(p).score = 10;
    MSG_ChangeScore(0, 15).CallBack(alone);
    EXPECT_EQ(V(p).score, 25);
    MSG_ChangeScore(0, -30).CallBack(alone);
    EXPECT_EQ(V(p).score, -5);
    // Another player's change leaves this one alone.
    MSG_ChangeScore(1, 100).CallBack(alone);
    EXPECT_EQ(V(p).score, -5);
}

TEST_F(GameMessages, APlayerSnapshotIsTakenAndPutBackWhole) {
    Object* p = Spawn("Player_2");
    auto& v = V(p);
    v.position = D3DXVECTOR3(4.5f, 6.25f, 0.5f);
    v.velocity = D3DXVECTOR2(0.1f, -0.2f);
    v.spdBoost = 37.9f;
    v.airRun = -1.0f;
    v.score = 42;
    v.collisionflag = 9;
    v.rolling = v.rightPressed = v.grabTriggered = v.jumpPressed = true;
    MSG_UpdatePlayer snapshot(p);
    EXPECT_EQ(snapshot.name.value, "Player_2");
    // The boost goes into a whole-number field, so 37.9 becomes 37, and the received copy reads
    // back 37.0.
    EXPECT_EQ(snapshot.speedBoost.value, 37u);  // truncated

    // Wire round trip, then onto the cleared player.
    unsigned char buffer[256] = {};
    BitWriter out(buffer);
    snapshot.Serialize(out);
    MSG_UpdatePlayer received;
    BitReader in(buffer, sizeof buffer);
    ASSERT_TRUE(received.Deserialize(in));
    // The pawn is cleared first, so every value checked below must have come through the message.
    v = gameworld::PawnVariables{};
    received.CallBack(alone);
    EXPECT_EQ(v.position, D3DXVECTOR3(4.5f, 6.25f, 0.5f));
    // The camera follows the received position's x and y.
    EXPECT_EQ(v.cameraPosition, D3DXVECTOR2(4.5f, 6.25f));
    EXPECT_EQ(v.velocity, D3DXVECTOR2(0.1f, -0.2f));
    EXPECT_FLOAT_EQ(v.spdBoost, 37.0f);
    EXPECT_FLOAT_EQ(v.airRun, -1.0f);
    EXPECT_EQ(v.score, 42);
    EXPECT_EQ(v.collisionflag, 9);
    EXPECT_TRUE(v.rolling && v.rightPressed && v.grabTriggered && v.jumpPressed);
    // Only the flags that were set come back, so each flag travels on its own.
    EXPECT_FALSE(v.upPressed || v.downPressed || v.leftPressed || v.grabPressed || v.jumpTriggered);

    // Boosts outside the field's range are held to it.
    v.spdBoost = 900.0f;
    EXPECT_EQ(MSG_UpdatePlayer(p).speedBoost.value, 511u);
    v.spdBoost = -3.0f;
    EXPECT_EQ(MSG_UpdatePlayer(p).speedBoost.value, 0u);
    v.spdBoost = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(MSG_UpdatePlayer(p).speedBoost.value, 0u);
}

TEST_F(GameMessages, ExplodeAndDropKillTheEntityBeforeMovingIt) {
    Object* p = Spawn("Player_1");
    V(p).position = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    V(p).splatOffset = D3DXVECTOR2(0.5f, 0.25f);
    // The entity constructor copies x and y of the position and the splat offset.
    MSG_Explode boom(p);
    EXPECT_EQ(boom.position.value, D3DXVECTOR2(1.0f, 2.0f));
    EXPECT_EQ(boom.splatOffset.value, D3DXVECTOR2(0.5f, 0.25f));
    boom.position = D3DXVECTOR2(7.0f, 8.0f);
    boom.CallBack(alone);
    // The callback replaces x and y and keeps z at 3. It then sends OnDeath with the new y (8) and
    // a delay of 5.
    EXPECT_EQ(V(p).position, D3DXVECTOR3(7.0f, 8.0f, 3.0f));
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0], "Player_1:OnDeath y=8.000000 delay=5.000000");

    // The value constructor drops on the sending copy; "OnDeath" sees the
    // entity where it was.
    Heard().clear();
    V(p).oldPosition = D3DXVECTOR3(7.0f, 7.5f, 3.0f);
    // The name constructor drops the entity on the sending copy. OnDeath still reports y = 8, the
    // position before the drop; then y is moved far away.
    MSG_DropObj drop("Player_1");
    EXPECT_EQ(drop.name.value, "Player_1");
    EXPECT_EQ(Heard(), std::vector<std::string>{"Player_1:OnDeath y=8.000000 delay=5.000000"});
    EXPECT_EQ(V(p).position.y, 1.0e12f);
    // 1.0e12 is not exact in a float; the nearest float is 999999995904.
    EXPECT_EQ(V(p).position.y, 999999995904.0f);
    // oldPosition is moved along with position, and x stays where it was.
    EXPECT_EQ(V(p).oldPosition.y, 1.0e12f);
    EXPECT_EQ(V(p).position.x, 7.0f);
    EXPECT_EQ(V(p).deathDelay, 0.0f);
}

TEST_F(GameMessages, DeleteMarksTheNamedNetworkedObjectOnly) {
    Object* p = Spawn("gone");
    Object* q = Spawn("kept");
    Object* local = Spawn("local");
    V(local).networked = false;
    MSG_DeleteObj on;
    on.name = std::string("gone");
    // Deletion goes by name and marks only the object named.
    on.CallBack(alone);
    EXPECT_TRUE(p->_Deleted());
    EXPECT_FALSE(q->_Deleted());
    // The name constructor deletes on the sending copy.
    MSG_DeleteObj sent("kept");
    EXPECT_TRUE(q->_Deleted());
    // An object that is not networked stays.
    MSG_DeleteObj named;
    named.name = std::string("local");
    // Objects whose `networked` is false are skipped even when named.
    named.CallBack(alone);
    EXPECT_FALSE(local->_Deleted());
}

TEST_F(GameMessages, BreakingTerrainBreaksOnceAndMakesDebrisOnce) {
    // A 6 by 4 grid, 24 cells, with one breakable tile at (2, 3). Its tile object is named after
    // the cell.
    G().basicLevel = LevelCollision(6, 4);
    G().basicLevel.SetCell(2.0f, 3.0f, LevelCellValue::BreakableTile);
    Object* graphics = Spawn("LevelGraphics");
    Object* tile = Spawn("Tile_2x3");

    // The sender breaks the cell, its tile object and the debris at once.
    MSG_BreakTerrain sent(D3DXVECTOR2(2.5f, 3.5f));
    EXPECT_EQ(G().basicLevel.GetCell(2, 3), LevelCellValue::BrokenTile);
    EXPECT_TRUE(V(tile).broken);
    EXPECT_EQ(V(graphics).newBreak, D3DXVECTOR2(2.5f, 3.5f));
    EXPECT_EQ(Heard(), std::vector<std::string>{"LevelGraphics:AddParticles"});

    // Already broken: no more debris.
    sent.CallBack(alone);
    EXPECT_EQ(Heard().size(), 1u);

    // Cells outside the grid, or not numbers, change nothing anywhere.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN in either coordinate, -1, x = 6 and y = 4 (one past each edge), and a huge value all lie
    // outside the 6 by 4 grid.
    const D3DXVECTOR2 bad[] = {{nan, 1.0f}, {1.0f, nan}, {-1.0f, 0.0f}, {6.0f, 0.0f}, {0.0f, 4.0f}, {1e30f, 1e30f}};
    const LevelCollision before = G().basicLevel;
    for (const D3DXVECTOR2& cell : bad) {
        MSG_BreakTerrain remote;
        remote.cell = cell;
        remote.CallBack(alone);
        // The local constructor, the remote callback and RemoveTerrain are all tried on each bad
        // cell.
        MSG_BreakTerrain local(cell);
        MSG_RemoveTerrain(cell).CallBack(alone);
    }
    EXPECT_EQ(Heard().size(), 1u);
    // All 24 cells are compared one by one with the copy taken before.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(G().basicLevel.GetCell(i), before.GetCell(i)) << i;

    // Removing terrain sets the broken tile with no debris.
    MSG_RemoveTerrain(D3DXVECTOR2(0.0f, 0.0f)).CallBack(alone);
    EXPECT_EQ(G().basicLevel.GetCell(0, 0), LevelCellValue::BrokenTile);
    EXPECT_EQ(Heard().size(), 1u);
}

TEST_F(GameMessages, PickUpsAndSprings) {
    Object* counter = Spawn("guiImage");
    Object* fly = Spawn("f0");
    V(fly).position = D3DXVECTOR3(0.0f, 0.0f, 2.0f);
    MSG_CollectFireFly collect;
    collect.name = std::string("f0");
    collect.color = 0x00ABCDEF;
    collect.position = D3DXVECTOR2(3.0f, 4.0f);
    // The second collection of the same firefly must not count again. The counter on "guiImage"
    // ends at 1.
    collect.CallBack(alone);
    collect.CallBack(alone);  // a firefly is counted once
    EXPECT_EQ(V(counter).score, 1);
    EXPECT_TRUE(V(fly).follow);
    EXPECT_EQ(V(fly).color, 0x00ABCDEF);
    // The collect position replaces x and y; the firefly's z (2) is kept.
    EXPECT_EQ(V(fly).position, D3DXVECTOR3(3.0f, 4.0f, 2.0f));
    // The entity constructor reads the name and colour from the firefly.
    MSG_CollectFireFly fromFly(fly);
    EXPECT_EQ(fromFly.name.value, "f0");
    EXPECT_EQ(fromFly.color.value, 0x00ABCDEF);

    Object* shard = Spawn("m0");
    MSG_CollectShard(shard).CallBack(alone);
    EXPECT_TRUE(V(shard).shardFollow);
    // Collecting a moon rock sends Explode to the named entity.
    MSG_CollectMoonRock(shard).CallBack(alone);
    EXPECT_EQ(Heard(), std::vector<std::string>{"m0:Explode"});

    Object* spring = Spawn("S_1");
    MSG_AnimateSpring("S_1").CallBack(alone);
    EXPECT_EQ(V(spring).spring, 1.0f);
}

TEST_F(GameMessages, MatchEventsReachEverySubscriberOfTheState) {
    Object* p = Spawn("Player_0");
    Object* q = Spawn("Player_1");
    for (Object* o : {p, q}) {
        o->AddEvent("LevelEnd", &gameworld::Hear<gameworld::kLevelEnd>);
        o->AddEvent("FadeToNextLevel", &gameworld::Hear<gameworld::kFadeToNextLevel>);
        o->AddEvent("SetCheckPoint", &gameworld::Hear<gameworld::kSetCheckPoint>);
    }
    MSG_Finished().CallBack(alone);
    MSG_NextLevel().CallBack(alone);
    MSG_SetCheckPoint(D3DXVECTOR2(12.0f, 3.0f)).CallBack(alone);
    EXPECT_EQ(G().checkpointPosition, D3DXVECTOR2(12.0f, 3.0f));
    std::vector<std::string> heard = Heard();
    // Sorted, so the comparison does not depend on the order in which the state visits its
    // objects.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard,
              (std::vector<std::string>{"Player_0:FadeToNextLevel", "Player_0:LevelEnd", "Player_0:SetCheckPoint",
                                        "Player_1:FadeToNextLevel", "Player_1:LevelEnd", "Player_1:SetCheckPoint"}));
}

TEST_F(GameMessages, CreatingNetworkedObjects) {
    // This copy's own player is number 2.
    alone.SetCleintID(2);
    // (-1, -1) serves as a marker that shows whether creation moved the respawn point.
    G().checkpointPosition = D3DXVECTOR2(-1.0f, -1.0f);

    // A type name that no type has is skipped: nothing made, nothing touched.
    MSG_CreateNetObj unknown;
    unknown.typeName = std::string("Nonexistent");
    unknown.objectName = std::string("Player_5");
    unknown.CallBack(alone);
    EXPECT_EQ(Entity::FindByName("Player_5"), nullptr);
    EXPECT_EQ(G().checkpointPosition, D3DXVECTOR2(-1.0f, -1.0f));

    // Another copy's player: made, placed, named and coloured, switched to remote control.
    MSG_CreateNetObj remote;
    remote.typeName = std::string("Pawn");
    remote.objectName = std::string("Player_5");
    remote.playerName = std::string("Ines");
    remote.ownerId = 5;
    remote.position = D3DXVECTOR3(2.0f, 9.0f, 0.5f);
    remote.color = 0xFF102030u;
    remote.CallBack(alone);
    Entity* five = Entity::FindByName("Player_5");
    ASSERT_NE(five, nullptr);
    // Owner 5 differs from this copy's id 2, so the player gets SetClientBehavior, and the
    // checkpoint is left alone.
    EXPECT_EQ(V(five).OwnerID, 5);
    EXPECT_EQ(V(five).position, D3DXVECTOR3(2.0f, 9.0f, 0.5f));
    EXPECT_EQ(V(five).playerColor, 0xFF102030u);
    EXPECT_EQ(V(five).playerName, "Ines");
    EXPECT_EQ(G().checkpointPosition, D3DXVECTOR2(-1.0f, -1.0f)) << "another's start is not this copy's respawn";
    EXPECT_EQ(Heard(), std::vector<std::string>{"Player_5:SetClientBehavior"});

    // The local player (built by the value constructor, on the sending copy) stays under local control.
    Heard().clear();
    // Owner 2 matches this copy's id, so the checkpoint takes the start position's x and y and no
    // SetClientBehavior event is sent.
    MSG_CreateNetObj own("Pawn", "Player_2", 2, D3DXVECTOR3(1.0f, 1.0f, 0.0f), 0xFFFFFFFFu, "Me", &alone);
    Entity* two = Entity::FindByName("Player_2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(V(two).playerName, "Me");
    EXPECT_EQ(own.objectName.value, "Player_2");
    EXPECT_EQ(G().checkpointPosition, D3DXVECTOR2(1.0f, 1.0f)) << "the own player's start is its respawn";
    EXPECT_TRUE(Heard().empty());
}

TEST_F(GameMessages, ALateJoinerLearnsOfExistingPlayers) {
    Object* p = Spawn("Player_3");
    V(p).OwnerID = 3;
    V(p).position = D3DXVECTOR3(5.0f, 6.0f, 0.5f);
    V(p).velocity = D3DXVECTOR2(0.2f, -0.1f);
    V(p).playerColor = 0xFF00FF00u;
    V(p).playerName = "Ana";
    // The entity constructor records the type name given and the entity's owner.
    MSG_SendCreateMsg describe(p, "Pawn");
    EXPECT_EQ(describe.typeName.value, "Pawn");
    EXPECT_EQ(describe.ownerId.value, 3u);

    // Arriving at a client whose state does not have it yet.
    p->_Delete();
    // The pawn is removed from the state, so the callback must create it again rather than find
    // it.
    State::RemoveDeletedObjects();
    G().checkpointPosition = D3DXVECTOR2(-1.0f, -1.0f);
    // Owner 3 is not this copy's id 1, so the player is put under remote control.
    alone.SetCleintID(1);
    describe.CallBack(alone);
    Entity* made = Entity::FindByName("Player_3");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(V(made).position, D3DXVECTOR3(5.0f, 6.0f, 0.5f));
    // Unlike CreateNetObj, this message also carries the velocity.
    EXPECT_EQ(V(made).velocity, D3DXVECTOR2(0.2f, -0.1f));
    EXPECT_EQ(V(made).playerColor, 0xFF00FF00u);
    EXPECT_EQ(V(made).playerName, "Ana");
    EXPECT_EQ(V(made).OwnerID, 3);
    EXPECT_EQ(G().checkpointPosition, D3DXVECTOR2(-1.0f, -1.0f));
    EXPECT_EQ(Heard(), std::vector<std::string>{"Player_3:SetClientBehavior"});

    // An unknown type is skipped.
    describe.typeName = std::string("Nonexistent");
    describe.objectName = std::string("Player_4");
    describe.CallBack(alone);
    EXPECT_EQ(Entity::FindByName("Player_4"), nullptr);
}

TEST_F(GameMessages, ClientInfoFillsTheGameTables) {
    // The value constructor also stores the entry on the sending copy. The colour is kept as a
    // signed 32-bit int, so the cast is needed to compare.
    MSG_SetClientInfo local(0xFF112233u, "Host", 0);  // the sending copy stores it too
    EXPECT_EQ(G().playerNames[0], "Host");
    EXPECT_EQ(G().playerColors[0], static_cast<std::int32_t>(0xFF112233u));
    MSG_SetClientInfo remote;
    remote.clientId = 15;
    remote.color = 0x00000042u;
    remote.playerName = std::string("Last");
    // The entry is written at the slot given by clientId, here 15.
    remote.CallBack(alone);
    EXPECT_EQ(G().playerNames[15], "Last");
    EXPECT_EQ(G().playerColors[15], 0x42);
}

TEST_F(GameMessages, RulesAndLevelSwitches) {
    CurrentLevelName = "Cliffs";
    CurrentLevelIndex = 2;
    LevelOrder = {"A", "B", "Cliffs", "D"};
    G().SCORE_KILL = 9;
    // The constructor reads the level name, the index, LevelOrder's size (4) and the world's
    // scores. SCORE_GOAL gives 20 without being set here.
    MSG_GameRules rules(77);
    EXPECT_EQ(rules.levelName.value, "Cliffs");
    EXPECT_EQ(rules.levelIndex.value, 2u);
    EXPECT_EQ(rules.levelCount.value, 4u);
    EXPECT_EQ(rules.scoreKill.value, 9u);
    EXPECT_EQ(rules.scoreGoal.value, 20u);

    // A client takes them over.
    ResetMatch();
    G().SCORE_KILL = 5;
    G().SCORE_GOAL = 0;
    rules.CallBack(alone);
    EXPECT_EQ(MatchLevelCount, 4);
    EXPECT_EQ(CurrentLevelIndex, 2);
    EXPECT_EQ(CurrentLevelName, "Cliffs");
    EXPECT_EQ(G().SCORE_KILL, 9);
    EXPECT_EQ(G().SCORE_GOAL, 20);

    // LoadLevel and ChangeLevel only set the next level's name; the current level stays "Match".
    MSG_LoadLevel("GameResults").CallBack(alone);
    EXPECT_EQ(state->GetNextLevelName(), "GameResults");
    MSG_ChangeLevel("Multiplayer").CallBack(alone);
    EXPECT_EQ(state->GetNextLevelName(), "Multiplayer");
    EXPECT_EQ(state->GetLevelName(), "Match");
}

TEST_F(Relaying, DiscoveryRepliesCarryTheLevelBeingPlayed) {
    CurrentLevelName = "Moonfall";
    // A fourth engine that joins nothing and only asks for servers.
    NetEngine seeker(net.Config(4));
    seeker.FindServers();
    const MSG_ServerInfo* info = nullptr;
    ASSERT_TRUE(nettest::PumpUntil({&server, &a, &b, &seeker}, [&] {
        for (const auto& s : seeker.GetServerList())
            if (s.name == "Three") info = dynamic_cast<const MSG_ServerInfo*>(s.info.get());
        return info != nullptr;
    }));
    EXPECT_EQ(info->levelName.value, "Moonfall");
    // playerCount counts the server and its two clients: 3.
    EXPECT_EQ(info->playerCount.value, 3u);  // the server and its two clients
}

TEST_F(GameMessages, CreatePlayersMakesTheServersOwnPlayerToo) {
    // Pawns are registered under the type name "Player", which the created entity reports.
    gameworld::RegisterPawn("Player");
    Engine::_IncludeEngine("NetworkingUpdate", EngineData::NetworkingUpdate::_Init());
    ASSERT_TRUE(alone.HostServer("Solo"));  // no clients: the list holds the server, 0
    // The update engine works on `alone` until the target is cleared again after the event.
    EngineData::NetworkingUpdate::SetTarget(&alone);
    G().startPos = D3DXVECTOR3(3.0f, 4.0f, 0.0f);
    G().playerNames[0] = "Host";
    G().playerColors[0] = 0x00FF8800;
    Engine* engine = Engine::_MakeCopy("NetworkingUpdate", 1.075);
    ASSERT_NE(engine, nullptr);
    engine->DoEvent("CreatePlayers");
    // The target is cleared so that no engine pointer outlives this test.
    EngineData::NetworkingUpdate::SetTarget(nullptr);
    Entity* me = Entity::FindByName("Player_0");
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->GetType(), "Player");
    EXPECT_EQ(V(me).OwnerID, 0);
    EXPECT_EQ(V(me).position, D3DXVECTOR3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(V(me).playerName, "Host");
    EXPECT_EQ(V(me).playerColor, 0x00FF8800u);
    // The server's own player starts at startPos, and its x and y become the checkpoint.
    EXPECT_EQ(G().checkpointPosition, D3DXVECTOR2(3.0f, 4.0f));
    EXPECT_TRUE(Heard().empty());  // its own player: no remote control
}
