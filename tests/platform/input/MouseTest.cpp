#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "InputFixture.h"

using namespace inputtest;

namespace {
class MouseTest : public InputTest {
protected:
    // One frame's view of the left button: v pressed, ^ let go, - held, .
    // up; and where the pointer stood.
    static char LeftSeen() { return Mouse.Triggered(0) ? 'v' : Mouse.Released(0) ? '^' : Mouse.Pressed(0) ? '-' : '.'; }
};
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
        // A click between two frames: pressed in one frame, let go in the next.
        PollAndFrame();
        for (unsigned char b = 0; b < Mouse_::NUM_BUTTONS; ++b) {
            EXPECT_EQ(Mouse.Triggered(b), b == c.button) << int(c.sdl) << " -> " << int(b);
            EXPECT_FALSE(Mouse.Released(b)) << int(c.sdl) << " -> " << int(b);
        }
        EXPECT_TRUE(Mouse.Pressed(c.button));
        PollAndFrame();
        for (unsigned char b = 0; b < Mouse_::NUM_BUTTONS; ++b)
            EXPECT_EQ(Mouse.Released(b), b == c.button) << int(c.sdl) << " -> " << int(b);
        EXPECT_FALSE(Mouse.AnyTriggered());
        EXPECT_FALSE(Mouse.AnyPressed());
        PollAndFrame();
        EXPECT_FALSE(Mouse.AnyReleased());
    }
    EXPECT_FALSE(Mouse.Pressed(8)) << "no ninth button";

    // A press still held stays down from frame to frame.
    Button(SDL_BUTTON_RIGHT, true);
    Frame();
    Frame();
    EXPECT_TRUE(Mouse.Pressed(1));
    EXPECT_FALSE(Mouse.Triggered(1));
    EXPECT_EQ(Mouse.PressCount(1), 2);
}

TEST_F(MouseTest, MovementAddsUpUntilAFrameTakesItAndTheWheelCountsInSteps) {
    Motion(100, 50, 3, -2);
    Wheel(1);
    Motion(104, 51, 4, 1);
    Wheel(2);
    PollAndFrame();
    // All the movement and every wheel notch reach the frame; the pointer
    // is where the last motion left it.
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

// A screen that loads resets the input: what the frame took reads as new no
// more, a button held stays down without a new press; the presses and
// let-gos still queued were seen by nobody, and count in the next frames (a
// click sent as a screen loads, or while another window's level restarts,
// used to be dropped).
TEST_F(MouseTest, AnInputResetForgetsTheFramesClicksButNotTheOnesStillToCome) {
    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_LEFT, true);
    PollAndFrame();
    ASSERT_TRUE(Mouse.Triggered(0));
    inputEngine.Reset();
    EXPECT_FALSE(Mouse.AnyTriggered());
    EXPECT_FALSE(Mouse.AnyReleased());
    EXPECT_TRUE(Mouse.Pressed(1)) << "a button held stays down";
    Button(SDL_BUTTON_LEFT, false, 20, 10);

    // A click after the frame began, then a reset: the next frames'.
    Button(SDL_BUTTON_LEFT, true, 40, 30);
    Button(SDL_BUTTON_LEFT, false, 40, 30);
    inputEngine.Reset();
    EXPECT_FALSE(Mouse.Triggered(0));
    std::string seen;
    for (int frame = 0; frame < 4; ++frame) {
        PollAndFrame();
        seen += LeftSeen();
        if (Mouse.Triggered(0)) {
            EXPECT_EQ(Mouse.GetScreenX(), 40);
        }
        EXPECT_FALSE(Mouse.Triggered(1)) << "the held button is no new press";
    }
    EXPECT_EQ(seen, "^v^.") << "the click was dropped by the reset";
    Button(SDL_BUTTON_RIGHT, false);
    PollAndFrame();
    EXPECT_TRUE(Mouse.Released(1));
}

