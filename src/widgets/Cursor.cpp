/*
 * A mouse pointer that follows the mouse in game units, turns its heading toward its motion and
 * sheds a trail of spinning shards. Behavior reads the mouse each frame and, on motion, writes a
 * new shard into a ring of kShards slots. It then ages every shard. GraphicsDraw draws the shards
 * and then the pointer, both tinted by a colour that pulses with moonPhase. Load runs first to set
 * the collision point, the position and the empty shards.
 */
#include "widgets/Cursor.h"

#include <cmath>
#include <cstdlib>

#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/Texture.h"
#include "platform/input/Mouse.h"
#include "widgets/WidgetSupport.h"

namespace ObjectData::Cursor {

namespace {

VariableOffsetTable table;

// A fresh random fraction in [0, 1) in steps of 1/1024.
float U() { return static_cast<float>(std::rand() % 1024) / 1024.0f; }

void MouseInGame(float& x, float& y) { graphicsEngine.ScreenToGame(Mouse.GetScreenX(), Mouse.GetScreenY(), x, y); }

}  // namespace

// g is 207 minus the truncated cos(moonPhase) * -48, so it runs from 159 at cos -1 to 255 at cos 1
// and always fits a byte. It fills the two middle bytes over a fixed base.
std::uint32_t Tint(float moonPhase) {
    const auto g = static_cast<std::uint32_t>(207 - static_cast<int>(std::cos(moonPhase) * -48.0f));
    return 0xFF0000F0u | g << 16 | g << 8;
}

// Zero sizes keep every slot invisible until motion spawns into it. Starting at the mouse means
// the first Behavior measures motion from there.
void Load(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    v.collision.AddPoint(0.0f, 0.0f);
    MouseInGame(v.position.x, v.position.y);
    for (D3DXVECTOR2& s : v.shardSize) s = {0.0f, 0.0f};
}

void Behavior(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    v.moonPhase += 0.01f;
    float mx = 0.0f, my = 0.0f;
    MouseInGame(mx, my);
    const float dx = mx - v.position.x, dy = my - v.position.y;
    // Only the mouse's own motion leaves a trail: a pointer parked beside a
    // focused button comes back to the mouse every frame without one.
    const bool moved = Mouse.DeltaX() != 0.0f || Mouse.DeltaY() != 0.0f;
    if (moved && (dx != 0.0f || dy != 0.0f)) {
        // c is the oldest slot, overwritten in place; currentShard then moves on, wrapping at
        // kShards.
        const int c = v.currentShard;
        const float H = Widgets::WindowHeight();
        const float sx = v.size.x / H, sy = v.size.y / H;
        const float a = v.rotation, ca = std::cos(a), sa = std::sin(a);
        // The side runs from 15 to just under 30 pixels; GraphicsDraw divides it by the window
        // height.
        const float side = 100.0f * (0.15f + 0.15f * U());
        v.shardSize[c] = {side, side};
        // A shard spawns half the pointer's size out along its heading. It is jittered up to ±0.35
        // sx along the heading and ±0.1 sx across it, then offset to the pointer.
        D3DXVECTOR2 p{ca * sx / 2.0f, sa * sy / 2.0f};
        const float along = (U() - 0.5f) * sx;
        p.x += 0.7f * along * ca;
        p.y += 0.7f * along * sa;
        const float across = (U() - 0.5f) * sx;
        p.x += 0.2f * across * -sa;
        p.y += 0.2f * across * ca;
        p.x += v.position.x;
        p.y += v.position.y;
        v.shardPosition[c] = p;
        const float vx = (U() - 0.5f) * 0.01f;
        const float vy = (U() - 0.5f) * 0.01f;
        v.shardVelocity[c] = {vx, vy};
        // The shard's starting angle is 0.5 to 1.5 with a random sign; its per-frame turn is 0 to
        // just under 2π.
        const float spin = 0.5f + U();
        v.shardRotation[c] = std::rand() % 2 == 0 ? spin : -spin;
        v.shardRotationSpeed[c] = static_cast<float>(std::rand() % 1024) * 6.28318f / 1024.0f;
        v.currentShard = (c + 1) % kShards;
        // The heading turns toward the motion.
        const float hx = ca + 20.0f * dx, hy = sa + 20.0f * dy;
        // Example: heading 0 and dy 0.05 give (1, 1), a 45° heading. A zero vector leaves
        // velocity, and so the heading, unchanged.
        const float length = std::sqrt(hx * hx + hy * hy);
        if (length > 0.0f) v.velocity = {hx / length, hy / length};
        v.rotation = std::atan2(v.velocity.y, v.velocity.x);
    }
    v.position.x = mx;
    v.position.y = my;
    // Every slot ages each frame: speed is multiplied by 0.92 and size by 0.95, so a shard's size
    // halves in about 14 frames.
    for (int i = 0; i < kShards; ++i) {
        v.shardRotation[i] += v.shardRotationSpeed[i];
        v.shardVelocity[i].x *= 0.92f;
        v.shardVelocity[i].y *= 0.92f;
        v.shardPosition[i].x += v.shardVelocity[i].x;
        v.shardPosition[i].y += v.shardVelocity[i].y;
        v.shardSize[i].x *= 0.95f;
        v.shardSize[i].y *= 0.95f;
    }
}

void GraphicsDraw(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    if (!v.visible) return;
    Buffer* buffer = graphicsEngine.GetCurrentBuffer();
    if (buffer == nullptr) return;
    const int tint = static_cast<int>(Tint(v.moonPhase));
    float cx = 0.0f, cy = 0.0f, q = 1.0f;
    Widgets::Camera(cx, cy, q);
    const float H = Widgets::WindowHeight();
    // Shards live in game units, as the pointer does: each is drawn where it
    // stands in the view, its size given in pixels of the window's height.
    const Frame& shard = FrameOf("moonShard");
    for (int i = 0; i < kShards; ++i) {
        // Tiles go at a fixed depth of -10000.3 and through the camera's centre (cx, cy) and scale
        // q.
        buffer->AddTile(0, cx + v.shardPosition[i].x / q, cy + v.shardPosition[i].y / q, -10000.3f,
                        v.shardSize[i].x / H / q, v.shardSize[i].y / H / q, v.shardRotation[i], shard, tint);
    }
    // position is the pointer's top-left corner: the frame's centre lies half a width right of it
    // and half a height below. A quarter turn is added to the heading.
    const float w = v.size.x / H, h = v.size.y / H;
    graphicsEngine.AddFrame(v.position.x + w / 2.0f, v.position.y - h / 2.0f, v.position.z, w, h,
                            v.rotation + 1.570795f, FrameOf(v.texture), tint);
}

void _Init(Object*& slot) {
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "Cursor", table);
    prototype->_TempAddEngine("Behavior", &Behavior);
    prototype->_TempAddEngine("GraphicsUpdate", Event());
    prototype->_TempAddEngine("GraphicsDraw", &GraphicsDraw);
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("Unload", Event());
    prototype->_AddEvent("Explosion", Event());
    ObjectTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    BindVariable(table, *prototype, enum_moonPhase, v.moonPhase);
    BindVariable(table, *prototype, enum_position, v.position);
    BindVariable(table, *prototype, enum_velocity, v.velocity);
    BindVariable(table, *prototype, enum_size, v.size);
    BindVariable(table, *prototype, enum_ownerID, v.ownerID);
    BindVariable(table, *prototype, enum_texture, v.texture);
    BindVariable(table, *prototype, enum_visible, v.visible);
    BindVariable(table, *prototype, enum_collision, v.collision);
    BindVariable(table, *prototype, enum_rotation, v.rotation);
    BindVariable(table, *prototype, enum_currentShard, v.currentShard);
    BindVariable(table, *prototype, enum_shardPosition, v.shardPosition);
    BindVariable(table, *prototype, enum_shardVelocity, v.shardVelocity);
    BindVariable(table, *prototype, enum_shardRotation, v.shardRotation);
    BindVariable(table, *prototype, enum_shardRotationSpeed, v.shardRotationSpeed);
    BindVariable(table, *prototype, enum_shardSize, v.shardSize);
}

}  // namespace ObjectData::Cursor
