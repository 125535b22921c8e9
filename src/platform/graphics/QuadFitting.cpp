// A quad shrunk to the part of its picture that can show anything, with a
// margin for the filtering at the mip level it is drawn at
// (savings.fitQuads).
#include <algorithm>
#include <cmath>

#include "platform/graphics/GLTexture.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/Texture.h"

bool GraphicsEngine::FitToVisible(Plane2D& q, const GLTexture& texture, bool& hidden) const {
    hidden = false;
    float u0 = 0.0f, u1 = 0.0f, v0 = texture.visibleV0, v1 = texture.visibleV1;
    bool acrossU = false;
    if (q.picture && q.picture->visibleKnown && q.picture->texture == &texture) {
        u0 = q.picture->visibleU0;
        u1 = q.picture->visibleU1;
        v0 = std::max(v0, q.picture->visibleV0);
        v1 = std::min(v1, q.picture->visibleV1);
        acrossU = true;
    } else if (v0 <= 0.0f && v1 >= 1.0f) {
        return false;
    }
    if (q.du == 0.0f || q.dv == 0.0f || q.width == 0.0f || q.height == 0.0f || texture.width <= 0 ||
        texture.height <= 0)
        return false;
    // Texels across the quad and pixels it covers: their ratio picks the mip
    // level, and a level-k texel reaches 2^k texels of the picture, so the
    // margin grows with it (filtering reads one texel further still).
    const float texelsU = std::fabs(q.du) * static_cast<float>(texture.width);
    const float texelsV = std::fabs(q.dv) * static_cast<float>(texture.height);
    const float pixelsU = std::fabs(q.width) * frameScale * static_cast<float>(targetWidth) / resolution;
    const float pixelsV = std::fabs(q.height) * frameScale * static_cast<float>(targetHeight);
    if (!(pixelsU > 0.0f) || !(pixelsV > 0.0f)) return false;
    const float rho = std::max(texelsU / pixelsU, texelsV / pixelsV);
    // A quad squeezed to a sliver of a pixel gives a ratio past any mip level
    // (infinite, even): it is drawn whole rather than fitted, and the level is
    // tested before it is made an integer, which it could not hold.
    int level = 0;
    if (rho > 0.8f) {
        const float wanted = std::ceil(std::log2(rho) + 0.25f);
        if (!(wanted <= 14.0f)) return false;
        level = static_cast<int>(wanted);
    }
    const float margin = static_cast<float>((2 << level) + 1);
    auto span = [](float a, float b, float start, float size, float marginFraction, float& from, float& to) {
        const float fa = (a - start) / size, fb = (b - start) / size;
        from = std::max(0.0f, std::min(fa, fb) - marginFraction);
        to = std::min(1.0f, std::max(fa, fb) + marginFraction);
    };
    float left = 0.0f, right = 1.0f, top = 0.0f, bottom = 1.0f;
    if (acrossU) span(u0, u1, q.u, q.du, margin / texelsU, left, right);
    span(v0, v1, q.v, q.dv, margin / texelsV, top, bottom);
    if (right <= left || bottom <= top) {
        hidden = true;
        return true;
    }
    // Not worth a change for a tenth of the area.
    if ((right - left) * (bottom - top) > 0.9f) return false;
    // The texture's top row lies at the quad's top edge (+height/2).
    const float ox = (0.5f * (left + right) - 0.5f) * q.width;
    const float oy = (0.5f - 0.5f * (top + bottom)) * q.height;
    if (q.rotation != 0.0f) {
        const float c = std::cos(q.rotation), s = std::sin(q.rotation);
        q.x += c * ox - s * oy;
        q.y += s * ox + c * oy;
    } else {
        q.x += ox;
        q.y += oy;
    }
    q.width *= right - left;
    q.height *= bottom - top;
    q.u += left * q.du;
    q.du *= right - left;
    q.v += top * q.dv;
    q.dv *= bottom - top;
    return true;
}
