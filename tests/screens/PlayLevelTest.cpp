// The play-level layout and builder, "SinglePlayer", the fade, the goal and
// the checkpoint, on small grids drawn as text.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "PlayWorld.h"
#include "objects/Checkpoint.h"
#include "objects/LevelGoal.h"
#include "objects/Player.h"
#include "platform/sound/SoundEngine.h"
#include "screens/ResultCard.h"
#include "support/LevelText.h"
#include "widgets/WidgetSupport.h"

using namespace playtest;

namespace {

// Fixture that starts the "SinglePlayer" level on a text grid and looks objects up by name in
// whatever level the state currently holds.
class PlayLevelTest : public PlayWorld {
protected:
    // "SinglePlayer" building the grid given instead of a built-in one.
    void Play(const std::vector<std::string>& rows) {
        // A CurrentLevelIndex of -1 sends the builder to this grid rather than to an entry of the
        // built-in level order.
        GameVars().basicLevel = testsupport::LevelFromText(rows);
        CurrentLevelIndex = -1;
        state = NewState("SinglePlayer");
        // One frame lets the new state build its level, so callers can inspect the player and the
        // grid objects as soon as Play returns.
        Frame();
    }
    // Returns nullptr when the current level has no object of that name, which the tests use to
    // check that something was not built.
    Entity* Named(const char* name) { return state->GetLevel()->GetMyObject(name); }
    PlayLevel::Variables& LevelVars() { return PlayLevel::Vars(state->GetLevel()); }
};

// Player start S at column 2, checkpoint C at column 5 and goal G at column 10, all on the fourth
// row of five, above a solid floor.
const std::vector<std::string> kSmall = {
    "%%%%%%%%%%%%%%%%", "%..............%", "%..............%", "%.S..C....G....%", "################",
};

TEST_F(PlayLevelTest, TheBuilderPlacesTheLocalPlayerAndTheGridObjects) {
    // Registered only when missing, because the registry outlives a single test and these types
    // need not be built in.
    for (const char* type : {"Spring", "Firefly", "MoonShard"})
        if (!LevelTemplate::IsRegisteredType(type)) world::RegisterThing(type);
    std::vector<std::string> rows = {
        "%%%%%%%%%%%%%%%%", "%TTTTTTTTTT....%", "%ff...........m%", "%.S..C..B.G....%", "################",
    };
    // The expected positions below fit cell centres counted from the left column and from the
    // bottom row: S at column 2 of row 3 (counted from the top, in a five-row grid) lands at (2.5,
    // 1.5), and the first T at column 1 of row 1 lands at (1.5, 3.5).
    Play(rows);
    ASSERT_EQ(state->GetLevelName(), "SinglePlayer");
    Entity* player = Player();
    ASSERT_NE(player, nullptr);
    auto& v = ObjectData::Player::Vars(player);
    EXPECT_FLOAT_EQ(v.position.x, 2.5f);
    EXPECT_NEAR(v.position.y, 1.5f, 0.01f);
    EXPECT_FALSE(v.networked) << "a single-player body keeps no network rules";
    EXPECT_EQ(v.nameText, nullptr);
    // The start cell also becomes the first respawn point.
    EXPECT_FLOAT_EQ(GameVars().checkpointPosition.x, 2.5f);
    EXPECT_FLOAT_EQ(GameVars().checkpointPosition.y, 1.5f);
    EXPECT_FLOAT_EQ(GameVars().startPos.x, 2.5f);
    // The object list holds the player and nothing else.
    ASSERT_EQ(LevelVars().ObjectList.size(), 1u);
    EXPECT_EQ(LevelVars().ObjectList[0], player);
    EXPECT_EQ(LevelVars().levelName, "SinglePlayer");
    EXPECT_EQ(OfType("LevelGoal").size(), 1u);
    EXPECT_EQ(OfType("Checkpoint").size(), 1u);
    EXPECT_NE(Named("Transit"), nullptr);
    // Ten springs: "S_1" to "S_9", then the character after '9'.
    for (const char* name : {"S_1", "S_5", "S_9", "S_:"}) EXPECT_NE(Named(name), nullptr) << name;
    // The row has exactly ten T cells, so no spring comes after "S_:".
    EXPECT_EQ(Named("S_;"), nullptr);
    // The two f cells give f0 and f1, and the single m cell gives m0.
    EXPECT_NE(Named("f0"), nullptr);
    EXPECT_NE(Named("f1"), nullptr);
    EXPECT_NE(Named("m0"), nullptr);
    const D3DXVECTOR3& spring = Variable<D3DXVECTOR3>(Named("S_1"), enum_position);
    EXPECT_FLOAT_EQ(spring.x, 1.5f);
    EXPECT_FLOAT_EQ(spring.y, 3.5f);
    // Single play makes nothing of a breakable tile; the unregistered bots are skipped.
    EXPECT_EQ(Named("FT1"), nullptr);
    EXPECT_EQ(Named("Wanderer"), nullptr);
    // A grid passed in by text leaves the current level name empty.
    EXPECT_EQ(CurrentLevelName, "");
}

TEST_F(PlayLevelTest, AGridWithoutAStartLeavesThePlayerAtTwoTwo) {
    // A marker value, so the test can see that the builder leaves the respawn point alone when the
    // grid has no S.
    GameVars().checkpointPosition = {7.0f, 7.0f};
    Play({"%%%%%%", "%..G.%", "######"});
    auto& v = ObjectData::Player::Vars(Player());
    // With no S the player stays at x = 2.0, not at a cell centre.
    EXPECT_FLOAT_EQ(v.position.x, 2.0f);
    EXPECT_FLOAT_EQ(GameVars().checkpointPosition.x, 7.0f);
    // No player enters the object list when there is no start cell.
    EXPECT_TRUE(LevelVars().ObjectList.empty());
}

TEST_F(PlayLevelTest, ABuiltInGridThatCannotBeLoadedReturnsToTheMainMenuWithNothingBuilt) {
    CurrentLevelIndex = 13;  // past the built-in grids
    state = NewState("SinglePlayer");
    Frame();
    // When the load fails, the state falls back to the main menu within the same frame.
    EXPECT_EQ(state->GetLevelName(), "MainMenu");
    EXPECT_TRUE(OfType("LevelGoal").empty());
}

TEST_F(PlayLevelTest, TheLastBuiltInIndexPlaysSpeedyLevel3) {
    // The last index that loads: index 13 in the test above falls past the list.
    CurrentLevelIndex = 12;
    state = NewState("SinglePlayer");
    Frame();
    EXPECT_EQ(CurrentLevelName, "SpeedyLevel3");
    // The built-in grid replaces basicLevel, so its size tells which grid was loaded.
    EXPECT_EQ(GameVars().basicLevel.GetWidth(), 32);
    EXPECT_EQ(GameVars().basicLevel.GetHeight(), 200);
}

TEST_F(PlayLevelTest, ThePauseControlOpensAndClosesOnItsPressEdge) {
    // Pause is only acted on at the moment it goes down, so a control already held when play
    // starts never opens the menu.
    PauseHeld() = true;  // still held from the menu
    Play(kSmall);
    Frames(3);
    EXPECT_FALSE(GamePaused) << "a held pause is no new press";
    PauseHeld() = false;
    // A released frame is needed before the next press counts as a new edge.
    Frame();
    PauseHeld() = true;
    Frame();
    EXPECT_TRUE(GamePaused);
    EXPECT_TRUE(LevelVars().Paused);
    Frame();
    EXPECT_TRUE(GamePaused) << "holding does not toggle";
    PauseHeld() = false;
    // Back closes the menu on its own, without a fresh press of pause.
    BackHeld() = true;
    Frame();
    EXPECT_FALSE(GamePaused) << "back closes the menu";
    BackHeld() = false;
    Frame();
    BackHeld() = true;
    Frame();
    EXPECT_FALSE(GamePaused) << "back never opens it";

    // With the how-to-play picture up, neither control closes the menu.
    BackHeld() = false;
    PauseHeld() = true;
    Frame();
    ASSERT_TRUE(GamePaused);
    if (!LevelTemplate::IsRegisteredType("Picture")) world::RegisterThing("Picture");
    // An object named HTPImage stands for the how-to-play page being open.
    Object::MakeCopy(state, "Picture", "HTPImage");
    PauseHeld() = false;
    Frame();
    PauseHeld() = true;
    BackHeld() = true;
    // Both controls go down together as fresh edges, yet the menu stays open.
    Frame();
    EXPECT_TRUE(GamePaused);
    // Leaving the level clears the pause.
    State::SetLevel(state, "MainMenu");
    Frame();
    EXPECT_FALSE(GamePaused);
}

// ---- the pause menu ----

bool& EnterHeld() {
    // Static, so it persists across tests; SetUp clears it at the start of each one.
    static bool held = false;
    return held;
}

// Pause-menu fixture: the game is already playing kSmall, with Enter wired as a second pause
// control.
class PauseMenuTest : public PlayLevelTest {
protected:
    void SetUp() override {
        PlayLevelTest::SetUp();
        EnterHeld() = false;
        // Enter pauses too, but only P (and back) close the open menu.
        PlayLevel::controls.pause = [] { return PauseHeld() || EnterHeld(); };
        Play(kSmall);
        PauseHeld() = false;
        // An idle frame after the build, so the first Press of a test is a clean down-edge.
        Frame();
    }
    void TearDown() override {
        soundEngine.SetPaused(false);
        PlayLevelTest::TearDown();
    }
    // One frame held, then one released: a single edge, with the control up again when Press
    // returns.
    void Press(bool& control) {
        control = true;
        Frame();
        control = false;
        Frame();
    }
    D3DXVECTOR3 PlayerAt() { return ObjectData::Player::Vars(Player()).position; }
};

TEST_F(PauseMenuTest, InTheOpenMenuEnterOnlySelectsAndANewPressOfPauseCloses) {
    Press(PauseHeld());
    ASSERT_TRUE(GamePaused);
    EXPECT_TRUE(soundEngine.GetPaused()) << "the menu pauses the sound";
    for (const char* name : {"ResButton", "MainMButton", "HTOPButton", "Cursor"}) EXPECT_NE(Named(name), nullptr);
    // Enter is not part of menuPause, so with the menu open it goes to the focused button and does
    // not toggle the pause.
    Press(EnterHeld());
    EXPECT_TRUE(GamePaused) << "Enter is the focused button's";
    Press(PauseHeld());
    EXPECT_FALSE(GamePaused);
    EXPECT_FALSE(soundEngine.GetPaused());
    // Closing the menu removes its buttons from the level.
    EXPECT_EQ(Named("ResButton"), nullptr);

    // Resumed by the button while Enter is still down: the held Enter does
    // not open the menu again.
    EnterHeld() = true;
    Frame();
    ASSERT_TRUE(GamePaused);
    // Runs the Resume button's Logic directly, the way activating it would, while Enter is still
    // held.
    Entity::_DoEvent("Logic", Named("ResButton"), Named("ResButton"));
    EXPECT_FALSE(GamePaused);
    EXPECT_FALSE(soundEngine.GetPaused());
    // Enter stays held for these frames, but being held is no new edge, so the menu stays shut.
    Frames(3);
    EXPECT_FALSE(GamePaused);
    EnterHeld() = false;
}

TEST_F(PauseMenuTest, TheLevelStandsStillUnderTheMenuWhileTheMenuRuns) {
    // A velocity that would visibly move the player over 20 frames if the world were still
    // updating.
    ObjectData::Player::Vars(Player()).velocity = {0.05f, 0.0f};
    Press(PauseHeld());
    ASSERT_TRUE(GamePaused);
    const D3DXVECTOR3 at = PlayerAt();
    Entity* cursor = Named("Cursor");
    // The cursor's moonPhase advancing is the sign that the menu's own objects keep updating.
    const float phase = *FindVariable<float>(cursor, enum_moonPhase);
    objtest::Held().keys.insert(205);  // Right arrow: moves the focus, not the player
    Frames(20);
    objtest::Held().keys.clear();
    EXPECT_FLOAT_EQ(PlayerAt().x, at.x);
    EXPECT_FLOAT_EQ(PlayerAt().y, at.y);
    EXPECT_GT(*FindVariable<float>(cursor, enum_moonPhase), phase) << "the menu's cursor runs";
    // Frame clears the recorded quads itself; clearing here keeps only the next frame's drawing.
    objtest::Recorded().quads.clear();
    Frame();
    EXPECT_FALSE(objtest::Recorded().quads.empty()) << "drawing goes on";

    // The page of how to play runs and closes on a key from its second frame.
    Entity::_DoEvent("Logic", Named("HTOPButton"), Named("HTOPButton"));
    // One frame for the how-to-play page to appear.
    Frame();
    ASSERT_NE(Named("HTPImage"), nullptr);
    Press(PauseHeld());
    EXPECT_TRUE(GamePaused) << "pause does not close the menu under the page";

    Entity::_DoEvent("Logic", Named("ResButton"), Named("ResButton"));
    // The velocity is set again after Resume, so the movement seen below comes only from frames
    // run after the menu closed.
    ObjectData::Player::Vars(Player()).velocity = {0.05f, 0.0f};
    Frames(2);
    EXPECT_NE(PlayerAt().x, at.x) << "the world goes on after the menu";
}

// The menu lies over the level dimmed, and opens on Resume: its pointer
// waits beside Resume, not wherever the mouse was left between the buttons.
TEST_F(PauseMenuTest, TheMenuDimsTheLevelAndOpensWithResumeChosen) {
    // Counts large white quads whose top colour byte is 0x80 or more, i.e. a full-width dimming
    // panel; exactly one is expected while the menu is open.
    auto shades = [] {
        int n = 0;
        for (const objtest::Quad& q : objtest::Recorded().quads)
            n += q.texture == "white" && q.width >= 4.0f && q.height >= 1.0f && (q.colour >> 24) >= 0x80u ? 1 : 0;
        return n;
    };
    Frame();
    EXPECT_EQ(shades(), 0) << "the level is dimmed before the menu opens";
    Press(PauseHeld());
    ASSERT_TRUE(GamePaused);
    EXPECT_EQ(shades(), 1) << "the level is not dimmed under the menu";
    Entity* resume = Named("ResButton");
    // Resume holds the focus as soon as the menu opens.
    EXPECT_EQ(Widgets::FocusedWidget(resume), resume);
    const D3DXVECTOR3 pointer = *FindVariable<D3DXVECTOR3>(Named("Cursor"), enum_position);
    const D3DXVECTOR3 button = *FindVariable<D3DXVECTOR3>(resume, enum_position);
    const D3DXVECTOR2 size = *FindVariable<D3DXVECTOR2>(resume, enum_size);
    EXPECT_NEAR(pointer.y, button.y, 1e-4f);
    // The pointer sits level with Resume, more than half the button's width away from the button's
    // position.
    EXPECT_GE(pointer.x, button.x + size.x * 0.5f) << "the pointer stands on the menu";
    Press(PauseHeld());
    ASSERT_FALSE(GamePaused);
    EXPECT_EQ(shades(), 0) << "the level stays dimmed after the menu";
}

TEST_F(PauseMenuTest, LeavingTheLevelReleasesTheSoundPause) {
    Press(PauseHeld());
    ASSERT_TRUE(soundEngine.GetPaused());
    // Leaving the level with the menu open must also lift the sound engine's pause, and not only
    // GamePaused.
    State::SetLevel(state, "MainMenu");
    Frame();
    EXPECT_FALSE(GamePaused);
    EXPECT_FALSE(soundEngine.GetPaused());
}

// ---- the fade ----

class TransitionTest : public PlayWorld {
protected:
    // Fade fixture: a bare play level holding one Transition and one listener that counts FadedOut
    // and FadedIn events.
    void SetUp() override {
        PlayWorld::SetUp();
        world::RegisterLevel("Blank", &objtest::BuildPlayLevel);
        world::RegisterThing("Listener");
        state = NewState("Blank");
        Frame();
        fade = Object::MakeCopy(state, "Transition", "Transit");
        listener = Object::MakeCopy(state, "Listener", "L");
        // The counters are static functions, so they are reset just below for each test.
        listener->SetEvent("FadedOut", &CountFadedOut);
        listener->SetEvent("FadedIn", &CountFadedIn);
        fadedOut() = fadedIn() = 0;
        panels().clear();
        // Records the x, y, z, width and height of each drawn panel, so the tests can read the
        // fade's geometry without a renderer.
        ObjectData::Transition::hooks.drawPanel = [](float x, float y, float z, float w, float h, const char* t) {
            panels().push_back({x, y, z, w, h});
            (void)t;
        };
    }
    static int& fadedOut() {
        static int n = 0;
        return n;
    }
    static int& fadedIn() {
        static int n = 0;
        return n;
    }
    static std::vector<std::array<float, 5>>& panels() {
        static std::vector<std::array<float, 5>> list;
        return list;
    }
    static void CountFadedOut(Entity*, Entity*) { ++fadedOut(); }
    static void CountFadedIn(Entity*, Entity*) { ++fadedIn(); }
    ObjectData::Transition::Variables& F() { return VariablesOf<ObjectData::Transition::Variables>(fade); }
    Object* fade = nullptr;
    Object* listener = nullptr;
};

TEST_F(TransitionTest, AFadeOutTakesTwentyNineFramesThenReportsEveryFrame) {
    // Window aspect w = 4/3; the fade positions below scale with w.
    objtest::Recorded().aspect = 4.0f / 3.0f;
    Frame();
    EXPECT_TRUE(panels().empty()) << "an idle panel is not drawn";
    listener->CallEvent("StartFadingOut");
    // Starting a fade out sets the counter to -1 immediately, before any frame runs.
    EXPECT_EQ(F().counter, -1);
    Frame();
    EXPECT_EQ(F().counter, -2);
    const float w = 4.0f / 3.0f;
    // The panel moves left by 2w/30 for each step: at counter -2, x = 2·(4/3) − (2/30)·2·(4/3) =
    // 2.667 − 0.178 ≈ 2.489.
    EXPECT_NEAR(F().position.x, 2.0f * w - (2.0f / 30.0f) * 2.0f * w, 1e-5f);
    listener->CallEvent("StartFadingOut");
    EXPECT_EQ(F().counter, -2) << "a second start does not restart a fade out";
    Frames(28);
    // From -1 to -30 takes 29 frames; at -30 the panel has reached x = 0 and covers the window.
    EXPECT_EQ(F().counter, -30);
    EXPECT_NEAR(F().position.x, 0.0f, 1e-5f);
    // The frame that reaches -30 sends no report; every frame after it sends one, three over the
    // next three frames.
    EXPECT_EQ(fadedOut(), 0);
    ASSERT_FALSE(panels().empty());
    // The panel is 3w = 4 units wide and one unit high.
    EXPECT_NEAR(panels().back()[3], 4.0f, 1e-5f) << "three windows wide";
    EXPECT_NEAR(panels().back()[4], 1.0f, 1e-5f);
    Frames(3);
    EXPECT_EQ(fadedOut(), 3);
    // A fade in restarts at 1 whatever was under way, and ends off the left edge.
    listener->CallEvent("StartFadingIn");
    EXPECT_EQ(F().counter, 1);
    // 29 frames take the counter from 1 to 30, leaving the panel at x = -2w.
    Frames(29);
    EXPECT_EQ(F().counter, 30);
    EXPECT_NEAR(F().position.x, -2.0f * w, 1e-5f);
    Frames(2);
    // As with the fade out, the frame that reaches 30 sends no report, and each of the two frames
    // after it sends one.
    EXPECT_EQ(fadedIn(), 2);
    // Faded in, a fade out starts again at -1.
    listener->CallEvent("StartFadingOut");
    EXPECT_EQ(F().counter, -1);
}

// ---- goal and checkpoint ----

TEST_F(PlayLevelTest, ACheckpointMovesTheRespawnPointAndScoresOnce) {
    Play(kSmall);
    Entity* player = Player();
    auto& v = ObjectData::Player::Vars(player);
    Object* checkpoint = OfType("Checkpoint").front();
    auto& c = VariablesOf<ObjectData::Checkpoint::Variables>(checkpoint);
    const std::int32_t before = v.score;
    // Only x is moved onto the checkpoint; the player already stands on its row.
    v.position.x = c.position.x;
    Frame();
    EXPECT_TRUE(c.follow);
    EXPECT_EQ(v.score, before + GameVars().SCORE_CHECKPOINT);
    // The respawn point becomes the checkpoint's cell centre, (5.5, 1.5).
    EXPECT_FLOAT_EQ(GameVars().checkpointPosition.x, 5.5f);
    EXPECT_FLOAT_EQ(GameVars().checkpointPosition.y, 1.5f);
    // Lighting the checkpoint is reported once through the send hook.
    ASSERT_EQ(Net().checkpoints.size(), 1u);
    EXPECT_EQ(objtest::Recorded().SoundCount(AudioList::CHECKPOINT_SOUND), 1);
    Frames(5);
    EXPECT_EQ(v.score, before + GameVars().SCORE_CHECKPOINT) << "a lit checkpoint scores nothing";
    EXPECT_EQ(Net().checkpoints.size(), 1u);

    // Another machine's report lights the matching checkpoint only.
    c.follow = false;
    GameVars().checkpointPosition = {5.9f, 1.2f};
    // A null sender stands for a report from another machine; the report carries the shared
    // checkpointPosition.
    Entity::_DoEvent("SetCheckPoint", nullptr, checkpoint);
    // A report at x 5.9 lights the checkpoint at 5.5.
    EXPECT_TRUE(c.follow);
    c.follow = false;
    GameVars().checkpointPosition = {6.1f, 1.2f};
    Entity::_DoEvent("SetCheckPoint", nullptr, checkpoint);
    // A report at x 6.1 is too far away, so the checkpoint stays unlit.
    EXPECT_FALSE(c.follow);
}

TEST_F(PlayLevelTest, TheGoalScoresOnceThenFadesAndMovesPlayOn) {
    Play(kSmall);
    // The index that the goal moves on from; the trace below expects it to become 4.
    CurrentLevelIndex = 3;
    Entity* player = Player();
    auto& v = ObjectData::Player::Vars(player);
    Object* goal = OfType("LevelGoal").front();
    auto& g = VariablesOf<ObjectData::LevelGoal::Variables>(goal);
    const std::int32_t before = v.score;
    v.position.x = g.position.x;
    Frame();
    EXPECT_EQ(v.score, before + GameVars().SCORE_GOAL);
    // Touching the goal starts a 130-frame count-down.
    EXPECT_EQ(g.fadeTimer, 130);
    EXPECT_EQ(objtest::Recorded().SoundCount(AudioList::LEVEL_GOAL_SOUND), 1);
    // 129 more frames make 130 frames in all, one short of the point where the result card
    // appears.
    Frames(129);
    EXPECT_EQ(v.score, before + GameVars().SCORE_GOAL) << "touching again scores nothing";
    auto& fade = VariablesOf<ObjectData::Transition::Variables>(Named("Transit"));
    EXPECT_GE(fade.counter, 0) << "no fade out before the count-down ends";
    EXPECT_EQ(Named("ResultCard"), nullptr);
    Frame();
    // Single play shows the run's results first; the fade waits for the card.
    Entity* card = Named("ResultCard");
    ASSERT_NE(card, nullptr);
    EXPECT_GE(fade.counter, 0);
    Frame();
    // Choosing Next starts the fade out at -1, following the rule shown in TransitionTest.
    ObjectData::ResultCard::Choose(card, ObjectData::ResultCard::Choice::Next);
    EXPECT_EQ(fade.counter, -1);
    EXPECT_EQ(Net().nextLevels, 0) << "single play tells no one";
    // 29 frames take the fade to -30; the frame after that reports FadedOut, and the level index
    // moves on at that report.
    Frames(29);
    EXPECT_EQ(CurrentLevelIndex, 3);
    Frame();
    EXPECT_EQ(CurrentLevelIndex, 4);
    // The next index is built again through SinglePlayer.
    EXPECT_EQ(state->GetLevelName(), "SinglePlayer");
}

TEST_F(PlayLevelTest, FinishingATestPlaySavesTheEditedLevelOnlyWhenItLoaded) {
    // The grid objects come from a single-player build; the level then
    // carries the name of a test play.
    Play(kSmall);
    LevelVars().levelName = "Sandbox";
    const std::string base = std::string(GF_BINARY_DIR) + "/playlevel-missing";
    // Deleting any file left by an earlier run keeps a stale file from hiding a save made by this
    // run.
    std::remove((base + ".lvl").c_str());
    EditorLevelName = base;
    Entity* player = Player();
    Object* goal = OfType("LevelGoal").front();
    ObjectData::Player::Vars(player).position.x = VariablesOf<ObjectData::LevelGoal::Variables>(goal).position.x;
    // 170 frames leave room for the 130-frame goal count-down followed by the fade.
    Frames(170);
    EXPECT_EQ(state->GetLevelName(), "LevelEditor");
    std::FILE* written = std::fopen((base + ".lvl").c_str(), "rb");
    EXPECT_EQ(written, nullptr) << "a level that did not load is not saved";
    if (written != nullptr) std::fclose(written);
    // EditorLevelName is global, so it is cleared to keep it from reaching other tests.
    EditorLevelName.clear();
}

}  // namespace
