#include <string>
#include <vector>

#include "InputFixture.h"

using namespace inputtest;

namespace {
class KeyboardTest : public InputTest {
protected:
    // Frames until the input queue is empty, and one more: the text they
    // typed, in order.
    static std::string TypedUntilIdle() {
        std::string typed;
        for (int frame = 0; frame < 200 && inputEngine.QueuedEvents() > 0; ++frame) {
            PollAndFrame();
            typed += Keyboard.GetFramesKeys(nullptr);
        }
        PollAndFrame();
        return typed + Keyboard.GetFramesKeys(nullptr);
    }
};
}  // namespace

// A tap whose press and let-go both came between two frames reads down for
// one frame and up in the next: each change has a frame of its own.
TEST_F(KeyboardTest, PressAndReleaseBetweenFramesIsSeenForExactlyOneFrame) {
    Key(SDL_SCANCODE_SPACE, true);
    Key(SDL_SCANCODE_SPACE, false);
    PollAndFrame();
    EXPECT_TRUE(Keyboard.Pressed(DIK_SPACE));
    EXPECT_TRUE(Keyboard.Triggered(DIK_SPACE));
    EXPECT_FALSE(Keyboard.Released(DIK_SPACE));
    PollAndFrame();
    EXPECT_FALSE(Keyboard.Pressed(DIK_SPACE));
    EXPECT_FALSE(Keyboard.Triggered(DIK_SPACE));
    EXPECT_TRUE(Keyboard.Released(DIK_SPACE));
    EXPECT_EQ(Keyboard.PressCount(DIK_SPACE), 0);
    EXPECT_EQ(Keyboard.LastPressed(DIK_SPACE), 1);
    EXPECT_TRUE(Keyboard.EverPressed(DIK_SPACE));
    PollAndFrame();
    EXPECT_FALSE(Keyboard.Pressed(DIK_SPACE));
    EXPECT_FALSE(Keyboard.Released(DIK_SPACE));
}

// Five taps of one key before any frame: each is a press of its own, down
// in one frame and up in the next, none lost and none merged.
TEST_F(KeyboardTest, EveryTapOfARepeatedKeyIsTriggeredOnce) {
    for (int tap = 0; tap < 5; ++tap) {
        Key(SDL_SCANCODE_BACKSPACE, true);
        Key(SDL_SCANCODE_BACKSPACE, false);
    }
    std::string seen;
    for (int frame = 0; frame < 12; ++frame) {
        PollAndFrame();
        seen += Keyboard.Triggered(DIK_BACK) ? 'v' : Keyboard.Released(DIK_BACK) ? '^' : '.';
    }
    EXPECT_EQ(seen, "v^v^v^v^v^..");
}

TEST_F(KeyboardTest, HeldKeyRepeatsOnFrames1And30Then33And36) {
    Key(SDL_SCANCODE_RIGHT, true);
    std::vector<int> held, triggered;
    for (int frame = 1; frame <= 40; ++frame) {
        PollAndFrame();
        if (Keyboard.Held(DIK_RIGHT, Keyboard_::DELAY, Keyboard_::RATE)) held.push_back(frame);
        if (Keyboard.Triggered(DIK_RIGHT)) triggered.push_back(frame);
        EXPECT_FALSE(Keyboard.Released(DIK_RIGHT));
        EXPECT_EQ(Keyboard.PressCount(DIK_RIGHT), frame);
    }
    EXPECT_EQ(held, (std::vector<int>{1, 30, 33, 36, 39}));
    EXPECT_EQ(triggered, (std::vector<int>{1}));
    EXPECT_EQ(Keyboard.UseCount(), 40);

    Key(SDL_SCANCODE_RIGHT, false);
    PollAndFrame();
    EXPECT_TRUE(Keyboard.Released(DIK_RIGHT));
    EXPECT_TRUE(Keyboard.AnyReleased());
    EXPECT_FALSE(Keyboard.Held(DIK_RIGHT, Keyboard_::DELAY, Keyboard_::RATE));
    EXPECT_EQ(Keyboard.UseCount(), 0);
    EXPECT_EQ(Keyboard.LastUsed(), 0 + 1);
    PollAndFrame();
    EXPECT_FALSE(Keyboard.Released(DIK_RIGHT));
}

