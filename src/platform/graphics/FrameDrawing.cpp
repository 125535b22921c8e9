// One window's newest frame drawn into its render target, in named steps:
// the frame planned (FramePlan.cpp), the layer targets sized and prepared,
// the layer lists drawn into their layers, then the window's own lists in
// their order. Clears are put off until a target is first drawn into or
// read.
#include <algorithm>
#include <iterator>

#include "platform/graphics/DrawOrder.h"
#include "platform/graphics/Effect.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/RenderTarget.h"
#include "platform/graphics/TripleBuffer.h"

namespace {
bool IsLayer(int index) { return index >= 0 && index < static_cast<int>(Buffer::layer_count); }
}  // namespace

bool GraphicsEngine::DrawTripleBuffer(TripleBuffer& tb) {
    RenderTarget* target = tb.GetRenderTarget();
    resolution = tb.GetResolution();
    Buffer* buffer = tb.GetNewestBuffer();
    if (!buffer) {
        if (target) target->updated = false;
        return false;
    }
    drawnBuffer = buffer;
    buffer->Sort();
    const FramePlan plan = PlanLayers(*buffer);
    if (target && target->width > 0 && target->height > 0) SizeLayerTargets(tb, *buffer, plan, *target);
    // A window whose target is missing (not made yet, or of no size) is
    // skipped; the other windows are still drawn.
    if (!PrepareTargets(tb, target)) {
        buffer->Ready();
        drawnBuffer = nullptr;
        if (target) target->updated = false;
        return false;
    }
    BeginFrame(*buffer, plan, *target);
    const std::uint64_t switchesBefore = targetSwitches;
    DrawLayerLists(tb, *buffer, plan);
    if (targetSwitches != switchesBefore) MarkLayersDrawn();
    SetRenderTarget(target);
    if (!plan.layerDepth) Clear(0xFF000000u, plan.depthRead);
    DrawWindowLists(tb, *buffer);
    ForgetLayersDrawn();
    pShader[SHADER_FX].SetDepthRead(true);
    D3DXMatrixIdentity(&view);
    SetTextures();
    buffer->Ready();
    drawnBuffer = nullptr;
    target->updated = true;
    return true;
}

bool GraphicsEngine::PrepareTargets(TripleBuffer& tb, RenderTarget* target) {
    for (RenderTarget& layer : tb.layerRenderTarget)
        if (!layer.Prepare()) return false;
    // The window's target is bound only when it is first drawn into or
    // cleared: binding it before the layers are drawn would be one more move
    // between targets for nothing.
    return target && target->Prepare();
}

void GraphicsEngine::BeginFrame(const Buffer& buffer, const FramePlan& plan, RenderTarget& target) {
    // The window's target shares its depth buffer with the layers, so it is
    // cleared first, as before, whenever a layer list tests or writes depth.
    if (plan.layerDepth) {
        SetRenderTarget(&target);
        Clear(0xFF000000u, true);
    }
    D3DXMATRIX translation, scaling;
    D3DXMatrixTranslation(&translation, -buffer.cameraX, -buffer.cameraY, 0.0f);
    D3DXMatrixScaling(&scaling, buffer.cameraScale, buffer.cameraScale, 1.0f);
    view = translation * scaling;
    frameScale = buffer.cameraScale;
    frameX = buffer.cameraX;
    frameY = buffer.cameraY;
    SetTextures();
    pShader[SHADER_FX].ClearTextures();
    // Clears are put off until a target is first drawn into or read: a
    // clear followed by drawing into the same target costs the driver one
    // pass over its pixels instead of two, and a layer that nothing draws
    // into or reads this frame is not cleared at all, as nothing can see it.
    std::fill(std::begin(layerClearPending), std::end(layerClearPending), true);
    pShader[SHADER_FX].SetDepthRead(plan.depthRead);
    MarkBlankLayers(buffer, plan);
}

// ---------------------------------------------------------------- layers

void GraphicsEngine::ClearLayer(TripleBuffer& tb, const Buffer& buffer, int index) {
    if (!layerClearPending[index]) return;
    layerClearPending[index] = false;
    RenderTarget& layer = tb.layerRenderTarget[index];
    const std::uint32_t colour = buffer.layerColor[index];
    // A layer still holding its clear colour everywhere but where the last
    // frames drew into it needs only that part cleared, and nothing at all
    // (not even a change of target) when nothing was drawn into it. A part
    // of the target is cleared by drawing over it, the whole of it the fast
    // way: once the region is more than half the target, the whole is cleared.
    const RenderTarget::PixelRect& drawn = layer.drawn;
    const long drawnArea =
        drawn.Empty() ? 0L : static_cast<long>(drawn.right - drawn.left) * (drawn.bottom - drawn.top);
    if (savings.drawnPartOnly && layer.cleared && layer.clearColour == colour &&
        2 * drawnArea <= static_cast<long>(layer.width) * layer.height) {
        if (!drawn.Empty()) {
            SetRenderTarget(&layer);
            SetViewport(drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top);
            Clear(colour, false);
            SetViewport(0, 0, layer.width, layer.height);
        }
    } else {
        SetRenderTarget(&layer);
        Clear(colour, false);
    }
    layer.cleared = true;
    layer.clearColour = colour;
    layer.drawn = {};
}

