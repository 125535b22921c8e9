// The parts of a large quad that need not be drawn: where a later opaque
// quad of the window covers it (savings.skipCovered), and where its own
// picture is clear (savings.skipClear). The window is cut into cells; the
// covers of a frame are found once, before its window lists are drawn, and
// each large quad is drawn as the spans of cells where it can show.
#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawOrder.h"
#include "platform/graphics/GLTexture.h"
#include "platform/graphics/GraphicsEngine.h"

float GraphicsEngine::PixelX(float x) const {
    return ((x - frameX) * frameScale * 2.0f / resolution + 1.0f) * 0.5f * static_cast<float>(targetWidth);
}

float GraphicsEngine::PixelY(float y) const {
    return (1.0f - (y - frameY) * frameScale * 2.0f) * 0.5f * static_cast<float>(targetHeight);
}

float GraphicsEngine::GameX(float px) const {
    return frameX + (px / static_cast<float>(targetWidth) * 2.0f - 1.0f) * resolution / (2.0f * frameScale);
}

float GraphicsEngine::GameY(float py) const {
    return frameY + (1.0f - py / static_cast<float>(targetHeight) * 2.0f) / (2.0f * frameScale);
}

void GraphicsEngine::FindCovers(const Buffer& buffer) {
    cover.Reset(0, 0, savings.coverCell);
    if (!savings.skipCovered || targetWidth <= 0 || targetHeight <= 0 || !(frameScale > 0.0f) || !(resolution > 0.0f))
        return;
    // A cover matters only after the first quad that could be cut.
    std::int64_t first = -1;
    auto firstCut = [&](const std::vector<Plane2D>& list, const std::string& technique, int rank) {
        if (first >= 0 || list.empty() || !Effect::TechniqueCuts(technique)) return;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (Large(list[i])) {
                first = DrawOrder::QuadOrder(rank, i);
                return;
            }
    };
    DrawOrder::ForEachList(buffer, firstCut);
    if (first < 0) return;
    cover.Reset(targetWidth, targetHeight, savings.coverCell);
    auto coverWith = [&](const std::vector<Plane2D>& list, const std::string& technique, int rank) {
        if (list.empty() || !Effect::TechniqueHides(technique)) return;
        if (DrawOrder::QuadOrder(rank + 1, 0) <= first) return;
        const bool wraps = Effect::TechniqueWrapsAcross(technique);
        // Quads of one picture come together: the last look-up is kept.
        const GLTexture* lastTexture = nullptr;
        const OpaqueBlocks* opaque = nullptr;
        // Less than two cells a side covers too little to be worth a look.
        const float least = 2.0f * static_cast<float>(cover.Cell());
        const float leastWidth = least * resolution / (frameScale * static_cast<float>(targetWidth));
        const float leastHeight = least / (frameScale * static_cast<float>(targetHeight));
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (DrawOrder::QuadOrder(rank, i) <= first) continue;
            const Plane2D& p = list[i];
            // Only a wholly opaque tint on an upright quad of a known picture.
            if (!p.texture || p.stripQuads > 0 || (static_cast<std::uint32_t>(p.colour) >> 24) != 0xFF ||
                p.rotation != 0.0f || !(std::fabs(p.width) >= leastWidth) || !(std::fabs(p.height) >= leastHeight))
                continue;
            if (p.texture != lastTexture) {
                lastTexture = p.texture;
                opaque =
                    p.texture->opaqueParts && !p.texture->opaqueParts->Empty() ? p.texture->opaqueParts.get() : nullptr;
            }
            if (opaque) CoverWith(p, *opaque, wraps, DrawOrder::QuadOrder(rank, i));
        }
    };
    DrawOrder::ForEachList(buffer, coverWith);
}

