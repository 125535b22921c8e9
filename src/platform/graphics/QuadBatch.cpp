// The batch: quads of one texture gathered as their four corners and drawn
// by one call, streamed into the part of the stream buffer no earlier draw
// of the round reads; strips' corners join it as they are; a texture drawn
// over the whole viewport.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/graphics/DirectX.h"
#include "platform/graphics/GLTexture.h"
#include "platform/graphics/GraphicsEngine.h"

void GraphicsEngine::SetTextures() {
    glBindVertexArray(vertexArray);
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, 2.0f / resolution, 2.0f, 0.0f);
    pShader[SHADER_FX].SetMatrix("worldViewProj", view * scaling);
    batchCount = 0;
    batchVertices.clear();
}

bool GraphicsEngine::SelectTechnique(const std::string& name) {
    if (pShader[SHADER_FX].SetTechnique(name)) return true;
    DXTrace("GraphicsEngine", __LINE__, ("pShader[SHADER_FX]->SetTechnique(\"" + name + "\")").c_str());
    return false;
}

void GraphicsEngine::DrawQuad(int shader) {
    const unsigned count = batchCount;
    batchCount = 0;
    if (count == 0 || !vertexArray) {
        batchVertices.clear();
        return;
    }
    const std::size_t bytes = batchVertices.size() * sizeof(QuadVertex);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertex2DBuffer);
    // Each batch goes to a part of the stream buffer no earlier draw of this
    // round reads, so GL need not wait; a full buffer is orphaned: GL keeps
    // the old storage for the draws that still read it and hands out new,
    // larger when this round alone has streamed more than the buffer holds.
    roundStreamedBytes += bytes;
    const bool grow = streamBytes < roundStreamedBytes && streamBytes < kStreamMostBytes;
    if (streamOffset + bytes > streamBytes || grow) {
        while (streamBytes < roundStreamedBytes && streamBytes < kStreamMostBytes) streamBytes *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamBytes), nullptr, GL_STREAM_DRAW);
        streamOffset = 0;
    }
    void* into = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(streamOffset), static_cast<GLsizeiptr>(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (!into) {
        DXTrace("GraphicsEngine", __LINE__, "glMapBufferRange(GL_ARRAY_BUFFER, streamOffset, bytes)");
        batchVertices.clear();
        return;
    }
    std::memcpy(into, batchVertices.data(), bytes);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    const auto first = static_cast<GLint>(streamOffset / sizeof(QuadVertex));
    streamOffset += bytes;
    batchVertices.clear();
    pShader[shader].CommitChanges();
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr, first);
    ++drawCalls;
}

