/*
 * A collectible shard that glows and pulses until the local player touches it, then bursts into
 * spinning pieces and fades away. Load randomises its pulse and sets its hit box. Behavior
 * advances the ring, colour phase and pulse each frame, tests the local player's touch and, once
 * Explode has set shardFollow, moves the rising shard and its pieces. GraphicsDraw reads those
 * same variables to queue the glow, pieces, ring and core. A collection is sent to every client
 * through pickupNetwork, and OnNewPlayer repeats it to a client that joins after the burst.
 */
#include "objects/MoonShard.h"

#include <cmath>
#include <cstdlib>

#include "framework/GameVariables.h"
#include "networking/messages/MSG_CollectMoonRock.h"
#include "networking/messages/MSG_CollectShard.h"
#include "objects/GameplayHooks.h"
#include "objects/PickupSupport.h"
#include "objects/Player.h"

namespace ObjectData::MoonShard {

namespace {

// One offset table for this object type, set up in _Init by StartVariables and the BindVariable
// calls.
VariableOffsetTable table;
const CollisionEngine collide;

constexpr float kTwoPi = 6.28318f;

// The colour cycles with the moon phase: c runs from 159 to 255, so red and green run from 144 to
// 240 while blue stays 240. At phase 0, c is 255 and the tint is 0xFFF0F0F0.
std::uint32_t Tint(float moonPhase) {
    const int c = 207 + static_cast<int>(48.0f * std::cos(moonPhase));
    const auto rg = static_cast<std::uint32_t>(c - 15) & 255u;
    return 0xFF000000u | rg << 16 | rg << 8 | 240u;
}

// Replaces the alpha byte with alpha taken as 0 to 255, not 0 to 1. For example, 200 * 0.5 gives
// alpha 100; the mask keeps only the low byte.
std::uint32_t WithAlpha(std::uint32_t colour, float alpha) {
    return (colour & 0x00FFFFFFu) | (static_cast<std::uint32_t>(static_cast<int>(alpha)) & 255u) << 24;
}

}  // namespace

// Staggers the shards so they do not pulse in step. pulse starts in [0, pi), pulserate is in
// [0.05, 0.1), rotaterate is in [0.1, 0.8) and counter is 0 to 59.
void Load(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    v.pulse = Pickups::RandomFraction() * 3.14159f;
    v.pulserate = Pickups::RandomFraction() * 0.05f + 0.05f;
    v.rotaterate = Pickups::RandomFraction() * 0.7f + 0.1f;
    v.counter = std::rand() % 60;
    // A square hit box 0.66 wide, centred on the shard, used by collide.Check below.
    v.collision.AddRectangle(-0.33f, 0.33f, 0.33f, -0.33f);
}

void Behavior(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);

    // The ring grows by 9% a frame while its fade drops by 7% a frame, less when the shard moves
    // up. With no vertical motion, a fade of 1 falls under 0.01 after about 64 frames.
    v.moonRadiation *= 1.09f;
    v.moonRadiationRotation += 0.017f;
    v.moonRadiationFade = v.moonRadiationFade * 0.93f - 0.1f * v.velocity.y;
    // The ring restarts near full size and full strength, lined up with the core's current
    // rotation.
    if (v.moonRadiationFade < 0.01f) {
        v.moonRadiation = 0.99f;
        v.moonRadiationFade = 1.0f;
        v.moonRadiationRotation = v.rotation;
    }
    // Advances about 0.01 a frame and wraps at two pi, so Tint's colour cycle takes about 628
    // frames.
    v.moonPhase += 0.01f;
    if (v.moonPhase > kTwoPi) v.moonPhase -= kTwoPi;

    Entity* player = Pickups::LocalPlayer(self);
    // With no local player, the pulse, collection and burst motion all wait.
    if (player == nullptr) return;
    v.pulse += v.pulserate * 0.8f;

    if (!v.shardFollow) {
        v.rotation += 0.02f;
        // Collection is only possible before the burst. Explode sets shardFollow, so a shard is
        // not collected twice.
        if (collide.Check(self, player)) {
            // Points go only to a player that has a score variable; the burst still happens
            // without one.
            if (auto* score = FindVariable<std::int32_t>(player, enum_score))
                AddPoints(*score, GameVars().SCORE_MOONSHARD);
            self->DoEvent("Explode");
            gameplayHooks.rumbleRemote(100);
            gameplayHooks.vibratePad(100);
            gameplayHooks.playSound(MOONSHARD_COLLECT, 1.0f);
            Networking::NetMessage::MSG_CollectMoonRock message(self);
            // Every client is told the shard was taken.
            pickupNetwork.sendAll(message);
        }
    }

