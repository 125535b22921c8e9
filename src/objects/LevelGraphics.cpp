/*
 * Draws the play level's grid each frame and keeps a ring of falling debris from broken blocks.
 * DrawCells walks only the cells near the camera and queues each kind into its own tile list:
 * grass edges only on open sides, trimmed dirt blocks, rows of spikes with their light-map glow,
 * and breakable blocks. AddParticles writes 64 pieces per break at the ring's cursor, overwriting
 * the oldest. GraphicsUpdate moves every live piece, and GraphicsDraw draws the grid, then the
 * on-screen pieces, and sets up the tile lists only when a local player exists.
 */
#include "objects/LevelGraphics.h"

#include <cstdio>
#include <cstdlib>

#include "framework/GameVariables.h"
#include "framework/LevelCollision.h"
#include "framework/Time.h"
#include "objects/Camera.h"
#include "objects/GameplayHooks.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/Texture.h"

// Indexed by (3·(c+r)+j) % 32 in SpikeRow, so neighbouring spikes pick different ones of the eight
// spike frames in a fixed pattern.
const int ObjectData::LevelGraphics::kSpikeVariants[32] = {0, 1, 2, 3, 4, 5, 6, 7, 4, 6, 2, 1, 3, 5, 7, 0,
                                                           6, 4, 2, 0, 7, 3, 5, 1, 5, 2, 7, 4, 0, 1, 3, 6};

namespace ObjectData::LevelGraphics {

namespace {

VariableOffsetTable table;

// Tile lists by kind.
constexpr unsigned kGroundList = 3;
constexpr unsigned kBreakableList = 4;
constexpr unsigned kGrassList = 7;
// Spikes draw in their own pale colours (a list with no tiled texture), over
// the ground, and their cold glow goes into the light map, so a row of
// spikes lights the ground about it and reads as danger on any ground.
constexpr unsigned kSpikeList = 6;
// The light map layer; SetUpTileLists gives layer 0 the light technique and ambient grey.
constexpr unsigned kSpikeLightLayer = 0;
constexpr int kSpikeLightColour = static_cast<int>(0xFF4A5C96u);
constexpr float kSpikeLightWidth = 0.8f, kSpikeLightHeight = 1.2f;
constexpr float kTileDepth = -1000.0f;

// Cell codes as returned by LevelCollision::GetCell.
enum Code {
    Empty = 0,
    Grass = 1,
    Dirt = 2,
    SpikesUp = 3,
    SpikesRight = 4,
    SpikesDown = 5,
    SpikesLeft = 6,
    Breakable = 7
};

// A random value in [0, 1) in steps of 1/1024, taken from std::rand, which GraphicsDraw reseeds
// every frame.
float Unit() { return static_cast<float>(std::rand() & 0x3FF) / 1024.0f; }

// The frames the tiles use, looked up once per frame.
struct Frames {
    const Frame* flatgrass;
    const Frame* dirt;
    const Frame* spikeBase;
    const Frame* spike[8];
    const Frame* spikeLight[8];

