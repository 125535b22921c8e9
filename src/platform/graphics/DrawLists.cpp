// A draw list drawn with the current technique: each quad fitted to what its
// picture shows, cut to what no later quad covers, and batched; a strip's
// quads as they are; and a backdrop's parallax strips over the same columns
// in one pass (savings.stackStrips).
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/graphics/DrawOrder.h"
#include "platform/graphics/GLTexture.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/TripleBuffer.h"

void GraphicsEngine::DrawList(const std::vector<Plane2D>& list, TripleBuffer& tripleBuffer, int rank) {
    // Quads are fitted to what their pictures show, except for techniques
    // that shade by place in the quad rather than by the picture.
    const bool fit = savings.fitQuads && pShader[SHADER_FX].TechniqueTurnsQuads();
    const bool skipBlank = pShader[SHADER_FX].TechniqueAlphaTests();
    const std::string& technique = pShader[SHADER_FX].GetTechnique();
    const bool cut = rank >= 0 && (savings.skipCovered || savings.skipClear) && Effect::TechniqueCuts(technique);
    const bool dropsClear = Effect::TechniqueDropsClear(technique);
    const bool wrapsAcross = Effect::TechniqueWrapsAcross(technique);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Plane2D& p = list[i];
        if (p.stripQuads > 0) {
            DrawStrip(p);
            continue;
        }
        GLTexture* texture = p.texture;
        bool scissored = false;
        if (!texture && p.sourceLayer < Buffer::layer_count) {
            if (skipBlank && blankLayer[p.sourceLayer]) continue;
            const RenderTarget& layer = tripleBuffer.layerRenderTarget[p.sourceLayer];
            texture = LayerTexture(tripleBuffer, static_cast<int>(p.sourceLayer));
            // A layer whose clear colour is wholly transparent changes
            // nothing where it holds only that colour: the quad showing it
            // is drawn only over the region drawn into, and not at all when
            // nothing was.
            RenderTarget::PixelRect shown;
            if (skipBlank && !layerClearPending[p.sourceLayer] && !wrapsAcross && ShownPart(p, layer, shown)) {
                if (shown.Empty()) continue;
                DrawFinalGameFrames();
                Scissor(shown);
                scissored = true;
            }
        }
        // Fitting and cutting read the picture's visible and opaque parts,
        // known once its sheet is up.
        if (p.texture) Upload(texture);
        Plane2D q = p;
        if (fit && p.texture) {
            bool hidden = false;
            if (FitToVisible(q, *texture, hidden) && hidden) continue;
        }
        if (!cut || !DrawShowing(q, texture, DrawOrder::QuadOrder(rank, i), dropsClear && p.texture, wrapsAcross))
            DrawGameFrame(q.x, q.y, q.width, q.height, q.rotation, texture, q.u, q.v, q.du, q.dv, q.colour);
        if (scissored) {
            DrawFinalGameFrames();
            Scissor({});
        }
    }
    DrawFinalGameFrames();
}

