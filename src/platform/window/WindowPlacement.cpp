/*
 * Chooses where a window opened by an owner window first stands. PlaceBeside gathers candidate
 * top-left corners: four against the owner's sides, then every pairing of an x and a y edge taken
 * from the screen, the owner and each other window. It clamps each candidate into the screen and
 * scores it by the area it covers of the other windows, then by its gap from the owner. The
 * helpers are pure functions of their boxes.
 */
#include "platform/window/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace GUI {

namespace {

// The room left between two windows side by side.
constexpr int kGap = 8;

// The area two boxes share, counted in 64 bits so that the product of two wide sides cannot
// overflow; boxes that only touch share nothing. For a at 0,0 and b at 5,5, both 10 by 10, it
// gives 5 times 5, 25.
std::int64_t Overlap(const WindowBox& a, const WindowBox& b) {
    const int w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? static_cast<std::int64_t>(w) * h : 0;
}

// How far apart two boxes lie: the gaps between them across and down.
int Distance(const WindowBox& a, const WindowBox& b) {
    // Overlapping or touching boxes lie 0 apart; a box ending at x 10 and one starting at x 18
    // give dx 8.
    const int dx = std::max({0, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const int dy = std::max({0, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return dx + dy;
}

// Keeps value between low and low + length - size; when size exceeds length that upper bound falls
// below low, and max then returns low.
int Clamp(int value, int low, int length, int size) { return std::max(low, std::min(value, low + length - size)); }

}  // namespace

WindowBox PlaceBeside(const WindowBox& owner, int width, int height, const WindowBox& screen,
                      const std::vector<WindowBox>& others) {
    // Places against the owner's sides first, then against the other windows'
    // and the screen's edges.
    std::vector<std::pair<int, int>> candidates = {
        {owner.x + owner.width + kGap, owner.y},
        {owner.x, owner.y + owner.height + kGap},
        {owner.x - width - kGap, owner.y},
        {owner.x, owner.y - height - kGap},
    };
    std::vector<int> xs = {screen.x, screen.x + screen.width - width, owner.x};
    std::vector<int> ys = {screen.y, screen.y + screen.height - height, owner.y};
    for (const WindowBox& o : others) {
        xs.insert(xs.end(), {o.x + o.width + kGap, o.x - width - kGap, o.x});
        ys.insert(ys.end(), {o.y + o.height + kGap, o.y - height - kGap, o.y});
    }
    for (int x : xs)
        for (int y : ys) candidates.emplace_back(x, y);

    WindowBox best{screen.x, screen.y, width, height};
    std::int64_t bestCover = std::numeric_limits<std::int64_t>::max();
    int bestDistance = std::numeric_limits<int>::max();
    for (const auto& [cx, cy] : candidates) {
        const WindowBox box{Clamp(cx, screen.x, screen.width, width), Clamp(cy, screen.y, screen.height, height), width,
                            height};
        std::int64_t cover = 0;
        for (const WindowBox& o : others) cover += Overlap(box, o);
        const int distance = Distance(box, owner);
        // Less cover wins, then a smaller distance; strict comparisons keep the earlier of equal
        // candidates, so the owner's right side wins a full tie.
        if (cover < bestCover || (cover == bestCover && distance < bestDistance)) {
            best = box;
            bestCover = cover;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace GUI
