#include "objects/PlayerTrail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/Buffer.h"

namespace ObjectData::Player {

namespace {

constexpr float kLaidAlpha = 0.3f;
// A part whose last entry lies this close to where the part was at the end
// of the last frame goes on from it.
constexpr float kSamePlace = 1e-4f;
// How strongly sparks laid along a way cover its middle line, for each unit
// of their number along it, in half-sizes of the spark: the spark picture's
// alpha summed along a line through its centre.
constexpr float kSparkAcross = 1.074f;
// Sparks are laid 1 + trunc(16 L) along a way of length L in one frame: so
// many a unit, piling up on a way shorter than a 32nd of a unit (a part that
// hardly moves leaves one round spot, which the ribbon's round ends draw).
constexpr float kSparksPerUnit = 16.0f;
constexpr float kShortestWay = 1.0f / 32.0f;

void Lay(Variables& v, int part, std::uint32_t k, const D3DXVECTOR3& at, const D3DXVECTOR2& size, float alpha) {
    const int i = TrailSlot(part, k);
    v.trailPosition[i] = at;
    v.trailSize[i] = size;
    v.trailAlpha[i] = alpha;
}

// One entry of a ribbon being drawn, oldest first.
struct Point {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float halfWidth = 0.0f, halfHeight = 0.0f;  // the spark's half-size
    float alpha = 0.0f;                         // its strength
    float way = 0.0f;                           // the length of the way in (from the point before)
    float wx = 1.0f, wy = 0.0f;                 // the way in (unit)
    std::uint32_t colour = 0;
    // The ribbon's edges here: the left of the quad that ends here and of
    // the one that starts here (the same but at a sharp turn), and half the
    // ribbon's width along each.
    float inX = 0.0f, inY = 1.0f, outX = 0.0f, outY = 1.0f;
    float acrossIn = 0.0f, acrossOut = 0.0f;
    bool corner = false;
};

float Extent(const Point& p, float ux, float uy) {
    return std::sqrt(p.halfWidth * p.halfWidth * ux * ux + p.halfHeight * p.halfHeight * uy * uy);
}

float Distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Each point's way in and its length: a step of no length takes its
// neighbour's direction, and a ribbon that does not move at all points
// along x.
void FindWays(std::vector<Point>& run) {
    int firstStep = -1;
    for (std::size_t i = 1; i < run.size(); ++i) {
        run[i].way = Distance(run[i - 1], run[i]);
        if (run[i].way > 1e-6f) {
            run[i].wx = (run[i].x - run[i - 1].x) / run[i].way;
            run[i].wy = (run[i].y - run[i - 1].y) / run[i].way;
            if (firstStep < 0) firstStep = static_cast<int>(i);
        } else {
            run[i].wx = run[i - 1].wx;
            run[i].wy = run[i - 1].wy;
        }
    }
    for (int i = 0; i < firstStep; ++i) {
        run[static_cast<std::size_t>(i)].wx = run[static_cast<std::size_t>(firstStep)].wx;
        run[static_cast<std::size_t>(i)].wy = run[static_cast<std::size_t>(firstStep)].wy;
    }
}

// Each point's tint: the sparks laid on the way of its frame (the first
// point: of the next frame) cover the ribbon's middle line this strongly.
// A lone point is one spark.
void Tint(std::vector<Point>& run, std::uint32_t rgb) {
    FindWays(run);
    for (std::size_t i = 0; i < run.size(); ++i) {
        Point& p = run[i];
        float alpha = p.alpha;
        if (run.size() > 1) {
            const float way = run[i > 0 ? i : 1].way;
            const float sparks = 1.0f + std::floor(kSparksPerUnit * way);
            const float depth = p.alpha * sparks / std::max(way, kShortestWay) * Extent(p, p.wx, p.wy) * kSparkAcross;
            alpha = 1.0f - std::exp(-depth);
        }
        p.colour = static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | rgb;
    }
}

// Keeps the points at least half a spark's width apart (and the ends), so
// that no quad is much shorter than the ribbon is wide and a bend folds no
// quad over.
void Thin(const std::vector<Point>& run, std::vector<Point>& kept) {
    kept.clear();
    for (std::size_t i = 0; i < run.size(); ++i) {
        const Point& p = run[i];
        if (!kept.empty() && i + 1 < run.size() &&
            Distance(kept.back(), p) < std::min(kept.back().halfWidth, kept.back().halfHeight))
            continue;
        kept.push_back(p);
    }
}

// The ribbon's edges at each point: across the middle of the turn, or at a
// turn too sharp for that (the inner edge would run backwards), square to
// each way with a round piece filling the outside of the turn.
void FindEdges(std::vector<Point>& run) {
    FindWays(run);
    for (std::size_t i = 0; i < run.size(); ++i) {
        Point& p = run[i];
        const Point& next = run[i + 1 < run.size() ? i + 1 : i];
        const float inX = i > 0 ? p.wx : next.wx, inY = i > 0 ? p.wy : next.wy;
        const float outX = i + 1 < run.size() ? next.wx : inX, outY = i + 1 < run.size() ? next.wy : inY;
        p.inX = -inY;
        p.inY = inX;
        p.outX = -outY;
        p.outY = outX;
        const float turn = std::clamp(inX * outX + inY * outY, -1.0f, 1.0f);
        const float halfTurnTan = turn > -0.999f ? std::sqrt((1.0f - turn) / (1.0f + turn)) : 1e6f;
        const float shortest = std::min(i > 0 ? p.way : next.way, i + 1 < run.size() ? next.way : p.way);
        p.corner = i > 0 && i + 1 < run.size() && Extent(p, p.inX, p.inY) * halfTurnTan > 0.5f * shortest;
        if (!p.corner) {
            const float mx = p.inX + p.outX, my = p.inY + p.outY, length = std::hypot(mx, my);
            p.inX = p.outX = mx / length;
            p.inY = p.outY = my / length;
        }
        p.acrossIn = Extent(p, p.inX, p.inY);
        p.acrossOut = Extent(p, p.outX, p.outY);
    }
}

StripCorner At(const Point& p, float x, float y, float u, float v) { return {x, y, u, v, p.colour}; }

// A point whose tint is under this alpha (1.6 %) changes no pixel by more
// than four steps in 255: the faded tail of a ribbon, which is left out.
constexpr std::uint32_t kFaintest = 4;

bool Shows(const Point& p) { return (p.colour >> 24) >= kFaintest; }

void Push(std::vector<StripCorner>& to, const StripCorner (&quad)[4]) { to.insert(to.end(), quad, quad + 4); }

// The round outside of a sharp turn at p: a fan of the spark's picture from
// its middle out to its rim, from the end of the way in to the start of the
// way out.
void PushTurn(std::vector<StripCorner>& to, const Point& p) {
    const float side = p.inX * p.outY - p.inY * p.outX > 0.0f ? -1.0f : 1.0f;  // the outside: right of a left turn
    const float from = std::atan2(side * p.inY, side * p.inX);
    float sweep = std::atan2(side * p.outY, side * p.outX) - from;
    if (sweep > 3.14159265f) sweep -= 6.28318531f;
    if (sweep < -3.14159265f) sweep += 6.28318531f;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 0.5f)));
    // The picture is round: its rim in the direction (c, s) of the level is
    // read at that direction from its middle, measured from the way in.
    const float wx = p.inY, wy = -p.inX;
    auto rim = [&](int k) {
        const float t = static_cast<float>(k) / static_cast<float>(pieces);
        const float c = std::cos(from + sweep * t), s = std::sin(from + sweep * t);
        const float across = p.acrossIn + (p.acrossOut - p.acrossIn) * t;
        return At(p, p.x + c * across, p.y + s * across, 0.5f + 0.5f * (c * wx + s * wy),
                  0.5f - 0.5f * (c * p.inX + s * p.inY));
    };
    const StripCorner middle = At(p, p.x, p.y, 0.5f, 0.5f);
    for (int k = 0; k < pieces; ++k) Push(to, {middle, middle, rim(k), rim(k + 1)});
}

