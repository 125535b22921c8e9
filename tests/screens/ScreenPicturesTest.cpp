// The menu screens drawn headless through the real renderer with the baked
// sheets, as the screenshots take them, and read back as pixels: each
// screen's picture shows, and the profiler viewer draws its bars and labels
// over a recorded profile. The frames are left in <build>/screen-shots/ to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../bench/HeadlessGL.h"
#include "../../bench/ScreenScenes.h"
#include "framework/PlayerNotice.h"
#include "framework/Progress.h"
#include "networking/Match.h"
#include "objects/Checkpoint.h"
#include "objects/LevelGraphics.h"
#include "objects/Player.h"
#include "platform/graphics/SheetData.h"
#include "platform/graphics/Texture.h"
#include "screens/LoadingLevel.h"
#include "screens/MenuScreen.h"
#include "screens/MenuVariants.h"
#include "screens/PlayCounter.h"
#include "screens/PlayHud.h"
#include "screens/PlayLevel.h"
#include "screens/ResultCard.h"
#include "support/PngFile.h"
#include "widgets/Text.h"

namespace {

using namespace scenes;

struct Rgb {
    int r, g, b;
};

class ScreenPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.Open(graphicsEngine, kWidth, kHeight, true)); }
    void TearDown() override {
        graphicsEngine.FreeTextures();
        FreeSheetData();
        graphicsEngine.ReleaseDevice();
    }

    void Shoot(const std::string& level, int width = kWidth, int height = kHeight) {
        this->width = width;
        this->height = height;
        const std::string why = screens.Shoot(level, rgba, 60, width, height);
        ASSERT_EQ(why, "");
        const std::filesystem::path dir = std::filesystem::path(GF_BINARY_DIR) / "screen-shots";
        testsupport::WritePng(dir / (level + ".png"), width, height, 4, rgba.data());
    }
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // How many pixels of the rectangle pass the test.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }

    HeadlessGL gl;
    ScreenScenes screens;
    std::vector<std::uint8_t> rgba;
    int width = kWidth, height = kHeight;
};

bool Bright(const Rgb& c) { return c.r + c.g + c.b > 600; }
bool Dark(const Rgb& c) { return c.r + c.g + c.b < 120; }
// The screens' heading colour, 0xC4BCAC, and its anti-aliased edges.
bool Heading(const Rgb& c) { return c.r > 150 && c.g > 140 && c.b > 120; }
// Black letters over the profiler's pale panel.
bool Lettered(const Rgb& c) { return c.r + c.g + c.b < 300; }

TEST_F(ScreenPicturesTest, PictureScreensShowTheirPages) {
    // The title at the top of the credits and how-to-play pages is bright
    // lettering over the night.
    for (const char* level : {"Credits", "HowToPlayScreen"}) {
        Shoot(level);
        EXPECT_GT(Count(440, 20, 840, 140, Bright), 300) << level << ": its title";
        EXPECT_GT(Count(0, 600, 200, 720, Dark), 10000) << level << ": the night below";
    }
}

// The quit question's window (400 by 300): every line of the question
// stands on its plate, none below it or beside it; plate and answers stand
// in the middle, with no empty band under the answers.
TEST_F(ScreenPicturesTest, TheQuitQuestionFitsItsPlate) {
    Shoot("QuitWindow", 400, 300);
    // The question's olive-grey letters, told from the night's blue and the plate's pale lilac.
    auto ink = [](const Rgb& c) {
        const int sum = c.r + c.g + c.b;
        return sum >= 120 && sum <= 520 && std::abs(c.b - c.r) < 14 && std::abs(c.g - c.r) < 10;
    };
    // The plate: 1.1153 by 0.33 at y 0.145, in units of the window's height.
    const int left = 200 - 167, right = 200 + 167, top = 150 - 93, bottom = 150 + 6;
    EXPECT_GT(Count(left, top, right, bottom, ink), 300) << "no question on the plate";
    // Below the plate down to the buttons (their tops at y -0.17), but for
    // the pointer at the window's centre.
    const int below = Count(0, bottom + 4, 400, 197, ink) - Count(190, 135, 250, 180, ink);
    EXPECT_LT(below, 15) << "the question runs below its plate";
    EXPECT_LT(Count(0, top, left - 3, bottom, ink), 15) << "the question runs out at the left";
    EXPECT_LT(Count(right + 3, top, 400, bottom, ink), 15) << "the question runs out at the right";
    // The answers' pale plates fill their row (y -0.24, 222 pixels from the
    // top); under them only the night's few stars.
    auto pale = [](const Rgb& c) { return c.r + c.g + c.b > 600; };
    EXPECT_GT(Count(40, 214, 360, 240, pale), 2000) << "the answers";
    // As much night over the plate as under the answers: the first pixel
    // row with plate in the middle column band, the last with an answer.
    int first = -1, last = -1;
    for (int y = 0; y < 300; ++y) {
        if (first < 0 && Count(150, y, 250, y + 1, pale) > 50) first = y;
        if (Count(40, y, 360, y + 1, pale) > 100) last = y;
    }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(first, 299 - last, 8) << "the night above the plate and under the answers";
}

