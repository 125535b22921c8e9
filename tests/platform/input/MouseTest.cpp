#include <string>
#include <vector>

#include "InputFixture.h"

using namespace inputtest;

namespace {
class MouseTest : public InputTest {};
}  // namespace

TEST_F(MouseTest, ButtonsMapAndAShortClickIsSeenOnce) {
    struct Case {
        Uint8 sdl;
        unsigned char button;
    };
    const Case cases[] = {
        {SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3}, {SDL_BUTTON_X2, 4}};
    for (const Case& c : cases) {
        Button(c.sdl, true);
        Button(c.sdl, false);
        PollAndFrame();
        // A click within one frame: pressed and let go in that frame.
        for (unsigned char b = 0; b < Mouse_::NUM_BUTTONS; ++b) {
            EXPECT_EQ(Mouse.Triggered(b), b == c.button) << int(c.sdl) << " -> " << int(b);
            EXPECT_EQ(Mouse.Released(b), b == c.button) << int(c.sdl) << " -> " << int(b);
        }
        EXPECT_TRUE(Mouse.Pressed(c.button)) << "down for the frame of its click";
        PollAndFrame();
        EXPECT_FALSE(Mouse.AnyTriggered());
        EXPECT_FALSE(Mouse.AnyReleased());
        EXPECT_FALSE(Mouse.AnyPressed());
    }
    EXPECT_FALSE(Mouse.Pressed(8)) << "no ninth button";
}

TEST_F(MouseTest, MovementAddsUpUntilAFrameTakesItAndTheWheelCountsInSteps) {
    Motion(100, 50, 3, -2);
    Wheel(1);
    Poll();
    Motion(104, 51, 4, 1);
    Wheel(2);
    Poll();
    Frame();
    // Both polls' movement and every wheel notch reach the frame; the cursor
    // is the newest poll's.
    EXPECT_FLOAT_EQ(Mouse.DeltaX(), 7.0f);
    EXPECT_FLOAT_EQ(Mouse.DeltaY(), -1.0f);
    EXPECT_FLOAT_EQ(Mouse.DeltaZ(), 360.0f);
    EXPECT_EQ(Mouse.GetScreenX(), 104);
    EXPECT_EQ(Mouse.GetScreenY(), 51);
    EXPECT_EQ(Mouse.MoveCount(), 1);
    EXPECT_TRUE(Mouse.EverMoved());
    EXPECT_EQ(Mouse.UseCount(), 1);

    Wheel(1, true);
    PollAndFrame();
    EXPECT_FLOAT_EQ(Mouse.DeltaX(), 0.0f);
    EXPECT_FLOAT_EQ(Mouse.DeltaZ(), -120.0f);
    PollAndFrame();
    EXPECT_EQ(Mouse.MoveCount(), 0);
    EXPECT_EQ(Mouse.LastMoved(), 1);
    EXPECT_EQ(Mouse.LastUsed(), 1);
    EXPECT_EQ(Mouse.GetScreenX(), 104) << "the cursor stays where it was";

    inputHooks.screenToGame = [](int x, int y, float* gx, float* gy) {
        *gx = static_cast<float>(x) / 100.0f;
        *gy = -static_cast<float>(y) / 100.0f;
    };
    EXPECT_FLOAT_EQ(Mouse.GetX(), 1.04f);
    EXPECT_FLOAT_EQ(Mouse.GetY(), -0.51f);
}

// A game frame longer than a click (a busy machine) still sees the click,
// whatever the polls in between: the frame that takes it has it pressed and
// let go, once.
TEST_F(MouseTest, AClickBetweenFramesIsSeenWhateverThePollsInBetween) {
    Button(SDL_BUTTON_LEFT, true);
    Poll();
    Button(SDL_BUTTON_LEFT, false);
    for (int poll = 0; poll < 20; ++poll) Poll();
    Frame();
    EXPECT_EQ(Mouse.Presses(0), 1);
    EXPECT_EQ(Mouse.LetGos(0), 1);
    EXPECT_FLOAT_EQ(Mouse.DeltaX(), 0.0f);
    Frame();  // no poll in between
    EXPECT_FALSE(Mouse.Triggered(0));
    EXPECT_FALSE(Mouse.Released(0));
    EXPECT_FALSE(Mouse.AnyPressed());

    // A press still held stays down from frame to frame.
    Button(SDL_BUTTON_RIGHT, true);
    Poll();
    Frame();
    Frame();
    EXPECT_TRUE(Mouse.Pressed(1));
    EXPECT_FALSE(Mouse.Triggered(1));
    EXPECT_EQ(Mouse.PressCount(1), 2);
}

