// The windows' chrome as the render thread draws it: a named picture over
// the whole viewport in a tint, and the title's letters in the "default"
// font.
#include "platform/graphics/Font.h"
#include "platform/graphics/Frame.h"
#include "platform/graphics/FrameCounter.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/Texture.h"

void GraphicsEngine::DrawChromePicture(const std::string& set, std::uint32_t colour) {
    DrawChromeFrame(FrameMap(set, 0, 0), colour);
}

void GraphicsEngine::DrawChromeFrame(const Frame& frame, std::uint32_t colour) {
    GLTexture* texture = whiteTexture;
    float u = 0.0f, v = 0.0f, du = 1.0f, dv = 1.0f;
    const Texture* t = FrameTexture(frame);
    if (t && t->texture) {
        texture = t->texture;
        Upload(texture);
        u = t->u;
        v = t->v;
        du = t->du;
        dv = t->dv;
    }
    resolution = 1.0f;
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, 2.0f, 2.0f, 2.0f);
    pShader[SHADER_FX].SetMatrix("worldViewProj", scaling);
    batchCount = 0;
    batchVertices.clear();
    PushQuad(0, 0, 1, 1, 0, u, v, du, dv, colour);
    DrawLinearTexture(texture);
    D3DXMatrixScaling(&scaling, 2.0f / resolution, 2.0f, 0.0f);
    pShader[SHADER_FX].SetMatrix("worldViewProj", view * scaling);
}

void GraphicsEngine::DrawChromeTitle(const std::string& title, int left, int top, int height) {
    auto font = FontMap.find("default");
    if (font == FontMap.end()) return;
    const std::uint32_t tint = 0xFFC4BDADu;  // 196, 189, 173
    const AnimationSet* letters = FindAnimationSet("default");
    int pen = 0;
    for (char c : title) {
        const int code = static_cast<unsigned char>(c) & 0x7F;
        // Letters sit edge to edge: the advance is the letter's truncated width.
        const int width = static_cast<int>(static_cast<float>(height) * font->second.width[code]);
        if (width > 0) {
            SetViewport(pen + left, top, width, height);
            DrawChromeFrame(FrameIn(letters, code, 0), tint);
        }
        pen += width;
    }
}
