// The plan of one window's frame, made before anything of it is drawn: which
// layers the frame reads and so which layer lists are worth drawing, the
// size each layer is drawn at, and which layers hold nothing.
#include <algorithm>

#include "platform/graphics/Effect.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/RenderTarget.h"
#include "platform/graphics/TripleBuffer.h"

namespace {
bool IsLayer(int index) { return index >= 0 && index < static_cast<int>(Buffer::layer_count); }
}  // namespace

GraphicsEngine::FramePlan GraphicsEngine::PlanLayers(const Buffer& buffer) const {
    // Which layers the frame reads: the window's lists read them as pictures
    // or tile and mask textures, and a layer list that is drawn reads its
    // sources in turn. A layer list whose layer nothing reads cannot be seen
    // and is not drawn (unless it writes depth, which the window shares).
    FramePlan plan;
    // Depth is worth writing only when some list of the frame tests against
    // it (the paint splatter on the ground): otherwise the lists that write
    // it draw without it, and nothing keeps a layer list for its depth.
    plan.depthRead = !savings.depthOnlyWhenRead;
    for (unsigned i = 0; i < Buffer::tile_count; ++i)
        if (!buffer.tiles[i].empty() && Effect::TechniqueReadsDepth(buffer.tileTechnique[i])) plan.depthRead = true;
    for (unsigned j = 0; j < Buffer::layer_count; ++j)
        if (!buffer.layers[j].empty() && Effect::TechniqueReadsDepth(buffer.layerTechnique[j])) plan.depthRead = true;
    auto usesDepth = [&](const std::string& technique) {
        return plan.depthRead && Effect::TechniqueUsesDepth(technique);
    };
    bool* read = plan.read;
    auto noteReads = [&](const std::vector<Plane2D>& list) {
        for (const Plane2D& p : list)
            if (!p.texture && IsLayer(static_cast<int>(p.sourceLayer))) read[p.sourceLayer] = true;
    };
    noteReads(buffer.backgrounds);
    noteReads(buffer.frames);
    for (unsigned i = 0; i < Buffer::tile_count; ++i) {
        if (buffer.tiles[i].empty()) continue;
        if (!buffer.tileTexture[i] && IsLayer(buffer.tileTextureLayer[i])) read[buffer.tileTextureLayer[i]] = true;
        if (!buffer.maskTexture[i] && IsLayer(buffer.maskTextureLayer[i])) read[buffer.maskTextureLayer[i]] = true;
        noteReads(buffer.tiles[i]);
    }
    bool* drawLayerList = plan.drawLayerList;
    for (bool changed = true; changed;) {
        changed = false;
        for (unsigned j = 0; j < Buffer::layer_count; ++j) {
            const int into = buffer.renderTargetLayer[j];
            if (drawLayerList[j] || buffer.layers[j].empty() || !IsLayer(into)) continue;
            if (savings.skipUnreadLayers && !read[into] && !usesDepth(buffer.layerTechnique[j])) continue;
            drawLayerList[j] = changed = true;
            if (IsLayer(buffer.layerSecondTexture[j])) read[buffer.layerSecondTexture[j]] = true;
            noteReads(buffer.layers[j]);
        }
    }
    for (unsigned j = 0; j < Buffer::layer_count; ++j)
        if (drawLayerList[j] && usesDepth(buffer.layerTechnique[j])) plan.layerDepth = true;
    return plan;
}

void GraphicsEngine::SizeLayerTargets(TripleBuffer& tb, const Buffer& buffer, const FramePlan& plan,
                                      const RenderTarget& target) const {
    // A layer that only light is drawn into holds soft gradients and nothing
    // sharp: it is drawn at a quarter of the window's width and height (a
    // sixteenth of the pixels) and read back filtered. On the software
    // renderer the light is drawn while the render thread still hands over
    // the window's lists, and what it costs there holds the frame back.
    for (unsigned into = 0; into < Buffer::layer_count; ++into) {
        bool light = false, other = false;
        for (unsigned j = 0; j < Buffer::layer_count; ++j) {
            if (!plan.drawLayerList[j] || buffer.renderTargetLayer[j] != static_cast<int>(into)) continue;
            (buffer.layerTechnique[j] == "TechniqueLight" ? light : other) = true;
        }
        RenderTarget& layer = tb.layerRenderTarget[into];
        const int divisor = savings.smallLight && light && !other ? std::max(savings.lightDivisor, 1) : 1;
        const int width = (target.width + divisor - 1) / divisor;
        const int height = (target.height + divisor - 1) / divisor;
        if ((light || other) && (layer.width != width || layer.height != height)) {
            layer.width = width;
            layer.height = height;
            layer.Refresh();
        }
    }
}

void GraphicsEngine::MarkBlankLayers(const Buffer& buffer, const FramePlan& plan) {
    // A layer that no list draws into this frame holds only its clear
    // colour; when that is wholly transparent, a quad showing it through a
    // technique that discards transparent pixels changes nothing, so it is
    // not drawn, and the layer is not cleared for it.
    for (unsigned l = 0; l < Buffer::layer_count; ++l) {
        bool drawnInto = false;
        for (unsigned j = 0; j < Buffer::layer_count; ++j)
            drawnInto = drawnInto || (plan.drawLayerList[j] && buffer.renderTargetLayer[j] == static_cast<int>(l));
        blankLayer[l] = savings.skipBlankLayers && !drawnInto && (buffer.layerColor[l] >> 24) == 0;
    }
}
