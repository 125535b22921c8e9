#pragma once
// The order a window's lists are drawn in, for the units of the renderer
// that draw them (FrameDrawing.cpp) and that cut their quads (DrawLists.cpp,
// CoveredParts.cpp): backgrounds, tiles 0-11, frames, tiles 12-15.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphics/Buffer.h"

namespace DrawOrder {

// Where a quad stands in the window's drawing order: its list's rank, then
// its place in that list. Covers and cuts compare these.
inline std::int64_t QuadOrder(int rank, std::size_t i) {
    return (static_cast<std::int64_t>(rank) << 32) | static_cast<std::int64_t>(i);
}

// The window's lists are ranked in the order they are drawn.
constexpr int kFramesRank = 13;
inline int TileRank(unsigned i) { return static_cast<int>(i < 12 ? 1 + i : 2 + i); }

// Visits the window's lists in the order they are drawn, each with its
// technique and rank.
template <class Visit>
void ForEachList(const Buffer& buffer, Visit visit) {
    static const std::string wrap = "TechniqueWrap2D", linear = "TechniqueLinear2D";
    visit(buffer.backgrounds, wrap, 0);
    for (unsigned i = 0; i < 12 && i < Buffer::tile_count; ++i)
        visit(buffer.tiles[i], buffer.tileTechnique[i], TileRank(i));
    visit(buffer.frames, linear, kFramesRank);
    for (unsigned i = 12; i < Buffer::tile_count; ++i) visit(buffer.tiles[i], buffer.tileTechnique[i], TileRank(i));
}

}  // namespace DrawOrder
