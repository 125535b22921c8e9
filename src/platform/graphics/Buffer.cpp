/*
 * Turns a frame's queueing calls into quads in the buffer's draw lists, and hands the buffer
 * between the game and render threads. Every queueing call builds its quad with one of the three
 * MakePlane forms and appends it to one of the lists: a layer list, the background list, a tile
 * list or the general list. Strips differ: their corners go into the shared corners list, and one
 * entry in the general list records where they start and how many quads they make. Sort orders the
 * lists by depth before drawing, and Clear empties them for the next frame.
 */
#include "platform/graphics/Buffer.h"

#include <algorithm>
#include <cstdint>

#include "platform/graphics/Frame.h"
#include "platform/graphics/Texture.h"

WatchedMutex Buffer::Critical;

Buffer::Buffer() {
    // Every tile list starts with the same technique; tileTechnique is public and can be set per
    // list after construction.
    for (std::string& technique : tileTechnique) technique = "TechniqueTile2D";
}

bool Buffer::Init() { return true; }

void Buffer::Ready() {
    // The lock orders this hand-over against the other thread's reads of available, order and
    // blocked.
    std::lock_guard<WatchedMutex> lock(Critical);
    available = true;
    // A blocked buffer is also unblocked, and its order is reset to -1; an unblocked buffer keeps
    // its order.
    if (blocked) {
        blocked = false;
        order = -1;
    }
}

void Buffer::Clear() {
    for (auto& list : layers) list.clear();
    backgrounds.clear();
    for (auto& list : tiles) list.clear();
    frames.clear();
    corners.clear();
    cameraX = 0.0f;
    cameraY = 0.0f;
    cameraScale = 1.0f;
}

namespace {
// Orders a list by depth as std::sort with Plane2D::SortPredicate does, to
// the same order among equal depths (the same algorithm makes the same
// comparisons and the same moves), but sorts 8-byte keys instead of whole
// quads and moves each quad once.
void SortByDepth(std::vector<Plane2D>& list) {
    // Empty and one-quad lists are already in order and skip the scratch work.
    if (list.size() < 2) return;
    struct Key {
        float depth;
        std::uint32_t index;
    };
    // The render thread sorts every frame: the scratch space stays.
    thread_local std::vector<Key> keys;
    // After the swap, sorted holds the list's old contents, and the next call overwrites them. The
    // list keeps sorted's capacity, so after a few frames neither vector grows again.
    thread_local std::vector<Plane2D> sorted;
    keys.resize(list.size());
    // The index is stored as 32 bits, so a list is assumed to hold fewer than 2^32 quads.
    for (std::size_t i = 0; i < list.size(); ++i) keys[i] = {list[i].depth, static_cast<std::uint32_t>(i)};
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.depth < b.depth; });
    sorted.resize(list.size());
    for (std::size_t i = 0; i < keys.size(); ++i) sorted[i] = list[keys[i].index];
    list.swap(sorted);
}
}  // namespace

void Buffer::Sort() {
    // Only layers flagged in layerSorted are sorted; the others keep queue order.
    for (unsigned j = 0; j < layer_count; ++j)
        if (layerSorted[j]) SortByDepth(layers[j]);
    SortByDepth(backgrounds);
    // Tile lists are never sorted, so tiles draw in the order they were queued.
    SortByDepth(frames);
}

namespace {
Plane2D Placed(float x, float y, float z, float width, float height, float rotation, int colour) {
    Plane2D plane;
    plane.depth = z;
    plane.x = x;
    plane.y = y;
    plane.width = width;
    plane.height = height;
    plane.rotation = rotation;
    plane.colour = colour;
    return plane;
}
}  // namespace

Plane2D Buffer::MakePlane(float x, float y, float z, float width, float height, float rotation, Frame const& frame,
                          int colour) {
    Plane2D plane = Placed(x, y, z, width, height, rotation, colour);
    // A frame whose picture is not in the table (sheets not loaded, or a bad
    // index) is drawn as nothing rather than read out of bounds.
    const std::size_t index = static_cast<std::size_t>(frame.texture);
    // The null check covers a slot that is in range but holds no texture.
    if (frame.texture < 0 || index >= TextureList.size() || TextureList[index] == nullptr) {
        plane.texture = nullptr;
        return plane;
    }
    const Texture& t = *TextureList[index];
    // A frame kept from an earlier look-up still brings its sheet in.
    MarkSheetWanted(t.sheet);
    plane.texture = t.texture;
    // Only this form records the picture; planes built from a layer or a raw texture leave it as
    // Placed set it.
    plane.picture = &t;
    // GL samples texel centres at pixel centres, so the rectangle needs no
    // half-texel shift; it is only pulled in a hair so that neighbours on the
    // sheet never bleed in.
    plane.u = t.u;
    plane.v = t.v;
    // The inset is a hundredth of a texel. For a sheet 256 texels wide, texelU is 1/256, so du
    // shrinks by 0.01/256.
    plane.du = t.du - 0.01f * t.texelU;
    plane.dv = t.dv - 0.01f * t.texelV;
    return plane;
}

Plane2D Buffer::MakePlane(float x, float y, float z, float width, float height, float rotation, unsigned int layer,
                          int colour) {
    Plane2D plane = Placed(x, y, z, width, height, rotation, colour);
    // A null texture and a source layer select a layer render target as the picture.
    plane.texture = nullptr;
    plane.u = 0.001f;
    plane.v = 0.001f;
    plane.du = 1.0f;
    plane.dv = 1.0f;
    // The rectangle covers the layer target, starting at 0.001 on each axis.
    plane.sourceLayer = layer;
    return plane;
}

