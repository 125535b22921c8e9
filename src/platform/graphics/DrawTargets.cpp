// Where the render thread draws: a render target (with the one depth-stencil
// buffer every target shares) or a window's own surface, the viewport, its
// clear, and the read-back of a target's pixels.
#include <algorithm>

#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/RenderTarget.h"

void GraphicsEngine::EnsureDepthStencil(int width, int height) {
    if (depthStencil && width <= depthWidth && height <= depthHeight) return;
    // One depth-stencil buffer serves every target, as large as the largest,
    // so depth written into one target is still there for the next.
    depthWidth = std::max(width, depthWidth);
    depthHeight = std::max(height, depthHeight);
    if (!depthStencil) glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, depthWidth, depthHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

bool GraphicsEngine::SetRenderTarget(RenderTarget* target) {
    if (!target || !target->Prepare()) return false;
    EnsureDepthStencil(target->width, target->height);
    if (target->framebuffer != targetFramebuffer) {
        // The scene drawn into the last target ends here.
        sceneFences.Hold();
        ++targetSwitches;
    }
    targetFramebuffer = target->framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    targetIsTexture = true;
    targetWidth = target->width;
    targetHeight = target->height;
    pShader[SHADER_FX].SetTargetIsTexture(true);
    SetViewport(0, 0, target->width, target->height);
    return true;
}

void GraphicsEngine::SetWindowTarget(SDL_Window* window, int width, int height) {
    sceneFences.Hold();
    SDL_GL_MakeCurrent(window, context);
    // Every window's surface is framebuffer 0 of its own: a move to a window
    // always counts.
    ++targetSwitches;
    targetFramebuffer = kNoFramebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetIsTexture = false;
    targetWidth = width;
    targetHeight = height;
    pShader[SHADER_FX].SetTargetIsTexture(false);
    SetViewport(0, 0, width, height);
}

void GraphicsEngine::Present(SDL_Window* window) {
    SDL_GL_SwapWindow(window);
    // The presentation ended the window's scene and waited for it.
    sceneFences.Hold();
}

void GraphicsEngine::SetViewport(int x, int y, int width, int height) {
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = width;
    viewport[3] = height;
    // Textures are stored top row first, so their rows count from the top;
    // a window's rows count from the bottom.
    const int row = targetIsTexture ? y : targetHeight - y - height;
    glViewport(x, row, width, height);
}

void GraphicsEngine::Clear(std::uint32_t colour, bool depth) {
    const int row = targetIsTexture ? viewport[1] : targetHeight - viewport[1] - viewport[3];
    // Only the viewport is cleared; a viewport over the whole target needs no
    // scissor, which lets the driver clear the fast way.
    const bool whole =
        viewport[0] == 0 && viewport[1] == 0 && viewport[2] == targetWidth && viewport[3] == targetHeight;
    if (!whole) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0], row, viewport[2], viewport[3]);
    }
    glClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                 ((colour >> 24) & 0xFF) / 255.0f);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    pShader[SHADER_FX].InvalidateState();
}

void GraphicsEngine::Scissor(const RenderTarget::PixelRect& rect) {
    if (rect.Empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Rows of a texture target count from the top, a window's from the bottom.
    const int row = targetIsTexture ? rect.top : targetHeight - rect.bottom;
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.left, row, rect.right - rect.left, rect.bottom - rect.top);
}

bool GraphicsEngine::ReadPixels(RenderTarget& target, std::uint8_t* rgba) {
    if (!target.GetSurface()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}
