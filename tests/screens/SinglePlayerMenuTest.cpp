// The single-play screen through real key and pointer events: Continue
// plays the first level not finished, New Game the first, a reached level's
// line plays it, a level not reached has no line to choose; each line shows
// the level's records.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/GameVariables.h"
#include "framework/Progress.h"
#include "networking/Match.h"
#include "screens/PlayHud.h"
#include "screens/ScreenWorld.h"
#include "screens/SinglePlayerMenu.h"
#include "widgets/WidgetSupport.h"

using namespace screentest;

namespace {

// Each test starts with progress loaded, no level chosen (CurrentLevelIndex -1) and an empty
// LevelOrder, so a test can see that a click started nothing when the index is still -1.
class SinglePlayerMenuTest : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        Stub("SinglePlayer");
        Progress::Load();
        CurrentLevelIndex = -1;
        LevelOrder.clear();
    }
    void TearDown() override {
        LevelOrder.clear();
        LevelOrderNumbers.clear();
        CurrentLevelIndex = 0;
        ScreenWorld::TearDown();
        // The progress record is reset after the base teardown so the records ThreeFinished writes
        // do not reach the next test.
        Progress::Current() = Progress::Record{};
    }

    // Three levels finished, the fourth reached.
    static void ThreeFinished() {
        Progress::Record& r = Progress::Current();
        r = Progress::Record{};
        // Fields after the two flags are time, shards, fireflies and deaths; the time is in
        // sixtieths, so 2534 shows as 0:42.23 (2534/60 = 42.233) and 61 as 0:01.01.
        r.levels[0] = {true, true, 2534, 3, 12, 0};
        r.levels[1] = {true, true, 3001, 1, 4, 2};
        r.levels[2] = {true, true, 61, 0, 0, 9};
        // Reached but not finished, this level gives the single "not finished yet" line and is
        // what Continue plays (index 3).
        r.levels[3].reached = true;
    }

    // Returns null when the screen made no object of that name, which is how the tests tell a
    // level with a line to choose from one without.
    Entity* Named(const std::string& name) const { return state->GetLevel()->GetMyObject(name.c_str()); }
    // Dereferences at once, so the named object must exist.
    D3DXVECTOR3 At(const std::string& name) const { return *FindVariable<D3DXVECTOR3>(Named(name), enum_position); }
    bool HasText(const std::string& words) const {
        const auto texts = Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const auto* t) { return t->text.find(words) != std::string::npos; });
    }
    int CountText(const std::string& words) const {
        int n = 0;
        for (const auto* t : Texts()) n += t->text.find(words) != std::string::npos ? 1 : 0;
        return n;
    }
    // Press and release fall on separate frames, so the screen sees the key go down on one frame
    // and up on the next.
    void Tap(SDL_Scancode key) {
        Key(key, true);
        Frame();
        Key(key, false);
        Frame();
    }
    // Where play went once the fade has ended.
    void AfterTheFade() { Frames(40); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

TEST_F(SinglePlayerMenuTest, EveryLevelIsListedWithItsRecordsAndOnlyTheReachedOnesHaveALineToChoose) {
    ThreeFinished();
    Open("SinglePlayerMenu");
    ASSERT_EQ(LevelName(), "SinglePlayerMenu");
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(n);
        // All 13 levels are listed by title, but only the four reached have a Level_n line to
        // choose.
        EXPECT_EQ(Named("Level_" + std::to_string(n)) != nullptr, n <= 4);
        EXPECT_TRUE(HasText(std::to_string(n) + ".  " + PlayHud::LevelTitle(n - 1)));
    }
    const PlayHud::Totals first = PlayHud::LevelTotals(0);
    ASSERT_GT(first.shards, 0);
    EXPECT_TRUE(HasText("0:42.23   shards 3/" + std::to_string(first.shards) + "   fireflies 12/" +
                        std::to_string(first.fireflies) + "   deaths 0"));
    EXPECT_TRUE(HasText("0:01.01"));
    EXPECT_EQ(CountText("not finished yet"), 1);
    // Of 13 levels, 3 are finished, 1 is reached but not finished, and 9 are not reached.
    EXPECT_EQ(CountText("not reached yet"), 9);
    EXPECT_TRUE(HasText("Level 4: Grass Level 4")) << "what Continue plays";
    for (const char* name : {LevelData::SinglePlayerMenu::kContinue, LevelData::SinglePlayerMenu::kNewGame,
                             LevelData::SinglePlayerMenu::kBack})
        EXPECT_NE(Named(name), nullptr) << name;
}