// A screen that loads resets the input: what the frame took reads as new no
// more, a button held stays down without a new press; the presses and
// let-gos that came since the frame began and were taken by nobody count in
// the next frame (a click sent as a screen loads, or while another window's
// level restarts, used to be dropped).
TEST_F(MouseTest, AnInputResetForgetsTheFramesClicksButNotTheOnesStillToCome) {
    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    PollAndFrame();
    ASSERT_TRUE(Mouse.Triggered(0));
    inputEngine.Reset();
    EXPECT_FALSE(Mouse.AnyTriggered());
    EXPECT_FALSE(Mouse.AnyReleased());
    EXPECT_TRUE(Mouse.Pressed(1)) << "a button held stays down";
    EXPECT_FALSE(Mouse.Pressed(0));

    // A click after the frame began, polled, then a reset: the next frame's.
    Button(SDL_BUTTON_LEFT, true, 40, 30);
    Button(SDL_BUTTON_LEFT, false, 40, 30);
    Poll();
    inputEngine.Reset();
    EXPECT_FALSE(Mouse.Triggered(0));
    Frame();
    EXPECT_EQ(Mouse.Presses(0), 1) << "the click was dropped by the reset";
    EXPECT_EQ(Mouse.LetGos(0), 1);
    EXPECT_EQ(Mouse.GetScreenX(), 40);
    EXPECT_FALSE(Mouse.Triggered(1)) << "the held button is no new press";
    Button(SDL_BUTTON_RIGHT, false);
    PollAndFrame();
    EXPECT_TRUE(Mouse.Released(1));
}

