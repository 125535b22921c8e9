/*
 * Finds drawn things in a grabbed screen, using boxes and their arithmetic, pixel tests built as
 * closures, and Picture's scans over a box. Each scan first intersects the asked box with Whole(),
 * so a box partly or wholly off the picture may be passed, and an empty intersection gives an
 * empty or zero result. At returns black for any point outside. Regions is an 8-neighbour flood
 * fill whose results Column filters and sorts. PictureInside strips frame colours from a window's
 * box by majority votes per column and row.
 */
#include "support/ScreenPicture.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "support/PngFile.h"

namespace desktop {

// AtX and AtY truncate toward zero, and both ends are measured from this box's own left and top.
// For a box at left 0 and 100 wide, Within(0.25, 0, 0.75, 1) gives left 25 and width 50.
Box Box::Within(double x0, double y0, double x1, double y1) const {
    const int l = AtX(x0), t = AtY(y0);
    return Box{l, t, AtX(x1) - l, AtY(y1) - t};
}

// Boxes that only touch, or do not overlap at all, give an all-zero box. For example, {0,0,10,10}
// and {10,0,5,5} give r = 10 = l, so the result is Box{}.
Box Box::Intersect(const Box& other) const {
    const int l = std::max(left, other.left), t = std::max(top, other.top);
    const int r = std::min(Right(), other.Right()), b = std::min(Bottom(), other.Bottom());
    if (r <= l || b <= t) return Box{};
    return Box{l, t, r - l, b - t};
}

std::string Describe(const Box& box) {
    return std::to_string(box.width) + "x" + std::to_string(box.height) + " at (" + std::to_string(box.left) + ", " +
           std::to_string(box.top) + ")";
}

PixelTest ExactColour(Rgb colour) {
    return [colour](Rgb p) { return p == colour; };
}

PixelTest NearColour(Rgb colour, int tolerance) {
    return [colour, tolerance](Rgb p) {
        return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
               std::abs(p.b - colour.b) <= tolerance;
    };
}

PixelTest NotTest(PixelTest test) {
    return [test = std::move(test)](Rgb p) { return !test(p); };
}

PixelTest PaleAtLeast(int least) {
    return [least](Rgb p) { return p.r >= least && p.g >= least && p.b >= least; };
}

// A pixel vector whose size is not w*h leaves the picture 0 by 0, so At returns black everywhere
// and every scan finds nothing.
Picture::Picture(int w, int h, std::vector<std::uint32_t> data) : width(w), height(h), pixels(std::move(data)) {
    if (static_cast<long long>(pixels.size()) != static_cast<long long>(w) * h) width = height = 0;
}

Rgb Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{};
    // Pixels are stored as 0x00RRGGBB, so 0x00FF8000 reads as r 255, g 128, b 0.
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
}

Box Picture::Bounds(const PixelTest& test, const Box& within) const {
    const Box area = within.Intersect(Whole());
    int l = area.Right(), t = area.Bottom(), r = area.left - 1, b = area.top - 1;
    for (int y = area.top; y < area.Bottom(); ++y)
        for (int x = area.left; x < area.Right(); ++x)
            if (test(At(x, y))) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    if (r < l) return Box{};
    return Box{l, t, r - l + 1, b - t + 1};
}

std::vector<Box> Picture::Column(const PixelTest& test, const Box& within, int minPixels, int minWidth, int minHeight,
                                 std::size_t count) const {
    std::vector<Box> boxes;
    // The size filter compares strictly, so a region exactly minWidth wide or minHeight high is
    // dropped.
    for (const Region& region : Regions(test, within, minPixels))
        if (region.box.width > minWidth && region.box.height > minHeight) boxes.push_back(region.box);
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
    // A wrong number of regions gives an empty vector rather than a partial list.
    if (boxes.size() != count) boxes.clear();
    return boxes;
}

std::vector<Picture::Region> Picture::Regions(const PixelTest& test, const Box& within, int minPixels) const {
    const Box area = within.Intersect(Whole());
    std::vector<Region> found;
    if (area.Empty()) return found;
    const int w = area.width, h = area.height;
    std::vector<std::uint8_t> state(static_cast<std::size_t>(w) * h, 0);  // 0 unseen, 1 no, 2 taken
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            state[static_cast<std::size_t>(y) * w + x] = test(At(area.left + x, area.top + y)) ? 0 : 1;
    std::deque<std::pair<int, int>> queue;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (state[static_cast<std::size_t>(y) * w + x] != 0) continue;
            Region region;
            int l = x, r = x, t = y, b = y;
            // A pixel is marked taken when it is queued, not when it is popped, so no pixel enters
            // the queue twice and the pixel count stays exact.
            state[static_cast<std::size_t>(y) * w + x] = 2;
            queue.emplace_back(x, y);
            while (!queue.empty()) {
                auto [cx, cy] = queue.front();
                queue.pop_front();
                ++region.pixels;
                l = std::min(l, cx);
                r = std::max(r, cx);
                t = std::min(t, cy);
                b = std::max(b, cy);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        std::uint8_t& s = state[static_cast<std::size_t>(ny) * w + nx];
                        if (s != 0) continue;
                        s = 2;
                        queue.emplace_back(nx, ny);
                    }
            }
            // Small regions are still filled and marked before they are dropped, so their pixels
            // never seed another region.
            if (region.pixels < minPixels) continue;
            region.box = Box{area.left + l, area.top + t, r - l + 1, b - t + 1};
            found.push_back(region);
        }
    std::sort(found.begin(), found.end(), [](const Region& a, const Region& b) { return a.pixels > b.pixels; });
    return found;
}