TEST_F(ScreenPicturesTest, ResultsScreensLetterTheirTexts) {
    auto& game = GameVars();
    game.playerNames[0] = "Pip";
    game.playerScores[0] = 12;
    game.playerColors[0] = static_cast<std::int32_t>(0x0000FF00u);  // green, alpha 0
    Shoot("GameResults");
    EXPECT_GT(Count(340, 40, 940, 240, Heading), 300) << "the title";
    // The first line, under the title, in the player's colour drawn opaque.
    EXPECT_GT(Count(340, 160, 940, 290, [](const Rgb& c) { return c.g > 150 && c.r < 80 && c.b < 80; }), 100);
    Shoot("SPResults");
    EXPECT_GT(Count(340, 20, 940, 240, Heading), 300) << "the congratulation";
    EXPECT_GT(Count(140, 400, 1140, 620, Heading), 300) << "the story";
}

double Luminance(const Rgb& c);

// The rows of a picture that hold something (test true for a pixel of it)
// gathered into bands: runs of such rows, each band's first and last row.
template <class Test>
std::vector<std::pair<int, int>> Bands(const std::vector<std::uint8_t>& rgba, int width, int height, Test test,
                                       int least = 2) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < height; ++y) {
        int n = 0;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
            n += test(x, y, Rgb{rgba[i], rgba[i + 1], rgba[i + 2]}) ? 1 : 0;
        }
        if (n < least) continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    return bands;
}

