// A play level as the game draws it: a 200 by 27 grid (the built-in levels'
// size) with grass, dirt, spikes and breakable blocks, 16 players with their
// trails (boosted) or without (calm) and their paint, the night-sky strips,
// the sky, the HUD moon and its stars, through the real drawing objects and
// renderer at 1280x720. Prints quads and draw calls per frame, the game
// thread's queueing time, the render time per frame next to its target and
// the render thread's own share of it.
//
// The game's side queues 40 frames once; every row draws those same frames
// again, and each round draws them under every row in turn, so the rows
// differ only in the saving they leave out.
//
// First it puts the frame beside a yardstick measured in the same rounds:
// eight alpha-blended quads each over the whole window, each the least such a
// quad costs (a white texel, see-through), and the
// same frame with 0, 4 and 8 of the players in view, which shows the cost
// each player adds and how far the frame's cost strays from a straight line
// through those.
//
// With "lists", it prints instead what each draw list of the frame costs:
// the frame timed with that one list left out, beside the whole frame.
//
// With "row N" it times row N alone, without the yardstick (for a profiler).
//
//   bench_render_level [calm] [lists] [row N]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameTiming.h"
#include "HeadlessGL.h"
#include "ListCosts.h"
#include "LoadAverage.h"
#include "Scenes.h"

namespace {

using namespace scenes;

// The frames with 0, 4 and 8 of the 16 players in view.
constexpr int kFewer = 3;
constexpr std::size_t kInView[kFewer] = {0, 4, 8};
constexpr int kYardstickFills = 8;

// The frame against eight full-window fills, and by the players in view, all
// timed in the same rounds, rows in turn; every saving as drawn.
void Yardstick(const Recording& all, const Recording (&fewer)[kFewer], TripleBuffer& view, bool calm, int frames,
               int rounds, int warm) {
    const Fills fills(kYardstickFills);
    std::size_t row = 0;
    const std::vector<timing::Figures> figures = timing::MeasureRows(
        2 + kFewer,
        [&](std::size_t r) {
            graphicsEngine.savings = {};
            row = r;
        },
        [&](int k) {
            if (row == 0)
                fills.Replay(view);
            else if (row == 1)
                all.Replay(static_cast<std::size_t>(k), view);
            else
                fewer[row - 2].Replay(static_cast<std::size_t>(k), view);
        },
        warm, rounds, frames);
    const double frame = figures[1].wallMs, yard = figures[0].wallMs;
    std::printf(
        "16 %s players: %.2f ms; %d full-window fills (a white texel, see-through): %.2f ms; ratio %.2f   target at "
        "most 1 (%s)\n",
        calm ? "calm" : "boosted", frame, kYardstickFills, yard, yard > 0.0 ? frame / yard : 0.0,
        bench::LoadLine().c_str());
    std::printf("processor time: frame %.2f ms, fills %.2f ms; the render thread's own %.2f ms, the fills' %.2f ms\n",
                figures[1].processMs, figures[0].processMs, figures[1].threadMs, figures[0].threadMs);
    std::printf("a frame: %.1f draws, %.1f target switches; the fills: %.1f draws, %.1f target switches\n",
                figures[1].draws, figures[1].switches, figures[0].draws, figures[0].switches);
    // The straight line through (players, ms) that fits best, and how far
    // the frame strays from it.
    const double players[1 + kFewer] = {0, 4, 8, 16};
    const double ms[1 + kFewer] = {figures[2].wallMs, figures[3].wallMs, figures[4].wallMs, frame};
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i <= kFewer; ++i) {
        sx += players[i];
        sy += ms[i];
        sxx += players[i] * players[i];
        sxy += players[i] * ms[i];
    }
    const double n = 1 + kFewer;
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), base = (sy - slope * sx) / n;
    double stray = 0.0;
    for (int i = 0; i <= kFewer; ++i) stray = std::max(stray, std::fabs(ms[i] - (base + slope * players[i])));
    std::printf("players in view: 0: %.2f ms, 4: %.2f ms, 8: %.2f ms, 16: %.2f ms\n", ms[0], ms[1], ms[2], ms[3]);
    std::printf("each player adds %.3f ms (%.2f of a full-window fill) to %.2f ms; at most %.2f ms off that line\n",
                slope, yard > 0.0 ? slope * kYardstickFills / yard : 0.0, base, stray);
}

}  // namespace

