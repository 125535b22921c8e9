#include "platform/window/WindowGeometry.h"

#include <algorithm>

namespace GUI {

PictureRect GameAreaBox(const WindowGeometry& g) {
    if (g.fullScreen) return PictureRect{0, 0, g.width, g.height};
    return PictureRect{g.areaX, g.areaY, std::max(0, g.width - g.areaX - kFrameRight),
                       std::max(0, g.height - g.areaY - kFrameBottom)};
}

PictureRect PlacePicture(const WindowGeometry& g) {
    const PictureRect box = GameAreaBox(g);
    int w = box.width, h = box.height;
    if (box.width > 0 && box.height > 0 && g.resolution > 0.0f) {
        const float A = static_cast<float>(box.width) / static_cast<float>(box.height);
        const float r = g.resolution;
        if (r < A)
            w = static_cast<int>(static_cast<float>(box.width) * r / A);
        else
            h = static_cast<int>(static_cast<float>(box.height) * A / r);
    }
    // Centred both ways, full screen or in a frame: a tall frame has bars
    // above and below the picture, a wide one beside it.
    return PictureRect{box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

GameArea PictureArea(const WindowGeometry& g) {
    const PictureRect rect = PlacePicture(g);
    GameArea area;
    area.left = g.x + rect.x;
    area.top = g.y + rect.y;
    area.width = rect.width;
    area.height = rect.height;
    area.aspect = g.resolution;
    area.renderHeight = g.renderHeight;
    return area;
}

}  // namespace GUI
