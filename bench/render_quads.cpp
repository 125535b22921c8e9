// Render time per frame at 1280x720 on this machine's GL for N textured
// quads spread over the four layer lists and the general list, each layer
// composed over the window (the window's picture holds every quad queued),
// the draw calls each frame takes and the render thread's own share of the
// time.
//
// Then what a composed layer costs, in full-window fills: the same frames
// timed in one process, rows in turn, with the layers' quads in their layers
// and composed, with the same quads drawn straight into the window instead
// (no layer at all), and that with four full-window fills more (the least a
// quad over the window costs: a white texel, see-through). A layer's share
// of the first row's surplus over the second, against a fill's share of the
// third's, is what composing a layer costs: its clear, the change of target
// and the quad that shows it.
//
// Last, four layers holding nothing, composed: what leaving them out saves.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameTiming.h"
#include "HeadlessGL.h"
#include "LoadAverage.h"
#include "Scenes.h"

namespace {

using scenes::QuadScene;
using Lists = QuadScene::Lists;

constexpr int kLayers = 4, kFills = 4;

}  // namespace

int main() {
    using namespace scenes;
    HeadlessGL gl;
    if (!gl.Open(graphicsEngine, kWidth, kHeight, false)) return 1;
    {
        QuadScene scene;
        std::printf(
            "quads over the four layer lists and the general list, each layer composed over the window\n"
            "(median of 7 rounds of 30 frames; %s)\n",
            bench::LoadLine().c_str());
        std::printf(
            "quads  ms/frame  target   render thread ms  processor ms  draws/frame  bound(ceil(N/60)+changes)\n");
        for (int n : {0, 1000, 2000, 5000, 14000}) {
            const timing::Figures fig = timing::Measure([&](int) { scene.Queue(n, Lists::Composed); }, 5, 7, 30);
            // Runs of one texture: two in each layer list, one in the sorted
            // general list, and the four layers shown.
            const int bound = (n + kLayers + 59) / 60 + 4 * 2 + 1 + kLayers;
            std::printf("%5d  %8.2f  %-7s  %16.2f  %12.2f  %11.1f  %d\n", n, fig.wallMs, n == 2000 ? "< 6 ms" : "",
                        fig.threadMs, fig.processMs, fig.draws, bound);
        }

        // What a composed layer costs, at 2,000 quads, as drawn and with the
        // layers cleared and shown whole.
        constexpr int kQuads = 2000;
        GraphicsEngine::Savings whole;
        whole.drawnPartOnly = false;
        const GraphicsEngine::Savings settings[] = {GraphicsEngine::Savings{}, whole};
        const char* names[] = {"as drawn", "each layer cleared and shown whole"};
        constexpr std::size_t kSettings = sizeof settings / sizeof settings[0];
        std::size_t current = 0;
        const std::vector<timing::Figures> rows = timing::MeasureRows(
            2 + kSettings,
            [&](std::size_t row) {
                current = row;
                graphicsEngine.savings = row < 2 ? GraphicsEngine::Savings{} : settings[row - 2];
            },
            [&](int) {
                if (current < 2)
                    scene.Queue(kQuads, Lists::Window, current == 1 ? kFills : 0);
                else
                    scene.Queue(kQuads, Lists::Composed);
            },
            5, 7, 30);
        graphicsEngine.savings = {};
        const timing::Figures& window = rows[0];
        const double fillMs = (rows[1].wallMs - window.wallMs) / kFills;
        const double fillCpuMs = (rows[1].processMs - window.processMs) / kFills;
        std::printf("\nwhat a composed layer costs at %d quads (rows in turn, 7 rounds of 30 frames; %s)\n", kQuads,
                    bench::LoadLine().c_str());
        std::printf("%-52s %8s  %12s\n", "", "ms/frame", "processor ms");
        std::printf("%-52s %8.2f  %12.2f\n", "the layers' quads straight into the window", window.wallMs,
                    window.processMs);
        std::printf("%-52s %8.2f  %12.2f   a fill: %.2f ms (processor %.2f ms)\n",
                    "  and 4 full-window fills (a white texel, see-through)", rows[1].wallMs, rows[1].processMs, fillMs,
                    fillCpuMs);
        for (std::size_t k = 0; k < kSettings; ++k) {
            const timing::Figures& fig = rows[2 + k];
            const double layerMs = (fig.wallMs - window.wallMs) / kLayers;
            const double layerCpuMs = (fig.processMs - window.processMs) / kLayers;
            std::printf("%-52s %8.2f  %12.2f   a composed layer costs %.2f window fills (processor %.2f)%s\n",
                        (std::string("in the 4 layers, composed: ") + names[k]).c_str(), fig.wallMs, fig.processMs,
                        fillMs > 0.0 ? layerMs / fillMs : 0.0, fillCpuMs > 0.0 ? layerCpuMs / fillCpuMs : 0.0,
                        k == 0 ? "   target at most 1.2" : "");
        }

        // Layers nothing is drawn into, composed over the window: what
        // leaving out the quads that show them saves.
        std::printf("\nthe four layers composed with nothing drawn into them (rows in turn; %s)\n",
                    bench::LoadLine().c_str());
        const std::vector<timing::Figures> blank = timing::MeasureRows(
            3,
            [](std::size_t row) {
                graphicsEngine.savings = {};
                graphicsEngine.savings.skipBlankLayers = row == 0;
                graphicsEngine.savings.drawnPartOnly = row < 2;
            },
            [&](int) { scene.Queue(0, Lists::Composed); }, 3, 7, 30);
        graphicsEngine.savings = {};
        const char* blankNames[] = {"as drawn", "without skipping blank layers",
                                    "without either, each cleared and shown whole"};
        for (std::size_t row = 0; row < blank.size(); ++row)
            std::printf("%-46s %8.2f ms  processor %8.2f ms  draws %4.1f\n", blankNames[row], blank[row].wallMs,
                        blank[row].processMs, blank[row].draws);
    }
    gl.Close();
    return 0;
}