    if (v.shardFollow) {
        v.lightFade *= 0.9f;
        // After the burst the shard spins faster as it speeds up. velocity.y gains 0.005 a frame,
        // so the shard rises ever faster.
        v.rotation += 0.1f + 2.0f * v.velocity.y;
        v.velocity.y += 0.005f;
        v.position.y += v.velocity.y;
        v.shardAlpha *= 0.999f;
        // From 1, shardAlpha takes about 4600 frames to fall below 0.01, after which the entity
        // deletes itself.
        if (v.shardAlpha < 0.01f) self->_Delete();
        if (v.shardsVisible) {
            float sum = 0.0f;
            for (int i = 0; i < kPieces; ++i) {
                v.shardVelocity[i].y += 0.0001f;
                v.shardPosition[i].x += v.shardVelocity[i].x;
                v.shardPosition[i].y += v.shardVelocity[i].y;
                v.shardRotation[i] += v.shardRotationSpeed[i];
                // The sum is taken before the shrink, so the check below uses this frame's
                // starting sizes.
                sum += v.shardSize[i].x + v.shardSize[i].y;
                v.shardSize[i].x *= 0.993f;
                v.shardSize[i].y *= 0.993f;
            }
            // When the summed piece sizes fall below 0.1, drawing and moving the pieces stops.
            if (sum < 0.1f) v.shardsVisible = false;
        }
    }
}

void Explode(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    // A second Explode, such as a collection reported by the network after a local touch, does
    // nothing.
    if (v.shardFollow) return;
    v.shardsVisible = true;
    v.shardFollow = true;
    for (int i = 0; i < kPieces; ++i) {
        float x = 0.0f, y = 0.0f;
        // Rejection sampling: points outside the unit circle are redrawn, so offsets are spread
        // evenly over a disc.
        do {
            x = 2.0f * Pickups::RandomFraction() - 1.0f;
            y = 2.0f * Pickups::RandomFraction() - 1.0f;
        } while (std::sqrt(x * x + y * y) > 1.0f);
        // Offsets of at most 0.25 from the centre. Each piece flies outward at 0.24 times its
        // offset, so at most 0.06 a frame.
        v.shardPosition[i] = D3DXVECTOR2(x * 0.25f, y * 0.25f);
        v.shardVelocity[i] = D3DXVECTOR2(v.shardPosition[i].x * 0.24f, v.shardPosition[i].y * 0.24f);
        // Three pieces in four get a random extra push of up to 0.01 on each axis.
        if ((std::rand() & 3) != 0) {
            v.shardVelocity[i].x += (2.0f * Pickups::RandomFraction() - 1.0f) * 0.01f;
            v.shardVelocity[i].y += (2.0f * Pickups::RandomFraction() - 1.0f) * 0.01f;
        }
        v.shardPosition[i].x += v.position.x;
        v.shardPosition[i].y += v.position.y;
        v.shardRotation[i] = Pickups::RandomFraction() * 6.28318f;
        // A spin of 0.3 to 0.5 a frame, turned either way by RandomSign.
        v.shardRotationSpeed[i] = Pickups::RandomFraction() * 0.2f + 0.3f;
        v.shardRotationSpeed[i] *= Pickups::RandomSign();
        const float w = 0.5f + Pickups::RandomFraction() * 0.5f;
        const float h = 0.5f + Pickups::RandomFraction() * 0.5f;
        // Each side is 0.175 to 0.35, picked independently so pieces are uneven.
        v.shardSize[i] = D3DXVECTOR2(w * 0.35f, h * 0.35f);
    }
}

// A client that joins after the burst is told this shard is already collected; before the burst
// there is nothing to send.
void OnNewPlayer(Entity* self, Entity*) {
    if (!VariablesOf<Variables>(self).shardFollow) return;
    Networking::NetMessage::MSG_CollectShard message(self);
    pickupNetwork.sendToNewClient(message);
}

