/*
 * Defines the collectible "Firefly" template. Load sets a random drift, pulse and draw offset.
 * Behavior runs "Logic" when the local player first touches the firefly. Logic adopts the player's
 * colour, adds points where this machine keeps scores, rumbles, plays a sound, marks the firefly
 * as collected and sends a MSG_CollectFireFly to all peers. OnNewPlayer repeats that message to a
 * client that joins later. After collection, Behavior switches on a timer between steering toward
 * the player's camera position and straying, and caps the speed. GraphicsDraw queues a tinted
 * glow, a white core and a light quad.
 */
#include "objects/Firefly.h"

#include <cmath>
#include <cstdlib>

#include "framework/GameVariables.h"
#include "networking/messages/MSG_CollectFireFly.h"
#include "objects/GameplayHooks.h"
#include "objects/PickupSupport.h"

namespace ObjectData::Firefly {

namespace {

VariableOffsetTable table;
const CollisionEngine collide;

// Moves each of the three low colour bytes 5% of the way toward the target and sets alpha to 255.
// A channel at 0 heading for 255 becomes 12, since 12.75 is truncated.
std::uint32_t Ease(std::uint32_t drawn, std::uint32_t target) {
    std::uint32_t result = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float own = static_cast<float>((drawn >> shift) & 255u);
        const float goal = static_cast<float>((target >> shift) & 255u);
        result |= (static_cast<std::uint32_t>(static_cast<int>(0.95f * own + 0.05f * goal)) & 255u) << shift;
    }
    return result;
}

// Replaces the top byte with the truncated alpha. With GraphicsDraw's g between 0.4 and 1, 64·g
// gives 25 to 64.
std::uint32_t Alpha(std::uint32_t colour, float alpha) {
    return (colour & 0x00FFFFFFu) | (static_cast<std::uint32_t>(static_cast<int>(alpha)) & 255u) << 24;
}

}  // namespace

void Load(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    // Each axis gets a speed of 0.025 to 0.05 per frame and a random sign.
    const float vx = 0.05f * (0.5f + Pickups::RandomFraction() * 0.5f);
    v.velocity.x = vx * Pickups::RandomSign();
    const float vy = 0.05f * (0.5f + Pickups::RandomFraction() * 0.5f);
    v.velocity.y = vy * Pickups::RandomSign();
    v.pulse = Pickups::RandomFraction() * 3.14159f;
    v.pulserate = Pickups::RandomFraction() * 0.05f + 0.05f;
    const float turn = Pickups::RandomFraction() * 0.7f;
    // The rotate rate lands in [-0.1, 0.8), from 0 to 0.7 plus or minus 0.1.
    v.rotaterate = turn + 0.1f * Pickups::RandomSign();
    v.counter = std::rand() % 60;
    v.collision.AddRectangle(-0.33f, 0.33f, 0.33f, -0.33f);
    // A fixed offset from -0.25 to 0.245 that is added only where the firefly is drawn. Collision
    // and culling use the bare position.
    v.frandPosX = static_cast<float>(std::rand() % 100 - 50) / 200.0f;
    v.frandPosY = static_cast<float>(std::rand() % 100 - 50) / 200.0f;
}

void Logic(Entity* self, Entity* player) {
    Variables& v = VariablesOf<Variables>(self);
    // Each lookup acts only when the player has that variable. AddPoints then adds the points only
    // on the machine that keeps scores.
    if (const auto* colour = FindVariable<std::uint32_t>(player, enum_playerColor)) v.color = *colour;
    if (auto* score = FindVariable<std::int32_t>(player, enum_score)) AddPoints(*score, GameVars().SCORE_FIREFLY);
    // Both devices apply the rumble, pad and pause settings themselves.
    gameplayHooks.rumbleRemote(50);
    gameplayHooks.lightVibratePad(35);
    gameplayHooks.playSound(FIREFLY_COLLECT, 1.0f);
    // Setting follow stops Behavior from running Logic again for this firefly. The message is
    // built from the firefly, not from the player.
    v.follow = true;
    Networking::NetMessage::MSG_CollectFireFly message(self);
    pickupNetwork.sendAll(message);
}

void OnNewPlayer(Entity* self, Entity*) {
    // A newcomer needs to hear only of fireflies already collected, because uncollected ones are
    // already in their starting state.
    if (!VariablesOf<Variables>(self).follow) return;
    Networking::NetMessage::MSG_CollectFireFly message(self);
    pickupNetwork.sendToNewClient(message);
}

