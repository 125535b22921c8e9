// A boosted player's trail drawn through the renderer with the baked sheets:
// each part's ribbon reads as the sparks it stands for. The sparks are laid
// here from the trail's own entries as the trail describes them (on each
// part's way of a frame, 1 + trunc(16 L) sparks of the spark picture, 2.5
// times the part, each fading by 0.88 and shrinking by 0.95 a frame) and
// drawn alone on the black target, then the ribbons alone, and the two
// pictures compared.
#include <gtest/gtest.h>

#include "support/SheetRenderWorld.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "objects/PlayerDrawing.h"
#include "objects/PlayerTrail.h"
#include "platform/graphics/Texture.h"

using namespace objtest;

namespace {

class TrailPixelTest : public SheetRenderWorld {
protected:
    void SetUp() override {
        SheetRenderWorld::SetUp();
        camera = Make("Camera", "Camera");
        player = MakePlayer("Player_0", 20.0f, 10.0f);
        P(player).playerColor = 0xFFFF3399u;
        P(player).spdBoost = 1000.0f;
        scale = 6.0f;
    }

    // The sparks the trail's entries stand for, into the buffer.
    void QueueSparks(Buffer& buffer) const {
        const auto& v = P(player);
        const auto laid = static_cast<std::uint32_t>(v.trailCurrent);
        const std::uint32_t first = laid > kPartLength ? laid - kPartLength : 0;
        for (int part = 0; part < ObjectData::Player::kTrailParts; ++part)
            for (std::uint32_t k = first + 1; k < laid; ++k) {
                const int from = ObjectData::Player::TrailSlot(part, k - 1);
                const int to = ObjectData::Player::TrailSlot(part, k);
                if (!(v.trailAlpha[from] > ObjectData::Player::kTrailAlive) ||
                    !(v.trailAlpha[to] > ObjectData::Player::kTrailAlive))
                    continue;
                const D3DXVECTOR3 &a = v.trailPosition[from], &b = v.trailPosition[to];
                const float length = std::hypot(b.x - a.x, b.y - a.y);
                const int n = 1 + static_cast<int>(16.0f * length);
                const auto alpha = static_cast<std::uint32_t>(static_cast<int>(v.trailAlpha[to] * 255.0f) & 255);
                for (int s = 1; s <= n; ++s) {
                    const float t = static_cast<float>(s) / static_cast<float>(n);
                    buffer.AddFrame(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, b.z - 0.01f, v.trailSize[to].x,
                                    v.trailSize[to].y, 0.0f, FrameOf("firefly"),
                                    static_cast<int>(alpha << 24 | (v.playerColor & 0x00FFFFFFu)));
                }
            }
    }

    // Draws the trail as its ribbons, then as its sparks, and compares: the
    // pixels either lights, their mean difference (of the three channels,
    // out of 255) and how many lit in one are dark in the other.
    struct Comparison {
        int lit = 0;
        double meanDifference = 0.0;
        int litInOneOnly = 0;
    };
    Comparison Compare() {
        const auto& v = P(player);
        cx = v.position.x;
        cy = v.position.y;
        VariablesOf<ObjectData::Camera::Variables>(camera).position = {cx, cy, 0.0f};
        VariablesOf<ObjectData::Camera::Variables>(camera).scale = scale;
        Buffer* buffer = BeginFrame(camera);
        ObjectData::Player::QueueTrail(v, FrameOf("firefly"), *buffer);
        EndFrame(buffer);
        const std::vector<std::uint8_t> ribbons = pixels;
        buffer = BeginFrame(camera);
        QueueSparks(*buffer);
        EndFrame(buffer);
        Comparison c;
        double sum = 0.0;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const int a = ribbons[i] + ribbons[i + 1] + ribbons[i + 2];
            const int b = pixels[i] + pixels[i + 1] + pixels[i + 2];
            if (a < 24 && b < 24) continue;
            ++c.lit;
            sum += std::abs(a - b) / 3.0;
            if ((a < 24) != (b < 24) && std::abs(a - b) > 60) ++c.litInOneOnly;
        }
        c.meanDifference = c.lit > 0 ? sum / c.lit : 0.0;
        return c;
    }

    static constexpr auto kPartLength = static_cast<std::uint32_t>(ObjectData::Player::kTrailPartLength);
    Object* camera = nullptr;
    Object* player = nullptr;
};

TEST_F(TrailPixelTest, TheRibbonsReadAsTheSparksTheyStandFor) {
    struct Case {
        const char* way;
        float dx;
        float (*dy)(int frame);
    } cases[] = {
        {"running right", 0.12f, [](int) { return 0.0f; }},
        {"bouncing (a sharp turn at each top)", 0.12f, [](int f) { return 0.02f * static_cast<float>(f % 20 - 10); }},
        {"rising slowly", 0.0f, [](int) { return 0.03f; }},
        {"standing", 0.0f, [](int) { return 0.0f; }},
        {"running fast, then back", 0.3f, [](int) { return 0.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        auto& v = P(player);
        for (float& alpha : v.trailAlpha) alpha = 0.0f;
        v.trailCurrent = 0;
        v.position = v.oldPosition = {20.0f, 10.0f, 0.0f};
        for (int f = 0; f < 40; ++f) {
            const float back = std::string(c.way) == "running fast, then back" && f >= 30 ? -1.0f : 1.0f;
            v.position.x += back * c.dx;
            v.position.y += c.dy(f);
            v.velocity = {back * c.dx, c.dy(f)};
            ObjectData::Player::Animate(player, player);
        }
        const Comparison result = Compare();
        EXPECT_GT(result.lit, 500) << "the trail shows";
        // Measured: 6 to 8 out of 255, 15 rising slowly (where the sparks
        // pile up more than the ribbon's one pass shows); half the strength
        // or 70 % of the width reads 21 and more.
        EXPECT_LT(result.meanDifference, 17.0) << result.lit << " pixels lit";
        EXPECT_LT(result.litInOneOnly, result.lit / 20) << result.lit << " pixels lit";
    }
}

}  // namespace