int Picture::Count(const PixelTest& test, const Box& within) const {
    const Box area = within.Intersect(Whole());
    int count = 0;
    for (int y = area.top; y < area.Bottom(); ++y)
        for (int x = area.left; x < area.Right(); ++x)
            if (test(At(x, y))) ++count;
    return count;
}

double Picture::Share(const PixelTest& test, const Box& within) const {
    const Box area = within.Intersect(Whole());
    if (area.Empty()) return 0.0;
    // Count receives the already clipped area, so its own intersect changes nothing. For example,
    // 30 matches in a 10 by 10 box give 0.3.
    return static_cast<double>(Count(test, area)) / (static_cast<double>(area.width) * area.height);
}

double Picture::Difference(const Picture& other, const Box& within) const {
    if (other.width != width || other.height != height) return 255.0;
    const Box area = within.Intersect(Whole());
    if (area.Empty()) return 0.0;
    double sum = 0.0;
    for (int y = area.top; y < area.Bottom(); ++y)
        for (int x = area.left; x < area.Right(); ++x) {
            const Rgb a = At(x, y), b = other.At(x, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    // The sum over three channels per pixel is divided by 3 times the pixel count. A one-pixel box
    // that differs by 30 in red only gives 10.
    return sum / (3.0 * area.width * area.height);
}

bool Picture::WritePng(const std::string& path) const {
    if (Empty()) return false;
    // The pixels are repacked as tightly packed RGB bytes, top row first, matching three channels
    // for testsupport::WritePng.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb p = At(x, y);
            std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
        }
    return testsupport::WritePng(path, width, height, 3, rgb.data());
}

Box PictureInside(const Picture& screen, const Box& window, const std::vector<Rgb>& frame) {
    const Box area = window.Intersect(screen.Whole());
    if (area.Empty()) return Box{};
    // A pixel counts as picture unless its colour exactly equals one of the frame colours, so near
    // colours count as picture.
    auto isPicture = [&](int x, int y) {
        const Rgb p = screen.At(x, y);
        return std::find(frame.begin(), frame.end(), p) == frame.end();
    };
    // Whether most of a line's pixels between two bounds are picture.
    auto columnIsPicture = [&](int x, int from, int to) {
        int count = 0;
        for (int y = from; y < to; ++y) count += isPicture(x, y) ? 1 : 0;
        // A line needs more than 60 percent picture pixels. Across 100 rows, 61 are needed, and an
        // empty range (to == from) is never picture.
        return count * 10 > (to - from) * 6;
    };
    auto rowIsPicture = [&](int y, int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x) count += isPicture(x, y) ? 1 : 0;
        return count * 10 > (to - from) * 6;
    };
    // The columns that are picture across the given rows, then the rows that
    // are picture across those columns.
    auto columnsThenRows = [&](int rowFrom, int rowTo) {
        // The left and right edges move inward independently until a column passes. The rows are
        // then judged only across the columns found.
        int left = area.left, right = area.Right() - 1;
        while (left <= right && !columnIsPicture(left, rowFrom, rowTo)) ++left;
        while (right >= left && !columnIsPicture(right, rowFrom, rowTo)) --right;
        if (right < left) return Box{};
        int top = area.top, bottom = area.Bottom() - 1;
        while (top <= bottom && !rowIsPicture(top, left, right + 1)) ++top;
        while (bottom >= top && !rowIsPicture(bottom, left, right + 1)) --bottom;
        if (bottom < top) return Box{};
        return Box{left, top, right - left + 1, bottom - top + 1};
    };
    // Columns across the middle half of the rows, where no title lies.
    const Box found = columnsThenRows(area.AtY(0.25), area.AtY(0.75));
    if (!found.Empty()) return found;
    // A picture that fills less than that of a tall window's height (the
    // frame's colour below it): its rows across the middle half of the
    // columns first, then its columns across those rows.
    int top = area.top, bottom = area.Bottom() - 1;
    const int columnFrom = area.AtX(0.25), columnTo = area.AtX(0.75);
    while (top <= bottom && !rowIsPicture(top, columnFrom, columnTo)) ++top;
    while (bottom >= top && !rowIsPicture(bottom, columnFrom, columnTo)) --bottom;
    if (bottom < top) return Box{};
    // Columns are found again across just the rows found, so frame colour below the picture no
    // longer outvotes its columns.
    return columnsThenRows(top, bottom + 1);
}

}  // namespace desktop