// Whether a run has hardly moved: its sparks lie on one another.
bool Piled(const std::vector<Point>& run) {
    const Point& head = run.back();
    const float reach = 0.5f * std::min(head.halfWidth, head.halfHeight);
    return std::all_of(run.begin(), run.end(), [&](const Point& p) { return Distance(p, head) < reach; });
}

// A piled run as one round spot where it is now, as strong as its sparks
// (one a frame) on one another.
void QueueSpot(const std::vector<Point>& run, std::uint32_t rgb, const Frame& spark, Buffer& buffer) {
    float depth = 0.0f;
    for (const Point& p : run) depth += p.alpha;
    Point head = run.back();
    head.colour = static_cast<std::uint32_t>((1.0f - std::exp(-depth)) * 255.0f) << 24 | rgb;
    if (!Shows(head)) return;
    const float w = head.halfWidth, h = head.halfHeight;
    const StripCorner corners[4] = {
        At(head, head.x - w, head.y + h, 0.0f, 0.0f), At(head, head.x - w, head.y - h, 0.0f, 1.0f),
        At(head, head.x + w, head.y + h, 1.0f, 0.0f), At(head, head.x + w, head.y - h, 1.0f, 1.0f)};
    buffer.AddStrip(head.z - 0.01f, spark, corners, 1);
}

