// The player's animation and drawing: the blob's parts move toward goals set
// by how it runs, rolls, jumps and breathes; its trail, splats and paint
// balls age; then the body, eyes, glow, trail, splats and balls are queued.
#include "objects/PlayerDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/GameVariables.h"
#include "framework/LevelCollision.h"
#include "objects/GameplayHooks.h"
#include "objects/LevelDepths.h"
#include "objects/Player.h"
#include "objects/PlayerTrail.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/Texture.h"

namespace ObjectData::Player {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318530718f;

// A fraction from 0 to 1023/1024 in steps of 1/1024.
float Random() { return static_cast<float>(std::rand() & 1023) / 1024.0f; }
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Shortens (x, y) to at most length m.
void Limit(float& x, float& y, float m) {
    const float l = Length(x, y);
    if (l > m) {
        x *= m / l;
        y *= m / l;
    }
}

// Moves value toward goal, keeping the fraction keep of it. With keep 0.8, 20% of the gap closes
// each call.
void Approach(D3DXVECTOR3& value, const D3DXVECTOR3& goal, float keep) {
    value.x = value.x * keep + goal.x * (1.0f - keep);
    value.y = value.y * keep + goal.y * (1.0f - keep);
    value.z = value.z * keep + goal.z * (1.0f - keep);
}
void Approach(D3DXVECTOR2& value, const D3DXVECTOR2& goal, float keep) {
    value.x = value.x * keep + goal.x * (1.0f - keep);
    value.y = value.y * keep + goal.y * (1.0f - keep);
}

// The player's number from its name "Player_" + ('0' + n); 0 for other names.
int PlayerNumber(const Entity* self) {
    const std::string& name = self->GetName();
    // Characters '0' to '?' give 0 to 15, the same range of player numbers that FindPlayer is
    // asked for elsewhere.
    if (name.size() < 8 || name[7] < '0' || name[7] > '?') return 0;
    return name[7] - '0';
}

std::uint32_t Rgb(std::uint32_t colour) { return colour & 0x00FFFFFFu; }
// Alpha here is 0 to 1, scaled to 0 to 255; the colour's own alpha is dropped.
std::uint32_t WithAlpha(std::uint32_t colour, float alpha) {
    return (static_cast<std::uint32_t>(static_cast<int>(alpha * 255.0f)) & 255u) << 24 | Rgb(colour);
}
// Each of red, green and blue times f, opaque.
std::uint32_t Scaled(std::uint32_t colour, float f) {
    // Each channel is clamped, so factors over 1 saturate at 255 instead of spilling into the next
    // byte.
    auto channel = [&](int shift) {
        const float c = static_cast<float>((colour >> shift) & 255u) * f;
        return static_cast<std::uint32_t>(std::clamp(c, 0.0f, 255.0f)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// The six parts in a fixed order, as pointers into the variables.
struct Part {
    D3DXVECTOR3* position;
    D3DXVECTOR3* goal;
    D3DXVECTOR2* size;
    D3DXVECTOR2* sizeGoal;
};
// The order here, head, body, hands and feet, is the order Draw and the trail use.
void Parts(Variables& v, Part (&parts)[6]) {
    parts[0] = {&v.headPosition, &v.headPositionGoal, &v.headSize, &v.headSizeGoal};
    parts[1] = {&v.bodyPosition, &v.bodyPositionGoal, &v.bodySize, &v.bodySizeGoal};
    parts[2] = {&v.leftHandPosition, &v.leftHandPositionGoal, &v.leftHandSize, &v.leftHandSizeGoal};
    parts[3] = {&v.rightHandPosition, &v.rightHandPositionGoal, &v.rightHandSize, &v.rightHandSizeGoal};
    parts[4] = {&v.leftFootPosition, &v.leftFootPositionGoal, &v.leftFootSize, &v.leftFootSizeGoal};
    parts[5] = {&v.rightFootPosition, &v.rightFootPositionGoal, &v.rightFootSize, &v.rightFootSizeGoal};
}

// The label shows "name:score", or only the score with no name, and shows nothing outside
// networked play.
void UpdateLabel(const Variables& v) {
    Object* label = v.nameText;
    if (label == nullptr) return;
    if (std::string* text = FindVariable<std::string>(label, enum_text)) {
        // The name is cut to 256 characters, so with the colon and any int score the line fits in
        // 300.
        char line[300];
        if (v.playerName.empty())
            std::snprintf(line, sizeof line, "%i", v.score);
        else
            std::snprintf(line, sizeof line, "%s:%i", v.playerName.substr(0, 256).c_str(), v.score);
        *text = v.networked ? line : "";
    }
    if (float* x = FindVariable<float>(label, enum_x)) *x = v.position.x;
    // The label floats 1 above the player's centre.
    if (float* y = FindVariable<float>(label, enum_y)) *y = v.position.y + 1.0f;
    if (std::uint32_t* colour = FindVariable<std::uint32_t>(label, enum_primaryColor))
        *colour = v.playerColor & kNameLabelTint;
}

// Sets each part's goal offset, in units of the player's size, from the pose. Rolling puts the
// parts on circles; otherwise the run cycle swings feet and hands, with special poses for
// standing, wall sliding and flying.
void Limbs(Variables& v) {
    // b is 1 while boosted; d is -1, 0 or 1 from the left and right buttons.
    const float b = v.spdBoost > 0.0f ? 1.0f : 0.0f;
    const float d = (v.rightPressed ? 1.0f : 0.0f) - (v.leftPressed ? 1.0f : 0.0f);
    const float vx = v.velocity.x, vy = v.velocity.y;
    if (v.rolling) {
        const float k = b > 0.0f ? 1.0f : 0.993f;
        // While rolling, facing eases 0.7% a frame toward 0 for left, 1 for right or 0.5 for
        // neither. While boosted, k is 1 and facing stays put.
        v.facingRight = k * v.facingRight + (1.0f - k) * (0.5f + 0.5f * d);
        if (b == 0.0f) v.airRun *= 0.98f;
        // The roll slows by 2% a frame unless boosted, and turns 1.5 times as fast when boosted.
        v.runCycle += 0.3f * v.airRun * (1.0f + 0.5f * b);
        const float rc = v.runCycle;
        // The head circles at radius 0.4 and the hands at 0.25, 45 degrees to each side. The feet
        // circle at 0.2, nearly opposite the head.
        v.headPositionGoal.x = 0.4f * std::cos(rc);
        v.headPositionGoal.y = 0.4f * std::sin(rc);
        v.bodyPositionGoal.x = 0.0f;
        v.bodyPositionGoal.y = 0.0f;
        v.rightHandPositionGoal.x = 0.25f * std::cos(rc + kPi / 4.0f);
        v.rightHandPositionGoal.y = 0.25f * std::sin(rc + kPi / 4.0f);
        v.leftHandPositionGoal.x = 0.25f * std::cos(rc - kPi / 4.0f);
        v.leftHandPositionGoal.y = 0.25f * std::sin(rc - kPi / 4.0f);
        v.rightFootPositionGoal.x = 0.2f * std::cos(rc + 2.8274f);
        v.rightFootPositionGoal.y = 0.2f * std::sin(rc + 2.8274f);
        v.leftFootPositionGoal.x = 0.2f * std::cos(rc - 2.8274f);
        v.leftFootPositionGoal.y = 0.2f * std::sin(rc - 2.8274f);
    } else {
        // On the ground airRun is zero, so the stride is driven only by the -4|vx| below. Holding
        // jump in the air sets a backward spin that decays 5% a frame.
        if (vy == 0.0f)
            v.airRun = 0.0f;
        else if (v.jumpPressed)
            v.airRun = -0.5f;
        v.airRun *= 0.95f;
        v.runCycle += v.airRun;
        const float rc = v.runCycle;
        // The feet trace circles of radius 0.2 centred 0.4 down, half a turn apart.
        v.rightFootPositionGoal.x = 0.2f * std::cos(rc);
        v.rightFootPositionGoal.y = 0.2f * std::sin(rc) - 0.4f;
        v.leftFootPositionGoal.x = 0.2f * std::cos(rc + kPi);
        v.leftFootPositionGoal.y = 0.2f * std::sin(rc + kPi) - 0.4f;
        // The bob repeats twice per stride, once for each step.
        const float bob = std::cos(2.0f * rc + kPi);
        // Boosted, the head leans forward and drops with horizontal speed. At |vx| 0.2, for
        // example, it sits 0.08 forward and 0.12 lower.
        if (b > 0.0f) {
            v.headPositionGoal.y = 0.3f + 0.1f * bob - 0.6f * std::fabs(vx);
            v.headPositionGoal.x = 0.4f * std::fabs(vx);
        } else {
            v.headPositionGoal.y = 0.3f + 0.05f * bob;
            v.headPositionGoal.x = 0.0f;
        }
        v.bodyPositionGoal.x = 0.0f;
        v.bodyPositionGoal.y = 0.05f * bob - 0.125f;
        if (vy == 0.0f) {
            // On the ground the feet's circles are flattened at -0.4, so they never dip below the
            // floor line.
            v.rightFootPositionGoal.y = std::max(v.rightFootPositionGoal.y, -0.4f);
            v.leftFootPositionGoal.y = std::max(v.leftFootPositionGoal.y, -0.4f);
        } else {
            // In the air the feet tuck in and up.
            for (D3DXVECTOR3* foot : {&v.rightFootPositionGoal, &v.leftFootPositionGoal}) {
                foot->x *= 0.5f;
                foot->y += 0.1f;
            }
        }
        // Each hand swings opposite the foot on its side.
        v.rightHandPositionGoal.x = 0.2f * std::cos(rc + kPi);
        v.rightHandPositionGoal.y = -0.05f - std::fabs(0.1f * std::sin(rc + kPi));
        v.leftHandPositionGoal.x = 0.2f * std::cos(rc);
        v.leftHandPositionGoal.y = -0.05f - std::fabs(0.1f * std::sin(rc));

        // Walls count only when wallJump does not point away from them.
        const bool wallRight = (v.collisionflag & kWallRight) != 0 && v.wallJump >= 0;
        const bool wallLeft = (v.collisionflag & kWallLeft) != 0 && v.wallJump <= 0;
        // Moving feet turn the stride 4|vx| a frame, so steps keep pace with speed.
        if (std::fabs(vx) >= 0.01f) {
            v.facingRight = 0.9f * v.facingRight + 0.1f * (v.faceRight ? 0.0f : 1.0f);
            if (vy == 0.0f) v.runCycle -= 4.0f * std::fabs(vx);
        } else if (vy == 0.0f) {
            // Standing still, the feet plant at -0.4 close together and the body, head and hands
            // rise and fall with the breathing.
            v.rightFootPositionGoal.y = v.leftFootPositionGoal.y = -0.4f;
            v.rightFootPositionGoal.x *= 0.4f;
            v.leftFootPositionGoal.x *= 0.4f;
            v.headPositionGoal.y = 0.3f + 0.02f * std::cos(v.runCycle + kPi);
            v.bodyPositionGoal.y = 0.02f * std::cos(v.runCycle + kPi) - 0.125f;
            v.headPositionGoal.y += 0.015f * std::cos(v.breathing);
            const float breath = 0.02f * std::cos(v.breathing);
            v.bodyPositionGoal.y += breath;
            v.rightHandPositionGoal.y += breath;
            v.leftHandPositionGoal.y += breath;
        }
        // Sliding down a wall: a hand and a foot reach toward it and the run cycle slows by 10% a
        // frame.
        if (vy != 0.0f && (wallRight || wallLeft) && vy < 0.1f) {
            v.facingRight = 0.9f * v.facingRight + 0.1f * (v.faceRight ? 0.0f : 1.0f);
            v.runCycle *= 0.9f;
            v.leftHandPositionGoal.x = 0.25f;
            v.leftHandPositionGoal.y = 0.1f;
            v.rightFootPositionGoal.x = 0.25f;
            v.rightFootPositionGoal.y = -0.3f;
            if ((wallRight && v.rightPressed) || (wallLeft && v.leftPressed)) {
                v.leftHandSizeGoal = {0.2f, 0.3f};
                v.rightFootSizeGoal = {0.2f, 0.3f};
                // Pressing into the wall cancels this frame's airRun step, so the pose holds still
                // and the reaching hand and foot stretch.
                v.runCycle -= v.airRun;
            }
        } else if (vy != 0.0f) {
            // Flying: the hands go up, and move down as the body rises and up as it falls, by 0.8
            // times vy.
            v.rightHandPositionGoal.y = 0.3f;
            if (vy > 0.0f) {
                v.leftHandPositionGoal.x = -0.2f;
                v.leftHandPositionGoal.y = 0.0f;
                v.rightHandPositionGoal.x = 0.25f;
            } else {
                v.leftHandPositionGoal.x = -0.15f;
                v.leftHandPositionGoal.y = 0.3f;
                v.rightHandPositionGoal.x = 0.15f;
            }
            v.leftHandPositionGoal.y -= 0.8f * vy;
            v.rightHandPositionGoal.y -= 0.8f * vy;
        }
    }
    // Holding grab raises both hands to 0.4 and brings them halfway in.
    if (v.grabPressed) {
        for (D3DXVECTOR3* hand : {&v.rightHandPositionGoal, &v.leftHandPositionGoal}) {
            hand->x *= 0.5f;
            hand->y = 0.4f;
        }
    }
    // Depth offsets put the right side in front and the left side behind before turning. After
    // TurnAndSmooth these become the brightness Draw gives each part.
    v.headPositionGoal.z = 0.01f;
    v.bodyPositionGoal.z = 0.0f;
    v.rightFootPositionGoal.z = 0.15f;
    v.leftFootPositionGoal.z = -0.15f;
    v.rightHandPositionGoal.z = 0.2f;
    v.leftHandPositionGoal.z = -0.2f;
}

// Turns the goals about the vertical axis and moves every part toward them.
void TurnAndSmooth(Variables& v) {
    // facingRight 0 leaves the goals unturned. At 1 the angle is -pi, which mirrors x and depth.
    const float angle = -kPi * v.facingRight;
    const float c = std::cos(angle), s = std::sin(angle);
    // Adding 0.5 to depth makes Draw's brightness factor sit near 0.5. For example, an unturned
    // left hand at -0.2 is drawn at 0.3 of the colour, the right hand at 0.7.
    auto turned = [&](const D3DXVECTOR3& g) { return D3DXVECTOR3(g.x * c + g.z * s, g.y, -g.x * s + g.z * c + 0.5f); };
    const bool boosted = v.spdBoost > 0.0f;
    // Boosted hands and feet follow their goals much faster, keeping only 0.1 or 0.2 a frame
    // instead of 0.75 or 0.7.
    const float foot = boosted ? 0.2f : 0.7f, hand = boosted ? 0.1f : 0.75f;
    Approach(v.headPosition, turned(v.headPositionGoal), 0.8f);
    Approach(v.bodyPosition, turned(v.bodyPositionGoal), 0.6f);
    Approach(v.rightFootPosition, turned(v.rightFootPositionGoal), foot);
    Approach(v.leftFootPosition, turned(v.leftFootPositionGoal), foot);
    Approach(v.rightHandPosition, turned(v.rightHandPositionGoal), hand);
    Approach(v.leftHandPosition, turned(v.leftHandPositionGoal), hand);
    Approach(v.headSize, v.headSizeGoal, 0.8f);
    Approach(v.bodySize, v.bodySizeGoal, 0.4f);
    Approach(v.rightFootSize, v.rightFootSizeGoal, 0.9f);
    Approach(v.leftFootSize, v.leftFootSizeGoal, 0.9f);
    Approach(v.rightHandSize, v.rightHandSizeGoal, 0.8f);
    Approach(v.leftHandSize, v.leftHandSizeGoal, 0.8f);
    Approach(v.eyesPosition, v.eyesPositionGoal, 0.8f);
    Approach(v.leftEyeSize, v.leftEyeSizeGoal, 0.8f);
    Approach(v.rightEyeSize, v.rightEyeSizeGoal, 0.8f);
    // Keeps runCycle within about [-pi, pi] by one wrap a frame.
    if (v.runCycle > kPi) v.runCycle -= kTwoPi;
    if (v.runCycle < -kPi) v.runCycle += kTwoPi;
}

void Trail(Variables& v, const D3DXVECTOR3 (&before)[kTrailParts]) {
    // Parts fills exactly six entries, so kTrailParts must match that.
    Part parts[kTrailParts];
    Parts(v, parts);
    D3DXVECTOR3 now[kTrailParts];
    D3DXVECTOR2 size[kTrailParts];
    for (int p = 0; p < kTrailParts; ++p) {
        now[p] = PartPlace(v, *parts[p].position);
        size[p] = D3DXVECTOR2(2.5f * parts[p].size->x * v.size.x, 2.5f * parts[p].size->y * v.size.y);
    }
    // oldPosition is updated only after the trail is laid, so next frame's positions from before
    // the update use this frame's place.
    LayTrail(v, before, now, size);
    v.oldPosition = v.position;
}

void SplatsAndBalls(Variables& v) {
    // Splats fade by their own rate each frame and are skipped in Draw below alpha 0.01.
    for (int i = 0; i < kSplatCount; ++i) v.splatAlpha[i] *= v.splatFade[i];
    const float gravity = GameVars().playerGravity;
    const LevelCollision& grid = GameVars().basicLevel;
    for (int i = 0; i < kBallCount; ++i) {
        // A ball whose y is -1 or less is inactive.
        if (v.ballPosition[i].y <= -1.0f) continue;
        // Gravity is added, then 3% drag.
        v.ballVelocity[i].y = (v.ballVelocity[i].y + gravity) * 0.97f;
        v.ballPosition[i].x += v.ballVelocity[i].x;
        v.ballPosition[i].y += v.ballVelocity[i].y;
        // Droplets made by impacts fly but never splat, so one hit does not set off more hits.
        if (!v.ballSplats[i]) continue;
        const int cell = grid.GetCell(v.ballPosition[i].x, v.ballPosition[i].y);
        // Cell values 1 to 7 count as hits.
        if (cell < 1 || cell > 7) continue;
        const D3DXVECTOR3 at = v.ballPosition[i];
        const D3DXVECTOR2 size = v.ballSize[i];
        // The spray scales with impact speed. At speed 0.05, s is 0.15, so droplets move up to
        // 0.015 sideways and up to 0.03 upward.
        const float s = 3.0f * Length(v.ballVelocity[i].x, v.ballVelocity[i].y);
        for (int k = 0; k < 8; ++k) {
            const float ox = (Random() - 0.5f) * size.x;
            const float oy = (Random() - 0.5f) * size.y;
            const float vx = (0.2f * Random() - 0.1f) * s;
            const float vy = 0.2f * Random() * s;
            const float f = 0.3f * Random() + 0.6f;
            AddBall(v, D3DXVECTOR3(at.x + ox, at.y + oy, at.z), D3DXVECTOR2(vx, vy),
                    D3DXVECTOR2(f * size.x, f * size.y), false);
        }
        // The splat is four times the ball's size and fades 0.6% a frame.
        AddSplat(v, at, D3DXVECTOR2(4.0f * size.x, 4.0f * size.y), 1.0f, kTwoPi * Random(), 0.994f);
        // Retires the ball by moving it to the inactive height.
        v.ballPosition[i].y = -1.0f;
    }
}

}  // namespace

// Turns a part offset into world space: x and y are scaled by the player's size, but depth is not.
D3DXVECTOR3 PartPlace(const Variables& v, const D3DXVECTOR3& offset) {
    return D3DXVECTOR3(v.position.x + offset.x * v.size.x, v.position.y + offset.y * v.size.y, v.position.z + offset.z);
}

// Runs once a frame: reacts to bumps, updates the label, timers, eyes and breathing, sets the limb
// goals, smooths the parts toward them, then lays the trail and moves the splats and balls. The
// part positions for the trail are taken before the smoothing changes them.
void Animate(Entity* self, Entity*) {
    Variables& v = Vars(self);
    // Bumping a ceiling while rising squashes the head flat.
    if ((v.collisionflag & kCeiling) != 0 && v.oldVelocity.y > 0.0f) {
        v.headPosition.y = 0.2f;
        v.headSize = {0.6f, 0.37f};
    }
    // Landing pushes the upper parts down by the fall speed, and planted feet flatten.
    if ((v.collisionflag & kFloor) != 0) {
        if (v.oldVelocity.y < 0.0f) {
            v.headPosition.y += v.oldVelocity.y;
            v.bodyPosition.y += v.oldVelocity.y;
            v.leftHandPosition.y += v.oldVelocity.y;
            v.rightHandPosition.y += v.oldVelocity.y;
        }
        if (v.leftFootPositionGoal.y <= -0.4f) v.leftFootSize = {0.24f, 0.16f};
        if (v.rightFootPositionGoal.y <= -0.4f) v.rightFootSize = {0.24f, 0.16f};
    }
    // Kept so next frame can tell whether the player was rising or falling when it hit.
    v.oldVelocity = v.velocity;
    UpdateLabel(v);
    // A held player is drawn in the still rolling pose.
    if (v.grabbed > 0) {
        v.airRun = 0.0f;
        v.runCycle = 0.0f;
        v.rolling = true;
    }

    // Where the body pieces were before this frame, for the trail.
    Part parts[6];
    Parts(v, parts);
    D3DXVECTOR3 before[6];
    // Offsets are placed at last frame's position, so the trail joins where each part was to where
    // it is now.
    for (int p = 0; p < 6; ++p) {
        const D3DXVECTOR3 o = *parts[p].position;
        before[p] =
            D3DXVECTOR3(v.oldPosition.x + o.x * v.size.x, v.oldPosition.y + o.y * v.size.y, v.oldPosition.z + o.z);
    }

    Respawn(self);
    // Light grows back 10% of the way to 1 each frame. From 0 after a respawn, it reaches about
    // 0.65 in 10 frames.
    v.lightSize = v.lightSize * 0.9f + (1.0f - 0.9f);

    const float vx = v.velocity.x, vy = v.velocity.y;
    if (vx > 0.01f || (vy != 0.0f && (v.collisionflag & kWallRight) != 0))
        v.faceRight = true;
    else if (vx < 0.01f || (vy != 0.0f && (v.collisionflag & kWallLeft) != 0))
        v.faceRight = false;

    // Eyes are only steered here while lookAt is 0.
    if (v.lookAt == 0) {
        const float speed = Length(vx, vy);
        if (speed < 0.01f) {
            // Standing still, the eyes drift 5% a frame toward the focus, scaled by 0.02 and kept
            // within 0.12.
            float dx = v.focus.x * 0.02f, dy = v.focus.y * 0.02f;
            Limit(dx, dy, 0.12f);
            v.eyesPositionGoal.x = v.eyesPositionGoal.x * 0.95f + dx * (1.0f - 0.95f);
            v.eyesPositionGoal.y = v.eyesPositionGoal.y * 0.95f + dy * (1.0f - 0.95f);
        } else {
            // Moving, they look 8% a frame toward the motion, also kept within 0.12.
            float dx = vx * 1.2f, dy = vy * 1.2f;
            Limit(dx, dy, 0.12f);
            v.eyesPositionGoal.x = v.eyesPositionGoal.x * 0.92f + dx * (1.0f - 0.92f);
            v.eyesPositionGoal.y = v.eyesPositionGoal.y * 0.92f + dy * (1.0f - 0.92f);
        }
    }

    // A blink snaps the eyes to a slit that Approach opens again. One blink in four is followed
    // soon by another, 10 to 19 frames later; otherwise the next comes in 60 to 239.
    if (--v.blinkTime < 0) {
        v.leftEyeSize = v.rightEyeSize = {0.3f, 0.024f};
        v.blinkTime = (std::rand() & 3) == 0 ? std::rand() % 10 + 10 : std::rand() % 180 + 60;
    }
    const bool boosted = v.spdBoost > 0.0f;
    v.leftEyeSizeGoal = v.rightEyeSizeGoal = boosted ? D3DXVECTOR2(0.16f, 0.14f) : D3DXVECTOR2(0.12f, 0.12f);

    // Speed sets the target heart rate, clamped to 0.05 to 0.7, which the rate follows by 0.1% a
    // frame. A boost holds it at 0.6.
    const float s = std::clamp(5.0f * Length(vx, vy), 0.05f, 0.7f);
    v.heartRate = v.heartRate * 0.999f + s * (1.0f - 0.999f);
    if (boosted) v.heartRate = 0.6f;
    v.breathing += v.heartRate;
    // The body swells around 0.3 with each breath. At heart rate 0.05 that is only ±0.005; a boost
    // makes the swell 1.5 times larger.
    const float body = std::sin(v.breathing) * v.heartRate * 0.1f * (1.0f + 0.5f * (boosted ? 1.0f : 0.0f)) + 0.3f;
    v.bodySizeGoal = {body, body};
    v.leftHandSizeGoal = v.rightHandSizeGoal = v.leftFootSizeGoal = v.rightFootSizeGoal = {0.2f, 0.2f};

    // Limbs needs this frame's size goals, and TurnAndSmooth needs the goals from Limbs.
    Limbs(v);
    TurnAndSmooth(v);
    Trail(v, before);
    SplatsAndBalls(v);
}

void Draw(Entity* self, Entity*) {
    Variables& v = Vars(self);
    // The local player is drawn at depth 0 and every other player on its own layer further back.
    // Player 2, for example, is at -75.
    v.position.z = v.userControlled ? 0.0f : -25.0f * static_cast<float>(PlayerNumber(self) + 1);
    if (v.nameText != nullptr)
        if (float* z = FindVariable<float>(v.nameText, enum_z)) *z = v.position.z;
    // The local player is outlined light grey, others black.
    const std::uint32_t outline = v.userControlled ? 0xFFCCCCCCu : 0xFF000000u;
    Buffer* buffer = graphicsEngine.GetCurrentBuffer();

    // The body and eyes are hidden while dead, but the trail, splats and balls still draw.
    if (v.deathDelay < 1) {
        const D3DXVECTOR3& head = v.headPosition;
        const D3DXVECTOR2& eyes = v.eyesPosition;
        const float eyeDepth = v.position.z + head.z + 0.01f;
        float e = 1.0f;
        // Past 5, a self-destruct charge grows a red mouth and widens the eyes. m runs from 0 at 5
        // to 1 at 10. At 7.5, m is 0.5, the eyes are twice their size and their half-gap a is
        // 0.0875.
        if (v.explodeMe > 5.0f) {
            const float m = (v.explodeMe - 5.0f) / 5.0f;
            gameplayHooks.addFrame(v.position.x + (head.x + eyes.x) * v.size.x,
                                   v.position.y + ((eyes.y + head.y - 0.125f) - 0.05f * m) * v.size.y, eyeDepth,
                                   0.4f * v.size.x * m, -0.4f * v.size.y * m, 0.0f, "playerMouth", 0xFFFF4444u);
            e = 2.0f * (v.explodeMe - 5.0f) / 5.0f + 1.0f;
        }
        const float a = 0.05f * (1.0f + 0.75f * (e - 1.0f));
        const float eyeY = v.position.y + (head.y + eyes.y + 0.05f * (e - 1.0f)) * v.size.y;
        gameplayHooks.addFrame(v.position.x + (head.x + eyes.x - a) * v.size.x, eyeY, eyeDepth,
                               v.leftEyeSize.x * v.size.x * e, v.leftEyeSize.y * v.size.y * e, 0.0f, "playerEye",
                               0xFFFFFFFFu);
        gameplayHooks.addFrame(v.position.x + (head.x + eyes.x + a) * v.size.x, eyeY, eyeDepth,
                               v.rightEyeSize.x * v.size.x * e, v.rightEyeSize.y * v.size.y * e, 0.0f, "playerEye",
                               0xFFFFFFFFu);
        Part parts[6];
        Parts(v, parts);
        const Frame& light = FrameOf("light");
        for (const Part& part : parts) {
            const D3DXVECTOR3 at = PartPlace(v, *part.position);
            const float w = part.size->x * v.size.x, h = part.size->y * v.size.y;
            // Each part's brightness is its turned depth, from TurnAndSmooth.
            gameplayHooks.addFrame(at.x, at.y, at.z, w, h, 0.0f, "playerCircle",
                                   Scaled(v.playerColor, part.position->z));
            // The outline is a slightly larger circle set just behind the fill.
            gameplayHooks.addFrame(at.x, at.y, at.z - 0.0075f, (part.size->x + 0.05f) * v.size.x,
                                   (part.size->y + 0.05f) * v.size.y, 0.0f, "playerCircle", outline);
            // Each part also lights layer 0, 12 times its size scaled by lightSize, which is why a
            // respawned player brightens gradually.
            if (buffer != nullptr)
                buffer->AddFrameToLayer(0, at.x, at.y, at.z, w * 12.0f * v.lightSize, h * 12.0f * v.lightSize, 0.0f,
                                        light, -1);
        }
    }

    // The trail, splats and balls are drawn from this player's own stored state.
    if (buffer != nullptr) QueueTrail(v, FrameOf("firefly"), *buffer);

    if (buffer != nullptr) {
        const Frame& splat = FrameOf("playerSplat");
        for (int i = 0; i < kSplatCount; ++i) {
            if (v.splatAlpha[i] <= 0.01f) continue;
            const D3DXVECTOR3& p = v.splatPosition[i];
            buffer->AddTile(5, p.x, p.y, p.z - 0.01f, v.splatSize[i].x, v.splatSize[i].y, v.splatRotation[i], splat,
                            static_cast<int>(WithAlpha(v.playerColor, v.splatAlpha[i])));
        }
    }

    Entity* camera = self->GetMyObject("Camera");
    if (camera == nullptr) return;
    const D3DXVECTOR3* centre = FindVariable<D3DXVECTOR3>(camera, enum_position);
    const float* scale = FindVariable<float>(camera, enum_scale);
    if (centre == nullptr || scale == nullptr) return;
    // The view's half sizes match Pickups::CameraView: half the scale tall, times the aspect wide.
    const float hw = 0.5f * *scale * gameplayHooks.aspect(), hh = 0.5f * *scale;
    const std::uint32_t paint = Scaled(v.playerColor, 0.75f);
    for (int n = 0; n < kBallCount; ++n) {
        // Starting at ballCurrent, the next slot AddBall writes, goes through the ring from oldest
        // to newest.
        const int i = static_cast<int>((static_cast<unsigned>(v.ballCurrent) + static_cast<unsigned>(n)) % kBallCount);
        const D3DXVECTOR3& p = v.ballPosition[i];
        // Inactive balls are skipped.
        if (p.y <= -1.0f) continue;
        const D3DXVECTOR2& s = v.ballSize[i];
        // A ball is drawn when any part of it can overlap the view.
        if (std::fabs(p.x - centre->x) > hw + 0.5f * s.x || std::fabs(p.y - centre->y) > hh + 0.5f * s.y) continue;
        // Over the rest of the level, under what is shown over it.
        const float z = std::min(p.z, LevelDepths::kLevelTop);
        gameplayHooks.addFrame(p.x, p.y, z, s.x, s.y, 0.0f, "playerCircle", paint);
        // Only balls that can splat get an outline; their droplets are drawn plain.
        if (v.ballSplats[i])
            gameplayHooks.addFrame(p.x, p.y, z - 0.0075f, s.x + 0.025f, s.y + 0.025f, 0.0f, "playerCircle", outline);
    }
}

}  // namespace ObjectData::Player
