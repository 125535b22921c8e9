// The whole editor screen drawn at the window's size through the real
// renderer with the baked sheets, read back as pixels: what a level maker
// reads on it at a glance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/LevelEditor.h"
#include "platform/graphics/Text.h"
#include "support/ScreenPixelWorld.h"
#include "widgets/Text.h"

namespace {

class EditorScreenPixelTest : public editortest::ScreenPixelWorld {
protected:
    EditorScreenPixelTest() : ScreenPixelWorld("screen") {}
    void SetUp() override {
        ScreenPixelWorld::SetUp();
        savedName = EditorLevelName;
        EditorLevelName.clear();
    }
    void TearDown() override {
        ScreenPixelWorld::TearDown();
        EditorLevelName = savedName;
    }

    TempUserFolder folder;
    std::string savedName;
};

// The message line over the grid reads at a glance: plain letters of the
// size of the screen's other words, dark on the light backdrop.
TEST_F(EditorScreenPixelTest, TheMessageLineReadsAtAGlance) {
    Open("LevelEditor", 1280, 720);
    Draw("blank", 40);
    LevelData::LevelEditor::ShowMessage(screen->GetLevel(), "Play needs a level goal: place one from the Objects tab.");
    Draw("message", 1);
    // The line stands over the grid, between its top and the window's.
    const float left = -0.35f, top = 0.5f, right = 0.75f, bottom = 0.452f;
    EXPECT_GT(Frame().Contrast(left, top, right, bottom), 7.0) << "dark letters on the light backdrop";
    EXPECT_GE(Frame().RowsDarkerThan(left, top, right, bottom, 0.1), 12) << "letters at least 12 pixels tall";
    EXPECT_LE(Frame().RowsDarkerThan(left, top, right, bottom, 0.1), 30) << "one line";
}

// Every message shows whole, however long: the one on a level file that
// cannot be read (under the longest name a level may have too) and the
// note on a file with many starts and unknown cells reach from their first
// letter to their last, inside the window's plate, in letters that still
// read; a short one stays over the grid.
TEST_F(EditorScreenPixelTest, EveryMessageShowsWholeWithinThePlate) {
    Open("LevelEditor", 1280, 720);
    Draw("blank", 40);
    const std::string tail = ": an empty level is open under its name; the file is left as it is until you save";
    const std::vector<std::string> messages = {
        "Could not read Default.lvl" + tail,
        "Could not read " + std::string(64, 'W') + ".lvl" + tail,
        "The file had 12 level starts: only one is kept. 1234 cells hold values the editor does not know, marked "
        "\"?\" and kept as they are.",
        "Saved Default.",
    };
    // The letters' middle rows, above the tool bar's buttons and the grid.
    const float top = 0.495f, bottom = 0.462f;
    const float plateLeft = -0.86f, plateRight = 0.86f;
    const float step = 1.0f / 720.0f;
    auto dark = [](const testsupport::Rgb& c) { return testsupport::PixelFrame::Luminance(c) < 0.1; };
    int shot = 0;
    for (const std::string& message : messages) {
        SCOPED_TRACE(message);
        LevelData::LevelEditor::ShowMessage(screen->GetLevel(), message);
        Draw("message-" + std::to_string(++shot), 1);
        // The width of every letter laid out in one line, at the size drawn.
        const ObjectData::Text::Variables* t = ObjectData::Text::Find(screen->GetLevel()->GetMyObject("EMessage"));
        ASSERT_NE(t, nullptr);
        TextSettings one = t->settings;
        one.width = 100.0f;
        one.information = nullptr;
        TextData layout;
        CalcText(message, one, layout);
        const float whole = layout.totalWidth * one.charHeight;
        // Where the drawn letters begin and end.
        float first = 1.0f, last = -1.0f;
        for (float x = -0.889f; x <= 0.889f; x += step)
            if (Frame().Count(x, top, x, bottom, dark) > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        ASSERT_LT(first, last) << "no letters drawn";
        // A letter's sides may be blank: a few pixels, not a word.
        EXPECT_GE(last - first, whole - 0.02f)
            << "letters hidden: drawn from " << first << " to " << last << ", the whole line is " << whole << " wide";
        EXPECT_GE(first, plateLeft);
        EXPECT_LE(last, plateRight);
        EXPECT_GE(Frame().RowsDarkerThan(first, 0.5f, last, 0.452f, 0.1), 10) << "letters at least 10 pixels tall";
        if (message.size() < 40) {
            EXPECT_GE(first, -0.35f) << "a short message stays over the grid";
            EXPECT_LE(last, 0.75f);
        }
    }
}

}  // namespace