int main(int argc, char** argv) {
    bool calm = false, lists = false;
    int only = -1;
    for (int i = 1; i < argc; ++i) {
        calm = calm || std::string(argv[i]) == "calm";
        lists = lists || std::string(argv[i]) == "lists";
        if (std::string(argv[i]) == "row" && i + 1 < argc) only = std::atoi(argv[++i]);
    }
    HeadlessGL gl;
    if (!gl.Open(graphicsEngine, kWidth, kHeight, true)) return 1;
    {
        constexpr int kWarm = 20, kFrames = 40, kRounds = 7, kRowWarm = 4;
        PlayScene scene(calm);
        Recording recording;
        // The same frames with fewer players in view.
        Recording fewer[kFewer];
        double queueMs = 0.0;
        std::size_t quads = 0;
        for (int f = 0; f < kWarm + kFrames; ++f) {
            const auto q0 = std::chrono::steady_clock::now();
            const std::size_t n = scene.Queue(f);
            const auto q1 = std::chrono::steady_clock::now();
            if (f < kWarm) continue;
            queueMs += std::chrono::duration<double, std::milli>(q1 - q0).count();
            quads += n;
            recording.Add(scene.LastFrame());
            for (int k = 0; k < kFewer; ++k) {
                scene.Draw(kInView[k]);
                fewer[k].Add(scene.LastFrame());
            }
        }
        if (lists) {
            listcosts::Print(recording, *scene.view.position, kFrames, 3, kRowWarm);
            graphicsEngine.savings = {};
            gl.Close();
            return 0;
        }
        std::printf(
            "play level 200x27, 16 %s players, night-sky strips, sky, HUD moon and stars, %dx%d, %zu quads drawn "
            "a frame (a ribbon counts as its quads)\n",
            calm ? "calm" : "boosted (trails)", kWidth, kHeight, quads / kFrames);
        // A row alone is for a profiler: the yardstick's rounds would only
        // blur its picture.
        if (only < 0) Yardstick(recording, fewer, *scene.view.position, calm, kFrames, kRounds, kRowWarm);
        std::printf(
            "the same %d frames under each row, %d rounds (rows in turn), median (best-worst round);\n"
            "processor = every thread's time (%s)\n",
            kFrames, kRounds, bench::LoadLine().c_str());
        std::printf("%-28s quads  draws  switches  game ms  render ms (best-worst)  target   thread ms  processor ms\n",
                    "");
        // Each saving turned over alone shows what it saves.
        struct Row {
            const char* name;
            void (*off)(GraphicsEngine::Savings&);
        };
        const Row rows[] = {
            {"as drawn", [](GraphicsEngine::Savings&) {}},
            {"without fitting quads", [](GraphicsEngine::Savings& s) { s.fitQuads = false; }},
            {"without small light", [](GraphicsEngine::Savings& s) { s.smallLight = false; }},
            {"with light at half size", [](GraphicsEngine::Savings& s) { s.lightDivisor = 2; }},
            {"without skipping layers", [](GraphicsEngine::Savings& s) { s.skipUnreadLayers = false; }},
            {"with strips in one pass", [](GraphicsEngine::Savings& s) { s.stackStrips = true; }},
            {"without skipping covered", [](GraphicsEngine::Savings& s) { s.skipCovered = false; }},
            {"with 8-pixel cover cells", [](GraphicsEngine::Savings& s) { s.coverCell = 8; }},
            {"with 32-pixel cover cells", [](GraphicsEngine::Savings& s) { s.coverCell = 32; }},
            {"with both as before (8, half)", timing::CellsAndLightAsBefore},
            {"without skipping clear parts", [](GraphicsEngine::Savings& s) { s.skipClear = false; }},
            {"without waiting for layers", [](GraphicsEngine::Savings& s) { s.waitForLayers = false; }},
            {"with depth always written", [](GraphicsEngine::Savings& s) { s.depthOnlyWhenRead = false; }},
            {"without either", [](GraphicsEngine::Savings& s) { s.skipCovered = s.skipClear = false; }},
            {"without any of them",
             [](GraphicsEngine::Savings& s) {
                 s.fitQuads = s.smallLight = s.skipUnreadLayers = s.stackStrips = s.skipCovered = s.skipClear =
                     s.waitForLayers = s.depthOnlyWhenRead = false;
             }},
        };
        constexpr std::size_t kRows = sizeof rows / sizeof rows[0];
        const bool one = only >= 0 && only < static_cast<int>(kRows);
        const std::vector<timing::Figures> figures = timing::MeasureRows(
            one ? 1 : kRows,
            [&](std::size_t row) {
                graphicsEngine.savings = {};
                rows[one ? static_cast<std::size_t>(only) : row].off(graphicsEngine.savings);
            },
            [&](int k) { recording.Replay(static_cast<std::size_t>(k), *scene.view.position); }, kRowWarm, kRounds,
            kFrames);
        for (std::size_t row = 0; row < figures.size(); ++row) {
            const timing::Figures& fig = figures[row];
            const std::size_t shown = one ? static_cast<std::size_t>(only) : row;
            std::printf("%-28s %5zu  %5.1f  %8.1f  %7.2f  %6.2f (%6.2f-%6.2f)  %-7s  %9.2f  %12.2f\n", rows[shown].name,
                        quads / kFrames, fig.draws, fig.switches, queueMs / kFrames, fig.wallMs, fig.wallMinMs,
                        fig.wallMaxMs, calm || shown != 0 ? "" : "< 16 ms", fig.threadMs, fig.processMs);
        }
        graphicsEngine.savings = {};
    }
    gl.Close();
    return 0;
}