// The screen between levels, on the host of a full match: the next level's
// name and sixteen players, every line inside the view at each window size
// the game is played at, one line under another.
TEST_F(ScreenPicturesTest, TheScreenBetweenLevelsFitsSixteenPlayers) {
    std::string text = "Next level: GrassLevel01\n";
    for (int i = 1; i <= 16; ++i) text += "Player " + std::to_string(i) + (i % 2 ? " ready\n" : " waiting\n");
    const auto show = [&](State* s, int) { LevelData::LoadingLevel::ShowStatus(s->GetLevel(), text); };
    for (const auto& [w, h] : {std::pair{640, 360}, std::pair{1280, 720}, std::pair{1280, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        width = w;
        height = h;
        ASSERT_EQ(screens.Shoot("LoadingLevel", rgba, 30, w, h, show), "");
        testsupport::WritePng(
            std::filesystem::path(GF_BINARY_DIR) / "screen-shots" / ("LoadingLevel16-" + std::to_string(h) + ".png"), w,
            h, 4, rgba.data());
        // The lines' pale lettering over the night.
        const auto lettered = [](int, int, const Rgb& c) { return c.r + c.g + c.b > 450; };
        const auto bands = Bands(rgba, w, h, lettered);
        ASSERT_FALSE(bands.empty());
        EXPECT_GT(bands.front().first, 1) << "a line runs off the top";
        EXPECT_LT(bands.back().second, h - 2) << "a line runs off the foot";
        EXPECT_GE(bands.size(), 17u) << "seventeen lines, one under another";
    }
}

// The ranking of a full match at 1280 by 720: the podium's first lines
// largest, and every one of the sixteen lines readable (its letters at least
// ten pixels high), one under another, and every name, whatever its colour,
// standing out from the sky around it.
TEST_F(ScreenPicturesTest, TheRankingOfSixteenReadsWhateverTheColours) {
    auto& game = GameVars();
    const std::uint32_t colours[] = {0xFFE6403Cu, 0xFF141033u, 0xFF2A2A6Au, 0xFF000000u, 0xFF40E060u, 0xFF0A1A40u,
                                     0xFFFFFFFFu, 0xFF301020u, 0xFF3050F0u, 0xFFF0E040u, 0xFF102030u, 0xFF808080u,
                                     0xFF202020u, 0xFFA040C0u, 0xFF0000A0u, 0xFF183818u};
    const auto zero = [&] {
        for (int i = 0; i < 16; ++i) game.playerScores[i] = 0;
    };
    zero();
    ASSERT_EQ(screens.Shoot("GameResults", rgba, 30, kWidth, kHeight), "");
    const std::vector<std::uint8_t> sky = rgba;
    for (int i = 0; i < 16; ++i) {
        game.playerNames[i] = "Player" + std::to_string(i + 1);
        game.playerScores[i] = 200 - 7 * i;
        game.playerColors[i] = static_cast<std::int32_t>(colours[i]);
    }
    Shoot("GameResults");
    zero();
    // What stands out: a pixel whose contrast with the sky there is 3 to 1 or more.
    const auto standsOut = [&](int x, int y, const Rgb& c) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        const double a = Luminance(c), b = Luminance(Rgb{sky[i], sky[i + 1], sky[i + 2]});
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 3.0;
    };
    const auto bands = Bands(rgba, kWidth, kHeight, standsOut, 3);
    for (const auto& [top, foot] : bands) std::printf("band %d..%d (%d rows)\n", top, foot, foot - top + 1);
    ASSERT_EQ(bands.size(), 16u) << "sixteen lines, one under another";
    for (const auto& [top, foot] : bands) EXPECT_GE(foot - top + 1, 10) << "a line at row " << top;
    EXPECT_GT(bands[0].second - bands[0].first, bands[5].second - bands[5].first) << "the podium first";
    // Every line shows much that stands out: its name's letters or their ring.
    for (const auto& [top, foot] : bands) {
        int n = 0;
        for (int y = top; y <= foot; ++y)
            for (int x = 0; x < kWidth; ++x) n += standsOut(x, y, At(x, y)) ? 1 : 0;
        EXPECT_GT(n, 150) << "the line at row " << top;
    }
}

TEST_F(ScreenPicturesTest, TheProfilerViewerDrawsBarsAndLabelsOfTheRecordedFrames) {
    RecordSampleProfile();
    Shoot("Profiler", 500, 500);
    // The chosen frame's bars (green 100, red and blue adding up to 255) and
    // the frame before's (green 179) in the bar area.
    auto chosen = [](const Rgb& c) { return std::abs(c.g - 100) < 10 && std::abs(c.r + c.b - 255) < 20; };
    auto before = [](const Rgb& c) { return std::abs(c.g - 179) < 10 && c.r >= 140 && c.b >= 140; };
    EXPECT_GT(Count(16, 50, 425, 430, chosen), 500);
    EXPECT_GT(Count(16, 50, 425, 430, before), 500);
    // The headline at the top and the section labels in black over the bars.
    EXPECT_GT(Count(60, 10, 300, 54, Lettered), 100) << "the headline";
    EXPECT_GT(Count(20, 55, 300, 260, Lettered), 300) << "the section labels";
    EXPECT_EQ(Count(20, 300, 300, 420, Lettered), 0) << "eleven sections, eleven rows";
}

// The relative luminance of a pixel (sRGB made linear, weighted as the eye
// sees it), 0 for black to 1 for white.
double Luminance(const Rgb& c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The luminances of a rectangle of a frame, sorted.
std::vector<double> Luminances(const std::vector<std::uint8_t>& rgba, int width, int x0, int y0, int x1, int y1) {
    std::vector<double> l;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
            l.push_back(Luminance({rgba[i], rgba[i + 1], rgba[i + 2]}));
        }
    std::sort(l.begin(), l.end());
    return l;
}
double Share(const std::vector<double>& sorted, double share) {
    return sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))];
}