bool GraphicsEngine::ShownPart(const Plane2D& q, const RenderTarget& layer, RenderTarget::PixelRect& shown) const {
    if (!savings.drawnPartOnly || !layer.cleared || (layer.clearColour >> 24) != 0 || layer.width <= 0 ||
        layer.height <= 0 || q.du == 0.0f || q.dv == 0.0f || targetWidth <= 0 || targetHeight <= 0)
        return false;
    shown = {};
    const RenderTarget::PixelRect& d = layer.drawn;
    if (d.Empty()) return true;
    // The drawn texels with two to spare (what a filtered read next to them
    // takes in), as the share of the quad, across and down, that reads them.
    constexpr float kSpare = 2.0f;
    const auto texW = static_cast<float>(layer.width), texH = static_cast<float>(layer.height);
    float a0 = ((static_cast<float>(d.left) - kSpare) / texW - q.u) / q.du;
    float a1 = ((static_cast<float>(d.right) + kSpare) / texW - q.u) / q.du;
    float b0 = ((static_cast<float>(d.top) - kSpare) / texH - q.v) / q.dv;
    float b1 = ((static_cast<float>(d.bottom) + kSpare) / texH - q.v) / q.dv;
    if (a0 > a1) std::swap(a0, a1);
    if (b0 > b1) std::swap(b0, b1);
    a0 = std::max(a0, 0.0f);
    a1 = std::min(a1, 1.0f);
    b0 = std::max(b0, 0.0f);
    b1 = std::min(b1, 1.0f);
    if (!(a0 < a1) || !(b0 < b1)) return true;
    // Its corners placed as the quad's are (turned when the technique turns
    // quads), in pixels of the bound target, with a pixel to spare.
    float cs = 1.0f, sn = 0.0f;
    if (q.rotation != 0.0f && pShader[SHADER_FX].TechniqueTurnsQuads()) {
        cs = std::cos(q.rotation);
        sn = std::sin(q.rotation);
    }
    float left = std::numeric_limits<float>::infinity(), right = -left, top = left, bottom = -left;
    for (const float a : {a0, a1})
        for (const float b : {b0, b1}) {
            const float lx = (a - 0.5f) * q.width, ly = (0.5f - b) * q.height;
            const float px = PixelX(cs * lx - sn * ly + q.x), py = PixelY(sn * lx + cs * ly + q.y);
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
    if (!(left > -1e6f && right < 1e6f && top > -1e6f && bottom < 1e6f)) return false;
    const auto width = static_cast<float>(targetWidth), height = static_cast<float>(targetHeight);
    shown.left = static_cast<int>(std::clamp(std::floor(left) - 1.0f, 0.0f, width));
    shown.right = static_cast<int>(std::clamp(std::ceil(right) + 1.0f, 0.0f, width));
    shown.top = static_cast<int>(std::clamp(std::floor(top) - 1.0f, 0.0f, height));
    shown.bottom = static_cast<int>(std::clamp(std::ceil(bottom) + 1.0f, 0.0f, height));
    return true;
}

void GraphicsEngine::DrawStrips(const std::vector<Plane2D>& list, TripleBuffer& tripleBuffer) {
    const bool fit = savings.fitQuads;
    std::vector<Plane2D>& run = stripRun;
    run.clear();
    auto flush = [&] {
        if (run.size() == 1)
            DrawGameFrame(run[0].x, run[0].y, run[0].width, run[0].height, 0.0f, run[0].texture, run[0].u, run[0].v,
                          run[0].du, run[0].dv, run[0].colour);
        else if (!run.empty())
            DrawStripRun(run);
        run.clear();
    };
    for (const Plane2D& p : list) {
        if (!p.texture) {
            if (p.sourceLayer < Buffer::layer_count && blankLayer[p.sourceLayer]) continue;
            flush();
            GLTexture* texture = LayerTexture(tripleBuffer, static_cast<int>(p.sourceLayer));
            DrawGameFrame(p.x, p.y, p.width, p.height, p.rotation, texture, p.u, p.v, p.du, p.dv, p.colour);
            continue;
        }
        Plane2D q = p;
        bool hidden = false;
        Upload(q.texture);
        if (fit && FitToVisible(q, *q.texture, hidden) && hidden) continue;
        if (q.rotation != 0.0f || q.width == 0.0f || q.height == 0.0f) {
            flush();
            DrawGameFrame(q.x, q.y, q.width, q.height, q.rotation, q.texture, q.u, q.v, q.du, q.dv, q.colour);
            continue;
        }
        if (!run.empty() &&
            (run.size() == kMaxStrips || run[0].texture != q.texture || run[0].x != q.x || run[0].width != q.width))
            flush();
        run.push_back(q);
    }
    flush();
    DrawFinalGameFrames();
}

void GraphicsEngine::DrawStripRun(const std::vector<Plane2D>& run) {
    // The run is cut into bands at every strip's top and bottom edge, so that
    // each band lies wholly inside or wholly outside each strip: a pixel is
    // shaded once, reading only the strips that cover it. A band one strip
    // covers is that strip cut to the band, drawn as any strip; a band
    // several cover is one quad that reads each of them.
    // A run holds kMaxStrips strips at most (DrawStrips cuts it there).
    const std::size_t strips = std::min<std::size_t>(run.size(), kMaxStrips);
    float edges[2 * kMaxStrips];
    std::size_t edgeCount = 0;
    for (std::size_t i = 0; i < strips; ++i) {
        edges[edgeCount++] = run[i].y + 0.5f * run[i].height;
        edges[edgeCount++] = run[i].y - 0.5f * run[i].height;
    }
    // Highest first; at most eight edges, sorted in place (the library's
    // sort is written for longer ranges than the array holds, and an
    // optimising compiler warns of its reach past the end).
    for (std::size_t i = 1; i < edgeCount; ++i) {
        const float edge = edges[i];
        std::size_t j = i;
        for (; j > 0 && edges[j - 1] < edge; --j) edges[j] = edges[j - 1];
        edges[j] = edge;
    }
    edgeCount = static_cast<std::size_t>(std::unique(edges, edges + edgeCount) - edges);
    // Where a strip's v lies at height y: it runs from v at the edge at
    // y + height/2 to v + dv at the other.
    auto vAt = [](const Plane2D& s, float y) { return s.v + s.dv * (0.5f - (y - s.y) / s.height); };
    Effect& effect = pShader[SHADER_FX];
    const std::string technique = effect.GetTechnique();
    for (std::size_t k = 0; k + 1 < edgeCount; ++k) {
        const float top = edges[k], bottom = edges[k + 1];
        const float middle = 0.5f * (top + bottom);
        const Plane2D* covering[kMaxStrips];
        std::size_t count = 0;
        for (std::size_t i = 0; i < strips; ++i) {
            const Plane2D& s = run[i];
            if (std::min(s.y + 0.5f * s.height, s.y - 0.5f * s.height) < middle &&
                std::max(s.y + 0.5f * s.height, s.y - 0.5f * s.height) > middle)
                covering[count++] = &s;
        }
        if (count == 0) continue;
        if (count == 1) {
            const Plane2D& s = *covering[0];
            const float v = vAt(s, top);
            DrawGameFrame(s.x, middle, s.width, top - bottom, 0.0f, s.texture, s.u, v, s.du, vAt(s, bottom) - v,
                          s.colour);
            continue;
        }
        // Per strip: its texture coordinate from the place in the band (u =
        // x + y * across, v = z + w * down) and its tint.
        float data[1 + 2 * kMaxStrips][4] = {};
        data[0][0] = static_cast<float>(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Plane2D& s = *covering[i];
            float* place = data[1 + 2 * i];
            place[0] = s.u;
            place[1] = s.du;
            place[2] = vAt(s, top);
            place[3] = vAt(s, bottom) - place[2];
            const auto c = static_cast<std::uint32_t>(s.colour);
            float* tint = data[2 + 2 * i];
            tint[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
            tint[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
            tint[2] = static_cast<float>(c & 0xFF) / 255.0f;
            tint[3] = static_cast<float>((c >> 24) & 0xFF) / 255.0f;
        }
        DrawFinalGameFrames();
        SelectTechnique("TechniqueTileStrips2D");
        effect.SetVectorArray("instancedata", data[0], 1 + 2 * static_cast<unsigned>(count));
        DrawGameFrame(covering[0]->x, middle, covering[0]->width, top - bottom, 0.0f, covering[0]->texture, 0.0f, 0.0f,
                      1.0f, 1.0f, -1);
        DrawFinalGameFrames();
        effect.SetVectorArray("instancedata", data[0], 0);
        SelectTechnique(technique);
    }
}