// A run of entries as one strip: a half spark rounding each end, and between
// them a quad from each point to the next across the spark's middle column,
// leaving out what has faded to nothing.
void QueueRun(const std::vector<Point>& run, std::uint32_t rgb, const Frame& spark, Buffer& buffer) {
    if (run.empty()) return;
    if (Piled(run)) {
        QueueSpot(run, rgb, spark, buffer);
        return;
    }
    thread_local std::vector<Point> tinted, kept;
    thread_local std::vector<StripCorner> corners;
    tinted = run;
    Tint(tinted, rgb);
    Thin(tinted, kept);
    FindEdges(kept);
    corners.clear();
    auto edge = [](const Point& p, float ahead, float side, bool out, float u, float v) {
        const float nx = out ? p.outX : p.inX, ny = out ? p.outY : p.inY, across = out ? p.acrossOut : p.acrossIn;
        const float along = Extent(p, p.wx, p.wy);
        return At(p, p.x + ahead * ny * along + side * nx * across, p.y - ahead * nx * along + side * ny * across, u,
                  v);
    };
    const Point& tail = kept.front();
    if (Shows(tail))
        Push(corners, {edge(tail, -1.0f, 1.0f, true, 0.0f, 0.0f), edge(tail, -1.0f, -1.0f, true, 0.0f, 1.0f),
                       edge(tail, 0.0f, 1.0f, true, 0.5f, 0.0f), edge(tail, 0.0f, -1.0f, true, 0.5f, 1.0f)});
    for (std::size_t i = 1; i < kept.size(); ++i) {
        const Point &a = kept[i - 1], &b = kept[i];
        if (Shows(a) || Shows(b))
            Push(corners, {edge(a, 0.0f, 1.0f, true, 0.5f, 0.0f), edge(a, 0.0f, -1.0f, true, 0.5f, 1.0f),
                           edge(b, 0.0f, 1.0f, false, 0.5f, 0.0f), edge(b, 0.0f, -1.0f, false, 0.5f, 1.0f)});
        if (b.corner && Shows(b)) PushTurn(corners, b);
    }
    const Point& head = kept.back();
    if (Shows(head))
        Push(corners, {edge(head, 0.0f, 1.0f, false, 0.5f, 0.0f), edge(head, 0.0f, -1.0f, false, 0.5f, 1.0f),
                       edge(head, 1.0f, 1.0f, false, 1.0f, 0.0f), edge(head, 1.0f, -1.0f, false, 1.0f, 1.0f)});
    if (!corners.empty()) buffer.AddStrip(head.z - 0.01f, spark, corners.data(), corners.size() / 4);
}

}  // namespace

int TrailSlot(int part, std::uint32_t k) {
    return part * kTrailPartLength + static_cast<int>(k % static_cast<std::uint32_t>(kTrailPartLength));
}

void LayTrail(Variables& v, const D3DXVECTOR3 (&before)[kTrailParts], const D3DXVECTOR3 (&now)[kTrailParts],
              const D3DXVECTOR2 (&size)[kTrailParts]) {
    for (int i = 0; i < kTrailLength; ++i) {
        if (v.trailAlpha[i] <= kTrailAlive) continue;
        v.trailAlpha[i] *= 0.88f;
        v.trailSize[i].x *= 0.95f;
        v.trailSize[i].y *= 0.95f;
    }
    if (!(v.spdBoost > 0.0f)) return;
    auto k = static_cast<std::uint32_t>(v.trailCurrent);
    // The ribbons go on from their last entries only when every part is
    // still where its ribbon ends (no pause in the boost, no jump).
    bool goesOn = k > 0;
    for (int p = 0; p < kTrailParts && goesOn; ++p) {
        const int last = TrailSlot(p, k - 1);
        goesOn = v.trailAlpha[last] > kTrailAlive && std::fabs(v.trailPosition[last].x - before[p].x) <= kSamePlace &&
                 std::fabs(v.trailPosition[last].y - before[p].y) <= kSamePlace;
    }
    if (!goesOn) {
        // A cut, then where the part was: the way of this frame starts there.
        for (int p = 0; p < kTrailParts; ++p) {
            const D3DXVECTOR3 from(before[p].x, before[p].y, now[p].z);
            Lay(v, p, k, from, size[p], 0.0f);
            Lay(v, p, k + 1, from, size[p], kLaidAlpha);
        }
        k += 2;
    }
    for (int p = 0; p < kTrailParts; ++p) Lay(v, p, k, now[p], size[p], kLaidAlpha);
    v.trailCurrent = static_cast<std::int32_t>(k + 1);
}

void QueueTrail(const Variables& v, const Frame& spark, Buffer& buffer) {
    const std::uint32_t rgb = v.playerColor & 0x00FFFFFFu;
    const auto laid = static_cast<std::uint32_t>(v.trailCurrent);
    const auto length = static_cast<std::uint32_t>(kTrailPartLength);
    const std::uint32_t first = laid > length ? laid - length : 0;
    thread_local std::vector<Point> run;
    for (int part = 0; part < kTrailParts; ++part) {
        run.clear();
        for (std::uint32_t k = first; k < laid; ++k) {
            const int i = TrailSlot(part, k);
            if (!(v.trailAlpha[i] > kTrailAlive)) {
                QueueRun(run, rgb, spark, buffer);
                run.clear();
                continue;
            }
            Point p;
            p.x = v.trailPosition[i].x;
            p.y = v.trailPosition[i].y;
            p.z = v.trailPosition[i].z;
            p.halfWidth = 0.5f * v.trailSize[i].x;
            p.halfHeight = 0.5f * v.trailSize[i].y;
            p.alpha = v.trailAlpha[i];
            run.push_back(p);
        }
        QueueRun(run, rgb, spark, buffer);
    }
}

}  // namespace ObjectData::Player
