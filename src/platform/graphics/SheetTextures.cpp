// Textures and sheets: every sprite sheet a texture record from the sheet
// data, its pixels decoded and uploaded with its mip levels when it is first
// wanted (or at the latest when it is first drawn), and textures made from
// pixels in memory.
#include <memory>

#include "framework/Resources.h"
#include "platform/graphics/Cover.h"
#include "platform/graphics/GLTexture.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/SheetData.h"

void GraphicsEngine::LoadTextures() {
    if (!HasInternalResource(kSheetDataResource)) return;
    // Every sheet becomes a texture with a full mip chain when it is first
    // wanted, its mip levels made as it was decoded.
    LoadSheetData([](int, const SheetImage& image, GLTexture& texture) {
        if (!UploadGLTexture(texture, image.rgba.data(), true, &image.mipLevels)) return false;
        // A tiled picture drawn across the window is drawn only over the rows
        // that can show anything, and its quads leave out what their opaque
        // parts hide.
        texture.visibleV0 = image.visibleV0;
        texture.visibleV1 = image.visibleV1;
        texture.opaqueParts = image.opaqueParts;
        return true;
    });
    WantEverydaySheets();
}

void GraphicsEngine::FreeTextures() { ReleaseSheetTextures(); }

int GraphicsEngine::LoadWanted() { return LoadWantedSheets(); }

int GraphicsEngine::LoadReady() { return LoadReadySheets(); }

void GraphicsEngine::LoadPending(GLTexture* texture) { LoadSheet(texture->sheet); }

void GraphicsEngine::KnowOpaqueParts(GLTexture* texture, int width, int height, const void* rgba) {
    if (!texture || !rgba) return;
    texture->opaqueParts = std::make_shared<const OpaqueBlocks>(width, height, static_cast<const unsigned char*>(rgba));
}

GLTexture* GraphicsEngine::CreateTexture(int width, int height, const void* rgba, bool mipmaps) {
    return CreateGLTexture(width, height, rgba, mipmaps);
}