void GraphicsEngine::PushQuad(float x, float y, float width, float height, float rotation, float u, float v, float du,
                              float dv, std::uint32_t c) {
    // The corners of the unit square, scaled to the quad, turned about its
    // centre (techniques that shade by place in the quad are not turned),
    // and moved to its place.
    static constexpr float cornerX[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
    static constexpr float cornerY[4] = {0.5f, 0.5f, -0.5f, -0.5f};
    static constexpr float cornerU[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr float cornerV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float cs = 1.0f, sn = 0.0f;
    if (rotation != 0.0f && pShader[SHADER_FX].TechniqueTurnsQuads()) {
        cs = std::cos(rotation);
        sn = std::sin(rotation);
    }
    const auto r = static_cast<std::uint8_t>((c >> 16) & 0xFF), g = static_cast<std::uint8_t>((c >> 8) & 0xFF),
               b = static_cast<std::uint8_t>(c & 0xFF), a = static_cast<std::uint8_t>((c >> 24) & 0xFF);
    for (int k = 0; k < 4; ++k) {
        const float px = cornerX[k] * width, py = cornerY[k] * height;
        batchVertices.push_back({cs * px - sn * py + x, sn * px + cs * py + y, u + cornerU[k] * du, v + cornerV[k] * dv,
                                 cornerU[k], cornerV[k], r, g, b, a});
    }
    ++batchCount;
    if (trackBounds) NoteCorners(batchVertices.data() + batchVertices.size() - 4);
}

void GraphicsEngine::NoteCorners(const QuadVertex* corners) {
    for (int k = 0; k < 4; ++k) {
        boundsLeft = std::min(boundsLeft, corners[k].x);
        boundsRight = std::max(boundsRight, corners[k].x);
        boundsBottom = std::min(boundsBottom, corners[k].y);
        boundsTop = std::max(boundsTop, corners[k].y);
    }
}

void GraphicsEngine::StartBounds() {
    trackBounds = true;
    boundsLeft = boundsBottom = std::numeric_limits<float>::infinity();
    boundsRight = boundsTop = -std::numeric_limits<float>::infinity();
}

RenderTarget::PixelRect GraphicsEngine::DrawnBounds() const {
    RenderTarget::PixelRect rect;
    if (!(boundsLeft <= boundsRight) || !(boundsBottom <= boundsTop)) return rect;
    // A pixel is drawn when its centre lies inside a quad: one pixel to
    // spare all round holds any rounding of the corners.
    const float left = std::floor(PixelX(boundsLeft)) - 1.0f, right = std::ceil(PixelX(boundsRight)) + 1.0f;
    const float top = std::floor(PixelY(boundsTop)) - 1.0f, bottom = std::ceil(PixelY(boundsBottom)) + 1.0f;
    const auto width = static_cast<float>(targetWidth), height = static_cast<float>(targetHeight);
    // A place too far off (or not finite) for pixels counts as the whole target.
    if (!(left > -1e6f && right < 1e6f && top > -1e6f && bottom < 1e6f)) return {0, 0, targetWidth, targetHeight};
    rect.left = static_cast<int>(std::clamp(left, 0.0f, width));
    rect.right = static_cast<int>(std::clamp(right, 0.0f, width));
    rect.top = static_cast<int>(std::clamp(top, 0.0f, height));
    rect.bottom = static_cast<int>(std::clamp(bottom, 0.0f, height));
    return rect;
}

void GraphicsEngine::StartQuadOf(GLTexture* texture) {
    if (texture == batchTexture && batchCount < QUADS_PER_BATCH) return;
    if (batchCount && batchTexture) {
        pShader[SHADER_FX].SetTexture("texture0", batchTexture);
        DrawQuad(SHADER_FX);
    }
    batchTexture = texture;
    batchCount = 0;
    batchVertices.clear();
}

void GraphicsEngine::DrawGameFrame(float x, float y, float width, float height, float rotation, GLTexture* texture,
                                   float u, float v, float du, float dv, int colour) {
    Upload(texture);
    StartQuadOf(texture);
    PushQuad(x, y, width, height, rotation, u, v, du, dv, static_cast<std::uint32_t>(colour));
}

void GraphicsEngine::DrawStrip(const Plane2D& strip) {
    const std::vector<StripCorner>* corners = drawnBuffer ? &drawnBuffer->corners : nullptr;
    if (!corners || !strip.texture || strip.firstCorner < 0 ||
        static_cast<std::size_t>(strip.firstCorner) + 4 * static_cast<std::size_t>(strip.stripQuads) > corners->size())
        return;
    Upload(strip.texture);
    // The corners of a quad go to the batch as PushQuad places a quad's:
    // top left, top right, bottom left, bottom right.
    static constexpr float cornerU[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr float cornerV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr int order[4] = {0, 2, 1, 3};  // a strip's quad: both corners of one end, then the other's
    const StripCorner* quad = corners->data() + strip.firstCorner;
    for (std::int32_t q = 0; q < strip.stripQuads; ++q, quad += 4) {
        StartQuadOf(strip.texture);
        for (int k = 0; k < 4; ++k) {
            const StripCorner& c = quad[order[k]];
            batchVertices.push_back(
                {c.x, c.y, c.u, c.v, cornerU[k], cornerV[k], static_cast<std::uint8_t>((c.colour >> 16) & 0xFF),
                 static_cast<std::uint8_t>((c.colour >> 8) & 0xFF), static_cast<std::uint8_t>(c.colour & 0xFF),
                 static_cast<std::uint8_t>((c.colour >> 24) & 0xFF)});
        }
        ++batchCount;
        if (trackBounds) NoteCorners(batchVertices.data() + batchVertices.size() - 4);
    }
}

void GraphicsEngine::DrawFinalGameFrames() {
    if (batchCount && batchTexture) {
        pShader[SHADER_FX].SetTexture("texture0", batchTexture);
        DrawQuad(SHADER_FX);
    }
    batchCount = 0;
    batchVertices.clear();
}

void GraphicsEngine::RenderTexture(GLTexture* texture, int, int, bool linear) {
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, 2.0f, 2.0f, 0.0f);
    pShader[SHADER_FX].SetMatrix("worldViewProj", scaling);
    // GL samples texel centres at pixel centres: the whole texture maps onto
    // the viewport with no half-texel shift.
    batchCount = 0;
    batchVertices.clear();
    PushQuad(0, 0, 1, 1, 0, 0, 0, 1, 1, 0xFFFFFFFFu);
    if (linear)
        DrawLinearTexture(texture);
    else
        DrawTexture(texture);
}

void GraphicsEngine::DrawTexture(GLTexture* texture) {
    Upload(texture);
    SelectTechnique("Technique2D");
    pShader[SHADER_FX].SetTexture("texture0", texture);
    DrawQuad(SHADER_FX);
}

void GraphicsEngine::DrawLinearTexture(GLTexture* texture) {
    Upload(texture);
    SelectTechnique("TechniqueWrap2D");
    pShader[SHADER_FX].SetTexture("texture0", texture);
    DrawQuad(SHADER_FX);
}
