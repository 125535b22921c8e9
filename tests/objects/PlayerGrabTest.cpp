/*
 * Tests grabbing, throwing, breaking free, kill scoring and death effects for networked players in
 * one open room, driving the local player with held keys and checking what it sends through the
 * recorded messages. The fixture sets the grid and makes this client id 2, so Me's "Player_2" is
 * the local player and its messages carry 2 as their first value. Other makes players that stay
 * where they are put, so distances and heights are fixed by the test. Tests that loop over cases
 * delete their players, purge them and reset the held controls, because each case builds its
 * players again in the same world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ObjectWorld.h"

using namespace objtest;

namespace {

// A 20 by 9 room walled with '%' and open inside; tests copy it and change single cells.
const std::vector<std::string> kOpen = {
    "%%%%%%%%%%%%%%%%%%%%", "%..................%", "%..................%",
    "%..................%", "%..................%", "%..................%",
    "%..................%", "%..................%", "%%%%%%%%%%%%%%%%%%%%",
};

class PlayerGrabTest : public ObjectWorld {
protected:
    void SetUp() override {
        ObjectWorld::SetUp();
        SetGrid(kOpen);
        Recorded().clientId = 2;
    }
    // A networked player that stands still: it takes no input and does not move.
    Object* Other(int number, float x, float y, float z = 0.0f) {
        // With "Behavior" removed this player runs no frame update, so it keeps the position,
        // depth and grab fields the test gives it.
        Object* player = MakePlayer(PlayerObjectName(number).c_str(), x, y, true);
        P(player).position.z = z;
        player->RemoveFromEngine("Behavior");
        return player;
    }
    // The local player, number 2, networked.
    Object* Me(float x, float y) { return MakePlayer("Player_2", x, y, true); }
    // Holds the key for one frame, then lets go for a frame, so a second call is a new press
    // rather than a key still held.
    void Press(unsigned char key) {
        Held().keys = {key};
        Frame();
        Held().keys.clear();
        Frame();
    }
};

TEST_F(PlayerGrabTest, GrabTakesTheNearestFreePlayerTheLowestNumberOnATie) {
    struct Near {
        int number;
        float dx, dz;
        bool rolling;
        int grabbed;
    };
    struct Case {
        const char* what;
        std::vector<Near> others;
        int target;
    };
    const Case cases[] = {
        {"tie: lowest number", {{3, 0.5f, 0, false, 0}, {1, -0.5f, 0, false, 0}, {0, 0.9f, 0, false, 0}}, 1},
        {"nearest", {{0, 0.9f, 0, false, 0}, {3, 0.3f, 0, false, 0}}, 3},
        {"rolling and held players are skipped",
         {{4, 0.2f, 0, true, 0}, {5, 0.1f, 0, false, 2}, {6, 0.8f, 0, false, 0}},
         6},
        {"depth counts", {{1, 0.5f, 0, false, 0}, {7, 0.0f, 0.4f, false, 0}}, 7},
        {"1.0 away is too far", {{1, 1.0f, 0, false, 0}, {3, 0.0f, -1.5f, false, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so Sent sees only this case's grab.
        Recorded().messages.clear();
        Object* me = Me(8.5f, 4.5f);
        std::vector<Object*> made;
        for (const Near& o : c.others) {
            Object* other = Other(o.number, 8.5f + o.dx, 4.5f, o.dz);
            P(other).rolling = o.rolling;
            P(other).grabbed = o.grabbed;
            made.push_back(other);
        }
        // The grab happens on the frame the key goes down, so a single frame is enough.
        Held().keys = {kQ};
        Frame();
        EXPECT_EQ(P(me).grabbing, c.target);
        const auto grabs = Recorded().Sent(PlayerMessage::GrabPlayer);
        if (c.target < 0) {
            EXPECT_TRUE(grabs.empty());
        } else {
            ASSERT_EQ(grabs.size(), 1u);
            EXPECT_EQ(grabs[0].first, 2);
            EXPECT_EQ(grabs[0].second, c.target);
            EXPECT_TRUE(grabs[0].reliable);
        }
        // Purged before the next case so players of the same names can be made again.
        me->_Delete();
        for (Object* o : made) o->_Delete();
        State::RemoveDeletedObjects();
        Held() = Controls{};
    }
}

// Grabbing needs a networked player; in the second half a rolling player in the air also takes
// nobody.
TEST_F(PlayerGrabTest, NobodyGrabsInSinglePlayerOrWhileRolling) {
    Other(1, 8.7f, 4.5f);
    Object* me = Me(8.5f, 4.5f);
    P(me).networked = false;
    Press(kQ);
    EXPECT_EQ(P(me).grabbing, -1);
    P(me).networked = true;
    P(me).rolling = true;
    P(me).velocity.y = 0.1f;  // in the air, still rolling
    Held().keys = {kQ};
    Frame();
    EXPECT_EQ(P(me).grabbing, -1);
    EXPECT_TRUE(Recorded().Sent(PlayerMessage::GrabPlayer).empty());
}

// A release while moving left throws left; a release at rest or moving right throws right, since
// right is vx >= 0.
TEST_F(PlayerGrabTest, HoldingKeepsTheGrabAndReleasingThrowsInTheDirectionOfTravel) {
    for (float vx : {0.05f, 0.0f, -0.05f}) {
        SCOPED_TRACE(vx);
        Recorded().messages.clear();
        Object* target = Other(3, 8.7f, 1.4365f);
        Object* me = Me(8.5f, 1.4365f);
        Held().keys = {kQ};
        Frame();
        ASSERT_EQ(P(me).grabbing, 3);
        // Held().keys is not cleared, so Q stays down through these frames.
        Frames(5);  // still held: no throw
        EXPECT_EQ(P(me).grabbing, 3);
        EXPECT_TRUE(Recorded().Sent(PlayerMessage::Throw).empty());
        // Release while moving at vx (after this frame's drag the sign stays).
        P(me).velocity.x = vx;
        Held().keys.clear();
        Frame();
        const auto throws = Recorded().Sent(PlayerMessage::Throw);
        ASSERT_EQ(throws.size(), 1u);
        EXPECT_EQ(throws[0].first, 3);
        EXPECT_EQ(throws[0].right, vx >= 0.0f);
        EXPECT_EQ(P(me).grabbing, -1);
        me->_Delete();
        target->_Delete();
        State::RemoveDeletedObjects();
        Held() = Controls{};
    }
}

// With previousKeys also holding Q, this frame is a held key, not a new press. Grabbing and held
// by the same player 1, the local player sends a cancel from 2 to 1.
TEST_F(PlayerGrabTest, MutualGrabsAreCancelled) {
    Other(1, 8.7f, 4.5f);
    Object* me = Me(8.5f, 4.5f);
    P(me).grabbing = 1;
    P(me).grabbedBy = 1;
    P(me).grabbed = 5;
    Held().keys = {kQ};
    Held().previousKeys = {kQ};
    Frame();
    const auto cancels = Recorded().Sent(PlayerMessage::CancelGrab);
    ASSERT_FALSE(cancels.empty());
    EXPECT_EQ(cancels[0].first, 2);
    EXPECT_EQ(cancels[0].second, 1);
}

TEST_F(PlayerGrabTest, AHeldPlayerRidesAboveItsHolderUnderWhatBlocksIt) {
    struct Case {
        const char* what;
        char ceiling;
        float height;
    };
    // The holder's head is at 3.9375; a blocking cell from 4.0 up stops the
    // ride after four steps of 0.01875; grass does not block.
    const Case cases[] = {
        {"open air", '.', 3.5f + 32 * 0.01875f}, {"dirt", '%', 3.5f + 4 * 0.01875f},
        {"spikes up", '^', 3.5f + 4 * 0.01875f}, {"spikes down", 'v', 3.5f + 32 * 0.01875f},
        {"grass", '#', 3.5f + 32 * 0.01875f},
    };
    // Worked heights: unblocked, the held player rides 32 steps, 3.5 + 32 * 0.01875 = 4.1; under
    // dirt or upward spikes it stops at 3.5 + 4 * 0.01875 = 3.575. Downward spikes and grass leave
    // the full ride.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows = kOpen;
        // Row 4, column 8 is the cell above the holder at x 8.5.
        rows[4][8] = c.ceiling;  // row 4 of the grid
        SetGrid(rows);
        Object* holder = Other(1, 8.5f, 3.5f);
        P(holder).velocity = {0.0f, 0.0f};
        Object* me = Me(2.5f, 2.5f);
        P(me).grabbed = 5;
        P(me).grabbedBy = 1;
        Frame();
        EXPECT_EQ(P(me).position.x, 8.5f);
        EXPECT_NEAR(P(me).position.y, c.height, 1e-4f);
        me->_Delete();
        holder->_Delete();
        State::RemoveDeletedObjects();
    }
}

TEST_F(PlayerGrabTest, JumpPressesBreakFree) {
    Other(1, 8.5f, 3.5f);
    Object* me = Me(8.5f, 4.1f);
    P(me).grabbed = 3;
    P(me).grabbedBy = 1;
    P(me).grabSize = 3;
    for (int press = 1; press <= 2; ++press) {
        Press(kSpace);
        EXPECT_EQ(P(me).grabbed, 3 - press);
        EXPECT_EQ(P(me).grabbedBy, 1);
    }
    EXPECT_TRUE(Recorded().Sent(PlayerMessage::CancelGrab).empty());
    Held().keys = {kSpace};
    Frame();
    EXPECT_EQ(P(me).grabbed, 0);
    EXPECT_EQ(P(me).grabbedBy, -1);
    // Free with a jump: 0.15 up, less one frame's gravity.
    EXPECT_NEAR(P(me).velocity.y, 0.145f, 1e-6f);
    const auto cancels = Recorded().Sent(PlayerMessage::CancelGrab);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].first, 1);
    EXPECT_EQ(cancels[0].second, 2);
}

// The loss is the smaller of score and SCORE_KILL: 12 against 5 gives 5, 3 against 5 gives 3, and
// 0 sends nothing. Holder 9 does not exist, so that loss is reported as this client's own, -5.
// Single-player and remote copies send nothing. deathDelay is 180 in every case.
TEST_F(PlayerGrabTest, AKillCostsAtMostTheVictimsScoreAndGoesToTheHolder) {
    // A loss that goes to no holder is reported as this client's own. The
    // host counts every client's score: this client (id 2) only tells it,
    // and changes no score itself (the host's count comes back to it).
    struct Case {
        const char* what;
        int score, kill, grabbedBy;
        bool networked, userControlled;
        int handed;  // points reported as going to the holder
        bool ownLossReported;
        int lost;  // points reported as lost
    };
    const Case cases[] = {
        {"full loss to the holder", 12, 5, 1, true, true, 5, false, 0},
        {"capped at the score", 3, 5, 1, true, true, 3, false, 0},
        {"nothing to lose", 0, 5, 1, true, true, 0, false, 0},
        {"no holder", 12, 5, -1, true, true, 0, true, 5},
        {"holder gone", 12, 5, 9, true, true, 0, true, 5},
        {"single player", 12, 5, 1, false, true, 0, false, 0},
        {"remote copy", 12, 5, 1, true, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded().messages.clear();
        Object* holder = Other(1, 3.5f, 3.5f);
        P(holder).score = 10;
        Object* me = Me(8.5f, 4.5f);
        P(me).score = c.score;
        P(me).grabbedBy = c.grabbedBy;
        P(me).networked = c.networked;
        P(me).userControlled = c.userControlled;
        GameVars().SCORE_KILL = c.kill;
        me->DoEvent("OnDeath");
        EXPECT_EQ(P(me).score, c.score) << "the host counts it";
        EXPECT_EQ(P(holder).score, 10) << "the host counts it";
        const auto changes = Recorded().Sent(PlayerMessage::ChangeScore);
        if (c.handed != 0) {
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].first, 1);
            EXPECT_EQ(changes[0].second, c.handed);
        } else if (c.ownLossReported) {
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].first, 2);
            EXPECT_EQ(changes[0].second, -c.lost);
        } else {
            EXPECT_TRUE(changes.empty());
        }
        EXPECT_EQ(P(me).deathDelay, 180);
        me->_Delete();
        holder->_Delete();
        State::RemoveDeletedObjects();
    }
}

// On the host, which keeps the match's scores, a held player's death moves
// its loss to the holder there and then, and the clients are told.
TEST_F(PlayerGrabTest, OnTheHostAKillMovesThePointsAtOnce) {
    // Client id 0 makes this the host, and Player_0 its own player: 12 - 5 = 7 stays with the
    // victim and 10 + 5 = 15 goes to the holder.
    Recorded().clientId = 0;
    Object* holder = Other(1, 3.5f, 3.5f);
    P(holder).score = 10;
    Object* me = MakePlayer("Player_0", 8.5f, 4.5f, true);
    P(me).score = 12;
    P(me).grabbedBy = 1;
    GameVars().SCORE_KILL = 5;
    me->DoEvent("OnDeath");
    EXPECT_EQ(P(me).score, 7);
    EXPECT_EQ(P(holder).score, 15);
    const auto changes = Recorded().Sent(PlayerMessage::ChangeScore);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, 1);
    EXPECT_EQ(changes[0].second, 5);
}

// The cancel from holder 1 to this player comes first, then this player's own hold on 4; all three
// grab fields are then reset.
TEST_F(PlayerGrabTest, DeathLetsGoOfBothSidesOfAGrab) {
    Other(1, 3.5f, 3.5f);
    Other(4, 5.5f, 3.5f);
    Object* me = Me(8.5f, 4.5f);
    P(me).grabbed = 2;
    P(me).grabbedBy = 1;
    P(me).grabbing = 4;
    me->DoEvent("OnDeath");
    const auto cancels = Recorded().Sent(PlayerMessage::CancelGrab);
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(cancels[0].first, 1);
    EXPECT_EQ(cancels[0].second, 2);
    EXPECT_EQ(cancels[1].first, 2);
    EXPECT_EQ(cancels[1].second, 4);
    EXPECT_EQ(P(me).grabbed, 0);
    EXPECT_EQ(P(me).grabbedBy, -1);
    EXPECT_EQ(P(me).grabbing, -1);
}

// Roughly, at a gap of 2 each press keeps 0.99 squared, about 0.980, of the count: ten presses
// reach about 9.16, nine only about 8.33. At a gap of 20 a press keeps about 0.818, so the count
// never climbs above about 5.5.
TEST_F(PlayerGrabTest, RapidGrabPressesExplodeThePlayer) {
    struct Case {
        int presses;
        int gap;  // frames from one press to the next
        bool explodes;
    };
    // Each press adds 1 and every frame keeps 99 %: the tenth press on
    // alternate frames passes 9; spread out, the presses decay away.
    const Case cases[] = {{10, 2, true}, {9, 2, false}, {40, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        SCOPED_TRACE(c.gap);
        Object* me = MakePlayer("Player_0", 8.5f, 1.4365f);  // single player
        // A few frames run first so the new player settles before the presses.
        Frames(3);
        int explodedAt = 0;
        for (int press = 1; press <= c.presses && explodedAt == 0; ++press) {
            Held().keys = {kQ};
            Frame();
            if (P(me).deathDelay > 0) explodedAt = press;
            Held().keys.clear();
            // Together with the press frame, this makes gap frames from one press to the next.
            Frames(c.gap - 1);
        }
        EXPECT_EQ(explodedAt, c.explodes ? c.presses : 0);
        if (c.explodes) {
            EXPECT_EQ(P(me).splatOffset, (D3DXVECTOR3{0.0f, 0.0f, 0.0f}));
            EXPECT_EQ(P(me).explodeMe, 0.0f);
            // One splat of the death, one more for each paint ball that
            // has since burst on a tile (8 small balls each).
            EXPECT_EQ(P(me).splatCurrent, 1 + (P(me).ballCurrent - 32) / 8);
            // The splat lies where the body was.
            EXPECT_NEAR(P(me).splatPosition[0].x, 8.5f, 0.01f);
        }
        me->_Delete();
        State::RemoveDeletedObjects();
        Held() = Controls{};
    }
}

TEST_F(PlayerGrabTest, DeathPaintsASplatAndThrowsBallsAwayFromTheSpike) {
    Object* me = MakePlayer("Player_0", 8.5f, 4.5f);
    P(me).splatOffset = {0.0f, -0.7f, 0.0f};
    P(me).position.z = 3.0f;
    // The splat is written at slot 511 and the count becomes 512; its y is 4.5 + (-0.7) = 3.8.
    P(me).splatCurrent = 511;  // the ring wraps
    me->DoEvent("OnDeath");
    const ObjectData::Player::Variables& v = P(me);
    EXPECT_EQ(v.splatCurrent, 512);
    EXPECT_FLOAT_EQ(v.splatPosition[511].y, 3.8f);
    EXPECT_EQ(v.splatSize[511], (D3DXVECTOR2{1.5f, 1.5f}));
    EXPECT_EQ(v.splatAlpha[511], 1.0f);
    EXPECT_FLOAT_EQ(v.splatFade[511], 0.9994f);
    EXPECT_GE(v.splatRotation[511], 0.0f);
    EXPECT_LT(v.splatRotation[511], 6.2832f);
    ASSERT_EQ(v.ballCurrent, 32);
    for (int i = 0; i < 32; ++i) {
        EXPECT_NEAR(v.ballPosition[i].x, 8.5f, 0.5f);
        EXPECT_NEAR(v.ballPosition[i].y, 4.5f, 0.5f);
        // The balls lie 100 in front of the body's depth of 3.
        EXPECT_FLOAT_EQ(v.ballPosition[i].z, 103.0f);
        // Spike below: the balls get 0.02 upward on top of ±0.1.
        EXPECT_GE(v.ballVelocity[i].y, -0.1f + 0.02f - 1e-6f);
        EXPECT_LT(v.ballVelocity[i].y, 0.1f + 0.02f);
        EXPECT_GE(v.ballSize[i].x, 0.1f);
        EXPECT_LT(v.ballSize[i].x, 0.3f);
        EXPECT_TRUE(v.ballSplats[i]);
    }
    // A death rumbles 250 on the pad and sends the same 250 to the remote side.
    EXPECT_EQ(Recorded().padRumbles, (std::vector<unsigned>{250}));
    EXPECT_EQ(Recorded().remoteRumbles, (std::vector<unsigned>{250}));
}

}  // namespace