// Every press and let-go since the last frame is the frame's, in order and
// each where it came, whether the changes came within one poll of the input
// thread or over several: a click within a frame is one press, a double
// click two, a let-go and a new press both.
TEST_F(MouseTest, EveryPressAndLetGoSinceTheLastFrameIsTheFrames) {
    struct Case {
        const char* name;
        bool heldBefore;     // the left button is down from an earlier frame
        const char* events;  // d = press, u = let-go; '|' = a poll between
        int presses, letGos;
        bool down;          // reads down in the frame
        bool doubleClick;   // a double click's second press in the frame
        const char* steps;  // the frame one change at a time: P pressed, R let go
    };
    const Case cases[] = {
        {"a click within one poll", false, "du", 1, 1, true, false, "PR"},
        {"a click over two polls", false, "d|u", 1, 1, true, false, "PR"},
        {"a double click within one poll", false, "dudu", 2, 2, true, true, "PRPR"},
        {"a double click, a poll after each click", false, "du|du", 2, 2, true, true, "PRPR"},
        {"held, let go and pressed anew", true, "ud", 1, 1, true, false, "RP"},
        {"held, let go and pressed anew over two polls", true, "u|d", 1, 1, true, false, "RP"},
        {"held, then a whole click", true, "udu", 1, 2, true, false, "RPR"},
        {"a press held on", false, "d", 1, 0, true, false, "P"},
        {"a let-go", true, "u", 0, 1, false, false, "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartDevices();
        for (int i = 0; i < 40; ++i) PollAndFrame();  // long since any press
        if (c.heldBefore) {
            // Held past the double-click time: pressing anew is a plain press.
            Button(SDL_BUTTON_LEFT, true, 5, 5);
            for (int i = 0; i < 40; ++i) PollAndFrame();
        }
        int x = 100;
        std::vector<int> places;
        for (const char* e = c.events; *e != '\0'; ++e) {
            if (*e == '|') {
                Poll();
                continue;
            }
            Button(SDL_BUTTON_LEFT, *e == 'd', x, 7);
            places.push_back(x);
            x += 10;
        }
        PollAndFrame();
        EXPECT_EQ(Mouse.Presses(0), c.presses);
        EXPECT_EQ(Mouse.LetGos(0), c.letGos);
        EXPECT_EQ(Mouse.Triggered(0), c.presses > 0);
        EXPECT_EQ(Mouse.Released(0), c.letGos > 0);
        EXPECT_EQ(Mouse.Pressed(0), c.down);
        EXPECT_EQ(Mouse.DoubleClick(), c.doubleClick);
        EXPECT_EQ(Mouse.GetScreenX(), 100) << "the frame has the pointer at its first change";
        ASSERT_EQ(Mouse.FramesClicks().size(), places.size());
        for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(Mouse.FramesClicks()[i].x, places[i]);
        const int steps = static_cast<int>(std::string(c.steps).size());
        ASSERT_EQ(Mouse.Steps(), steps);
        for (int i = 0; i < steps && steps > 1; ++i) {
            Mouse.ShowStep(i);
            const bool press = c.steps[i] == 'P';
            EXPECT_EQ(Mouse.Triggered(0), press) << "step " << i;
            EXPECT_EQ(Mouse.Released(0), !press) << "step " << i;
            EXPECT_EQ(Mouse.Pressed(0), press) << "step " << i;
            EXPECT_EQ(Mouse.GetScreenX(), places[static_cast<std::size_t>(i)]) << "step " << i;
        }
        Mouse.ShowWholeFrame();
        EXPECT_EQ(Mouse.Presses(0), c.presses);
        EXPECT_EQ(Mouse.Pressed(0), c.down);
        PollAndFrame();
        EXPECT_FALSE(Mouse.AnyTriggered()) << "each change counts once";
        EXPECT_FALSE(Mouse.AnyReleased());
        Button(SDL_BUTTON_LEFT, false);
        PollAndFrame();
    }
}

// A button's let-go the system never sent (the window under the held button
// went away, as a dialog closed by that very press does): the next press is
// still a press, with a let-go before it, where it was made; before, it was
// taken as the button still held and lost.
TEST_F(MouseTest, APressAfterALetGoThatNeverCameIsStillAPress) {
    for (const bool samePoll : {false, true}) {
        SCOPED_TRACE(samePoll ? "both presses within one poll" : "polls in between");
        inputEngine.Reset();
        Button(SDL_BUTTON_LEFT, true, 10, 10);
        if (!samePoll) {
            PollAndFrame();
            ASSERT_TRUE(Mouse.Triggered(0));
            PollAndFrame();
        }
        Button(SDL_BUTTON_LEFT, true, 300, 90);
        Poll();
        Frame();
        EXPECT_EQ(Mouse.Presses(0), samePoll ? 2 : 1) << "the second press was lost";
        EXPECT_EQ(Mouse.LetGos(0), 1);
        EXPECT_TRUE(Mouse.Pressed(0)) << "the second press is held";
        int x = 0, y = 0;
        ASSERT_TRUE(Mouse.PressedAt(0, x, y));
        EXPECT_EQ(x, samePoll ? 10 : 300);
        Frame();
        EXPECT_TRUE(Mouse.Pressed(0));
        EXPECT_FALSE(Mouse.Triggered(0));
        EXPECT_EQ(Mouse.GetScreenX(), 300);
        Button(SDL_BUTTON_LEFT, false, 300, 90);
        PollAndFrame();
        EXPECT_TRUE(Mouse.Released(0));
        PollAndFrame();
        EXPECT_FALSE(Mouse.AnyPressed());
    }
}

// A busy frame comes after the pointer moved on: the frame that takes a
// press and its let-go has the pointer where the press was (each press's
// own place is kept), and the next one where the pointer is now; a pointer
// that only moves is where it is now.
TEST_F(MouseTest, TheFrameOfAPressOrALetGoHasThePointerWhereItHappened) {
    Motion(100, 50, 0, 0);
    PollAndFrame();
    Button(SDL_BUTTON_LEFT, true, 200, 60);
    Motion(300, 70, 100, 10);
    Button(SDL_BUTTON_LEFT, false, 300, 70);
    Motion(400, 80, 100, 10);
    Poll();
    Frame();
    EXPECT_TRUE(Mouse._Pressed(0));
    EXPECT_EQ(Mouse.GetScreenX(), 200);
    EXPECT_EQ(Mouse.GetScreenY(), 60);
    Frame();
    EXPECT_FALSE(Mouse._Pressed(0));
    EXPECT_EQ(Mouse.GetScreenX(), 400);
    EXPECT_EQ(Mouse.GetScreenY(), 80);
    Motion(450, 90, 50, 10);
    PollAndFrame();
    EXPECT_EQ(Mouse.GetScreenX(), 450);
}

TEST_F(MouseTest, DoubleClickWithinTheSystemTimeInFrames) {
    // 500 ms gives 1 + 30 frames: a second press must come while the left
    // button's last-pressed count is 1 to 30.
    struct Case {
        int upFrames;  // frames between the two presses
        bool doubleClick;
    };
    const Case cases[] = {{1, true}, {10, true}, {30, true}, {31, false}, {60, false}};
    for (const Case& c : cases) {
        inputEngine.Reset();
        for (int i = 0; i < 100; ++i) PollAndFrame();  // long since any press
        Button(SDL_BUTTON_LEFT, true);
        PollAndFrame();
        EXPECT_FALSE(Mouse.DoubleClick()) << "first press";
        Button(SDL_BUTTON_LEFT, false);
        for (int i = 0; i < c.upFrames; ++i) PollAndFrame();
        Button(SDL_BUTTON_LEFT, true);
        PollAndFrame();
        EXPECT_EQ(Mouse.DoubleClick(), c.doubleClick) << c.upFrames << " frames up";
        PollAndFrame();
        EXPECT_FALSE(Mouse.DoubleClick()) << "holding the button is no double click";
        Button(SDL_BUTTON_LEFT, false);
        PollAndFrame();
    }
}

// The double-click time runs from press to press, whatever frames the
// presses and let-gos fall in: an instant double click often puts its first
// click in one frame and its second in the next, where the button never
// read up in between; before, that was no double click.
TEST_F(MouseTest, ADoubleClickIsTwoPressesWithinTheTimeWhateverFramesTheyFallIn) {
    struct Case {
        const char* frames;  // d = press, u = let-go, '|' = the next frame
        bool doubleClick;    // in the last frame
    };
    const Case cases[] = {
        {"du|du", true},    {"d|udu", true},   {"d|ud", true},
        {"du||||du", true}, {"dudu|du", true},  // a third click within the time
        {"d|u|d", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        inputEngine.Reset();
        for (int i = 0; i < 100; ++i) PollAndFrame();  // long since any press
        bool down = false;
        for (const char* e = c.frames;; ++e) {
            if (*e == '|' || *e == '\0') {
                PollAndFrame();
                if (*e == '\0') break;
                continue;
            }
            down = *e == 'd';
            Button(SDL_BUTTON_LEFT, down);
        }
        EXPECT_EQ(Mouse.DoubleClick(), c.doubleClick);
        if (down) Button(SDL_BUTTON_LEFT, false);
        PollAndFrame();
        EXPECT_FALSE(Mouse.DoubleClick()) << "a let-go is no double click";
    }
}

TEST_F(MouseTest, InactiveWindowHidesButtons) {
    Button(SDL_BUTTON_LEFT, true);
    PollAndFrame();
    activeNow = false;
    EXPECT_FALSE(Mouse.Pressed(0));
    EXPECT_FALSE(Mouse.Triggered(0));
    EXPECT_FALSE(Mouse.AnyPressed());
    EXPECT_FALSE(inputEngine.AnythingPressed());
    EXPECT_TRUE(Mouse.Released(0));
    EXPECT_TRUE(inputEngine.AnythingReleased());
    activeBefore = false;
    EXPECT_FALSE(Mouse.Released(0));
}

// The window thread's events come at any moment, also in the middle of the
// input thread's read of the device (a busy machine stops the input thread
// anywhere): a press, a let-go or a whole click that comes then is seen
// once, at its place, by the frames after the next poll.
TEST_F(MouseTest, AButtonChangeInTheMiddleOfAPollIsSeenOnce) {
    struct Case {
        const char* name;
        bool heldBefore;     // the button is down before the poll
        bool letGoBefore;    // and let go before the poll starts
        const char* during;  // what comes in the middle: d = press, u = let-go
        std::vector<bool> frames;
    };
    const Case cases[] = {
        {"a press", false, false, "d", {true, true}},
        {"a let-go", true, false, "u", {false, false}},
        {"a whole click", false, false, "du", {true, false, false}},
        {"a press after a let-go", true, true, "d", {true, true, true}},
    };
    static const char* during = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inputEngine.Reset();
        if (c.heldBefore) {
            Button(SDL_BUTTON_LEFT, true, 10, 10);
            PollAndFrame();
            ASSERT_TRUE(Mouse.Pressed(0));
        }
        if (c.letGoBefore) Button(SDL_BUTTON_LEFT, false, 10, 10);
        during = c.during;
        Mouse.duringPoll = [] {
            for (const char* step = during; *step != '\0'; ++step) Button(SDL_BUTTON_LEFT, *step == 'd', 200, 60);
            Mouse.duringPoll = nullptr;
        };
        Poll();
        Poll();
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            Frame();
            EXPECT_EQ(Mouse._Pressed(0), c.frames[f]) << "frame " << f;
            EXPECT_EQ(Mouse._Triggered(0), f == 0 && std::string(c.during).find('d') != std::string::npos);
            int x = 0, y = 0;
            if (Mouse.PressedAt(0, x, y)) {
                EXPECT_EQ(x, 200) << "the press's place";
            }
        }
        EXPECT_EQ(Mouse.duringPoll, nullptr);
        Button(SDL_BUTTON_LEFT, false);
        PollAndFrame();
        PollAndFrame();
        EXPECT_FALSE(Mouse.AnyPressed());
    }
}