// The single-play counter in the view's top corner reads over every level:
// measured on the picture, its lettering stands out from what lies around it
// at least as far as the common rule for small text asks (4.5 to 1), and it
// draws something there that the level alone does not.
TEST_F(ScreenPicturesTest, TheCounterReadsOverEveryLevelsBackdrop) {
    const ObjectData::PlayCounter::Place p = ObjectData::PlayCounter::PanelPlace(kAspect);
    const int x0 = static_cast<int>((p.x - p.width / 2.0f + kAspect / 2.0f) * kHeight) + 6;
    const int x1 = static_cast<int>((p.x + p.width / 2.0f + kAspect / 2.0f) * kHeight) - 6;
    const int y0 = static_cast<int>((0.5f - p.y - p.height / 2.0f) * kHeight) + 6;
    const int y1 = static_cast<int>((0.5f - p.y + p.height / 2.0f) * kHeight) - 6;
    ASSERT_GT(x1 - x0, 100);
    ASSERT_GT(y1 - y0, 20);
    const Progress::Record kept = Progress::Current();
    std::vector<std::uint8_t> on, off;
    // Measures the counter over what the level shows now.
    auto measure = [&](State* level, const std::string& where) {
        Progress::Current().showCounter = true;
        LevelStarts::Run(level, 1);
        ASSERT_TRUE(screens.Read(on));
        Progress::Current().showCounter = false;
        LevelStarts::Run(level, 1);
        ASSERT_TRUE(screens.Read(off));
        const std::vector<double> with = Luminances(on, kWidth, x0, y0, x1, y1);
        const std::vector<double> without = Luminances(off, kWidth, x0, y0, x1, y1);
        // The letters are the brightest few of the counter's pixels, its
        // plate and the letters' outline the most of them.
        const double letters = Share(with, 0.97), ground = Share(with, 0.5);
        const double contrast = (letters + 0.05) / (ground + 0.05);
        std::printf("%-20s letters %.3f  around them %.3f  contrast %4.1f:1  the level alone %.3f to %.3f\n",
                    where.c_str(), letters, ground, contrast, Share(without, 0.5), Share(without, 0.97));
        EXPECT_GE(contrast, 4.5) << where;
        EXPECT_GT(letters, 0.6) << where << ": light letters";
        int changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
                changed += std::abs(on[i] - off[i]) + std::abs(on[i + 1] - off[i + 1]) > 40 ? 1 : 0;
            }
        EXPECT_GT(changed, (x1 - x0) * (y1 - y0) / 20) << where << ": the counter shows";
    };
    for (int index = 0; index < static_cast<int>(BuiltInLevelNames.size()); ++index) {
        const std::string name = BuiltInLevelNames[static_cast<std::size_t>(index)];
        CurrentLevelIndex = index;
        State* level = screens.Open("SinglePlayer");
        LevelStarts::Run(level, 40);  // the fade in has ended
        measure(level, name);
        // Where the level ends: the camera follows the player to the goal.
        Entity* player = level->GetLevel()->GetMyObject("Player_0");
        for (Object* object : level->Objects())
            if (object->GetType() == "LevelGoal" && player != nullptr) {
                D3DXVECTOR3& at = *FindVariable<D3DXVECTOR3>(player, enum_position);
                at = *FindVariable<D3DXVECTOR3>(object, enum_position);
                at.x -= 3.0f;
            }
        LevelStarts::Run(level, 60);
        measure(level, name + " goal");
        LevelStarts::Close(level);
    }
    Progress::Current() = kept;
    CurrentLevelIndex = 0;
}

// The card after a level, over the level: its title, its lines in light
// letters, and the gold "new best!" where the run broke a record.
TEST_F(ScreenPicturesTest, TheResultCardLettersItsLinesAndItsNewBest) {
    const Progress::Record kept = Progress::Current();
    Progress::Current() = Progress::Record{};
    Progress::Current().levels[0] = {true, true, 5000, 0, 0, 9};
    CurrentLevelIndex = 0;
    const std::string why = screens.Shoot("SinglePlayer", rgba, 60, kWidth, kHeight, [](State* state, int frame) {
        if (frame != 20) return;
        Entity* goal = nullptr;
        for (Object* object : state->Objects())
            if (object->GetType() == "LevelGoal") goal = object;
        Progress::Run run;
        run.frames = 4000;  // faster: a new best time
        run.deaths = 9;     // as many deaths: no new best there
        ObjectData::ResultCard::Show(state, goal, 0, run);
    });
    ASSERT_EQ(why, "");
    Progress::Current() = kept;
    const std::filesystem::path dir = std::filesystem::path(GF_BINARY_DIR) / "screen-shots";
    testsupport::WritePng(dir / "ResultCard.png", kWidth, kHeight, 4, rgba.data());
    // The card covers the middle of the view in its deep night colour.
    EXPECT_GT(Count(420, 250, 860, 470, [](const Rgb& c) { return c.b > c.r + 20 && c.r + c.g + c.b < 200; }), 30000);
    EXPECT_GT(Count(440, 130, 840, 200, Bright), 300) << "the level's name";
    EXPECT_GT(Count(360, 250, 720, 420, Bright), 800) << "the lines and their values";
    // Gold: red and green high, blue low; on the time's line only.
    auto gold = [](const Rgb& c) { return c.r > 200 && c.g > 160 && c.b < 120; };
    EXPECT_GT(Count(730, 255, 900, 290, gold), 60) << "new best beside the time";
    EXPECT_EQ(Count(730, 385, 900, 420, gold), 0) << "none beside the deaths";
}

