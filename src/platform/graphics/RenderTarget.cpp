/*
 * Makes, drops and re-makes the texture and framebuffer behind a render target. Create attaches a
 * new texture of the target's size to a new framebuffer and releases both if the framebuffer is
 * incomplete. Release deletes the framebuffer directly only on the render thread and otherwise
 * passes it to DeleteFramebufferLater. Other threads ask for re-creation through the recreate
 * flag, which Prepare clears and acts on.
 */
#include "platform/graphics/RenderTarget.h"

#include <algorithm>

#include "platform/graphics/DirectX.h"
#include "platform/graphics/GLTexture.h"
#include "platform/graphics/RenderThread.h"

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::PixelRect::Add(const PixelRect& other) {
    if (other.Empty()) return;
    // An empty rectangle takes the other whole, so {0,0,0,0} never stretches the union to the
    // corner.
    if (Empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void RenderTarget::Create() {
    if (texture || width <= 0 || height <= 0) return;
    // A new texture holds nothing known, so clear state and drawn region start over.
    cleared = false;
    drawn = {};
    texture = CreateGLTexture(width, height, nullptr, false);
    if (!texture) {
        DXTrace("RenderTarget", __LINE__, "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, ...)");
        return;
    }
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        DXTrace("RenderTarget", __LINE__, "glCheckFramebufferStatus(GL_FRAMEBUFFER)");
        // An incomplete framebuffer leaves no texture, so Prepare returns false.
        Release();
    }
}

void RenderTarget::Release() {
    if (OnRenderThread()) {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    } else {
        DeleteFramebufferLater(framebuffer);
    }
    framebuffer = 0;
    ReleaseGLTexture(texture);
    texture = nullptr;
}

void RenderTarget::Refresh() {
    if (!OnRenderThread()) {
        recreate.store(true);
        return;
    }
    recreate.store(false);
    Release();
    Create();
}

bool RenderTarget::Prepare() {
    // The exchange clears the flag, so each request re-makes the target once.
    if (recreate.exchange(false)) {
        Release();
        Create();
    }
    return texture != nullptr;
}