TEST_F(KeyboardTest, HeldWithNoRateFiresOnlyOnTheFirstFrame) {
    Key(SDL_SCANCODE_A, true);
    int fired = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        PollAndFrame();
        fired += Keyboard.Held(DIK_A, 0, 0);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(Keyboard.Held(DIK_B, 0, 3)) << "a key that is up never repeats";
}

TEST_F(KeyboardTest, InactiveWindowHidesKeysAndLosingFocusCountsAsRelease) {
    Key(SDL_SCANCODE_ESCAPE, true);
    PollAndFrame();
    ASSERT_TRUE(Keyboard.Pressed(DIK_ESCAPE));

    activeNow = false;
    EXPECT_FALSE(Keyboard.Pressed(DIK_ESCAPE));
    EXPECT_FALSE(Keyboard.Triggered(DIK_ESCAPE));
    EXPECT_FALSE(Keyboard.Held(DIK_ESCAPE, 1, 1));
    EXPECT_FALSE(Keyboard.AnyPressed());
    EXPECT_FALSE(Keyboard.AnyTriggered());
    EXPECT_TRUE(Keyboard._Pressed(DIK_ESCAPE));
    EXPECT_TRUE(Keyboard.Released(DIK_ESCAPE));
    EXPECT_TRUE(Keyboard.AnyReleased());
    EXPECT_FALSE(Keyboard.Released(DIK_F1)) << "a key that is up was not let go";
    EXPECT_FALSE(inputEngine.PauseButtonPressed());
    EXPECT_FALSE(inputEngine.BackButtonPressed());

    // Already inactive at the last check: nothing is released any more.
    activeBefore = false;
    EXPECT_FALSE(Keyboard.Released(DIK_ESCAPE));
    EXPECT_FALSE(Keyboard.AnyReleased());
}

TEST_F(KeyboardTest, ResetLeavesNothingTriggeredOrReleased) {
    Key(SDL_SCANCODE_W, true);
    PollAndFrame();
    inputEngine.Reset();
    EXPECT_TRUE(Keyboard.Pressed(DIK_W));
    EXPECT_FALSE(Keyboard.Triggered(DIK_W));
    EXPECT_FALSE(Keyboard.AnyTriggered());
    EXPECT_FALSE(Keyboard.AnyReleased());
    Key(SDL_SCANCODE_W, false);
    PollAndFrame();
    EXPECT_TRUE(Keyboard.Released(DIK_W));
}

// The reset of a screen that loads (a dialog opening) forgets the keys'
// states, not what was typed and not yet taken: a name typed as the dialog
// opens is typed in its first frame. What a frame took is not typed again.
TEST_F(KeyboardTest, KeysTypedBeforeAResetAreTypedInTheFramesAfterIt) {
    Key(SDL_SCANCODE_X, true);
    Key(SDL_SCANCODE_X, false);
    PollAndFrame();
    ASSERT_EQ(Keyboard.GetFramesKeys(nullptr), "x");
    for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_B}) {
        Key(key, true);
        Key(key, false);
    }
    inputEngine.Reset();
    EXPECT_FALSE(Keyboard.Released(DIK_X)) << "nothing the frame took reads as new";
    EXPECT_EQ(Keyboard.GetFramesKeys(nullptr), "");
    Key(SDL_SCANCODE_C, true);
    Key(SDL_SCANCODE_C, false);
    std::string typed;
    bool aTriggered = false, bTriggered = false, cTriggered = false;
    for (int frame = 0; frame < 8; ++frame) {
        PollAndFrame();
        typed += Keyboard.GetFramesKeys(nullptr);
        aTriggered = aTriggered || Keyboard.Triggered(DIK_A);
        bTriggered = bTriggered || Keyboard.Triggered(DIK_B);
        cTriggered = cTriggered || Keyboard.Triggered(DIK_C);
    }
    EXPECT_EQ(typed, "abc");
    EXPECT_FALSE(aTriggered || bTriggered) << "keys pressed before the reset press nothing after it";
    EXPECT_TRUE(cTriggered);
}