// Breaks a block at every cell of the level under a rectangle of the view
// (in units of the view's height about its centre, y up), as a player's
// touches break them: each break throws its pieces about its cell.
void BreakBlocksUnder(State* state, float left, float bottom, float right, float top) {
    namespace LG = ObjectData::LevelGraphics;
    Entity* camera = state->GetLevel()->GetMyObject("Camera");
    Entity* graphics = state->GetLevel()->GetMyObject("LevelGraphics");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(graphics, nullptr);
    const D3DXVECTOR3 at = *FindVariable<D3DXVECTOR3>(camera, enum_position);
    const float scale = *FindVariable<float>(camera, enum_scale);
    int breaks = 0;
    for (float y = std::floor(at.y + bottom * scale); y < at.y + top * scale; y += 1.0f)
        for (float x = std::floor(at.x + left * scale); x < at.x + right * scale; x += 1.0f) {
            VariablesOf<LG::Variables>(graphics).newBreak = {x, y};
            graphics->DoEvent("AddParticles");
            ++breaks;
        }
    ASSERT_LE(breaks * LG::kPiecesPerBreak, LG::kDebrisSlots) << "every piece stays in the ring";
}

// How many pixels of the rectangle differ clearly between two frames.
int PixelsChanged(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x0, int y0, int x1,
                  int y1) {
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            const int difference =
                std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
            changed += difference > 60 ? 1 : 0;
        }
    return changed;
}

// The card after a level stands over the level's objects: blocks broken
// all under it and beside it leave its picture as it was, while their debris
// shows beside it.
TEST_F(ScreenPicturesTest, TheResultCardStandsOverTheDebrisOfBrokenBlocks) {
    const Progress::Record kept = Progress::Current();
    CurrentLevelIndex = 1;
    constexpr int kFrames = 60;
    // The card: 0.98 by 0.66 about (0, 0.02); its inside, clear of its rim.
    constexpr float kLeft = -0.45f, kRight = 0.45f, kBottom = 0.02f - 0.3f, kTop = 0.02f + 0.3f;
    // Blocks break under the card and a band left and right of it.
    constexpr float kBand = 0.15f;
    const auto shoot = [&](std::vector<std::uint8_t>& rgba, bool breaking) {
        return screens.Shoot("SinglePlayer", rgba, kFrames, kWidth, kHeight, [&](State* state, int frame) {
            if (frame == 20) {
                Entity* goal = nullptr;
                for (Object* object : state->Objects())
                    if (object->GetType() == "LevelGoal") goal = object;
                Progress::Run run;
                run.frames = 4000;
                ObjectData::ResultCard::Show(state, goal, 1, run);
            }
            if (breaking && frame == kFrames - 1) BreakBlocksUnder(state, kLeft - kBand, kBottom, kRight + kBand, kTop);
        });
    };
    std::vector<std::uint8_t> plain, broken;
    ASSERT_EQ(shoot(plain, false), "");
    ASSERT_EQ(shoot(broken, true), "");
    Progress::Current() = kept;
    CurrentLevelIndex = 0;
    testsupport::WritePng(std::filesystem::path(GF_BINARY_DIR) / "screen-shots" / "ResultCardOverDebris.png", kWidth,
                          kHeight, 4, broken.data());
    const int x0 = static_cast<int>((kLeft + kAspect / 2.0f) * kHeight);
    const int x1 = static_cast<int>((kRight + kAspect / 2.0f) * kHeight);
    const int y0 = static_cast<int>((0.5f - kTop) * kHeight), y1 = static_cast<int>((0.5f - kBottom) * kHeight);
    const int changed = PixelsChanged(plain, broken, x0, y0, x1, y1);
    EXPECT_LT(changed, (x1 - x0) * (y1 - y0) / 100) << "the debris is drawn over the card";
    // Left of the card, from where the blocks broke to its edge (-0.49).
    const int bandX0 = static_cast<int>((kLeft - kBand + kAspect / 2.0f) * kHeight);
    const int bandX1 = static_cast<int>((-0.5f + kAspect / 2.0f) * kHeight);
    const int beside = PixelsChanged(plain, broken, bandX0, y0, bandX1, y1);
    EXPECT_GT(beside, (bandX1 - bandX0) * (y1 - y0) / 10) << "the debris shows beside the card";
}

