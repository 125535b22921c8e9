// The renderer's one engine, and the conversions between the pointer's
// pixels and game units. What the engine does is a file each (see
// GraphicsEngine.h).
#include "platform/graphics/GraphicsEngine.h"

#include <cctype>
#include <cmath>

#include "framework/Options.h"

GraphicsEngine graphicsEngine;

GameArea (*GraphicsEngine::currentGameArea)() = &GraphicsEngine::NoGameArea;

static_assert(sizeof(GraphicsEngine::QuadVertex) == 28);

GraphicsEngine::~GraphicsEngine() {
    if (renderThread.joinable()) renderThread.detach();
}

// ---------------------------------------------------------------- the game's coordinates

GameArea GraphicsEngine::NoGameArea() { return GameArea{}; }

void GraphicsEngine::ScreenToGame(const GameArea& a, int px, int py, float& gx, float& gy) {
    const float w = static_cast<float>(a.width);
    const float h = static_cast<float>(a.height);
    if (a.width <= 0 || a.height <= 0 || a.aspect <= 0.0f) {
        gx = gy = 0.0f;
        return;
    }
    const float s = (w / h <= a.aspect) ? w / a.aspect : h;
    // The area's centre is taken on a whole pixel (the lower of the two
    // middles of an odd size), here and in GameToScreen, so that every pixel
    // comes back as itself; half a pixel is below what a pointer points at.
    gx = static_cast<float>(px - a.width / 2 - a.left) / s;   // NOLINT(bugprone-integer-division)
    gy = static_cast<float>(py - a.height / 2 - a.top) / -s;  // NOLINT(bugprone-integer-division)
}

void GraphicsEngine::GameToScreen(const GameArea& a, float gx, float gy, int& px, int& py) {
    const float w = static_cast<float>(a.width);
    const float h = static_cast<float>(a.height);
    if (a.width <= 0 || a.height <= 0 || a.aspect <= 0.0f) {
        px = a.left;
        py = a.top;
        return;
    }
    const float s = (w / h <= a.aspect) ? w / a.aspect : h;
    // The centre on a whole pixel, as in ScreenToGame; the nearest pixel on
    // either side of it (a point left of or above the area included).
    // NOLINTNEXTLINE(bugprone-integer-division)
    px = static_cast<int>(std::lround(s * gx + static_cast<float>(a.width / 2 + a.left)));
    // NOLINTNEXTLINE(bugprone-integer-division)
    py = static_cast<int>(std::lround(static_cast<float>(a.height / 2) - s * gy + static_cast<float>(a.top)));
}

void GraphicsEngine::ScreenToGame(int px, int py, float& gx, float& gy) const {
    ScreenToGame(currentGameArea(), px, py, gx, gy);
}

void GraphicsEngine::GameToScreen(float gx, float gy, int& px, int& py) const {
    GameToScreen(currentGameArea(), gx, gy, px, py);
}

void GraphicsEngine::ToggleFullscreen(Object*) { OptionsTable.fullScreen = OptionsTable.fullScreen ? 0 : 1; }

bool GraphicsEngine::FileIsType(const std::string& path, std::string& base, const char* extension) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    base = path.substr(0, dot);
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == extension;
}

void ConvertFromPixelsToFloat(int px, int py, float& x, float& y) {
    ConvertFromPixelsToFloat(px, x);
    ConvertFromPixelsToFloat(py, y);
}

void ConvertFromFloatToPixels(float x, float y, int& px, int& py) {
    ConvertFromFloatToPixels(x, px);
    ConvertFromFloatToPixels(y, py);
}

void ConvertFromPixelsToFloat(int p, float& x) {
    const int height = GraphicsEngine::currentGameArea().renderHeight;
    x = height > 0 ? static_cast<float>(p) / static_cast<float>(height) : 0.0f;
}

void ConvertFromFloatToPixels(float x, int& p) {
    const int height = GraphicsEngine::currentGameArea().renderHeight;
    p = static_cast<int>(std::lround(x * static_cast<float>(height)));
}