// Continue is chosen as the screen opens, and shows it: the first Enter plays it.
TEST_F(SinglePlayerMenuTest, TheFirstEnterPlaysContinueTheFirstLevelNotFinished) {
    ThreeFinished();
    Open("SinglePlayerMenu");
    Frames(5);
    Entity* continueButton = Named(LevelData::SinglePlayerMenu::kContinue);
    EXPECT_EQ(Widgets::FocusedWidget(continueButton), continueButton);
    EXPECT_TRUE(*FindVariable<bool>(continueButton, enum_hover)) << "it does not look chosen";
    Tap(SDL_SCANCODE_RETURN);
    AfterTheFade();
    EXPECT_EQ(LevelName(), "SinglePlayer");
    EXPECT_EQ(CurrentLevelIndex, 3);
    // Play is given all 13 levels in order from the first, with the index pointing at the fourth.
    ASSERT_EQ(LevelOrder.size(), 13u);
    EXPECT_EQ(LevelOrder.front(), "GrassLevel01");
}

TEST_F(SinglePlayerMenuTest, TheArrowsLeadToNewGameWhichStartsAtTheFirstLevel) {
    ThreeFinished();
    Open("SinglePlayerMenu");
    Frames(5);
    // Down moves the focus from Continue, chosen when the screen opens, to New Game.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    AfterTheFade();
    EXPECT_EQ(LevelName(), "SinglePlayer");
    EXPECT_EQ(CurrentLevelIndex, 0);
    EXPECT_TRUE(Progress::Current().levels[2].finished) << "a new game keeps the records";
}

TEST_F(SinglePlayerMenuTest, ThePointerChoosesAReachedLevelAndFindsNothingToChooseOnALevelNotReached) {
    ThreeFinished();
    Open("SinglePlayerMenu");
    Frames(5);
    // Level 6 is not reached: its line takes no click.
    const D3DXVECTOR3 second = At("Level_2");
    // Lines are evenly spaced, so the sixth lies four spacings below the second; with Level_1 at y
    // 0.5 and Level_2 at 0.4, sixthY is 0.4 - 4 × 0.1 = 0.0.
    const float sixthY = second.y - 4.0f * (At("Level_1").y - second.y);
    Click(second.x, sixthY);
    AfterTheFade();
    EXPECT_EQ(LevelName(), "SinglePlayerMenu");
    // Still -1 from SetUp: the click on the sixth line started no level.
    EXPECT_EQ(CurrentLevelIndex, -1);
    Click(second.x, second.y);
    AfterTheFade();
    EXPECT_EQ(LevelName(), "SinglePlayer");
    EXPECT_EQ(CurrentLevelIndex, 1);
}

TEST_F(SinglePlayerMenuTest, WithNothingReachedOnlyTheFirstLevelCanBeChosen) {
    Open("SinglePlayerMenu");
    EXPECT_NE(Named("Level_1"), nullptr);
    EXPECT_EQ(Named("Level_2"), nullptr);
    // With a default record only level 1 counts as reached; the other 12 show "not reached yet".
    EXPECT_EQ(CountText("not reached yet"), 12);
    EXPECT_TRUE(HasText("Level 1: Grass Level 1"));
    Frames(5);
    // Here New Game and Continue both start the first level, index 0.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    AfterTheFade();
    EXPECT_EQ(LevelName(), "SinglePlayer");
    EXPECT_EQ(CurrentLevelIndex, 0);
}

TEST_F(SinglePlayerMenuTest, BackAndMainMenuReturnToTheMainMenu) {
    Open("SinglePlayerMenu");
    // Escape leaves on the frame of its press, with no fade; the key is let go before the screen
    // opens again so it is not read as held there.
    Key(SDL_SCANCODE_ESCAPE, true);
    Frame();
    EXPECT_EQ(LevelName(), "MainMenu") << "the back input leaves at once";
    Key(SDL_SCANCODE_ESCAPE, false);
    Frame();
    Open("SinglePlayerMenu");
    Frames(5);
    const D3DXVECTOR3 back = At(LevelData::SinglePlayerMenu::kBack);
    Click(back.x, back.y);
    AfterTheFade();
    EXPECT_EQ(LevelName(), "MainMenu");
}

}  // namespace
