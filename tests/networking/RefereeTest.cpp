// What a joined client may not make happen: points it did not win, a score
// field of its own choosing, a throw without a hold, the level's end away
// from the goal, snapshots of objects that are not its own. Each is refused
// on the server and never passed on; the same messages within the rules are
// carried out and passed on.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "networking/GameLink.h"
#include "networking/MatchOfThree.h"
#include "networking/Messages.h"

using namespace Networking;
using namespace Networking::NetMessage;

namespace {

void Burst(Entity* self, Entity*) { VariablesOf<gameworld::PawnVariables>(self).shardFollow = true; }

class Cheats : public gameworld::MatchOfThree {
protected:
    void SetUp() override {
        MatchOfThree::SetUp();
        gameworld::RegisterPawn("LevelGoal");
        gameworld::RegisterPawn("Checkpoint");
        for (unsigned id : {0u, 1u, 2u}) {
            players[id] = Spawn(PlayerObjectName(id));
            V(players[id]).OwnerID = int(id);
            V(players[id]).score = 20;
            V(players[id]).position = D3DXVECTOR3(float(id) * 10.0f, 5.0f, 0.0f);
        }
        goal = Object::MakeCopy(state, "LevelGoal", "Goal");
        V(goal).position = D3DXVECTOR3(40.0f, 5.0f, 0.0f);
        checkpoint = Object::MakeCopy(state, "Checkpoint", "Lantern");
        V(checkpoint).position = D3DXVECTOR3(30.5f, 6.5f, 0.0f);
        shard = Spawn("Shard");
        // A shard, once it bursts, follows its finder: it is taken.
        shard->SetEvent("Explode", &Burst);
        server.SetMessageObserver([&](const BaseNetMessage& m) { onServer.push_back(Name(m)); });
        b.SetMessageObserver([&](const BaseNetMessage& m) {
            onB.push_back(Name(m));
            if (m.typeId == MSG_UpdatePlayer::MSG_ID)
                relayedScores.push_back(static_cast<const MSG_UpdatePlayer&>(m).score.value);
        });
    }
    static std::string Name(const BaseNetMessage& m) {
        return m.typeId <= MSG_SetScores::MSG_ID ? MessageName(m.typeId) : "";
    }
    // Client A sends the messages; what the server carried out and what B was given.
    void FromA(const std::vector<BaseNetMessage*>& messages, bool reliable = true) {
        onServer.clear();
        onB.clear();
        relayedScores.clear();
        for (BaseNetMessage* m : messages) a.PrivateSendNetMessage(*m, reliable, false);
        Settle();
        Settle();
        std::erase(onServer, "");
        std::erase(onB, "");
    }
    Object* players[3] = {};
    Object *goal = nullptr, *checkpoint = nullptr, *shard = nullptr;
    std::vector<std::string> onServer, onB;
    std::vector<int> relayedScores;
};

TEST_F(Cheats, PointsMoveOnlyByTheRules) {
    // Fifty gifts of 127 points to another player: A's player is held by nobody.
    std::vector<std::unique_ptr<MSG_ChangeScore>> gifts;
    std::vector<BaseNetMessage*> all;
    for (int i = 0; i < 50; ++i) {
        gifts.push_back(std::make_unique<MSG_ChangeScore>(2u, 127));
        all.push_back(gifts.back().get());
    }
    FromA(all);
    EXPECT_TRUE(onServer.empty());
    EXPECT_TRUE(onB.empty());
    EXPECT_EQ(V(players[2]).score, 20);

    // Held by player 2, A's player dies: the points of a kill go to its
    // holder once, and the kill ends the hold, so a second gift is refused.
    V(players[1]).grabbedBy = 2;
    V(players[1]).grabbed = 3;
    MSG_ChangeScore kill(2u, 5), again(2u, 5), tooMuch(2u, 6);
    FromA({&tooMuch});
    EXPECT_TRUE(onServer.empty());
    FromA({&kill, &again});
    EXPECT_EQ(onServer, std::vector<std::string>{"MSG_ChangeScore"});
    EXPECT_EQ(onB, std::vector<std::string>{"MSG_ChangeScore"});
    // The server and B share this process's world: the holder got 5 on each.
    EXPECT_EQ(V(players[2]).score, 30);
    EXPECT_EQ(V(players[1]).score, 15) << "the dying player paid what it gave";
    EXPECT_EQ(V(players[1]).grabbedBy, -1);

    // A death costs its own player what a kill is worth at most.
    MSG_ChangeScore ownDeath(1u, -5), ownOverCharge(1u, -6), ownGain(1u, 5);
    FromA({&ownOverCharge, &ownGain});
    EXPECT_TRUE(onServer.empty());
    FromA({&ownDeath});
    EXPECT_EQ(onServer, std::vector<std::string>{"MSG_ChangeScore"});
    EXPECT_EQ(V(players[1]).score, 5);  // less 5 on the server and on B
}

TEST_F(Cheats, AClientsOwnScoreFieldIsNotTakenAndWhatIsPassedOnIsTheServers) {
    MSG_UpdatePlayer snapshot(players[1]);
    snapshot.score = INT_MAX;
    snapshot.position = D3DXVECTOR3(3.0f, 4.0f, 0.0f);
    FromA({&snapshot}, false);
    EXPECT_EQ(onServer, std::vector<std::string>{"MSG_UpdatePlayer"});
    EXPECT_EQ(V(players[1]).position.x, 3.0f) << "the rest of the snapshot is taken";
    EXPECT_EQ(V(players[1]).score, 20);
    EXPECT_EQ(relayedScores, std::vector<int>{20});

    // Snapshots of what is not A's: another's player, the goal, names made up.
    MSG_UpdatePlayer others(players[2]), goals(goal);
    others.Stamp();
    goals.Stamp();
    FromA({&others, &goals}, false);
    EXPECT_TRUE(onServer.empty());
    EXPECT_TRUE(onB.empty());
    std::vector<std::unique_ptr<MSG_UpdatePlayer>> madeUp;
    std::vector<BaseNetMessage*> all;
    for (int i = 0; i < 4000; ++i) {
        madeUp.push_back(std::make_unique<MSG_UpdatePlayer>());
        madeUp.back()->name = "ghost" + std::to_string(i);
        madeUp.back()->Stamp();
        all.push_back(madeUp.back().get());
        if (all.size() == 100) {
            FromA(all, false);
            all.clear();
            EXPECT_TRUE(onServer.empty());
            EXPECT_TRUE(onB.empty());
        }
    }
    // A client given such snapshots (by a server of old) keeps none of them either.
    for (int i = 0; i < 4000; ++i) {
        MSG_UpdatePlayer ghost;
        ghost.name = "ghost" + std::to_string(i);
        ghost.Stamp();
        ghost.CallBack(b);
    }
    EXPECT_LE(MSG_UpdatePlayer::SnapshotsKept(), 64u + 8u) << "the table holds only objects that exist";
}

TEST_F(Cheats, AThrowNeedsTheHoldAndTheLevelEndsOnlyAtTheGoal) {
    MSG_Throw throwFree(2u, true);
    FromA({&throwFree});
    EXPECT_TRUE(onServer.empty());
    EXPECT_TRUE(onB.empty());
    V(players[2]).grabbedBy = 1;
    V(players[2]).grabbed = 3;
    MSG_Throw throwHeld(2u, true);
    FromA({&throwHeld});
    EXPECT_EQ(onServer, std::vector<std::string>{"MSG_Throw"});
    EXPECT_EQ(onB, std::vector<std::string>{"MSG_Throw"});

    MSG_NextLevel next;
    MSG_Finished finished;
    FromA({&finished, &next});
    EXPECT_TRUE(onServer.empty()) << "A's player is nowhere near the goal";
    EXPECT_TRUE(onB.empty());
    V(players[1]).position = D3DXVECTOR3(41.0f, 6.0f, 0.0f);
    FromA({&finished, &next});
    EXPECT_EQ(onServer, (std::vector<std::string>{"MSG_Finished", "MSG_NextLevel"}));
    EXPECT_EQ(onB, (std::vector<std::string>{"MSG_Finished", "MSG_NextLevel"}));
    EXPECT_EQ(V(players[1]).score, 20 + G().SCORE_GOAL) << "the goal's points, counted by the server";
}

TEST_F(Cheats, PickUpsAndCheckpointsScoreOnceAndOnlyWhereThereIsOne) {
    MSG_CollectMoonRock take(shard), takeAgain(shard);
    FromA({&take, &takeAgain});
    EXPECT_EQ(onServer, std::vector<std::string>{"MSG_CollectMoonRock"});
    EXPECT_EQ(onB, std::vector<std::string>{"MSG_CollectMoonRock"});
    MSG_CollectMoonRock nothing;
    nothing.name = "NoSuchShard";
    FromA({&nothing});
    EXPECT_TRUE(onServer.empty());

    MSG_SetCheckPoint nowhere, there;
    nowhere.position = D3DXVECTOR2(12.5f, 2.5f);
    there.position = D3DXVECTOR2(30.2f, 6.9f);
    FromA({&nowhere});
    EXPECT_TRUE(onServer.empty());
    EXPECT_TRUE(onB.empty());
    FromA({&there});
    EXPECT_EQ(onServer, std::vector<std::string>{"MSG_SetCheckPoint"});
    EXPECT_EQ(V(players[1]).score, 20 + G().SCORE_MOONSHARD + G().SCORE_CHECKPOINT);
}

// Two clients race along one route: each takes the shard, the firefly and the
// checkpoint on its own machine before it hears that the other did. The
// server counts each of them once for each player, however its own copy
// stands, and a second claim by the same player counts nothing.
TEST_F(Cheats, TwoClientsReachingOnePickUpAtOnceEachScoreItOnce) {
    Object* firefly = Spawn("Firefly");
    MSG_CollectMoonRock shardA(shard), shardB(shard);
    MSG_CollectFireFly flyA(firefly), flyB(firefly);
    MSG_SetCheckPoint lanternA, lanternB;
    lanternA.position = lanternB.position = D3DXVECTOR2(30.2f, 6.9f);
    for (BaseNetMessage* m : std::vector<BaseNetMessage*>{&shardA, &flyA, &lanternA})
        a.PrivateSendNetMessage(*m, true, false);
    for (BaseNetMessage* m : std::vector<BaseNetMessage*>{&shardB, &flyB, &lanternB})
        b.PrivateSendNetMessage(*m, true, false);
    Settle();
    Settle();
    const int each = G().SCORE_MOONSHARD + G().SCORE_FIREFLY + G().SCORE_CHECKPOINT;
    EXPECT_EQ(V(players[1]).score, 20 + each);
    EXPECT_EQ(V(players[2]).score, 20 + each) << "the second to arrive reached them too";

    MSG_CollectMoonRock again(shard);
    MSG_CollectFireFly flyAgain(firefly);
    MSG_SetCheckPoint lanternAgain;
    lanternAgain.position = D3DXVECTOR2(30.6f, 6.1f);
    FromA({&again, &flyAgain, &lanternAgain});
    EXPECT_TRUE(onServer.empty()) << ::testing::PrintToString(onServer);
    EXPECT_EQ(V(players[1]).score, 20 + each);
}

}  // namespace
