/*
 * Tests how ReadPlayerInputs turns device state into the player's eight inputs. The table test
 * writes each row's keys, mouse buttons, pad word, stick and remote word into the fixture's Held()
 * controls. It passes the previous-frame jump and grab flags and the Wii switch as arguments and
 * compares the resulting letters. The world test runs frames to show the input pass writes the
 * player's variables and moves it. The last two tests call ResetPlayerDevices and read through the
 * input layer instead: SDL key events and window hooks for keyboard and mouse, and the PadTest
 * fixture for the pad.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "ObjectWorld.h"
#include "platform/input/Input.h"
#include "platform/input/InputHooks.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/PadFixture.h"

using namespace objtest;

namespace {

// The eight inputs as letters: J jumpPressed, j jumpTriggered, L left, R
// right, U up, D down, G grabPressed, g grabTriggered.
std::string Letters(const PlayerInputs& in) {
    // Letters are appended in a fixed order, whatever device set them, so every expected string
    // must follow it: J before j before L, and so on.
    std::string s;
    if (in.jumpPressed) s += 'J';
    if (in.jumpTriggered) s += 'j';
    if (in.leftPressed) s += 'L';
    if (in.rightPressed) s += 'R';
    if (in.upPressed) s += 'U';
    if (in.downPressed) s += 'D';
    if (in.grabPressed) s += 'G';
    if (in.grabTriggered) s += 'g';
    return s;
}

// Adds nothing to ObjectWorld; it supplies Held(), SetGrid, MakePlayer, P and the frame steps used
// below.
class PlayerInputTest : public ObjectWorld {};

TEST_F(PlayerInputTest, EveryControlMapsToItsInputs) {
    struct Row {
        const char* control;
        // Key and mouse-button codes for this frame and the previous one; the keyboard "held" rows
        // put the code in both sets and also set the matching previous flag.
        std::set<unsigned char> keys, previousKeys, buttons, previousButtons;
        std::uint16_t pad;
        short x, y;
        std::uint16_t remote;
        bool wii;
        // Passed as ReadPlayerInputs' first two arguments. The pad and remote "held" rows set only
        // these, so for those devices they alone remove the trigger letter.
        bool previousJump, previousGrab;
        const char* inputs;
    };
    const Row rows[] = {
        // Keyboard and mouse: held keys, and a trigger only in the frame a key went down.
        {"Space down", {57}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "Jj"},
        {"Space held", {57}, {57}, {}, {}, 0, 0, 0, 0, false, true, false, "J"},
        {"Up arrow", {200}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "JjU"},
        {"W", {17}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "JjU"},
        {"W held", {17}, {17}, {}, {}, 0, 0, 0, 0, false, true, false, "JU"},
        {"mouse 0", {}, {}, {0}, {}, 0, 0, 0, 0, false, false, false, "Jj"},
        {"mouse 0 held", {}, {}, {0}, {0}, 0, 0, 0, 0, false, true, false, "J"},
        {"Down arrow", {208}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "D"},
        {"S", {31}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "D"},
        {"Left arrow", {203}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "L"},
        {"A", {30}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "L"},
        {"Right arrow", {205}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "R"},
        {"D", {32}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "R"},
        {"left and right together", {30, 32}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "LR"},
        {"Left Ctrl", {29}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "Gg"},
        {"Right Ctrl", {157}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "Gg"},
        {"Q", {16}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "Gg"},
        {"E", {18}, {}, {}, {}, 0, 0, 0, 0, false, false, false, "Gg"},
        {"E held", {18}, {18}, {}, {}, 0, 0, 0, 0, false, false, true, "G"},
        {"mouse 1", {}, {}, {1}, {}, 0, 0, 0, 0, false, false, false, "Gg"},
        {"an unrelated key", {1, 25, 28}, {}, {}, {}, 0, 0, 0, 0, false, false, false, ""},
        // Pad buttons: triggered when held now and not in the previous frame.
        {"pad left", {}, {}, {}, {}, 0x0004, 0, 0, 0, false, false, false, "L"},
        {"pad right", {}, {}, {}, {}, 0x0008, 0, 0, 0, false, false, false, "R"},
        {"pad up", {}, {}, {}, {}, 0x0001, 0, 0, 0, false, false, false, "U"},
        {"pad down", {}, {}, {}, {}, 0x0002, 0, 0, 0, false, false, false, "D"},
        {"pad A", {}, {}, {}, {}, 0x1000, 0, 0, 0, false, false, false, "Jj"},
        {"pad A held", {}, {}, {}, {}, 0x1000, 0, 0, 0, false, true, false, "J"},
        {"pad Y", {}, {}, {}, {}, 0x8000, 0, 0, 0, false, false, false, "Jj"},
        {"pad B", {}, {}, {}, {}, 0x2000, 0, 0, 0, false, false, false, "Gg"},
        {"pad X held", {}, {}, {}, {}, 0x4000, 0, 0, 0, false, false, true, "G"},
        {"pad Start and Back", {}, {}, {}, {}, 0x0030, 0, 0, 0, false, false, false, ""},
        // Stick thresholds: 10000 across, 30000 up and down, strict.
        {"stick x -10000", {}, {}, {}, {}, 0, -10000, 0, 0, false, false, false, ""},
        {"stick x -10001", {}, {}, {}, {}, 0, -10001, 0, 0, false, false, false, "L"},
        {"stick x 10000", {}, {}, {}, {}, 0, 10000, 0, 0, false, false, false, ""},
        {"stick x 10001", {}, {}, {}, {}, 0, 10001, 0, 0, false, false, false, "R"},
        {"stick y 30000", {}, {}, {}, {}, 0, 0, 30000, 0, false, false, false, ""},
        {"stick y 30001", {}, {}, {}, {}, 0, 0, 30001, 0, false, false, false, "U"},
        {"stick y -30000", {}, {}, {}, {}, 0, 0, -30000, 0, false, false, false, ""},
        {"stick y -30001", {}, {}, {}, {}, 0, 0, -30001, 0, false, false, false, "D"},
        {"stick corner", {}, {}, {}, {}, 0, 32767, -32768, 0, false, false, false, "RD"},
        // The Wii remote, held sideways, only while its switch is on.
        {"remote 0x0008", {}, {}, {}, {}, 0, 0, 0, 0x0008, true, false, false, "L"},
        {"remote 0x0004", {}, {}, {}, {}, 0, 0, 0, 0x0004, true, false, false, "R"},
        {"remote 0x0002", {}, {}, {}, {}, 0, 0, 0, 0x0002, true, false, false, "U"},
        {"remote 0x0001", {}, {}, {}, {}, 0, 0, 0, 0x0001, true, false, false, "D"},
        {"remote 0x0100", {}, {}, {}, {}, 0, 0, 0, 0x0100, true, false, false, "Jj"},
        {"remote 0x0100 held", {}, {}, {}, {}, 0, 0, 0, 0x0100, true, true, false, "J"},
        {"remote 0x0200", {}, {}, {}, {}, 0, 0, 0, 0x0200, true, false, false, "Gg"},
        {"remote switched off", {}, {}, {}, {}, 0, 0, 0, 0x030F, false, false, false, ""},
        {"remote's other buttons", {}, {}, {}, {}, 0, 0, 0, 0xFCF0, true, false, false, ""},
        // Devices together.
        {"key, pad and remote", {30}, {}, {}, {}, 0x1000, 0, 30001, 0x0200, true, false, false, "JjLUGg"},
    };
    // Each row overwrites every device field of Held(), so nothing from an earlier row leaks into
    // the next; the control name is streamed on failure.
    for (const Row& row : rows) {
        Controls& held = Held();
        held.keys = row.keys;
        held.previousKeys = row.previousKeys;
        held.buttons = row.buttons;
        held.previousButtons = row.previousButtons;
        held.pad = row.pad;
        held.stickX = row.x;
        held.stickY = row.y;
        held.remote = row.remote;
        // Worked case "key, pad and remote": key 30 gives L, pad 0x1000 gives Jj, stick y 30001
        // gives U and remote 0x0200 gives Gg. Merged in Letters' order, that is "JjLUGg".
        EXPECT_EQ(Letters(ReadPlayerInputs(row.previousJump, row.previousGrab, row.wii)), row.inputs) << row.control;
    }
}

TEST_F(PlayerInputTest, TheInputPassWritesThePlayerAndMovesIt) {
    GameVars().wiiControls = true;
    // Two empty rows above a row of % cells, so the player created next has a floor to land on.
    SetGrid({"..........", "..........", "%%%%%%%%%%"});
    Object* player = MakePlayer("Player_0", 5.5f, 1.4365f);
    // Two settling frames put the player on the floor before any input, so the jump checked below
    // starts from standing.
    Frames(2);               // on the floor
    Held().remote = 0x0004;  // right on the remote
    Held().pad = 0x1000;     // A
    // This frame combines right from the remote with A from the pad, so the player gets both a
    // jump and sideways speed.
    Frame();
    EXPECT_TRUE(P(player).rightPressed);
    EXPECT_TRUE(P(player).jumpPressed);
    EXPECT_TRUE(P(player).jumpTriggered);
    EXPECT_GT(P(player).velocity.y, 0.1f);
    EXPECT_GT(P(player).velocity.x, 0.0f);
    // The previous frame's jump is now pressed, so the still-held A keeps jumpPressed but yields
    // no trigger.
    Frame();  // A still held: no second trigger
    EXPECT_TRUE(P(player).jumpPressed);
    EXPECT_FALSE(P(player).jumpTriggered);
    GameVars().wiiControls = false;
    Frame();
    EXPECT_FALSE(P(player).rightPressed);
}

// The default device reads go to the input layer: a key press reaches the
// player through the keyboard, and an inactive window silences keyboard and
// mouse but not the pad.
TEST_F(PlayerInputTest, DefaultDevicesReadTheInputLayer) {
    ResetPlayerDevices();
    ResetInputHooks();
    // Static so the capture-free hook lambdas below can read it; it is reset here because it
    // survives between runs of the test.
    static bool active = true;
    active = true;
    inputHooks.windowActive = [] { return active; };
    inputHooks.windowWasActive = [] { return active; };
    // The remote always reports 0x0008, which the table maps to L; that is why L appears whenever
    // the Wii switch argument is true.
    inputHooks.remoteButtons = [] { return std::uint16_t{0x0008}; };
    inputEngine.ForgetQueuedInput();
    Keyboard.Init();
    Mouse.Init();
    inputEngine.Reset();

    // Key-down events for Space and Down go through HandleEvent; the two update calls after the
    // loop make them visible to the reads.
    for (SDL_Scancode key : {SDL_SCANCODE_SPACE, SDL_SCANCODE_DOWN}) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.scancode = key;
        inputEngine.HandleEvent(down);
    }
    inputEngine.InternalUpdate();
    inputEngine.GameUpdate();
    // Space gives Jj, Down gives D and the remote gives L, with no previous jump and the Wii
    // switch on.
    EXPECT_EQ(Letters(ReadPlayerInputs(false, false, true)), "JjLD");
    inputEngine.InternalUpdate();
    inputEngine.GameUpdate();
    // After a second update the keys are still held; previousJump true drops j, and the Wii switch
    // off drops L.
    EXPECT_EQ(Letters(ReadPlayerInputs(true, false, false)), "JD");
    active = false;
    // With the window inactive both keys fall silent, leaving only the remote's L.
    EXPECT_EQ(Letters(ReadPlayerInputs(true, false, true)), "L");

    // Frees the keyboard and mouse and restores the hooks so later tests do not see this window
    // state or the fixed remote word.
    Keyboard.Free();
    inputEngine.ForgetQueuedInput();
    Mouse.Free();
    ResetInputHooks();
}

}  // namespace

namespace {

// Combines the pad fixture with a player-device reset, so reads go through the input layer's pad
// rather than Held().
class PlayerPadTest : public inputtest::PadTest {
protected:
    void SetUp() override {
        inputtest::PadTest::SetUp();
        ResetPlayerDevices();
    }
};

// The default reads take the pad's word and left stick from the input layer;
// an inactive window silences only keyboard and mouse.
TEST_F(PlayerPadTest, ThePadSteersThroughTheInputLayer) {
    // Both window flags are false, to show an inactive window does not silence the pad.
    inputtest::activeNow = inputtest::activeBefore = false;
    Set(SDL_CONTROLLER_BUTTON_A, true);
    // 20000 is past the strict 10000 sideways threshold from the table, so right is set and left
    // is not.
    Set(SDL_CONTROLLER_AXIS_LEFTX, Sint16(20000));
    // Magnitude 32000 exceeds the 30000 vertical threshold.
    Set(SDL_CONTROLLER_AXIS_LEFTY, Sint16(-32000));  // SDL's y grows downward: up on the pad
    XBox.Update();
    // With no previous jump, the held A gives a trigger; the next read passes true and loses it.
    PlayerInputs in = ReadPlayerInputs(false, false, false);
    EXPECT_TRUE(in.jumpPressed);
    EXPECT_TRUE(in.jumpTriggered);
    EXPECT_TRUE(in.rightPressed);
    EXPECT_TRUE(in.upPressed);
    EXPECT_FALSE(in.leftPressed);
    in = ReadPlayerInputs(true, false, false);
    EXPECT_FALSE(in.jumpTriggered);
}

}  // namespace