// A name typed of wide letters stops where the card under the character
// would no longer hold it: on the custom-game set-up the name stands whole
// on the card, none of it past the card's right edge (the card is 0.3 wide
// at x -0.7: pixels 28 to 244; the name's line lies at y -0.21). Narrow
// letters go further than wide ones.
TEST_F(ScreenPicturesTest, ANameOfWideLettersStaysOnTheMultiplayerCard) {
    const std::string kept = GameVars().playerName;
    auto typeName = [this](const std::string& typed) {
        const std::string why = screens.Shoot("Customize", rgba, 20, kWidth, kHeight, [typed](State* state, int frame) {
            Level* level = state->GetLevel();
            Object* const* text = level != nullptr
                                      ? FindVariable<Object*>(level->GetMyObject("CharacterName"), enum_textObject)
                                      : nullptr;
            auto* name = text != nullptr ? ObjectData::Text::Find(*text) : nullptr;
            if (frame != 5 || name == nullptr) return;
            name->text = typed;  // as typed letter by letter, the caret after the last
            name->settings.cursorLoc = name->settings.selectedStart = static_cast<std::int32_t>(typed.size());
        });
        EXPECT_EQ(why, "");
        return GameVars().playerName;
    };
    const std::string narrow = typeName(std::string(20, 'i'));
    const std::string wide = typeName(std::string(20, 'W'));
    EXPECT_GE(wide.size(), 3u) << wide;
    EXPECT_LT(wide.size(), narrow.size()) << "wide letters stop sooner: " << wide << " / " << narrow;
    EXPECT_LT(wide.size(), 20u);
    Shoot("MakeGame");
    GameVars().playerName = kept;
    // The name's letters (the screen's light label colour) on the card, and
    // none right of it before the point values' labels begin.
    EXPECT_GT(Count(28, 482, 244, 540, Heading), 100) << "the name on the card";
    EXPECT_EQ(Count(250, 482, 360, 540, Heading), 0) << "the name runs past the card";
}

// The rows of two frames where a line of some length differs (not a
// twinkling star or the menu's walking figure), top to bottom.
std::vector<int> RowsChanged(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::vector<int> rows;
    for (int y = 0; y < kHeight; ++y) {
        int changed = 0;
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            changed += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 60;
        }
        if (changed > 80) rows.push_back(y);
    }
    return rows;
}

// The line told the player when the settings could not be saved stands
// above the options' title (its letters begin 95 rows down), over nothing
// of the screen; the main menu's message line stands below the title (which
// ends 225 rows down) and above the planet, clear of both.
TEST_F(ScreenPicturesTest, MessageLinesStandWhereTheyCoverNothing) {
    struct Case {
        const char* level;
        ScreenScenes::Step say;
        int from, to;  // the rows the line may change
    } cases[] = {
        {"Options",
         [](State*, int frame) {
             if (frame == 0)
                 PlayerNotice::Post(
                     "Your settings could not be saved: cannot write \"/home/player/Documents/Tavelin/"
                     "TavelinData.sav\": Read-only file system");
         },
         0, 90},
        {"MainMenu",
         [](State* state, int frame) {
             if (frame == 1) MenuScreen::ShowNetError(state, MenuVariants::kNoOpener);
         },
         230, 515},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> quiet, told;
        ASSERT_EQ(screens.Shoot(c.level, quiet, 30), "") << c.level;
        ASSERT_EQ(screens.Shoot(c.level, told, 30, kWidth, kHeight, c.say), "") << c.level;
        PlayerNotice::Clear();
        const std::vector<int> rows = RowsChanged(quiet, told);
        ASSERT_FALSE(rows.empty()) << c.level << ": the line shows";
        EXPECT_GE(rows.front(), c.from) << c.level;
        EXPECT_LE(rows.back(), c.to) << c.level;
    }
}

