/*
 * Checks that each keyboard key, pad button and remote bit answers the engine's menu queries
 * exactly as a table expects, and that all of them read false again once let go. Answers reads all
 * eight queries into a vector in the enum's order, and Only builds the expected vector, so each
 * case compares all eight queries at once. Remote input comes through a hook that reads the
 * namespace-level remoteBits word; each case sets it before its frame and clears it afterwards.
 * Further tests cover W, A, S and D under Ctrl, the pad while the window is inactive, and the
 * combined use counters.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "PadFixture.h"

using namespace inputtest;

namespace {
class InputMenuQueries : public PadTest {};

// Kept at namespace scope so the hook's captureless lambda can read it on every poll.
std::uint16_t remoteBits = 0;

// The order here must match the order in which Answers pushes its queries. QueryCount is the
// vector's length.
enum Query { Select, Pause, Back, Up, Down, Left, Right, Anything, QueryCount };

std::vector<bool> Answers() {
    return {inputEngine.SelectButtonPressed(), inputEngine.PauseButtonPressed(), inputEngine.BackButtonPressed(),
            inputEngine.UpPressed(),           inputEngine.DownPressed(),        inputEngine.LeftPressed(),
            inputEngine.RightPressed(),        inputEngine.AnythingPressed()};
}

// Only({Pause, Anything}) yields eight entries with true at indices 1 and 7. Only({}) is all
// false, and a repeated query only sets its entry twice.
std::vector<bool> Only(std::initializer_list<Query> qs) {
    std::vector<bool> v(QueryCount, false);
    for (Query q : qs) v[q] = true;
    return v;
}
}  // namespace

TEST_F(InputMenuQueries, EachInputAnswersItsQueries) {
    // The lambda reads remoteBits at each poll, so the value a case stores before PollAndFrame is
    // the one that frame sees.
    inputHooks.remoteButtons = [] { return remoteBits; };
    struct Case {
        const char* what;
        SDL_Scancode key;      // or UNKNOWN
        int padButton;         // or -1
        std::uint16_t remote;  // remote word (held sideways)
        std::vector<bool> expected;
    };
    // Some inputs answer their query without Anything: pad Back, the d-pad, remote Home and the
    // remote's directions. Pad shoulder and remote B answer nothing.
    const Case cases[] = {
        {"Return", SDL_SCANCODE_RETURN, -1, 0, Only({Select, Pause, Anything})},
        {"Space", SDL_SCANCODE_SPACE, -1, 0, Only({Select, Anything})},
        {"Escape", SDL_SCANCODE_ESCAPE, -1, 0, Only({Pause, Back, Anything})},
        {"P", SDL_SCANCODE_P, -1, 0, Only({Pause, Anything})},
        {"Up", SDL_SCANCODE_UP, -1, 0, Only({Up, Anything})},
        {"W", SDL_SCANCODE_W, -1, 0, Only({Up, Anything})},
        {"Down", SDL_SCANCODE_DOWN, -1, 0, Only({Down, Anything})},
        {"S", SDL_SCANCODE_S, -1, 0, Only({Down, Anything})},
        {"Left", SDL_SCANCODE_LEFT, -1, 0, Only({Left, Anything})},
        {"A", SDL_SCANCODE_A, -1, 0, Only({Left, Anything})},
        {"Right", SDL_SCANCODE_RIGHT, -1, 0, Only({Right, Anything})},
        {"D", SDL_SCANCODE_D, -1, 0, Only({Right, Anything})},
        {"X key", SDL_SCANCODE_X, -1, 0, Only({Anything})},
        {"pad A", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_A, 0, Only({Select, Anything})},
        {"pad B", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_B, 0, Only({Back, Anything})},
        {"pad X", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_X, 0, Only({Anything})},
        {"pad Y", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_Y, 0, Only({Anything})},
        {"pad Start", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_START, 0, Only({Pause, Anything})},
        {"pad Back", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_BACK, 0, Only({Back})},
        {"pad up", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, Only({Up})},
        {"pad down", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, Only({Down})},
        {"pad left", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, Only({Left})},
        {"pad right", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, Only({Right})},
        {"pad shoulder", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, Only({})},
        {"remote Two", SDL_SCANCODE_UNKNOWN, -1, 0x0100, Only({Select, Anything})},
        {"remote One", SDL_SCANCODE_UNKNOWN, -1, 0x0200, Only({Back, Anything})},
        {"remote Plus", SDL_SCANCODE_UNKNOWN, -1, 0x0010, Only({Pause, Anything})},
        {"remote Home", SDL_SCANCODE_UNKNOWN, -1, 0x8000, Only({Pause})},
        {"remote A", SDL_SCANCODE_UNKNOWN, -1, 0x0800, Only({Anything})},
        {"remote B", SDL_SCANCODE_UNKNOWN, -1, 0x0400, Only({})},
        {"remote up", SDL_SCANCODE_UNKNOWN, -1, 0x0002, Only({Up})},
        {"remote down", SDL_SCANCODE_UNKNOWN, -1, 0x0001, Only({Down})},
        {"remote left", SDL_SCANCODE_UNKNOWN, -1, 0x0008, Only({Left})},
        {"remote right", SDL_SCANCODE_UNKNOWN, -1, 0x0004, Only({Right})},
    };
    // The baseline before any case: a query that is already true here would make every later case
    // fail.
    EXPECT_EQ(Answers(), Only({})) << "idle";
    for (const Case& c : cases) {
        if (c.key != SDL_SCANCODE_UNKNOWN) Key(c.key, true);
        if (c.padButton >= 0) Set(static_cast<SDL_GameControllerButton>(c.padButton), true);
        remoteBits = c.remote;
        PollAndFrame();
        EXPECT_EQ(Answers(), c.expected) << c.what;
        if (c.key != SDL_SCANCODE_UNKNOWN) Key(c.key, false);
        // Everything is released and another frame taken, so each case starts from idle. The
        // "after" check catches a query that stays true past its let-go.
        ClearPad();
        remoteBits = 0;
        PollAndFrame();
        EXPECT_EQ(Answers(), Only({})) << "after " << c.what;
    }
}

// Ctrl with a letter is a command (select all in the level editor): W, A,
// S and D then move no focus, while the arrows still do.
TEST_F(InputMenuQueries, DirectionLettersUnderCtrlAreNoDirections) {
    // Both Ctrl keys must suppress the letters, not just the left one.
    for (SDL_Scancode ctrl : {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}) {
        Key(ctrl, true);
        for (SDL_Scancode letter : {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D}) {
            Key(letter, true);
            PollAndFrame();
            EXPECT_EQ(Answers(), Only({Anything}))
                << SDL_GetScancodeName(letter) << " under " << SDL_GetScancodeName(ctrl);
            Key(letter, false);
        }
        // The arrow is pressed while Ctrl is still down, which shows that Ctrl hides only the
        // letters.
        Key(SDL_SCANCODE_LEFT, true);
        PollAndFrame();
        EXPECT_EQ(Answers(), Only({Left, Anything})) << "the arrow under " << SDL_GetScancodeName(ctrl);
        Key(SDL_SCANCODE_LEFT, false);
        Key(ctrl, false);
        // This frame takes Ctrl's let-go, so the next Ctrl side starts with no modifier down.
        PollAndFrame();
    }
    // Ctrl+A tapped quickly: a frame took Ctrl down, then A came and went
    // and Ctrl went up before the next, which sees A alone; the chord's
    // letter moves no focus, on that frame or any.
    for (SDL_Scancode letter : {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D}) {
        // Ctrl alone is taken by a frame first, so that the letter's press and both let-gos fall
        // into the next frame.
        Key(SDL_SCANCODE_LCTRL, true);
        PollAndFrame();
        Key(letter, true);
        Key(letter, false);
        Key(SDL_SCANCODE_LCTRL, false);
        PollAndFrame();
        EXPECT_EQ(Answers(), Only({Anything})) << SDL_GetScancodeName(letter) << " went down under Ctrl";
        // Two more frames pass before the next letter, so its chord does not begin among this
        // one's let-gos.
        PollAndFrame();
        PollAndFrame();
    }
    // The same letter pressed alone afterwards is a direction again.
    Key(SDL_SCANCODE_A, true);
    PollAndFrame();
    EXPECT_EQ(Answers(), Only({Left, Anything}));
    Key(SDL_SCANCODE_A, false);
    PollAndFrame();
}

TEST_F(InputMenuQueries, PadAnswersWhileTheWindowIsInactiveAndTheKeyboardDoesNot) {
    Key(SDL_SCANCODE_RETURN, true);
    Set(SDL_CONTROLLER_BUTTON_B, true);
    PollAndFrame();
    // The window goes inactive after the frame, with no new frame taken. Return must then read as
    // no Select, while pad B still answers Back and Anything.
    activeNow = false;
    EXPECT_FALSE(inputEngine.SelectButtonPressed());
    EXPECT_TRUE(inputEngine.BackButtonPressed());
    EXPECT_TRUE(inputEngine.AnythingPressed());
    Key(SDL_SCANCODE_RETURN, false);
}

// K is held for three frames and let go in the same frame that the mouse moves. UseCount then
// reports the mouse's one-frame run, and LastUsed reports 0 because the keyboard's run just ended.
TEST_F(InputMenuQueries, CombinedUseCounts) {
    Key(SDL_SCANCODE_K, true);
    for (int i = 0; i < 3; ++i) PollAndFrame();
    Key(SDL_SCANCODE_K, false);
    Motion(10, 10, 1, 0);
    PollAndFrame();
    EXPECT_EQ(inputEngine.UseCount(), 1);  // the mouse's run; the keyboard's ended
    EXPECT_EQ(inputEngine.LastUsed(), 0);
    EXPECT_TRUE(inputEngine.EverUsed());
    // With no input on this frame, the mouse's run ends, so UseCount drops to 0 and LastUsed
    // becomes 1.
    PollAndFrame();
    EXPECT_EQ(inputEngine.UseCount(), 0);
    EXPECT_EQ(inputEngine.LastUsed(), 1);
    // A fresh tap of K reads triggered on its first frame and released on the next, never both at
    // once.
    Key(SDL_SCANCODE_K, true);
    PollAndFrame();
    EXPECT_TRUE(inputEngine.AnythingTriggered());
    Key(SDL_SCANCODE_K, false);
    PollAndFrame();
    EXPECT_TRUE(inputEngine.AnythingReleased());
    EXPECT_FALSE(inputEngine.AnythingTriggered());
}