void GraphicsDraw(Entity* self, Entity*) {
    const Variables& v = VariablesOf<Variables>(self);
    const std::uint32_t tint = Tint(v.moonPhase);
    // The glow breathes between 3.2 and 4.0 wide as the pulse runs.
    const float glow = 4.0f * (0.8f + 0.2f * std::cos(v.pulse));
    // The glow is queued on light layer 0 before the camera check, so it is drawn even with no
    // camera.
    Pickups::AddFrameToLayer(0, v.position.x, v.position.y, 0.55f, glow, glow, 0.0f, "light", tint);

    float cx = 0.0f, cy = 0.0f, hw = 0.0f, hh = 0.0f;
    // Everything below needs the camera; the view values themselves are not used here.
    if (!Pickups::CameraView(self, cx, cy, hw, hh)) return;

    if (v.shardsVisible) {
        for (int i = 0; i < kPieces; ++i)
            Pickups::AddTile(9, v.shardPosition[i].x, v.shardPosition[i].y, -10000.3f, v.shardSize[i].x,
                             v.shardSize[i].y, v.shardRotation[i], "moonShard", tint);
    }
    // The ring is culled against a wide box, 16 by 9 times the shard's size, since it grows far
    // past the core.
    if (!Pickups::InView(self, v.position.x, v.position.y, 16.0f * v.size.x, 9.0f * v.size.y, 9.0f * v.size.y)) return;
    Pickups::AddTile(9, v.position.x, v.position.y, 99.0f, 0.7f * v.size.x * v.moonRadiation,
                     0.7f * v.size.y * v.moonRadiation, v.moonRadiationRotation, "moonShard",
                     WithAlpha(tint, 200.0f * v.moonRadiationFade));
    // The core is culled against its own small box and drawn with the shard's fading alpha.
    if (!Pickups::InView(self, v.position.x, v.position.y, 0.9f * v.size.x, 0.9f * v.size.y, 0.9f * v.size.y)) return;
    Pickups::AddTile(9, v.position.x, v.position.y, 99.0f, 0.7f * v.size.x, 0.7f * v.size.y, v.rotation, "moonShard",
                     WithAlpha(tint, 255.0f * v.shardAlpha));
}

void _Init(Object*& slot) {
    // Handler names must match those raised elsewhere, such as DoEvent("Explode") in Behavior.
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "MoonShard", table);
    prototype->_TempAddEngine("Behavior", &Behavior);
    prototype->_TempAddEngine("GraphicsDraw", &GraphicsDraw);
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("OnNewPlayer", &OnNewPlayer);
    prototype->_AddEvent("Explode", &Explode);
    // StartVariables runs before the binds below, which tie each enum to a field of the
    // prototype's variables in table.
    ObjectTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    const _DATA& p = *prototype;
    BindVariable(table, p, enum_position, v.position);
    BindVariable(table, p, enum_velocity, v.velocity);
    BindVariable(table, p, enum_size, v.size);
    BindVariable(table, p, enum_collision, v.collision);
    BindVariable(table, p, enum_pulse, v.pulse);
    BindVariable(table, p, enum_pulserate, v.pulserate);
    BindVariable(table, p, enum_rotaterate, v.rotaterate);
    BindVariable(table, p, enum_moonRadiation, v.moonRadiation);
    BindVariable(table, p, enum_moonRadiationFade, v.moonRadiationFade);
    BindVariable(table, p, enum_moonRadiationRotation, v.moonRadiationRotation);
    BindVariable(table, p, enum_lightFade, v.lightFade);
    BindVariable(table, p, enum_rotation, v.rotation);
    BindVariable(table, p, enum_counter, v.counter);
    BindVariable(table, p, enum_shardAlpha, v.shardAlpha);
    BindVariable(table, p, enum_moonPhase, v.moonPhase);
    BindVariable(table, p, enum_shardFollow, v.shardFollow);
    BindVariable(table, p, enum_shardsVisible, v.shardsVisible);
    BindVariable(table, p, enum_shardPosition, v.shardPosition);
    BindVariable(table, p, enum_shardVelocity, v.shardVelocity);
    BindVariable(table, p, enum_shardRotation, v.shardRotation);
    BindVariable(table, p, enum_shardRotationSpeed, v.shardRotationSpeed);
    BindVariable(table, p, enum_shardSize, v.shardSize);
}

}  // namespace ObjectData::MoonShard