// The single-play counter stands over every object of the level: a lit
// checkpoint's lantern and its fireflies, a death's balls, or the debris of
// blocks broken all about it, right under its first figures near the top of
// the view leave its letters as they are.
TEST_F(ScreenPicturesTest, TheCounterStandsOverEveryObjectOfTheLevel) {
    const ObjectData::PlayCounter::Place p = ObjectData::PlayCounter::PanelPlace(kAspect);
    const int x0 = static_cast<int>((p.x - p.width / 2.0f + kAspect / 2.0f) * kHeight);
    const int x1 = static_cast<int>((p.x + p.width / 2.0f + kAspect / 2.0f) * kHeight);
    const int y0 = static_cast<int>((0.5f - p.y - p.height / 2.0f) * kHeight);
    const int y1 = static_cast<int>((0.5f - p.y + p.height / 2.0f) * kHeight);
    // Where the objects go, in the view: over the shards' count, the first figures.
    const float viewX = p.x - p.width / 2.0f + 0.09f, viewY = p.y;
    // The level point under a point of the view, as the level's camera shows it.
    const auto levelPoint = [&](State* state) {
        Entity* camera = state->GetLevel()->GetMyObject("Camera");
        const D3DXVECTOR3 at = *FindVariable<D3DXVECTOR3>(camera, enum_position);
        const float scale = *FindVariable<float>(camera, enum_scale);
        return D3DXVECTOR2{at.x + viewX * scale, at.y + viewY * scale};
    };
    struct Case {
        const char* what;
        std::function<void(State*, D3DXVECTOR2)> place;
    };
    const Case cases[] = {
        {"a lit checkpoint",
         [](State* state, D3DXVECTOR2 at) {
             Object* checkpoint = Object::MakeCopy(state, "Checkpoint", "");
             ASSERT_NE(checkpoint, nullptr);
             auto& v = VariablesOf<ObjectData::Checkpoint::Variables>(checkpoint);
             v.position = {at.x, at.y, 0.0f};
             v.follow = true;
         }},
        {"a death's balls",
         [](State* state, D3DXVECTOR2 at) {
             Entity* player = state->GetLevel()->GetMyObject("Player_0");
             ASSERT_NE(player, nullptr);
             auto& v = ObjectData::Player::Vars(player);
             for (int i = 0; i < 12; ++i) {
                 const float dx = 0.3f * static_cast<float>(i % 4 - 2), dy = 0.3f * static_cast<float>(i / 4 - 1);
                 v.ballPosition[i] = {at.x + dx, at.y + dy, v.position.z + 100.0f};
                 v.ballVelocity[i] = {0.0f, 0.0f};
                 v.ballSize[i] = {0.4f, 0.4f};
                 v.ballSplats[i] = false;
             }
         }},
        {"the debris of broken blocks",
         [&](State* state, D3DXVECTOR2) {
             BreakBlocksUnder(state, p.x - p.width / 2.0f, p.y - p.height / 2.0f, p.x + p.width / 2.0f,
                              p.y + p.height / 2.0f);
         }},
    };
    const Progress::Record kept = Progress::Current();
    Progress::Current().showCounter = true;
    CurrentLevelIndex = 1;
    constexpr int kFrames = 50;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> plain, covered;
        ASSERT_EQ(screens.Shoot("SinglePlayer", plain, kFrames), "") << c.what;
        ASSERT_EQ(screens.Shoot("SinglePlayer", covered, kFrames, kWidth, kHeight,
                                [&](State* state, int frame) {
                                    if (frame == kFrames - 1) c.place(state, levelPoint(state));
                                }),
                  "")
            << c.what;
        // The counter's letters as they stand alone, and how many of them
        // the object changed.
        int letters = 0, changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
                if (Luminance({plain[i], plain[i + 1], plain[i + 2]}) < 0.6) continue;
                ++letters;
                const int difference = std::abs(plain[i] - covered[i]) + std::abs(plain[i + 1] - covered[i + 1]) +
                                       std::abs(plain[i + 2] - covered[i + 2]);
                changed += difference > 60 ? 1 : 0;
            }
        ASSERT_GT(letters, 50) << c.what << ": the counter's letters";
        EXPECT_LT(changed, letters / 50) << c.what << " is drawn over the counter's letters";
    }
    Progress::Current() = kept;
}