TEST_F(KeyboardTest, TypedCharactersFollowShiftAndCapsLock) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        bool caps;
        std::string typed;
    };
    const Case cases[] = {
        {{SDL_SCANCODE_A}, false, "a"},
        {{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_A}, false, "A"},
        {{SDL_SCANCODE_A}, true, "A"},
        {{SDL_SCANCODE_RSHIFT, SDL_SCANCODE_A}, true, "a"},
        {{SDL_SCANCODE_1}, false, "1"},
        {{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_1}, false, "!"},
        {{SDL_SCANCODE_1}, true, "1"},
        {{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_EQUALS}, true, "+"},
        {{SDL_SCANCODE_APOSTROPHE}, false, "'"},
        {{SDL_SCANCODE_RSHIFT, SDL_SCANCODE_APOSTROPHE}, false, "\""},
        {{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_SPACE}, false, " "},
        {{SDL_SCANCODE_RETURN}, false, "\n"},
        {{SDL_SCANCODE_TAB}, false, "\t"},
        {{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_GRAVE}, false, "~"},
        {{SDL_SCANCODE_F1}, false, ""},
        {{SDL_SCANCODE_LSHIFT}, true, ""},
        // Keys of one frame come in the order they went down.
        {{SDL_SCANCODE_Z, SDL_SCANCODE_A, SDL_SCANCODE_SLASH, SDL_SCANCODE_2}, false, "za/2"},
    };
    for (const Case& c : cases) {
        const Uint16 mod = c.caps ? KMOD_CAPS : KMOD_NONE;
        for (SDL_Scancode sc : c.keys) Key(sc, true, mod);
        PollAndFrame();
        EXPECT_EQ(Keyboard.GetFramesKeys(nullptr), c.typed) << "case typed \"" << c.typed << "\"";
        for (SDL_Scancode sc : c.keys) Key(sc, false, mod);
        PollAndFrame();
        EXPECT_EQ(Keyboard.GetFramesKeys(nullptr), "");
    }
}

TEST_F(KeyboardTest, TypedCharactersRepeatLikeHeldAndPassTheFilter) {
    Key(SDL_SCANCODE_7, true);
    Key(SDL_SCANCODE_K, true);
    std::string all, digits;
    bool filter[256] = {};
    for (char c = '0'; c <= '9'; ++c) filter[static_cast<unsigned char>(c)] = true;
    for (int frame = 1; frame <= 36; ++frame) {
        PollAndFrame();
        all += Keyboard.GetFramesKeys(nullptr);
        digits += Keyboard.GetFramesKeys(filter);
    }
    EXPECT_EQ(all, "7k7k7k7k");
    EXPECT_EQ(digits, "7777");
}

// Typing faster than the frames come: every key pressed types once, in
// order, in the case and with the symbol its own Shift gave it, whatever the
// keys' state at the frames that take it. A press with Ctrl held types
// nothing, and the system's repeat of a held key adds no press.
TEST_F(KeyboardTest, EveryPressSinceTheLastFrameTypesInOrderWithItsOwnShift) {
    struct Tap {
        SDL_Scancode key;
        bool shift = false;
        bool ctrl = false;
    };
    auto type = [](const std::vector<Tap>& taps) {
        for (const Tap& t : taps) {
            if (t.shift) Key(SDL_SCANCODE_LSHIFT, true);
            if (t.ctrl) Key(SDL_SCANCODE_LCTRL, true);
            Key(t.key, true);
            Key(t.key, false);
            if (t.ctrl) Key(SDL_SCANCODE_LCTRL, false);
            if (t.shift) Key(SDL_SCANCODE_LSHIFT, false);
        }
    };
    // "jumpBoost = jumpBoost + 1;" given in three bursts.
    const std::vector<Tap> first{{SDL_SCANCODE_J}, {SDL_SCANCODE_U},       {SDL_SCANCODE_M},
                                 {SDL_SCANCODE_P}, {SDL_SCANCODE_B, true}, {SDL_SCANCODE_O},
                                 {SDL_SCANCODE_O}, {SDL_SCANCODE_S},       {SDL_SCANCODE_T}};
    const std::vector<Tap> second{{SDL_SCANCODE_SPACE}, {SDL_SCANCODE_EQUALS},  {SDL_SCANCODE_SPACE},
                                  {SDL_SCANCODE_J},     {SDL_SCANCODE_U},       {SDL_SCANCODE_M},
                                  {SDL_SCANCODE_P},     {SDL_SCANCODE_B, true}, {SDL_SCANCODE_O},
                                  {SDL_SCANCODE_O},     {SDL_SCANCODE_S},       {SDL_SCANCODE_T}};
    const std::vector<Tap> third{{SDL_SCANCODE_SPACE},  {SDL_SCANCODE_EQUALS, true}, {SDL_SCANCODE_SPACE},
                                 {SDL_SCANCODE_1},      {SDL_SCANCODE_SEMICOLON},    {SDL_SCANCODE_A, false, true},
                                 {SDL_SCANCODE_1, true}};
    std::string typed;
    for (const auto* taps : {&first, &second, &third}) {
        type(*taps);
        typed += TypedUntilIdle();
    }
    EXPECT_EQ(typed, "jumpBoost = jumpBoost + 1;!");

    // Held: the system's own repeats add nothing, the frames' repeat rule does.
    Key(SDL_SCANCODE_K, true);
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_K;
    inputEngine.HandleEvent(repeat);
    inputEngine.HandleEvent(repeat);
    PollAndFrame();
    EXPECT_EQ(Keyboard.GetFramesKeys(nullptr), "k");
    Key(SDL_SCANCODE_K, false);
    PollAndFrame();
    EXPECT_EQ(Keyboard.GetFramesKeys(nullptr), "");
}