void GraphicsEngine::BindLayer(TripleBuffer& tb, const Buffer& buffer, int index) {
    ClearLayer(tb, buffer, index);
    SetRenderTarget(&tb.layerRenderTarget[index]);
}

void GraphicsEngine::ReadLayer(TripleBuffer& tb, const Buffer& buffer, int index) {
    if (IsLayer(index)) ClearLayer(tb, buffer, index);
}

void GraphicsEngine::ReadLayersOf(TripleBuffer& tb, const Buffer& buffer, const std::vector<Plane2D>& list,
                                  const std::string& technique) {
    const bool skipBlank = Effect::TechniqueAlphaTests(technique);
    for (const Plane2D& p : list)
        if (!p.texture && !(skipBlank && IsLayer(static_cast<int>(p.sourceLayer)) && blankLayer[p.sourceLayer]))
            ReadLayer(tb, buffer, static_cast<int>(p.sourceLayer));
}

GLTexture* GraphicsEngine::LayerTexture(TripleBuffer& tb, int index) {
    if (!IsLayer(index)) return nullptr;
    WaitForLayers();
    return tb.layerRenderTarget[index].GetTexture();
}

void GraphicsEngine::MarkLayersDrawn() {
    if (!savings.waitForLayers) return;
    layersDrawn = sceneFences.Hold();
    layersMarked = true;
}

void GraphicsEngine::ForgetLayersDrawn() { layersMarked = false; }

void GraphicsEngine::WaitForLayers() {
    if (!layersMarked) return;
    layersMarked = false;
    // What the window has so far goes on its way (its fence held too).
    sceneFences.Hold();
    // However long it takes: a fence never signalled (a lost context) ends
    // the wait after a second, and the driver's own order keeps the picture
    // right either way.
    sceneFences.WaitFor(layersDrawn, 1'000'000'000u);
}

void GraphicsEngine::DrawLayerLists(TripleBuffer& tb, const Buffer& buffer, const FramePlan& plan) {
    Effect& effect = pShader[SHADER_FX];
    for (unsigned j = 0; j < Buffer::layer_count; ++j) {
        if (!plan.drawLayerList[j]) continue;
        const int into = buffer.renderTargetLayer[j];
        ReadLayer(tb, buffer, buffer.layerSecondTexture[j]);
        ReadLayersOf(tb, buffer, buffer.layers[j], buffer.layerTechnique[j]);
        BindLayer(tb, buffer, into);
        SelectTechnique(buffer.layerTechnique[j]);
        if (buffer.layerSecondTexture[j] != -1)
            effect.SetTexture("texture1", LayerTexture(tb, buffer.layerSecondTexture[j]));
        StartBounds();
        DrawList(buffer.layers[j], tb);
        trackBounds = false;
        tb.layerRenderTarget[into].drawn.Add(DrawnBounds());
    }
    // The layers the window's lists read are cleared now, before the window
    // is drawn into.
    ReadLayersOf(tb, buffer, buffer.backgrounds, "TechniqueWrap2D");
    ReadLayersOf(tb, buffer, buffer.frames, "TechniqueLinear2D");
    for (unsigned i = 0; i < Buffer::tile_count; ++i) {
        if (buffer.tiles[i].empty()) continue;
        if (!buffer.tileTexture[i]) ReadLayer(tb, buffer, buffer.tileTextureLayer[i]);
        if (!buffer.maskTexture[i]) ReadLayer(tb, buffer, buffer.maskTextureLayer[i]);
        ReadLayersOf(tb, buffer, buffer.tiles[i], buffer.tileTechnique[i]);
    }
}

// ---------------------------------------------------------------- the window's lists

// Drawn in the order FindCovers visits them (DrawOrder::ForEachList).
void GraphicsEngine::DrawWindowLists(TripleBuffer& tb, const Buffer& buffer) {
    FindCovers(buffer);
    SelectTechnique("TechniqueWrap2D");
    DrawList(buffer.backgrounds, tb, 0);
    DrawTileLists(tb, buffer, 0, 12);
    SelectTechnique("TechniqueLinear2D");
    DrawList(buffer.frames, tb, DrawOrder::kFramesRank);
    DrawTileLists(tb, buffer, 12, Buffer::tile_count);
}

void GraphicsEngine::DrawTileLists(TripleBuffer& tb, const Buffer& buffer, unsigned first, unsigned last) {
    Effect& effect = pShader[SHADER_FX];
    for (unsigned i = first; i < last; ++i) {
        if (buffer.tiles[i].empty()) continue;
        SelectTechnique(buffer.tileTechnique[i]);
        Upload(buffer.tileTexture[i]);
        Upload(buffer.maskTexture[i]);
        effect.SetTexture("tileTex",
                          buffer.tileTexture[i] ? buffer.tileTexture[i] : LayerTexture(tb, buffer.tileTextureLayer[i]));
        effect.SetTexture("maskTex",
                          buffer.maskTexture[i] ? buffer.maskTexture[i] : LayerTexture(tb, buffer.maskTextureLayer[i]));
        if (savings.stackStrips && buffer.tileTechnique[i] == "TechniqueTilePara2D")
            DrawStrips(buffer.tiles[i], tb);
        else
            DrawList(buffer.tiles[i], tb, DrawOrder::TileRank(i));
    }
}
