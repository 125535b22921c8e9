/*
 * Turns RGBA8 pixels into GL textures on the render thread and gives their names back. MakeGLName
 * is the one path for creating and uploading: with mipmaps it prefers a chain made on the
 * processor by MakeMipLevels, uploaded into storage sized for every level, and otherwise falls
 * back to a single upload plus driver generation. CreateGLTexture makes a new record around the
 * name, while UploadGLTexture swaps a fresh name into an existing record. ReleaseGLName deletes a
 * name at once on the render thread or hands it over to be deleted later. VisibleRows scans alpha
 * to find the band of rows that can show anything.
 */
#include "platform/graphics/GLTexture.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/graphics/RenderThread.h"

namespace {

// Subtracting one clears the lowest set bit, so only a single set bit leaves zero: 8 & 7 is 0,
// while 6 & 5 is 4; n > 0 rules out zero.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Half-way between two 8-bit values as a bilinear filter with 8-bit weights
// gives it: half the difference added, rounded half up.
int Halfway(int a, int b) { return a + (((b - a) * 128 + 128) >> 8); }

// Uploads a picture and the levels below it into storage made for all of
// them at once, so the driver never copies the levels together afterwards.
bool UploadMipChain(int width, int height, const unsigned char* rgba, const MipLevels& below) {
    // Storage for every level at once needs GL 4.2 or the extension; false sends the caller to the
    // glTexImage2D fallback.
    if (epoxy_gl_version() < 42 && !epoxy_has_gl_extension("GL_ARB_texture_storage")) return false;
    // Pending errors are drained so the check after glTexStorage2D sees only its own failure.
    while (glGetError() != GL_NO_ERROR) {}
    const int levels = 1 + static_cast<int>(below.size());
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
    if (glGetError() != GL_NO_ERROR) return false;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Level sizes halve and floor at 1 exactly as MakeMipLevels makes them, e.g. 8x2 gives 4x1,
    // then 2x1, then 1x1.
    for (int level = 1, w = width, h = height; level < levels; ++level) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                        below[static_cast<std::size_t>(level - 1)].data());
    }
    return true;
}

// With mipmaps, the levels below the picture made beforehand (made here when
// none are given).
GLuint MakeGLName(int width, int height, const void* rgba, bool mipmaps, const MipLevels* made) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto* pixels = static_cast<const unsigned char*>(rgba);
    MipLevels own;
    // With no pixels or no mipmaps, made may stay null; the && chain below stops before it is
    // dereferenced.
    if (mipmaps && pixels && made == nullptr) {
        own = MakeMipLevels(width, height, pixels);
        made = &own;
    }
    // An empty chain (a size that is not a power of two) or a failed storage call falls back to
    // the driver's own generation.
    if (mipmaps && pixels && !made->empty() && UploadMipChain(width, height, pixels, *made)) {
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        if (mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
        } else {
            // A single level: without this the sampler's mip filter would find
            // the texture incomplete and read black.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Any GL error still pending counts as failure: the name is deleted and 0 tells the caller
    // nothing was made.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}
}  // namespace

GLTexture* CreateGLTexture(int width, int height, const void* rgba, bool mipmaps) {
    // A size of zero or less returns null before any GL call.
    if (width <= 0 || height <= 0) return nullptr;
    const GLuint name = MakeGLName(width, height, rgba, mipmaps, nullptr);
    if (name == 0) return nullptr;
    return new GLTexture{name, width, height, mipmaps};
}

bool UploadGLTexture(GLTexture& texture, const void* rgba, bool mipmaps, const MipLevels* levels) {
    if (texture.width <= 0 || texture.height <= 0) return false;
    const GLuint name = MakeGLName(texture.width, texture.height, rgba, mipmaps, levels);
    if (name == 0) return false;
    // The new name is made before the old one is released, so a failed upload leaves the record
    // and its old name untouched.
    ReleaseGLName(texture);
    texture.name = name;
    texture.mipmapped = mipmaps;
    return true;
}

MipLevels MakeMipLevels(int width, int height, const unsigned char* rgba) {
    MipLevels below;
    if (rgba == nullptr || !PowerOfTwo(width) || !PowerOfTwo(height)) return below;
    const unsigned char* above = rgba;
    // Each pass appends one level, until 1x1. On a side already 1 the step is 0, so the neighbour
    // read is the same texel: a 4x1 level blends only pairs across.
    for (int w = width, h = height; w > 1 || h > 1;) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        const std::size_t stepX = w > 1 ? 4 : 0;                                // the right neighbour
        const std::size_t stepY = h > 1 ? static_cast<std::size_t>(w) * 4 : 0;  // the one below
        std::vector<unsigned char>& out = below.emplace_back(static_cast<std::size_t>(nw) * nh * 4);
        unsigned char* to = out.data();
        for (int y = 0; y < nh; ++y) {
            // Output row y reads source rows 2y and 2y+1, or row y alone when the height is
            // already 1.
            const unsigned char* p =
                above + static_cast<std::size_t>(h > 1 ? 2 * y : y) * static_cast<std::size_t>(w) * 4;
            for (int x = 0; x < nw; ++x, p += 2 * stepX, to += 4)
                for (std::size_t c = 0; c < 4; ++c)
                    to[c] = static_cast<unsigned char>(
                        Halfway(Halfway(p[c], p[c + stepX]), Halfway(p[c + stepY], p[c + stepY + stepX])));
        }
        // The next level is built from this one, not from the original picture.
        above = out.data();
        w = nw;
        h = nh;
    }
    return below;
}

void ReleaseGLName(GLTexture& texture) {
    if (texture.name == 0) return;
    // Off the render thread, the name goes to DeleteTextureLater, since GL names are deleted on
    // the render thread.
    if (OnRenderThread())
        glDeleteTextures(1, &texture.name);
    else
        DeleteTextureLater(texture.name);
    // Zeroed, so a second release does nothing.
    texture.name = 0;
}

void ReleaseGLTexture(GLTexture* texture) {
    if (!texture) return;
    ReleaseGLName(*texture);
    delete texture;
}

void VisibleRows(int width, int height, const unsigned char* rgba, float& v0, float& v1) {
    // Sentinels: a wholly transparent picture keeps first = height and last = -1, giving v0 = 1
    // and v1 = 0.
    int first = height, last = -1;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x)
            if (row[x * 4 + 3] != 0) {
                if (first == height) first = y;
                last = y;
                // One texel with alpha is enough to mark the row.
                break;
            }
    }
    // For example, height 4 with alpha only in rows 1 and 2 gives v0 = 0.25 and v1 = 0.75.
    v0 = height > 0 ? static_cast<float>(first) / static_cast<float>(height) : 0.0f;
    v1 = height > 0 ? static_cast<float>(last + 1) / static_cast<float>(height) : 0.0f;
}