// Every press and let-go comes in a frame of its own, in order, with the
// pointer where it was made: however many came between two frames, each
// frame sees at most one change of the button.
TEST_F(MouseTest, EachPressAndLetGoHasAFrameOfItsOwnWhereItWasMade) {
    struct Case {
        const char* name;
        bool heldBefore;     // the left button is down from an earlier frame
        const char* events;  // d = press, u = let-go, all before the next frame
        const char* frames;  // what the frames see: v pressed, ^ let go, - held, . up
    };
    const Case cases[] = {
        {"a click", false, "du", "v^."},
        {"a double click", false, "dudu", "v^v^."},
        {"held, let go and pressed anew", true, "ud", "^v-"},
        {"held, then a whole click", true, "udu", "^v^."},
        {"a press held on", false, "d", "v--"},
        {"a let-go", true, "u", "^.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartDevices();
        if (c.heldBefore) {
            Button(SDL_BUTTON_LEFT, true, 5, 5);
            PollAndFrame();
            PollAndFrame();
        }
        int x = 100;
        std::vector<int> places;
        for (const char* e = c.events; *e != '\0'; ++e) {
            Button(SDL_BUTTON_LEFT, *e == 'd', x, 7);
            places.push_back(x);
            x += 10;
        }
        std::string seen;
        std::size_t change = 0;
        for (std::size_t frame = 0; frame < std::string(c.frames).size(); ++frame) {
            PollAndFrame();
            seen += LeftSeen();
            if (Mouse.Triggered(0) || Mouse.Released(0)) {
                ASSERT_LT(change, places.size());
                EXPECT_EQ(Mouse.GetScreenX(), places[change++]) << "frame " << frame;
            }
        }
        EXPECT_EQ(seen, c.frames);
        Button(SDL_BUTTON_LEFT, false);
        PollAndFrame();
    }
}

// A button's let-go the system never sent (the window under the held button
// went away, as a dialog closed by that very press does): the next press is
// still a press, with a let-go before it, where it was made; before, it was
// taken as the button still held and lost.
TEST_F(MouseTest, APressAfterALetGoThatNeverCameIsStillAPress) {
    for (const bool beforeAFrame : {false, true}) {
        SCOPED_TRACE(beforeAFrame ? "both presses before a frame" : "frames in between");
        StartDevices();
        Button(SDL_BUTTON_LEFT, true, 10, 10);
        std::string seen;
        if (!beforeAFrame) {
            PollAndFrame();
            seen += LeftSeen();
            PollAndFrame();
            seen += LeftSeen();
        }
        Button(SDL_BUTTON_LEFT, true, 300, 90);
        for (int frame = 0; frame < 3; ++frame) {
            PollAndFrame();
            seen += LeftSeen();
            if (Mouse.Triggered(0)) {
                EXPECT_EQ(Mouse.GetScreenX(), seen.size() == 1 ? 10 : 300);
            }
        }
        EXPECT_EQ(seen, beforeAFrame ? "v^v" : "v-^v-") << "the second press was lost";
        Button(SDL_BUTTON_LEFT, false, 300, 90);
        PollAndFrame();
        EXPECT_TRUE(Mouse.Released(0));
        PollAndFrame();
        EXPECT_FALSE(Mouse.AnyPressed());
    }
}

// A busy frame comes after the pointer moved on: the frame that takes a
// press has the pointer where the press was, and takes no motion before or
// after it (the move before a let-go is seen with the button still down);
// the let-go's frame has it where the let-go was.
TEST_F(MouseTest, TheFrameOfAPressOrALetGoHasThePointerWhereItHappened) {
    Motion(100, 50, 0, 0);
    PollAndFrame();
    Motion(150, 55, 50, 5);
    Button(SDL_BUTTON_LEFT, true, 200, 60);
    Motion(300, 70, 100, 10);
    Button(SDL_BUTTON_LEFT, false, 300, 70);
    Motion(400, 80, 100, 10);
    const struct {
        char seen;
        int x, y;
        float dx;
    } frames[] = {{'.', 150, 55, 50.0f}, {'v', 200, 60, 0.0f},   {'-', 300, 70, 100.0f},
                  {'^', 300, 70, 0.0f},  {'.', 400, 80, 100.0f}, {'.', 400, 80, 0.0f}};
    for (const auto& f : frames) {
        Frame();
        EXPECT_EQ(LeftSeen(), f.seen);
        EXPECT_EQ(Mouse.GetScreenX(), f.x);
        EXPECT_EQ(Mouse.GetScreenY(), f.y);
        EXPECT_FLOAT_EQ(Mouse.DeltaX(), f.dx);
    }
}

// The double-click time (500 ms) runs between the two presses' own moments,
// however fast or slow the frames come: at 20 frames a second, two clicks
// 650 ms apart (13 frames) are two clicks and two 120 ms apart a double
// click; a machine drawing 5 frames a second or 200 changes nothing.
TEST_F(MouseTest, ADoubleClickIsTwoPressesWithinTheSystemTimeByTheirOwnMoments) {
    struct Case {
        std::uint32_t frameMs;  // the clock's time from one frame to the next
        std::uint32_t apartMs;  // from the first press to the second
        bool doubleClick;
    };
    const Case cases[] = {{50, 650, false}, {50, 120, true},  {200, 700, false}, {200, 450, true},
                          {16, 500, true},  {16, 501, false}, {5, 30, true},     {5, 900, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.apartMs) + " ms apart, a frame every " + std::to_string(c.frameMs) + " ms");
        auto frame = [&] {
            clock.Advance(c.frameMs);
            PollAndFrame();
        };
        inputEngine.Reset();
        for (int i = 0; i < 10; ++i) frame();
        const std::uint32_t first = FakeClock::now.load();
        Button(SDL_BUTTON_LEFT, true);
        frame();
        EXPECT_TRUE(Mouse.Triggered(0));
        EXPECT_FALSE(Mouse.DoubleClick()) << "first press";
        Button(SDL_BUTTON_LEFT, false);
        while (FakeClock::now.load() - first + c.frameMs <= c.apartMs) frame();
        clock.Set(first + c.apartMs);
        Button(SDL_BUTTON_LEFT, true);
        frame();
        EXPECT_TRUE(Mouse.Triggered(0));
        EXPECT_EQ(Mouse.DoubleClick(), c.doubleClick);
        frame();
        EXPECT_FALSE(Mouse.DoubleClick()) << "holding the button is no double click";
        Button(SDL_BUTTON_LEFT, false);
        frame();
    }
}