    // Frames are looked up by name each time a Frames is built; DrawCells builds one per call.
    Frames() {
        flatgrass = &FrameOf("flatgrass");
        dirt = &FrameOf("dirt");
        spikeBase = &FrameOf("spikeBase");
        char name[32];
        for (int k = 0; k < 8; ++k) {
            std::snprintf(name, sizeof name, "spike0%d", k);
            spike[k] = &FrameMap(name, 0, 0);
            std::snprintf(name, sizeof name, "spikelight0%d", k);
            spikeLight[k] = &FrameMap(name, 0, 0);
        }
    }
};

// Codes 2 to 6: dirt and the four spike directions. A grass edge is not drawn against these
// neighbours.
bool DirtOrSpikes(int code) { return code >= Dirt && code <= SpikesLeft; }

// The block under grass or dirt, trimmed on its open sides.
void DirtQuad(Buffer& b, const Frames& f, int c, int r, float oL, float oR, float oB) {
    // Each open side trims 0.125 off the block and shifts its centre 0.0625 away from that side.
    // With only the left side open, the width is 1.125 and the centre is c+0.5625.
    b.AddTile(kGroundList, static_cast<float>(c) + 0.5f + 0.0625f * (oL - oR),
              static_cast<float>(r) + 0.4f + 0.0625f * oB, kTileDepth, 1.25f - 0.125f * (oL + oR), 1.25f - 0.125f * oB,
              0.0f, *f.dirt, -1);
}

// Three spikes along one side of the cell and their lights. Horizontal rows
// (up, down) vary x, vertical ones (right, left) vary y.
void SpikeRow(Buffer& b, const Frames& f, int c, int r, bool horizontal, float fixed, float height, float rotation) {
    static const float kAlong[3] = {0.1666667f, 0.5f, 1.0f - 0.1666667f};
    for (int j = 0; j < 3; ++j) {
        // c and r are never negative here, since DrawCells clamps them, so the index stays in
        // 0..31. For example, c=2, r=3, j=1 gives 16, which is variant 6.
        const int k = kSpikeVariants[(3 * (c + r) + j) % 32];
        const float x = horizontal ? static_cast<float>(c) + kAlong[j] : static_cast<float>(c) + fixed;
        const float y = horizontal ? static_cast<float>(r) + fixed : static_cast<float>(r) + kAlong[j];
        b.AddTile(kSpikeList, x, y, kTileDepth, 0.33666667f, height, rotation, *f.spike[k], -1);
        // The glow's height takes the sign of the spike's height, so a downward row's glow flips
        // with it.
        b.AddFrameToLayer(kSpikeLightLayer, x, y, kTileDepth, kSpikeLightWidth,
                          height < 0.0f ? -kSpikeLightHeight : kSpikeLightHeight, rotation, *f.spikeLight[k],
                          kSpikeLightColour);
    }
}

}  // namespace

void DrawCells(Buffer& b, const LevelCollision& grid, float x, float y, float s) {
    const int W = grid.GetWidth(), H = grid.GetHeight();
    // The window spans s columns on each side of x and 2s/3 rows above and below y. Camera (10, 5)
    // with s=6 gives columns 4..16 and rows 1..9 after the end bounds.
    int c0 = static_cast<int>(x - s), c1 = static_cast<int>(x + s + 1.0f);
    int r0 = static_cast<int>(y - 2.0f * s / 3.0f), r1 = static_cast<int>(y + 2.0f * s / 3.0f + 1.0f);
    // Clamping to the grid keeps every GetCell of the loop inside it and every variant index
    // non-negative.
    if (c0 < 0) c0 = 0;
    if (c1 > W) c1 = W;
    if (r0 < 0) r0 = 0;
    if (r1 > H) r1 = H;
    const Frames f;
    for (int c = c0; c < c1; ++c) {
        for (int r = r0; r < r1; ++r) {
            const int code = grid.GetCell(c, r);
            const float cx = static_cast<float>(c), ry = static_cast<float>(r);
            switch (code) {
                case Grass:
                case Dirt: {
                    const int m = grid.GetTileGridCell(c, r);  // -1 (no drawing tiles): every side covered
                    // A set bit means that side is covered; a clear bit means it is open and gets
                    // trimmed or grassed.
                    const bool openTop = (m & 1) == 0, openRight = (m & 2) == 0, openBottom = (m & 4) == 0,
                               openLeft = (m & 8) == 0;
                    const float oL = openLeft ? 1.0f : 0.0f, oR = openRight ? 1.0f : 0.0f,
                                oB = openBottom ? 1.0f : 0.0f;
                    if (code == Grass) {
                        // Rows grow upward: r+1 is the cell above, r-1 the one below.
                        if (openTop && !DirtOrSpikes(grid.GetCell(c, r + 1)))
                            b.AddTile(kGrassList, cx + 0.5f + 0.0625f * (oL - oR), ry + 0.4f, kTileDepth,
                                      1.25f - 0.125f * (oL + oR), 1.25f, 0.0f, *f.flatgrass, -1);
                        // Rotations of 3π/2, π and π/2 turn the same flat-grass frame to face
                        // right, down and left.
                        if (openRight && !DirtOrSpikes(grid.GetCell(c + 1, r)))
                            b.AddTile(kGrassList, cx + 0.5f - 0.0625f, ry + 0.4f + 0.0625f * oB, kTileDepth,
                                      1.25f - 0.125f * oB, 1.25f, 4.712385f, *f.flatgrass, -1);
                        if (openBottom && !DirtOrSpikes(grid.GetCell(c, r - 1)))
                            b.AddTile(kGrassList, cx + 0.5f + 0.0625f * (oL - oR), ry + 0.4f + 0.125f, kTileDepth,
                                      1.25f - 0.125f * (oL + oR), 1.25f, 3.14159f, *f.flatgrass, -1);
                        if (openLeft && !DirtOrSpikes(grid.GetCell(c - 1, r)))
                            b.AddTile(kGrassList, cx + 0.5f + 0.0625f, ry + 0.4f + 0.0625f * oB, kTileDepth,
                                      1.25f - 0.125f * oB, 1.25f, 1.570795f, *f.flatgrass, -1);
                    }
                    DirtQuad(b, f, c, r, oL, oR, oB);
                    break;
                }
                case SpikesUp:
                case SpikesDown: {
                    const bool up = code == SpikesUp;
                    const int twin = up ? SpikesUp : SpikesDown;
                    const int left = grid.GetCell(c - 1, r), right = grid.GetCell(c + 1, r);
                    // A neighbour of grass or of the same spike direction counts as joined. Each
                    // unjoined side takes 0.125 off the base, so the width runs from 1.26 with
                    // both joined to 1.01 with neither.
                    const float L = (left == Grass || left == twin) ? 1.0f : 0.0f;
                    const float R = (right == Grass || right == twin) ? 1.0f : 0.0f;
                    const float yOffset = up ? 0.6f : 0.4f;
                    SpikeRow(b, f, c, r, true, yOffset, up ? 1.01f : -1.01f, 0.0f);
                    // A negative height flips the base for downward spikes.
                    b.AddTile(kGroundList, cx + 0.5f + 0.0625f * (R - L), ry + yOffset, kTileDepth,
                              1.26f - 0.125f * ((1.0f - L) + (1.0f - R)), up ? 1.61f : -1.61f, 0.0f, *f.spikeBase, -1);
                    break;
                }
                case SpikesRight:
                case SpikesLeft: {
                    const bool right = code == SpikesRight;
                    // A quarter turn either way stands the row and its base on the cell's right or
                    // left side.
                    const float rotation = right ? -1.570795f : 1.570795f;
                    SpikeRow(b, f, c, r, false, right ? 0.6f : 0.4f, 1.01f, rotation);
                    b.AddTile(kGroundList, cx + (right ? 0.7f : 0.3f), ry + 0.5f, kTileDepth, 1.21f, 2.01f, rotation,
                              *f.spikeBase, -1);
                    break;
                }
                case Breakable:
                    // Breakable blocks use the dirt frame, but their own list gives them the
                    // breakable texture.
                    b.AddTile(kBreakableList, cx + 0.5f, ry + 0.5f, kTileDepth, 1.3f, 1.3f, 0.0f, *f.dirt, -1);
                    break;
                default: break;
            }
        }
    }
}

void SetUpTileLists(Buffer& b) {
    // The light map (layer 0) starts from the ambient grey the lights add
    // to; it tints the ground lists through their mask.
    b.layerColor[0] = 0x8C8C8Cu;
    // Layer 1 draws additively.
    b.layerTechnique[0] = "TechniqueLight";
    b.layerTechnique[1] = "TechniqueAdd";
    struct Row {
        unsigned list;
        const char* texture;
        const char* technique;
    };
    static const Row rows[] = {
        {0, "moon", "TechniqueTilePara2D"},
        {1, "grassPara", "TechniqueTilePara2D"},
        {2, "muddyGround", "TechniqueTileGroup2DDepth"},
        {3, "ground", "TechniqueTileGroup2DDepth"},
        {4, "breakableGround", "TechniqueTileGroup2DDepth"},
        {5, "splatter", "TechniqueTileSplatter2D"},
        {6, nullptr, "TechniqueTile2D"},
        {7, "grass", "TechniqueTileGroup2D"},
        {8, nullptr, "TechniqueTile2D"},
        {9, "moon", "TechniqueTileColor2D"},
        {kDebrisList, "breakableGround", "TechniqueTileGroup2D"},
    };
    for (const Row& row : rows) {
        // Lists with no texture keep whatever texture the buffer already holds and only get their
        // technique.
        if (row.texture) b.tileTexture[row.list] = FindTiledTexture(row.texture);
        b.tileTechnique[row.list] = row.technique;
    }
}

void GraphicsUpdate(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    const float gravity = GameVars().playerGravity;
    for (int i = 0; i < kDebrisSlots; ++i) {
        // A piece at y ≤ -1 is dead and is frozen where it stopped. The constructor starts every
        // slot at y = -2.
        if (v.breakPosition[i].y <= -1.0f) continue;
        // Gravity is added to the vertical velocity each tick, before the position moves.
        v.breakVelocity[i].y += gravity;
        v.breakPosition[i].x += v.breakVelocity[i].x;
        v.breakPosition[i].y += v.breakVelocity[i].y;
        v.breakRotation[i] += v.breakRotationSpeed[i];
    }
}

void GraphicsDraw(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Buffer* buffer = graphicsEngine.GetCurrentBuffer();
    Entity* camera = self->GetMyObject("Camera");
    const D3DXVECTOR3* position = camera ? FindVariable<D3DXVECTOR3>(camera, enum_position) : nullptr;
    const float* scale = camera ? FindVariable<float>(camera, enum_scale) : nullptr;
    // Nothing is drawn in a frame without a buffer or a Camera that has both a position and a
    // scale.
    if (buffer == nullptr || position == nullptr || scale == nullptr) return;
    const float x = position->x, y = position->y, s = *scale;

    DrawCells(*buffer, GameVars().basicLevel, x, y, s);
    // Seeding here fixes the rand sequence AddParticles draws from during the frame.
    std::srand(TimeGetTime());

    const float hw = gameplayHooks.aspect() * s * 0.5f, hh = s * 0.5f;
    const Frame& piece = FrameOf("breakableBlocks");
    for (int n = 0; n < kDebrisSlots; ++n) {
        // The loop starts at the cursor, which is the oldest slot, so the newest pieces are queued
        // last.
        const int i = static_cast<int>((static_cast<std::uint32_t>(v.breakCurrent) + static_cast<std::uint32_t>(n)) %
                                       kDebrisSlots);
        const D3DXVECTOR2 p = v.breakPosition[i];
        // A piece that fell out of play stays where it stopped; it is not drawn
        // even where a view reaches below the level.
        if (p.y <= -1.0f) continue;
        const float half = v.breakSize[i].x * 0.5f;
        // The cull is a box test against the view's half extents, using the piece's x size for
        // both axes.
        if (x - hw <= p.x + half && x + hw >= p.x - half && y - hh <= p.y + half && y + hh >= p.y - half)
            buffer->AddTile(kDebrisList, p.x, p.y, 0.0f, v.breakSize[i].x, v.breakSize[i].x, v.breakRotation[i], piece,
                            static_cast<int>(0xFFCCCCCCu));
    }

    // The play level's tile lists are set up only when the local player object exists.
    if (self->GetMyObject(LocalPlayerName().c_str()) == nullptr) return;
    SetUpTileLists(*buffer);
}

void AddParticles(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    // The break point is truncated to its cell's corner, so pieces start inside that cell at
    // offsets in [0, 1).
    const float cx = static_cast<float>(static_cast<int>(v.newBreak.x));
    const float cy = static_cast<float>(static_cast<int>(v.newBreak.y));
    v.newBreak = D3DXVECTOR2(cx, cy);
    for (int n = 0; n < kPiecesPerBreak; ++n) {
        // Each piece takes the cursor's slot, so a break overwrites the 64 oldest pieces of the
        // ring.
        const int i = static_cast<int>(static_cast<std::uint32_t>(v.breakCurrent) % kDebrisSlots);
        const float px = Unit(), py = Unit();
        v.breakPosition[i] = D3DXVECTOR2(cx + px, cy + py);
        const float vx = Unit(), vy = Unit();
        // Each velocity component falls in [-0.15, 0.15).
        v.breakVelocity[i] = D3DXVECTOR2(vx * 0.3f - 0.15f, vy * 0.3f - 0.15f);
        const float sx = Unit(), sy = Unit();
        v.breakSize[i] = D3DXVECTOR2(sx * 0.4f + 0.1f, sy * 0.4f + 0.1f);
        v.breakRotation[i] = Unit() * 6.28318f;
        v.breakRotationSpeed[i] = Unit() * 0.2f - 0.1f;
        // The cursor is incremented as unsigned, so it wraps rather than overflowing a signed int.
        // Because 8192 divides 2^32, the slot sequence stays continuous across the wrap.
        v.breakCurrent = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.breakCurrent) + 1u);
    }
}

void _Init(Object*& slot) {
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "LevelGraphics", table);
    // Behavior and Load are registered with empty events; only the graphics callbacks and
    // AddParticles do work.
    prototype->_TempAddEngine("Behavior", Event());
    prototype->_TempAddEngine("GraphicsUpdate", &GraphicsUpdate);
    prototype->_TempAddEngine("GraphicsDraw", &GraphicsDraw);
    prototype->_AddEvent("AddParticles", &AddParticles);
    prototype->_AddEvent("Load", Event());
    ObjectTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    BindVariable(table, *prototype, enum_newBreak, v.newBreak);
    BindVariable(table, *prototype, enum_breakPosition, v.breakPosition);
    BindVariable(table, *prototype, enum_breakVelocity, v.breakVelocity);
    BindVariable(table, *prototype, enum_breakSize, v.breakSize);
    BindVariable(table, *prototype, enum_breakRotation, v.breakRotation);
    BindVariable(table, *prototype, enum_breakRotationSpeed, v.breakRotationSpeed);
    BindVariable(table, *prototype, enum_breakCurrent, v.breakCurrent);
}

}  // namespace ObjectData::LevelGraphics