bool GraphicsEngine::Footprints(const Plane2D& q, const OpaqueBlocks& opaque, float left, float right, float top,
                                float bottom, int c0, int r0, int c1, int r1) {
    const int cell = cover.Cell();
    // The coarsest mip level the quad may be read at (a sampler blending two
    // levels reads the one above the nearest too), and how far around a
    // sample point the filter reads at that level, in texels of the picture:
    // a level-k texel is the mean of 2^k by 2^k of them, and the filter reads
    // the level-k texels on both sides of the point.
    const auto texW = static_cast<float>(opaque.Width()), texH = static_cast<float>(opaque.Height());
    const float rho = std::max(std::fabs(q.du) * texW / (right - left), std::fabs(q.dv) * texH / (bottom - top));
    int level = 0;
    if (rho > 0.8f) {
        const float wanted = std::floor(std::log2(rho) + 0.25f) + 1.0f;
        if (!(wanted <= 14.0f)) return false;
        level = static_cast<int>(wanted);
    }
    const float margin = 1.5f * static_cast<float>(1 << level) + 0.5f;
    // Texels read by each column and each row of cells: from the first pixel
    // centre's sample to the last's, widened by the margin.
    auto texelsAcross = [&](float px) { return (q.u + q.du * ((GameX(px) - q.x) / q.width + 0.5f)) * texW; };
    auto texelsDown = [&](float py) { return (q.v + q.dv * (0.5f - (GameY(py) - q.y) / q.height)) * texH; };
    auto spans = [&](std::vector<int>& out, int first, int last, auto texels) {
        out.resize(static_cast<std::size_t>(2 * (last - first)));
        for (int k = first; k < last; ++k) {
            const float a = texels(static_cast<float>(k * cell) + 0.5f);
            const float b = texels(static_cast<float>(k * cell + cell) - 0.5f);
            out[static_cast<std::size_t>(2 * (k - first))] = static_cast<int>(std::floor(std::min(a, b) - margin));
            out[static_cast<std::size_t>(2 * (k - first) + 1)] = static_cast<int>(std::ceil(std::max(a, b) + margin));
        }
    };
    spans(coverColumns, c0, c1, texelsAcross);
    spans(coverRows, r0, r1, texelsDown);
    return true;
}

void GraphicsEngine::CoverWith(const Plane2D& q, const OpaqueBlocks& opaque, bool wrapsAcross, std::int64_t order) {
    const int cell = cover.Cell();
    if (q.width == 0.0f || q.height == 0.0f || q.du == 0.0f || q.dv == 0.0f) return;
    const float left = PixelX(q.x - 0.5f * std::fabs(q.width)), right = PixelX(q.x + 0.5f * std::fabs(q.width));
    const float top = PixelY(q.y + 0.5f * std::fabs(q.height)), bottom = PixelY(q.y - 0.5f * std::fabs(q.height));
    // Too small to cover a cell, or not a finite place.
    if (!(right - left >= static_cast<float>(cell)) || !(bottom - top >= static_cast<float>(cell))) return;
    // The cells whose every pixel centre the quad holds, with room for the
    // rasteriser's rounding of the corners.
    constexpr float kSlack = 0.25f;
    const int c0 = std::max(0, static_cast<int>(std::ceil((left - 0.5f + kSlack) / cell)));
    const int c1 = std::min(cover.Columns(), static_cast<int>(std::floor((right - (cell - 0.5f) - kSlack) / cell)) + 1);
    const int r0 = std::max(0, static_cast<int>(std::ceil((top - 0.5f + kSlack) / cell)));
    const int r1 = std::min(cover.Rows(), static_cast<int>(std::floor((bottom - (cell - 0.5f) - kSlack) / cell)) + 1);
    if (c1 <= c0 || r1 <= r0) return;
    if (!Footprints(q, opaque, left, right, top, bottom, c0, r0, c1, r1)) return;
    using Opacity = OpaqueBlocks::Opacity;
    const int width = opaque.Width();
    auto opacity = [&](int x0, int y0, int x1, int y1) {
        if (!wrapsAcross) return opaque.Of(x0, y0, x1, y1);
        // Repeated across: the columns read, folded into the picture.
        if (x1 - x0 >= width) return opaque.Of(0, y0, width, y1);
        const int from = ((x0 % width) + width) % width;
        const int to = from + (x1 - x0);
        if (to <= width) return opaque.Of(from, y0, to, y1);
        const Opacity a = opaque.Of(from, y0, width, y1), b = opaque.Of(0, y0, to - width, y1);
        return a == b ? a : Opacity::Some;
    };
    const auto column = [&](int c, int k) { return coverColumns[static_cast<std::size_t>(2 * (c - c0) + k)]; };
    const auto row = [&](int r, int k) { return coverRows[static_cast<std::size_t>(2 * (r - r0) + k)]; };
    // Blocks of cells first: one look settles a block wholly opaque or
    // wholly clear; only the others are looked at cell by cell.
    constexpr int kGroup = 8;
    for (int gr = r0; gr < r1; gr += kGroup) {
        const int gr1 = std::min(gr + kGroup, r1);
        const int y0 = std::min(row(gr, 0), row(gr1 - 1, 0)), y1 = std::max(row(gr, 1), row(gr1 - 1, 1));
        for (int gc = c0; gc < c1; gc += kGroup) {
            const int gc1 = std::min(gc + kGroup, c1);
            const int x0 = std::min(column(gc, 0), column(gc1 - 1, 0));
            const int x1 = std::max(column(gc, 1), column(gc1 - 1, 1));
            const Opacity group = opacity(x0, y0, x1, y1);
            if (group == Opacity::None) continue;
            for (int r = gr; r < gr1; ++r)
                for (int c = gc; c < gc1; ++c)
                    if (group == Opacity::All ||
                        opacity(column(c, 0), row(r, 0), column(c, 1), row(r, 1)) == Opacity::All)
                        cover.Cover(c, r, order);
        }
    }
}