// A press's moment is its own, however late it is handed over: the
// display library's stamp on it, and where the display reports the press
// itself, the display's (the library stamps an event only as the window
// thread reads it, so two clicks read together after the window thread
// lagged carry one stamp). Two presses handed over together are two clicks
// when they came further apart than the double-click time.
TEST_F(MouseTest, PressesHandedOverTogetherKeepTheirOwnMoments) {
    for (const bool reportedByTheDisplay : {false, true}) {
        for (const auto& [apartMs, doubleClick] : {std::pair{650u, false}, std::pair{120u, true}}) {
            SCOPED_TRACE(std::to_string(apartMs) + " ms apart" +
                         (reportedByTheDisplay ? ", read together, by the display's clock" : ", by the stamps"));
            inputEngine.Reset();
            const Uint32 second = std::max<Uint32>(SDL_GetTicks(), 1000), first = second - apartMs;
            // The display's clock runs far from the program's.
            const std::uint32_t display = 7000000u;
            auto button = [&](bool down, Uint32 at) {
                if (reportedByTheDisplay) {
                    inputEngine.DisplayEvent(true, false, 0, 0, -1, display + (at - first));
                    Button(SDL_BUTTON_LEFT, down, 0, 0, true, second + 200);
                } else {
                    Button(SDL_BUTTON_LEFT, down, 0, 0, false, at);
                }
            };
            button(true, first);
            button(false, first + 60);
            button(true, second);
            button(false, second + 60);
            std::string presses;
            for (int i = 0; i < 6; ++i) {
                PollAndFrame();
                if (Mouse.Triggered(0)) presses += Mouse.DoubleClick() ? 'D' : 'p';
            }
            EXPECT_EQ(presses, doubleClick ? "pD" : "pp");
        }
    }
}