TEST_F(KeyboardTest, KeysWithoutACodeAreIgnored) {
    Key(SDL_SCANCODE_F24, true);
    PollAndFrame();
    EXPECT_FALSE(Keyboard.AnyPressed());
    EXPECT_EQ(Keyboard.UseCount(), 0);
}

TEST_F(KeyboardTest, EachKeyCodeTranslatesAsTypedTextDoes) {
    struct Case {
        unsigned char key;
        Uint16 mod;
        bool shift;
        char typed;
    };
    const Case cases[] = {
        {DIK_A, KMOD_NONE, false, 'a'},       {DIK_A, KMOD_NONE, true, 'A'},      {DIK_A, KMOD_CAPS, false, 'A'},
        {DIK_A, KMOD_CAPS, true, 'a'},        {DIK_1, KMOD_CAPS, false, '1'},     {DIK_1, KMOD_NONE, true, '!'},
        {DIK_SLASH, KMOD_NONE, true, '?'},    {DIK_SPACE, KMOD_NONE, false, ' '}, {DIK_TAB, KMOD_NONE, false, '\t'},
        {DIK_RETURN, KMOD_NONE, false, '\n'}, {DIK_F6, KMOD_NONE, false, 0},      {DIK_UP, KMOD_NONE, true, 0},
        {DIK_BACK, KMOD_NONE, false, 0},      {0, KMOD_NONE, false, 0},           {255, KMOD_NONE, false, 0},
    };
    for (const Case& c : cases) {
        if (c.shift) Key(SDL_SCANCODE_LSHIFT, true, c.mod);
        Key(SDL_SCANCODE_F12, true, c.mod);  // brings the Caps Lock state along
        PollAndFrame();
        EXPECT_EQ(Keyboard.Character(c.key), c.typed) << "key " << int(c.key) << (c.shift ? " with Shift" : "");
        if (c.shift) Key(SDL_SCANCODE_LSHIFT, false, c.mod);
        Key(SDL_SCANCODE_F12, false, c.mod);
        PollAndFrame();
    }
}