bool GraphicsEngine::Large(const Plane2D& q) const {
    // Only large upright quads are worth cutting.
    constexpr float kLeast = 64.0f;  // pixels a side
    if (q.rotation != 0.0f || !(q.width > 0.0f) || !(q.height > 0.0f)) return false;
    return PixelX(q.x + 0.5f * q.width) - PixelX(q.x - 0.5f * q.width) >= kLeast &&
           PixelY(q.y - 0.5f * q.height) - PixelY(q.y + 0.5f * q.height) >= kLeast;
}

bool GraphicsEngine::DrawShowing(const Plane2D& q, GLTexture* texture, std::int64_t order, bool dropsClear,
                                 bool wrapsAcross) {
    const int cell = cover.Cell();
    if (!Large(q)) return false;
    const float left = PixelX(q.x - 0.5f * q.width), right = PixelX(q.x + 0.5f * q.width);
    const float top = PixelY(q.y + 0.5f * q.height), bottom = PixelY(q.y - 0.5f * q.height);
    const int c0 = static_cast<int>(std::floor(std::max(left, 0.0f) / cell));
    const int c1 = static_cast<int>(std::ceil(std::min(right, static_cast<float>(targetWidth)) / cell));
    const int r0 = static_cast<int>(std::floor(std::max(top, 0.0f) / cell));
    const int r1 = static_cast<int>(std::ceil(std::min(bottom, static_cast<float>(targetHeight)) / cell));
    if (c1 <= c0 || r1 <= r0) return false;
    // Where the quad's own picture is clear, a technique that drops clear
    // pixels draws nothing: per column of cells, the rows of the picture that
    // can show anything there.
    const OpaqueBlocks* parts = nullptr;
    if (dropsClear && savings.skipClear) {
        if (texture->opaqueParts && Footprints(q, *texture->opaqueParts, left, right, top, bottom, c0, r0, c1, r1))
            parts = texture->opaqueParts.get();
    }
    const bool covered = cover.Any();
    if (!parts && !covered) return false;
    if (parts) ShowingRows(*parts, wrapsAcross, c0, r0, c1, r1);
    auto hidden = [&](int c, int r) {
        if (covered && cover.At(c, r) > order) return true;
        if (!parts) return false;
        const int top0 = showingRows[static_cast<std::size_t>(2 * (c - c0))];
        const int end0 = showingRows[static_cast<std::size_t>(2 * (c - c0) + 1)];
        const int y0 = coverRows[static_cast<std::size_t>(2 * (r - r0))];
        const int y1 = coverRows[static_cast<std::size_t>(2 * (r - r0) + 1)];
        return end0 <= top0 || y1 <= top0 || y0 >= end0;
    };
    showing.clear();
    // A hidden run under 16 pixels is drawn over.
    CoverGrid::Spans(c0, r0, std::min(c1, (targetWidth + cell - 1) / cell),
                     std::min(r1, (targetHeight + cell - 1) / cell), (16 + cell - 1) / cell, hidden, showing);
    if (showing.size() == 1 && showing[0] == CoverGrid::Span{c0, r0, c1, r1}) return false;
    DrawSpans(q, texture, c0, r0, c1, r1);
    return true;
}