// Under the pause menu the single-play counter is dimmed with the level: its
// letters no longer stand out as they do in play.
TEST_F(ScreenPicturesTest, ThePauseShadeDimsTheCounter) {
    const ObjectData::PlayCounter::Place p = ObjectData::PlayCounter::PanelPlace(kAspect);
    const int x0 = static_cast<int>((p.x - p.width / 2.0f + kAspect / 2.0f) * kHeight) + 6;
    const int x1 = static_cast<int>((p.x + p.width / 2.0f + kAspect / 2.0f) * kHeight) - 6;
    const int y0 = static_cast<int>((0.5f - p.y - p.height / 2.0f) * kHeight) + 6;
    const int y1 = static_cast<int>((0.5f - p.y + p.height / 2.0f) * kHeight) - 6;
    const Progress::Record kept = Progress::Current();
    Progress::Current().showCounter = true;
    CurrentLevelIndex = 0;
    std::vector<std::uint8_t> playing, paused;
    ASSERT_EQ(screens.Shoot("SinglePlayer", playing, 50), "");
    ASSERT_EQ(screens.Shoot("SinglePlayer", paused, 50, kWidth, kHeight,
                            [](State* state, int frame) {
                                if (frame == 40 && state->GetLevel() != nullptr)
                                    PlayLevel::OpenPauseMenu(state->GetLevel());
                            }),
              "");
    Progress::Current() = kept;
    const double lettersPlaying = Share(Luminances(playing, kWidth, x0, y0, x1, y1), 0.97);
    const double lettersPaused = Share(Luminances(paused, kWidth, x0, y0, x1, y1), 0.97);
    EXPECT_GT(lettersPlaying, 0.6);
    EXPECT_LT(lettersPaused, lettersPlaying * 0.5) << "the counter stays bright over the shade";
}

// Sheets go up only when a screen shows them: the main menu, drawn and
// shown, holds none of the sheets that only other screens' pages are on.
TEST_F(ScreenPicturesTest, TheMainMenuHoldsOnlyTheSheetsItShows) {
    Shoot("MainMenu");
    EXPECT_GT(Count(0, 0, kWidth, kHeight, [](const Rgb& c) { return c.r + c.g + c.b > 90; }), 1000) << "it shows";
    int loaded = 0;
    for (int i = 0; i < Texture::sheetCount; ++i) loaded += SheetLoaded(i) ? 1 : 0;
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, Texture::sheetCount / 2);
    for (const char* page : {"BACK-Credits", "BACK HowToPlay", "BACK Profiler", "BACK StencilEditor"}) {
        ASSERT_EQ(TextureStringMap.count(page), 1u) << page;
        EXPECT_FALSE(SheetLoaded(TextureStringMap.at(page)->sheet)) << page;
    }
}

// The licence, the first screen, shows pictures of one large sheet: its
// pictures and "white" are packed together, so the program's memory and its
// first screen's wait take one 1024 by 1024 sheet instead of four.
TEST_F(ScreenPicturesTest, TheLicenceNeedsOneLargeSheet) {
    Shoot("Eula");
    EXPECT_GT(Count(0, 0, kWidth, kHeight, [](const Rgb& c) { return c.r + c.g + c.b > 90; }), 1000) << "it shows";
    std::vector<int> large;
    for (int i = 0; i < Texture::sheetCount; ++i) {
        const GLTexture* sheet = SheetList[static_cast<std::size_t>(i)];
        if (SheetLoaded(i) && sheet->width * sheet->height >= 1024 * 1024) large.push_back(i);
    }
    EXPECT_EQ(large.size(), 1u);
    for (const char* picture : {"EULA", "EULA ACCEPT", "EULA DECLINE", "Cursor A", "white"})
        EXPECT_EQ(TextureStringMap.at(picture)->sheet, large.empty() ? -1 : large.front()) << picture;
}

}  // namespace
