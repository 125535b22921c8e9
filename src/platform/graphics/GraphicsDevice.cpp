// The device: the GL context made on the device window, the effect compiled,
// the quad geometry (one index list for every batch, the stream buffer of
// the batches' corners), and all of it released again.
#include <cstddef>
#include <string>
#include <vector>

#include "framework/Fatal.h"
#include "framework/Resources.h"
#include "framework/StartupTrace.h"
#include "platform/graphics/GLTexture.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/RenderThread.h"
#include "platform/graphics/TripleBuffer.h"
#include "platform/window/GuiManager.h"

// The width and height are unused. Every failure after the context exists goes through
// ReleaseDevice, which deletes the context again.
bool GraphicsEngine::InitDX(int, int) {
    if (!deviceWindow) {
        ShowMessage("Unable to create device!", "Device Creation failed");
        return false;
    }
    context = SDL_GL_CreateContext(deviceWindow);
    if (!context) {
        ShowMessage("Unable to create device!", "Device Creation failed");
        return false;
    }
    SDL_GL_MakeCurrent(deviceWindow, context);
    TraceStartup("render thread: GL context made");
    // Marks this thread as the render thread, so releases here delete GL names directly.
    SetRenderThread();
    // epoxy reports the version as major times ten plus minor, so 33 means GL 3.3.
    if (epoxy_gl_version() < 33) {
        ShowMessage("Unsupported shader!  Version 2.0 or better required!", "Shader incompatible!");
        ReleaseDevice();
        return false;
    }
    // Windows present as soon as they are drawn.
    SDL_GL_SetSwapInterval(0);

    unsigned long size = 0;
    if (!HasInternalResource(2000)) {
        ShowMessage("Unable to load shader!", "Shader Load Error!");
        ReleaseDevice();
        return false;
    }
    const void* bytes = LoadInternalResource(2000, &size);
    // The resource is copied with its byte count, without relying on a terminator.
    std::string source(static_cast<const char*>(bytes), size);
    std::string errors;
    if (!pShader[SHADER_FX].Load(source, errors)) {
        ShowMessage(errors.c_str(), "Shader Compile Error!");
        ReleaseDevice();
        return false;
    }
    TraceStartup("render thread: effect compiled");
    InitTextures();
    // Every byte is 255, so the texel is opaque white whatever the byte order.
    const std::uint32_t whitePixel = 0xFFFFFFFFu;
    whiteTexture = CreateGLTexture(1, 1, &whitePixel, false);
    return true;
}

void GraphicsEngine::ReleaseDevice() {
    // With no context there is nothing to release; context is nulled at the end, so a second call
    // returns here.
    if (!context) return;
    // Fences and collected objects go first, while the context is still current for their GL
    // calls.
    sceneFences.ReleaseAll();
    CollectReleasedObjects();
    for (Effect& effect : pShader) effect.Release();
    FreeTextures();
    ReleaseTextures();
    ReleaseGLTexture(whiteTexture);
    whiteTexture = nullptr;
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
    depthStencil = 0;
    depthWidth = depthHeight = 0;
    // Targets released after this are forgotten, not deleted: the context
    // that owned them is gone.
    ClearRenderThread();
    SDL_GL_MakeCurrent(deviceWindow, nullptr);
    SDL_GL_DeleteContext(context);
    context = nullptr;
}

void GraphicsEngine::InitTextures() {
    // Releases any earlier geometry, so the call from Reset does not leak buffers.
    ReleaseTextures();
    // The corners of a batch's quads come in fours; one index list for the
    // largest batch serves every batch, placed by its first corner.
    std::vector<GLushort> indices;
    indices.reserve(QUADS_PER_BATCH * 6);
    // Quad i uses corners 4i to 4i+3 as two triangles; for i = 1 the indices are 4,5,6,6,5,7. The
    // highest index, 8191, fits in a GLushort.
    for (unsigned i = 0; i < QUADS_PER_BATCH; ++i) {
        const GLushort b = static_cast<GLushort>(4 * i);
        for (GLushort k : {b, GLushort(b + 1), GLushort(b + 2), GLushort(b + 2), GLushort(b + 1), GLushort(b + 3)})
            indices.push_back(k);
    }
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertex2DBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertex2DBuffer);
    streamBytes = kStreamStartBytes;
    roundStreamedBytes = 0;
    // The buffer is reserved without data; batches are streamed into it from offset 0.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamBytes), nullptr, GL_STREAM_DRAW);
    streamOffset = 0;
    glGenBuffers(1, &index2DBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index2DBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    // Attribute slots: 0 position, 1 texture coordinate, 2 unit-square corner, 3 colour as
    // normalised bytes (0 to 255 read as 0 to 1). The stride is the 28-byte QuadVertex.
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, cornerU)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    // Reserving a full batch's corners keeps pushes from reallocating mid-batch.
    batchVertices.reserve(QUADS_PER_BATCH * 4);
}

void GraphicsEngine::ReleaseTextures() {
    // The vertex array is unbound before it is deleted.
    if (vertexArray) {
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vertexArray);
    }
    if (vertex2DBuffer) glDeleteBuffers(1, &vertex2DBuffer);
    if (index2DBuffer) glDeleteBuffers(1, &index2DBuffer);
    // Zeroed, so a repeated call deletes nothing and InitTextures starts from empty.
    vertexArray = vertex2DBuffer = index2DBuffer = 0;
}

void GraphicsEngine::Reset() {
    // The effect's cached state is dropped first, then the windows and triple buffers are lost and
    // reset in that order, and only then is the quad geometry made again.
    pShader[SHADER_FX].InvalidateState();
    guiManager.OnLostDevice();
    TripleBuffer::OnLost();
    guiManager.OnReset();
    TripleBuffer::OnReset();
    InitTextures();
}