// Every press counts, with the modifiers that were down at its moment,
// however the events fall between the frames: a chord that comes and goes
// between two frames, or straddles one, and many taps before one frame.
// Each case is a script of key events and frames; each frame records what
// it saw of the A key.
TEST_F(KeyboardTest, EveryPressCountsWithTheModifiersOfItsMoment) {
    enum Op { Down, Up, FrameSeen };
    struct Step {
        Op op;
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    };
    struct Seen {
        bool pressed;    // Triggered(DIK_A)
        bool ctrlA;      // Triggered(DIK_A, kCtrl): under exactly Ctrl, either side
        bool plainA;     // Triggered(DIK_A, kNoModifier)
        bool shiftA;     // Triggered(DIK_A, kShift)
        bool leftCtrlA;  // Chord(DIK_LCONTROL, DIK_A): under the left Ctrl, whatever else
        bool operator==(const Seen&) const = default;
    };
    const Step ctrlDown{Down, SDL_SCANCODE_LCTRL}, ctrlUp{Up, SDL_SCANCODE_LCTRL};
    const Step rctrlDown{Down, SDL_SCANCODE_RCTRL}, rctrlUp{Up, SDL_SCANCODE_RCTRL};
    const Step shiftDown{Down, SDL_SCANCODE_RSHIFT}, shiftUp{Up, SDL_SCANCODE_RSHIFT};
    const Step aDown{Down, SDL_SCANCODE_A}, aUp{Up, SDL_SCANCODE_A};
    const Step frame{FrameSeen};
    const Seen nothing{false, false, false, false, false};
    const Seen ctrlA{true, true, false, false, true};
    const Seen plainA{true, false, true, false, false};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Seen> frames;
    };
    const Case cases[] = {
        {"Ctrl+A before a frame", {ctrlDown, aDown, aUp, ctrlUp, frame, frame, frame}, {ctrlA, nothing, nothing}},
        // The frame took Ctrl down alone; A came and Ctrl went before the next.
        {"Ctrl+A straddling a frame", {ctrlDown, frame, aDown, aUp, ctrlUp, frame, frame}, {nothing, ctrlA, nothing}},
        {"the right Ctrl is Ctrl, not the left one",
         {rctrlDown, aDown, aUp, rctrlUp, frame},
         {{true, true, false, false, false}}},
        // Ctrl let go before A went down: a plain A.
        {"Ctrl before A, let go first", {ctrlDown, ctrlUp, aDown, aUp, frame, frame}, {nothing, plainA}},
        {"Shift+A then A",
         {shiftDown, aDown, aUp, shiftUp, aDown, aUp, frame, frame, frame, frame},
         {{true, false, false, true, false}, nothing, plainA, nothing}},
        {"Ctrl+Shift+A is neither Ctrl+A nor Shift+A, but under the left Ctrl",
         {ctrlDown, shiftDown, aDown, aUp, shiftUp, ctrlUp, frame},
         {{true, false, false, false, true}}},
        {"three taps before a frame",
         {aDown, aUp, aDown, aUp, aDown, aUp, frame, frame, frame, frame, frame, frame, frame},
         {plainA, nothing, plainA, nothing, plainA, nothing, nothing}},
        // Held across a frame, let go and pressed again before the next.
        {"held, then pressed again",
         {aDown, frame, aUp, aDown, frame, frame, frame},
         {plainA, nothing, plainA, nothing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopDevices();
        StartDevices();
        std::vector<Seen> seen;
        for (const Step& s : c.steps) {
            switch (s.op) {
                case Down: Key(s.key, true); break;
                case Up: Key(s.key, false); break;
                case FrameSeen:
                    PollAndFrame();
                    seen.push_back({Keyboard.Triggered(DIK_A), Keyboard.Triggered(DIK_A, Keyboard_::kCtrl),
                                    Keyboard.Triggered(DIK_A, Keyboard_::kNoModifier),
                                    Keyboard.Triggered(DIK_A, Keyboard_::kShift), Keyboard.Chord(DIK_LCONTROL, DIK_A)});
                    break;
            }
        }
        ASSERT_EQ(seen.size(), c.frames.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].pressed, c.frames[i].pressed) << "frame " << i;
            EXPECT_EQ(seen[i].ctrlA, c.frames[i].ctrlA) << "frame " << i;
            EXPECT_EQ(seen[i].plainA, c.frames[i].plainA) << "frame " << i;
            EXPECT_EQ(seen[i].shiftA, c.frames[i].shiftA) << "frame " << i;
            EXPECT_EQ(seen[i].leftCtrlA, c.frames[i].leftCtrlA) << "frame " << i;
        }
    }
}