// The double-click time runs from press to press, however the presses and
// let-gos fall between frames: an instant double click is a double click
// (its second press comes two frames after its first), and so is a third
// click within the time.
TEST_F(MouseTest, ADoubleClickIsTwoPressesWithinTheTimeWhateverFramesTheyFallIn) {
    struct Case {
        const char* events;   // d = press, u = let-go, '|' = a frame
        const char* presses;  // each press in turn: D a double click's second, p a plain press
    };
    const Case cases[] = {
        {"dudu", "pD"}, {"du|du", "pD"}, {"d|udu", "pD"}, {"dududu", "pDD"}, {"d|u|d|u", "pD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        StartDevices();
        for (int i = 0; i < 100; ++i) PollAndFrame();  // long since any press
        std::string presses;
        auto frame = [&] {
            PollAndFrame();
            if (Mouse.Triggered(0)) presses += Mouse.DoubleClick() ? 'D' : 'p';
            EXPECT_TRUE(Mouse.Triggered(0) || !Mouse.DoubleClick()) << "only a press is a double click";
        };
        for (const char* e = c.events; *e != '\0'; ++e) {
            if (*e == '|')
                frame();
            else
                Button(SDL_BUTTON_LEFT, *e == 'd');
        }
        for (int i = 0; i < 10; ++i) frame();
        EXPECT_EQ(presses, c.presses);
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

// On an X display the window thread sees the display's own report of the
// pointer before the display library's event made of it. The library's
// place within the window goes stale as the program moves the window under
// the pointer (a drag by the title band), and it drops a motion that leaves
// that place unchanged: the pointer follows the display's reports, a press
// or let-go takes the place reported with it, and an event a script makes
// up keeps its own place.
TEST_F(MouseTest, OnADisplayThatReportsThePointerItsPlaceIsTheDisplays) {
    // A press on the title band: reported at (500, 300).
    inputEngine.DisplayEvent(true, false, 500, 300);
    Button(SDL_BUTTON_LEFT, true, 50, 10, true);
    PollAndFrame();
    EXPECT_TRUE(Mouse.Triggered(0));
    EXPECT_EQ(Mouse.GetScreenX(), 500);
    // The window followed the pointer: the library drops the next motion
    // (its place within the window did not change); the report still moves
    // the pointer.
    inputEngine.DisplayEvent(true, true, 516, 310);
    inputEngine.DisplayEvent(false, false, 0, 0);
    PollAndFrame();
    EXPECT_EQ(Mouse.GetScreenX(), 516);
    EXPECT_FLOAT_EQ(Mouse.DeltaX(), 16.0f);
    // A reported motion the library passes on too moves the pointer once.
    inputEngine.DisplayEvent(true, true, 532, 320);
    Motion(50, 10, 0, 0, true);
    PollAndFrame();
    EXPECT_EQ(Mouse.GetScreenX(), 532);
    EXPECT_FLOAT_EQ(Mouse.DeltaX(), 16.0f);
    // The let-go, its stale place within the window beside the report's.
    inputEngine.DisplayEvent(true, false, 532, 320);
    Button(SDL_BUTTON_LEFT, false, 50, 10, true);
    PollAndFrame();
    EXPECT_TRUE(Mouse.Released(0));
    EXPECT_EQ(Mouse.GetScreenX(), 532);
    EXPECT_EQ(Mouse.GetScreenY(), 320);
    // Motion the display reports only after the library's own event (no
    // button held) comes through that event.
    Motion(600, 400, 0, 0, true);
    inputEngine.DisplayEvent(false, false, 0, 0);
    PollAndFrame();
    EXPECT_EQ(Mouse.GetScreenX(), 600);
    // A script's made-up click keeps its place.
    Button(SDL_BUTTON_LEFT, true, 70, 80);
    PollAndFrame();
    EXPECT_EQ(Mouse.GetScreenX(), 70);
    EXPECT_EQ(Mouse.GetScreenY(), 80);
    Button(SDL_BUTTON_LEFT, false, 70, 80);
    PollAndFrame();
}

// A stroke's let-go that went to another program's window (the display's
// hold from the press ended when the window lost the keyboard) never comes;
// the display's next word on the buttons, with the pointer coming back in,
// says the button is up: it is let go there, in the window of its press,
// before the pointer moves on. A button the display still says is down is
// left alone.
TEST_F(MouseTest, AButtonTheDisplaySaysIsUpIsLetGoWhereItWasPressed) {
    const unsigned left = 1u << 0;
    inputEngine.DisplayEvent(true, false, 100, 100);
    Button(SDL_BUTTON_LEFT, true, 0, 0, true);
    PollAndFrame();
    ASSERT_TRUE(Mouse.Pressed(0));
    // Leaving with the button held: nothing changes.
    EXPECT_EQ(inputEngine.DisplayEvent(true, true, 90, 100, static_cast<int>(left)), 0u);
    PollAndFrame();
    EXPECT_TRUE(Mouse.Pressed(0));
    // Back in, with the button up: let go, then the motion.
    EXPECT_EQ(inputEngine.DisplayEvent(true, true, 120, 100, 0), left);
    PollAndFrame();
    EXPECT_TRUE(Mouse.Released(0));
    EXPECT_EQ(Mouse.GetScreenX(), 90);
    PollAndFrame();
    EXPECT_FALSE(Mouse.Pressed(0));
    EXPECT_EQ(Mouse.GetScreenX(), 120);
    // No word on the buttons, or nothing held: nothing to let go.
    EXPECT_EQ(inputEngine.DisplayEvent(true, true, 130, 100), 0u);
    EXPECT_EQ(inputEngine.DisplayEvent(true, true, 140, 100, 0), 0u);
}