void GraphicsEngine::ShowingRows(const OpaqueBlocks& parts, bool wrapsAcross, int c0, int r0, int c1, int r1) {
    const int width = parts.Width();
    showingRows.resize(static_cast<std::size_t>(2 * (c1 - c0)));
    for (int c = c0; c < c1; ++c) {
        const int x0 = coverColumns[static_cast<std::size_t>(2 * (c - c0))];
        const int x1 = coverColumns[static_cast<std::size_t>(2 * (c - c0) + 1)];
        int top0 = 0, end0 = 0, top1 = 0, end1 = 0;
        if (!wrapsAcross) {
            parts.VisibleRows(x0, x1, top0, end0);
        } else if (x1 - x0 >= width) {
            parts.VisibleRows(0, width, top0, end0);
        } else {
            // Repeated across: the columns read, folded into the picture.
            const int from = ((x0 % width) + width) % width, to = from + (x1 - x0);
            parts.VisibleRows(from, std::min(to, width), top0, end0);
            if (to > width) parts.VisibleRows(0, to - width, top1, end1);
        }
        if (end1 > top1) {
            top0 = end0 > top0 ? std::min(top0, top1) : top1;
            end0 = std::max(end0, end1);
        }
        showingRows[static_cast<std::size_t>(2 * (c - c0))] = top0;
        showingRows[static_cast<std::size_t>(2 * (c - c0) + 1)] = end0;
    }
    for (int r = r0; r < r1; ++r) {
        // Rows read past the picture's edges read its edge rows.
        int& y0 = coverRows[static_cast<std::size_t>(2 * (r - r0))];
        int& y1 = coverRows[static_cast<std::size_t>(2 * (r - r0) + 1)];
        y0 = std::clamp(y0, 0, parts.Height() - 1);
        y1 = std::clamp(y1, y0 + 1, parts.Height());
    }
}

void GraphicsEngine::DrawSpans(const Plane2D& q, GLTexture* texture, int c0, int r0, int c1, int r1) {
    const int cell = cover.Cell();
    // Each part keeps the quad's own edges where it reaches them, so the
    // parts cover the same pixels the quad did, and reads the picture where
    // the quad read it there.
    const float x0 = q.x - 0.5f * q.width, x1 = q.x + 0.5f * q.width;
    const float yTop = q.y + 0.5f * q.height, yBottom = q.y - 0.5f * q.height;
    for (const CoverGrid::Span& s : showing) {
        const float a = s.c0 == c0 ? x0 : GameX(static_cast<float>(s.c0 * cell));
        const float b = s.c1 == c1 ? x1 : GameX(static_cast<float>(s.c1 * cell));
        const float t = s.r0 == r0 ? yTop : GameY(static_cast<float>(s.r0 * cell));
        const float d = s.r1 == r1 ? yBottom : GameY(static_cast<float>(s.r1 * cell));
        const float ua = q.u + q.du * (a - x0) / q.width, ub = q.u + q.du * (b - x0) / q.width;
        const float vt = q.v + q.dv * (yTop - t) / q.height, vd = q.v + q.dv * (yTop - d) / q.height;
        DrawGameFrame(0.5f * (a + b), 0.5f * (t + d), b - a, t - d, 0.0f, texture, ua, vt, ub - ua, vd - vt, q.colour);
    }
}