void Behavior(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Entity* player = Pickups::LocalPlayer(self);
    if (!v.follow && player != nullptr && collide.Check(self, player)) Entity::_DoEvent("Logic", player, self);

    // The colour eases every frame, collected or not, toward whatever color holds.
    v.fireflyColor = Ease(v.fireflyColor, v.color);

    // An uncollected firefly pulses at half rate and does not move.
    if (!v.follow) {
        v.pulse += 0.5f * v.pulserate;
        return;
    }
    v.pulse += v.pulserate;
    v.counter += 1;
    // counter rises by one each frame until 240. Leaving a stray phase sets it to 90–149, so the
    // following phase lasts 91 to 150 frames, and picks a new turn of ±0.5 to ±0.9. Entering a
    // stray phase sets it to 10–29, so straying lasts 211 to 230 frames.
    if (v.counter >= 240) {
        if (v.stray) {
            v.counter = std::rand() % 60 + 90;
            v.rotaterate = Pickups::RandomFraction() * 0.4f + 0.5f;
            if ((std::rand() & 1) != 0) v.rotaterate = -v.rotaterate;
        } else {
            v.counter = std::rand() % 20 + 10;
        }
        v.stray = !v.stray;
    }
    if (player != nullptr && !v.stray) {
        D3DXVECTOR2 target{0.0f, 0.0f};
        // Without a camera position on the player, the firefly heads for the origin.
        if (const auto* camera = FindVariable<D3DXVECTOR2>(player, enum_cameraPosition)) target = *camera;
        float dx = target.x - v.position.x, dy = target.y - v.position.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f) {
            // The direction is scaled to a speed of 0.1. Velocity then blends toward it 1% a
            // frame, so the firefly turns gradually rather than snapping. A zero distance gives no
            // pull.
            dx = dx / length * 0.1f;
            dy = dy / length * 0.1f;
        } else {
            dx = dy = 0.0f;
        }
        v.velocity.x = 0.99f * v.velocity.x + 0.01f * dx;
        v.velocity.y = 0.99f * v.velocity.y + 0.01f * dy;
    }
    // The pulse angle adds a small circular push, scaled and possibly reversed by rotaterate, in
    // both the follow and stray phases.
    v.velocity.x += 0.005f * v.rotaterate * std::cos(v.pulse);
    v.velocity.y += 0.005f * v.rotaterate * std::sin(v.pulse);
    const float speed = std::sqrt(v.velocity.x * v.velocity.x + v.velocity.y * v.velocity.y);
    // Caps the speed at 0.1 a frame while keeping the direction: a speed of 0.2 halves both
    // components.
    if (speed > 0.1f) {
        v.velocity.x *= 0.1f / speed;
        v.velocity.y *= 0.1f / speed;
    }
    v.position.x += v.velocity.x;
    v.position.y += v.velocity.y;
}

void GraphicsDraw(Entity* self, Entity*) {
    const Variables& v = VariablesOf<Variables>(self);
    const float s = 1.0f + 0.1f * std::cos(v.pulse);
    const float g = 0.7f + 0.3f * std::cos(v.pulse);
    const float x = v.position.x + v.frandPosX, y = v.position.y + v.frandPosY;
    // Culling uses the bare position and a half-extent of 3.5·g.
    if (!Pickups::InView(self, v.position.x, v.position.y, 3.5f * g, 3.5f * g, 3.5f * g)) return;
    gameplayHooks.addFrame(x, y, 5.5f, g * v.size.x, g * v.size.y, 0.0f, v.texture, Alpha(v.fireflyColor, 64.0f * g));
    gameplayHooks.addFrame(x, y, 0.5f, 0.25f * s * v.size.x, 0.25f * s * v.size.y, 0.0f, v.texture,
                           Alpha(0xFFFFFFFFu, 128.0f * g));
    Pickups::AddFrameToLayer(0, x, y, 0.55f, 4.0f * g * s * v.size.x, 4.0f * g * s * v.size.y, 0.0f, "light",
                             0xFFFFFFFFu);
}

// Registers the handlers under their event names and binds each enum id to its field of the
// prototype's Variables.
void _Init(Object*& slot) {
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "Firefly", table);
    prototype->_TempAddEngine("Behavior", &Behavior);
    prototype->_TempAddEngine("GraphicsUpdate", Event());
    prototype->_TempAddEngine("GraphicsDraw", &GraphicsDraw);
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("OnNewPlayer", &OnNewPlayer);
    prototype->_AddEvent("Logic", &Logic);
    ObjectTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    const _DATA& p = *prototype;
    BindVariable(table, p, enum_texture, v.texture);
    BindVariable(table, p, enum_position, v.position);
    BindVariable(table, p, enum_velocity, v.velocity);
    BindVariable(table, p, enum_size, v.size);
    BindVariable(table, p, enum_collision, v.collision);
    BindVariable(table, p, enum_pulse, v.pulse);
    BindVariable(table, p, enum_pulserate, v.pulserate);
    BindVariable(table, p, enum_rotaterate, v.rotaterate);
    BindVariable(table, p, enum_stray, v.stray);
    BindVariable(table, p, enum_counter, v.counter);
    BindVariable(table, p, enum_follow, v.follow);
    BindVariable(table, p, enum_frandPosX, v.frandPosX);
    BindVariable(table, p, enum_frandPosY, v.frandPosY);
    BindVariable(table, p, enum_color, v.color);
    BindVariable(table, p, enum_fireflyColor, v.fireflyColor);
}

}  // namespace ObjectData::Firefly