Plane2D Buffer::MakePlane(float x, float y, float z, float width, float height, float rotation, GLTexture* texture,
                          float u, float v, float du, float dv, int colour) {
    // The rectangle is taken as given, with no inset and no sheet marking.
    Plane2D plane = Placed(x, y, z, width, height, rotation, colour);
    plane.texture = texture;
    plane.u = u;
    plane.v = v;
    plane.du = du;
    plane.dv = dv;
    return plane;
}

void Buffer::AddFrame(float x, float y, float z, float w, float h, float r, Frame const& frame, int colour) {
    // Quads queued this way go to the general list, which Sort orders by depth.
    frames.push_back(MakePlane(x, y, z, w, h, r, frame, colour));
}
void Buffer::AddFrame(float x, float y, float z, float w, float h, float r, unsigned int layer, int colour) {
    frames.push_back(MakePlane(x, y, z, w, h, r, layer, colour));
}
void Buffer::AddFrame(float x, float y, float z, float w, float h, float r, GLTexture* texture, float u, float v,
                      float du, float dv, int colour) {
    frames.push_back(MakePlane(x, y, z, w, h, r, texture, u, v, du, dv, colour));
}

void Buffer::AddFrameToLayer(unsigned int layer, float x, float y, float z, float w, float h, float r,
                             Frame const& frame, int colour) {
    // layer is not range-checked and must be below layer_count.
    layers[layer].push_back(MakePlane(x, y, z, w, h, r, frame, colour));
}
void Buffer::AddFrameToLayer(unsigned int layer, float x, float y, float z, float w, float h, float r,
                             unsigned int sourceLayer, int colour) {
    // layer picks the target list, and sourceLayer picks the target whose picture is drawn.
    layers[layer].push_back(MakePlane(x, y, z, w, h, r, sourceLayer, colour));
}
void Buffer::AddFrameToLayer(unsigned int layer, float x, float y, float z, float w, float h, float r,
                             GLTexture* texture, float u, float v, float du, float dv, int colour) {
    layers[layer].push_back(MakePlane(x, y, z, w, h, r, texture, u, v, du, dv, colour));
}

void Buffer::AddBackground(float x, float y, float z, float w, float h, float r, Frame const& frame, int colour) {
    // The background list is also depth-sorted by Sort.
    backgrounds.push_back(MakePlane(x, y, z, w, h, r, frame, colour));
}
void Buffer::AddBackground(float x, float y, float z, float w, float h, float r, unsigned int layer, int colour) {
    backgrounds.push_back(MakePlane(x, y, z, w, h, r, layer, colour));
}
void Buffer::AddBackground(float x, float y, float z, float w, float h, float r, GLTexture* texture, float u, float v,
                           float du, float dv, int colour) {
    backgrounds.push_back(MakePlane(x, y, z, w, h, r, texture, u, v, du, dv, colour));
}

void Buffer::AddTile(unsigned int index, float x, float y, float z, float w, float h, float r, Frame const& frame,
                     int colour) {
    // index is not range-checked and must be below tile_count.
    tiles[index].push_back(MakePlane(x, y, z, w, h, r, frame, colour));
}
void Buffer::AddTile(unsigned int index, float x, float y, float z, float w, float h, float r, unsigned int layer,
                     int colour) {
    tiles[index].push_back(MakePlane(x, y, z, w, h, r, layer, colour));
}
void Buffer::AddTile(unsigned int index, float x, float y, float z, float w, float h, float r, GLTexture* texture,
                     float u, float v, float du, float dv, int colour) {
    tiles[index].push_back(MakePlane(x, y, z, w, h, r, texture, u, v, du, dv, colour));
}

void Buffer::AddStrip(float z, Frame const& frame, const StripCorner* quadCorners, std::size_t quads) {
    // A zero-sized plane reuses MakePlane's frame look-up, so a strip gets the same inset, the
    // same sheet marking and the same null texture for a missing picture as a quad would.
    const Plane2D picture = MakePlane(0.0f, 0.0f, z, 0.0f, 0.0f, 0.0f, frame, -1);
    AddStrip(z, picture.texture, picture.u, picture.v, picture.du, picture.dv, quadCorners, quads);
}

void Buffer::AddStrip(float z, GLTexture* texture, float u, float v, float du, float dv, const StripCorner* quadCorners,
                      std::size_t quads) {
    // Queues nothing at all, not even an empty entry.
    if (quads == 0 || quadCorners == nullptr) return;
    Plane2D strip = MakePlane(0.0f, 0.0f, z, 0.0f, 0.0f, 0.0f, texture, u, v, du, dv, -1);
    // firstCorner is read before the push, so it indexes this strip's first corner in corners.
    strip.firstCorner = static_cast<std::int32_t>(corners.size());
    strip.stripQuads = static_cast<std::int32_t>(quads);
    for (std::size_t i = 0; i < 4 * quads; ++i) {
        StripCorner c = quadCorners[i];
        // Each corner's 0-to-1 place is mapped into the rectangle. With u = 0.25 and du = 0.5, a
        // corner at u = 1 lands at 0.75.
        c.u = u + c.u * du;
        c.v = v + c.v * dv;
        corners.push_back(c);
    }
    // The entry carries no size; the renderer finds the quad shapes through firstCorner and
    // stripQuads.
    frames.push_back(strip);
}
