#pragma once
#include <cstdint>

struct GLTexture;
struct Texture;

// One queued quad, or a strip of quads given by their corners (a trail that
// bends): a strip draws its quads from the buffer's corner list with its
// texture, and its place, size, rotation, rectangle and tint are not used.
struct Plane2D {
    float depth = 0.0f;        // sort key: larger depths are drawn later, on top
    float x = 0.0f, y = 0.0f;  // centre, game units, y up
    float width = 0.0f, height = 0.0f;
    float rotation = 0.0f;         // radians, counter-clockwise
    std::int32_t colour = -1;      // packed ARGB tint
    std::int32_t firstCorner = 0;  // a strip: its quads' corners in the buffer's corner list
    GLTexture* texture = nullptr;  // null: draw layer render target sourceLayer
    float u = 0.0f, v = 0.0f, du = 1.0f, dv = 1.0f;
    unsigned int sourceLayer = 0xFFFFFFFFu;
    std::int32_t stripQuads = 0;       // quads of the strip (0: the entry is one upright or turned quad)
    const Texture* picture = nullptr;  // the sheet picture it shows, when queued by frame

    static bool SortPredicate(const Plane2D& a, const Plane2D& b) { return a.depth < b.depth; }
};
