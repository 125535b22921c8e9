/*
 * Registers the "Checkpoint" object template, a lantern that the local player lights by touching
 * it. Load gives each checkpoint its own random pulse and counter, a collision square and a place
 * in the path solver's list, and Unload takes it out again. Behavior checks for the first touch,
 * which scores points, rumbles, plays a sound, stores the checkpoint position in the game
 * variables and passes it to the level-object hooks. SetCheckPoint lights a checkpoint that sits
 * at that stored position. Draw skips a checkpoint outside the camera's view and otherwise queues
 * the lantern and, once it is lit, its light and eight orbiting fireflies.
 */
#include "objects/Checkpoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "collision/SolverData.h"
#include "framework/GameVariables.h"
#include "objects/GameplayHooks.h"
#include "objects/LevelObjectHooks.h"
#include "objects/PickupSupport.h"
#include "objects/Player.h"

namespace ObjectData::Checkpoint {

namespace {

// Maps each variable id bound in _Init to its field in this template's Variables.
VariableOffsetTable table;

Variables& Vars(Entity* self) { return VariablesOf<Variables>(self); }

// Keeps the low ten bits of rand and scales them to [0, 1023/1024]: 512 gives 0.5.
float U() { return static_cast<float>(std::rand() & 0x3FF) / 1024.0f; }

void Load(Entity* self, Entity*) {
    Variables& v = Vars(self);
    // The phase falls in [0, π), the pulse rate in [0.05, 0.1), the rotate rate in [0.1, 0.8) and
    // the counter in 0 to 59, so checkpoints that load together do not pulse in step.
    v.pulse = U() * 3.14159f;
    v.pulserate = U() * 0.05f + 0.05f;
    v.rotaterate = U() * 0.7f + 0.1f;
    v.counter = std::rand() % 60;
    // A square with sides of 0.66 units, centred on the checkpoint, which collisionEngine.Check
    // tests against the player.
    v.collision.AddRectangle(-0.33f, 0.33f, 0.33f, -0.33f);
    SolverAddObject(self, 16);
}

// A checkpoint that goes before the path solver's next map leaves its list.
void Unload(Entity* self, Entity*) {
    // Removes every entry whose entity is this checkpoint, so the list keeps no pointer to it
    // after it is gone.
    std::erase_if(SolverObjectList, [self](const auto& entry) { return entry.second == self; });
}

void Behavior(Entity* self, Entity*) {
    Variables& v = Vars(self);
    Entity* player = self->GetMyObject(LocalPlayerName().c_str());
    // Only the local player lights a checkpoint, and follow makes the reward happen once: after
    // the first touch the test fails at !v.follow.
    if (!v.follow && Player::IsPlayer(player) && collisionEngine.Check(self, player)) {
        GameData::TheGame::GameVariables& game = GameVars();
        AddPoints(Player::Vars(player).score, game.SCORE_CHECKPOINT);
        v.follow = true;
        gameplayHooks.rumbleRemote(100);
        gameplayHooks.vibratePad(100);
        gameplayHooks.playSound(AudioList::CHECKPOINT_SOUND, 1.0f);
        // Records the lantern's own position, not the player's, so SetCheckPoint on other
        // checkpoints can compare against it.
        game.checkpointPosition = {v.position.x, v.position.y};
        levelObjectHooks.sendSetCheckPoint(game.checkpointPosition);
    }
    // A lit lantern's rotation grows ten times as fast, and Draw uses it for the firefly orbits.
    v.rotation += v.follow ? 0.2f : 0.02f;
    v.pulse += v.pulserate * 0.8f;
}

void SetCheckPoint(Entity* self, Entity*) {
    Variables& v = Vars(self);
    const D3DXVECTOR2& at = GameVars().checkpointPosition;
    // Compares whole-unit parts truncated toward zero: 3.7 and 3.2 match, and so do -0.5 and 0.4
    // because both truncate to zero. This lights every checkpoint whose truncated position equals
    // the stored one.
    if (std::trunc(at.x) == std::trunc(v.position.x) && std::trunc(at.y) == std::trunc(v.position.y)) v.follow = true;
}

struct Orbit {
    float a, b, p, r, scale;
};
constexpr Orbit kOrbits[8] = {
    {0.33221f, 0.7123f, 0.0f, 0.5f, 1.0f},       {0.166105f, 0.35615f, 10.0f, 0.4f, 1.0f},
    {0.33221f, 0.7123f, 20.0f, 0.3f, 1.0f},      {0.166105f, 0.35615f, 30.0f, 0.4f, 1.0f},
    {0.0830525f, 0.178075f, 130.0f, 0.4f, 0.8f}, {0.0830525f, 0.178075f, 100.0f, 0.4f, 0.8f},
    {0.0498315f, 0.106845f, 230.0f, 0.3f, 0.5f}, {0.0498315f, 0.106845f, 200.0f, 0.3f, 0.5f},
};

// A checkpoint is a small lantern: dark with a faint ember until it is
// reached, then burning warm with its light on the ground about it and its
// fireflies circling.
constexpr float kLanternWidth = 0.5f, kLanternHeight = 0.75f;
constexpr float kLanternDepth = 98.0f;
constexpr std::uint32_t kLanternLight = 0xFFB08840u;

void Draw(Entity* self, Entity*) {
    const Variables& v = Vars(self);
    // The glow factor runs from 0.3 to 0.7 while unlit and from 0.7 to 1.1 once lit, because of
    // the 0.4 step plus or minus 0.2 from the pulse.
    const float g = 0.4f * (v.follow ? 1.0f : 0.0f) + std::cos(v.pulse) * 0.2f + 0.5f;
    const float w = g * v.size.x;
    const float h = g * v.size.y;
    // The hook gives the reciprocal of the camera's scale; the view is
    // scale units high.
    float cameraX = 0.0f, cameraY = 0.0f, r = 1.0f;
    gameplayHooks.camera(cameraX, cameraY, r);
    // A zero or negative r is taken as scale 1 rather than divided by.
    const float scale = r > 0.0f ? 1.0f / r : 1.0f;
    const float halfViewW = 0.5f * scale * gameplayHooks.aspect();
    const float halfViewH = 0.5f * scale;
    // The half-extent used for culling is the larger of the fireflies' spread, 0.9 of the pulsing
    // size, and half the lantern itself.
    const float reachX = std::max(0.9f * w, 0.5f * kLanternWidth);
    const float reachY = std::max(0.9f * h, 0.5f * kLanternHeight);
    // Returns only when the extent lies wholly to one side of the view rectangle, so a checkpoint
    // partly on screen is still drawn.
    if (v.position.x + reachX < cameraX - halfViewW || v.position.x - reachX > cameraX + halfViewW ||
        v.position.y + reachY < cameraY - halfViewH || v.position.y - reachY > cameraY + halfViewH)
        return;
    gameplayHooks.addFrame(v.position.x, v.position.y, kLanternDepth, kLanternWidth, kLanternHeight, 0.0f,
                           v.follow ? "checkpointLanternLit" : "checkpointLantern", 0xFFFFFFFFu);
    // An unlit checkpoint is only its lantern.
    if (!v.follow) return;
    Pickups::AddFrameToLayer(0, v.position.x, v.position.y, 0.55f, 3.0f, 3.0f, 0.0f, "light", kLanternLight);
    // With cos between -1 and 1 the alpha runs from 255 (cos = 1) down to 191 (cos = -1, since 255
    // - 0.25·255 = 191.25).
    const auto alpha =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(255.0f - (0.125f - std::cos(v.pulse) * 0.125f) * 255.0f));
    // Puts that alpha in the top byte over white.
    const std::uint32_t colour = (alpha & 0xFFu) << 24 | 0x00FFFFFFu;
    for (int j = 0; j < 8; ++j) {
        const Orbit& o = kOrbits[j];
        // The odd fireflies circle mirrored.
        const float sign = (j % 2 == 0) ? 1.0f : -1.0f;
        // Each orbit uses rate b on x and rate a on y (b is about 2.14 times a), so the paths are
        // not circles. The phase p spreads the eight fireflies apart, and depth 99 separates them
        // from the lantern at 98.
        gameplayHooks.addFrame(v.position.x + o.r * std::cos(v.rotation * o.b - o.p),
                               v.position.y + sign * o.r * std::sin(v.rotation * o.a - o.p), 99.0f, o.scale * w,
                               o.scale * h, 0.0f, "firefly", colour);
    }
}

}  // namespace

// Registers the handlers under the event names that objects call. "GraphicsUpdate" gets a default
// Event() instead of a function. Each BindVariable then records a field of the prototype's
// Variables under its enum id in table.
void _Init(Object*& slot) {
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "Checkpoint", table);
    prototype->_TempAddEngine("Behavior", &Behavior);
    prototype->_TempAddEngine("GraphicsUpdate", Event());
    prototype->_TempAddEngine("GraphicsDraw", &Draw);
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("Unload", &Unload);
    prototype->_AddEvent("SetCheckPoint", &SetCheckPoint);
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
    BindVariable(table, p, enum_rotation, v.rotation);
    BindVariable(table, p, enum_counter, v.counter);
    BindVariable(table, p, enum_follow, v.follow);
}

}  // namespace ObjectData::Checkpoint
