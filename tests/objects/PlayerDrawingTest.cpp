#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ObjectWorld.h"
#include "objects/PlayerDrawing.h"
#include "objects/PlayerTrail.h"
#include "platform/graphics/Buffer.h"
#include "platform/graphics/GraphicsEngine.h"

using namespace objtest;

namespace {

class PlayerDrawingTest : public ObjectWorld {
protected:
    void SetUp() override {
        ObjectWorld::SetUp();
        graphicsEngine.SetCurrentBuffer(&buffer);
    }
    void TearDown() override {
        graphicsEngine.SetCurrentBuffer(nullptr);
        ObjectWorld::TearDown();
    }
    std::vector<Quad> Drawn(Object* player) {
        Recorded().quads.clear();
        buffer.Clear();
        ObjectData::Player::Draw(player, player);
        return Recorded().quads;
    }
    static int Count(const std::vector<Quad>& quads, const std::string& texture) {
        return static_cast<int>(
            std::count_if(quads.begin(), quads.end(), [&](const Quad& q) { return q.texture == texture; }));
    }
    Buffer buffer;
};

TEST_F(PlayerDrawingTest, ALivingPlayerDrawsItsBodyEyesAndGlow) {
    Object* player = MakePlayer("Player_0", 5.0f, 3.0f);
    P(player).playerColor = 0xFF804020u;
    const auto quads = Drawn(player);
    EXPECT_EQ(Count(quads, "playerCircle"), 12);  // six discs and their rims
    EXPECT_EQ(Count(quads, "playerEye"), 2);
    EXPECT_EQ(Count(quads, "playerMouth"), 0);
    EXPECT_EQ(buffer.layers[0].size(), 6u);  // the glow, one light per part
    // The body disc: at its offset, darkened by its depth; its rim behind it.
    const auto& v = P(player);
    const Quad& body = quads[4];
    EXPECT_FLOAT_EQ(body.x, 5.0f + v.bodyPosition.x);
    EXPECT_FLOAT_EQ(body.y, 3.0f + v.bodyPosition.y);
    const auto red = static_cast<std::uint32_t>(0x80 * v.bodyPosition.z);
    EXPECT_EQ((body.colour >> 16) & 0xFF, red);
    EXPECT_EQ(quads[5].colour, 0xFFCCCCCCu);
    EXPECT_FLOAT_EQ(quads[5].z, body.z - 0.0075f);
}

TEST_F(PlayerDrawingTest, TheWarningMouthGrowsWithTheSelfDestructCount) {
    Object* player = MakePlayer("Player_0", 5.0f, 3.0f);
    P(player).explodeMe = 5.0f;
    EXPECT_EQ(Count(Drawn(player), "playerMouth"), 0);
    P(player).explodeMe = 9.0f;
    const auto quads = Drawn(player);
    ASSERT_EQ(Count(quads, "playerMouth"), 1);
    EXPECT_FLOAT_EQ(quads[0].width, 0.32f);
    EXPECT_FLOAT_EQ(quads[0].height, -0.32f);  // upside down
    EXPECT_EQ(quads[0].colour, 0xFFFF4444u);
    EXPECT_NEAR(quads[1].width, P(player).leftEyeSize.x * 2.6f, 1e-5f);  // the eyes widen
}

TEST_F(PlayerDrawingTest, TheDeadDrawOnlyTheirPaintAndBallsNeedACamera) {
    Object* player = MakePlayer("Player_0", 5.0f, 3.0f);
    auto& v = P(player);
    v.deathDelay = 100;
    ObjectData::Player::AddSplat(v, {5.0f, 3.0f, 0.0f}, {1.5f, 1.5f}, 1.0f, 0.0f, 0.99f);
    ObjectData::Player::AddBall(v, {5.0f, 3.0f, 0.0f}, {0.0f, 0.0f}, {0.2f, 0.2f}, true);
    auto quads = Drawn(player);
    EXPECT_TRUE(quads.empty());  // no body, and no camera: no balls
    EXPECT_EQ(buffer.tiles[5].size(), 1u);
    EXPECT_TRUE(buffer.layers[0].empty());

    Make("Camera", "Camera")->SetPosition(5.0f, 3.0f, 0.0f);
    quads = Drawn(player);
    ASSERT_EQ(quads.size(), 2u);  // the ball and, as it will splat, its rim
    EXPECT_EQ(quads[0].colour >> 24, 0xFFu);
    EXPECT_EQ(quads[1].colour, 0xFFCCCCCCu);
    EXPECT_FLOAT_EQ(quads[1].width, 0.225f);
}

TEST_F(PlayerDrawingTest, RemoteCopiesNeverShareADepth) {
    Object* a = MakePlayer("Player_1", 5.0f, 3.0f);
    Object* b = MakePlayer("Player_2", 5.0f, 3.0f);
    P(a).userControlled = P(b).userControlled = false;
    Drawn(a);
    Drawn(b);
    EXPECT_FLOAT_EQ(P(a).position.z, -50.0f);
    EXPECT_FLOAT_EQ(P(b).position.z, -75.0f);
    EXPECT_EQ(Drawn(a)[5].colour, 0xFF000000u);  // remote rims are black
}

// While boosted, every part lays its place each frame (after a cut and the
// place it started from); drawn, each part's trail is one strip of the
// spark picture just behind the part, strongest at the part and fading
// along the way back. Once the boost is gone nothing more is laid, and the
// trail fades away.
TEST_F(PlayerDrawingTest, ABoostedPlayerLeavesOneFadingRibbonPerPart) {
    Object* player = MakePlayer("Player_0", 5.0f, 3.0f);
    auto& v = P(player);
    v.oldPosition = v.position;
    v.spdBoost = 100.0f;
    constexpr int kFrames = 20;
    for (int f = 0; f < kFrames; ++f) {
        v.position.x += 0.15f;
        ObjectData::Player::Animate(player, player);
    }
    EXPECT_EQ(v.trailCurrent, 2 + kFrames);
    EXPECT_EQ(v.oldPosition, v.position);
    const int head = ObjectData::Player::TrailSlot(0, static_cast<std::uint32_t>(v.trailCurrent - 1));
    EXPECT_FLOAT_EQ(v.trailAlpha[head], 0.3f);
    EXPECT_FLOAT_EQ(v.trailPosition[head].x, ObjectData::Player::PartPlace(v, v.headPosition).x);

    auto strips = [&] {
        Drawn(player);
        std::vector<Plane2D> found;
        for (const Plane2D& p : buffer.frames)
            if (p.stripQuads > 0) found.push_back(p);
        return found;
    };
    const std::vector<Plane2D> ribbons = strips();
    ASSERT_EQ(ribbons.size(), 6u);
    for (const Plane2D& ribbon : ribbons) {
        // Its quads: at most one a frame, a round end at each end and the
        // outsides of sharp turns.
        EXPECT_GE(ribbon.stripQuads, 3);
        EXPECT_LE(ribbon.stripQuads, 3 * kFrames);
        // Strongest where the part is now (the ribbon's last quad, the round
        // end ahead of it), faded at its start.
        const StripCorner* corners = buffer.corners.data() + ribbon.firstCorner;
        const std::uint32_t tail = corners[0].colour >> 24;
        const std::uint32_t now = corners[4 * (ribbon.stripQuads - 1)].colour >> 24;
        EXPECT_GT(now, 128u);
        EXPECT_LT(tail, now);
        EXPECT_EQ(corners[0].colour & 0x00FFFFFFu, v.playerColor & 0x00FFFFFFu);
    }

    v.spdBoost = 0.0f;
    const int laid = v.trailCurrent;
    ObjectData::Player::Animate(player, player);
    EXPECT_EQ(v.trailCurrent, laid);
    EXPECT_FLOAT_EQ(v.trailAlpha[head], 0.3f * 0.88f);
    for (int f = 0; f < 60; ++f) ObjectData::Player::Animate(player, player);
    EXPECT_TRUE(strips().empty());
}

// A jump (a respawn, or a boost that stops for a frame while the player
// moves on) cuts the trail: the parts' ribbons start again where the parts
// are, and the old ones fade where they were.
TEST_F(PlayerDrawingTest, ATrailIsCutWhereThePlayerJumps) {
    Object* player = MakePlayer("Player_0", 5.0f, 3.0f);
    auto& v = P(player);
    v.oldPosition = v.position;
    v.spdBoost = 100.0f;
    for (int f = 0; f < 10; ++f) {
        v.position.x += 0.15f;
        ObjectData::Player::Animate(player, player);
    }
    v.position = v.oldPosition = {20.0f, 8.0f, 0.0f};
    for (int f = 0; f < 10; ++f) {
        v.position.x += 0.15f;
        ObjectData::Player::Animate(player, player);
    }
    EXPECT_EQ(v.trailCurrent, 2 + 10 + 2 + 10);
    Drawn(player);
    int ribbons = 0;
    float longest = 0.0f;  // the longest quad, from one end to the other
    for (const Plane2D& p : buffer.frames) {
        if (p.stripQuads == 0) continue;
        ++ribbons;
        const StripCorner* quad = buffer.corners.data() + p.firstCorner;
        for (int q = 0; q < p.stripQuads; ++q, quad += 4)
            longest = std::max(longest, std::hypot(quad[2].x - quad[0].x, quad[2].y - quad[0].y));
    }
    EXPECT_EQ(ribbons, 12);
    EXPECT_LT(longest, 1.0f) << "no ribbon spans the jump";
}

TEST_F(PlayerDrawingTest, PaintBallsBurstOnTilesIntoSmallBallsAndASplat) {
    SetGrid({"....", "....", "%%%%"});
    Object* player = MakePlayer("Player_0", 1.5f, 2.5f);
    auto& v = P(player);
    ObjectData::Player::AddBall(v, {2.5f, 1.05f, 0.0f}, {0.0f, -0.1f}, {0.2f, 0.2f}, true);
    ObjectData::Player::Animate(player, player);
    EXPECT_EQ(v.ballCurrent, 1 + 8);
    EXPECT_EQ(v.splatCurrent, 1);
    EXPECT_FLOAT_EQ(v.splatSize[0].x, 0.8f);
    EXPECT_LE(v.ballPosition[0].y, -1.0f);  // out of play
    for (int i = 1; i < 9; ++i) EXPECT_FALSE(v.ballSplats[i]);
}

}  // namespace