// A burst of taps faster than the frames: each is one stroke of its key, in
// the frames' lists in the order it came, among the typed keys; a held key's
// repeats join the list after the presses.
TEST_F(KeyboardTest, TheFramesPressesListEveryTapInOrderThenTheRepeats) {
    for (int tap = 0; tap < 5; ++tap) {
        Key(SDL_SCANCODE_BACKSPACE, true);
        Key(SDL_SCANCODE_BACKSPACE, false);
        if (tap == 2) {
            Key(SDL_SCANCODE_X, true);
            Key(SDL_SCANCODE_X, false);
        }
    }
    std::string order;
    for (int frame = 0; frame < 20; ++frame) {
        PollAndFrame();
        for (const KeyPress& p : Keyboard.FramesPresses()) order += p.key == DIK_BACK ? '<' : p.character;
    }
    EXPECT_EQ(order, "<<<x<<");

    // Held from here: a stroke on frame 1, then by the held-key rule.
    Key(SDL_SCANCODE_LEFT, true);
    std::vector<int> strokes;
    for (int frame = 1; frame <= 36; ++frame) {
        PollAndFrame();
        const auto& list = Keyboard.FramesPresses();
        if (!list.empty()) {
            strokes.push_back(frame);
            EXPECT_EQ(list.size(), 1u) << frame;
            EXPECT_EQ(list[0].key, DIK_LEFT);
            EXPECT_EQ(list[0].repeat, frame != 1);
        }
    }
    EXPECT_EQ(strokes, (std::vector<int>{1, 30, 33, 36}));

    // The window not active: nothing.
    Key(SDL_SCANCODE_DELETE, true);
    PollAndFrame();
    activeNow = false;
    EXPECT_FALSE(Keyboard.Triggered(DIK_DELETE));
    EXPECT_TRUE(Keyboard.FramesPresses().empty());
    EXPECT_FALSE(Keyboard.Triggered(DIK_DELETE, Keyboard_::kNoModifier));
}

// The display library takes a let-go followed within a millisecond or two
// by a new press of the same key for the system's repeat of a held key: the
// let-go never comes and the press is marked a repeat. Such a "repeat" soon
// after the key's press is a tap, and counts; the system's real repeats,
// which come after its repeat delay, add no press.
TEST_F(KeyboardTest, TapsWhoseLetGoTheDisplayFoldedIntoARepeatEachCount) {
    struct Case {
        const char* what;
        std::vector<Uint32> repeatsAt;  // ms after the press, each marked a repeat
        int presses;
    };
    const Case cases[] = {
        {"twenty taps 1 ms apart", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 20},
        {"taps 2 ms apart", {2, 4, 6}, 4},
        {"a key held: the system repeats after its delay", {500, 533, 566, 600}, 1},
        {"a tap, then the key held", {1, 600, 633}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PollAndFrame();
        const Uint32 start = 10000;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
        e.key.timestamp = start;
        inputEngine.HandleEvent(e);
        e.key.repeat = 1;
        for (Uint32 at : c.repeatsAt) {
            e.key.timestamp = start + at;
            inputEngine.HandleEvent(e);
        }
        Key(SDL_SCANCODE_BACKSPACE, false);
        int presses = 0;
        for (int frame = 0; frame < 3 * c.presses + 2; ++frame) {
            PollAndFrame();
            presses += Keyboard.Triggered(DIK_BACK) ? 1 : 0;
        }
        EXPECT_EQ(presses, c.presses);
        EXPECT_FALSE(Keyboard.Pressed(DIK_BACK));
    }
}

// A key tapped once types once however many frames pass before the next
// event, and reads up once let go; a key really held repeats by the
// frames' rule.
TEST_F(KeyboardTest, AKeyTappedOnceIsNotHeld) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "tapped");
        PollAndFrame();
        Key(SDL_SCANCODE_SEMICOLON, true);
        if (!held) Key(SDL_SCANCODE_SEMICOLON, false);
        int typed = 0;
        for (int frame = 0; frame < 60; ++frame) {
            Frame();  // no poll: the keyboard needs none
            for (char c : Keyboard.GetFramesKeys(nullptr)) typed += c == ';' ? 1 : 0;
        }
        EXPECT_EQ(typed, held ? 1 + 11 : 1) << "typed " << typed << " times";
        EXPECT_EQ(Keyboard.Pressed(DIK_SEMICOLON), held);
        Key(SDL_SCANCODE_SEMICOLON, false);
        PollAndFrame();
        PollAndFrame();
    }
}
