// The input queue's frames: each takes events from the front only as far as
// one frame's state holds them unambiguously, and nothing is lost or
// reordered however the events come.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputQueue.h"
#include "platform/input/KeyCodes.h"

namespace {

// A script of events in one short notation, one letter an event:
//   a b t e c f x key down (A, B, Tab, Enter, left Ctrl, F6, Escape); A B T E C F X its let-go
//   m         a motion; w the wheel
//   l r       the left, right button down; L R its let-go
void Give(InputQueue& queue, const std::string& script) {
    int x = 0;
    for (char c : script) {
        switch (c) {
            case 'a': queue.Key(DIK_A, true, false, 0, false); break;
            case 'A': queue.Key(DIK_A, false, false, 0, false); break;
            case 'b': queue.Key(DIK_B, true, false, 0, false); break;
            case 'B': queue.Key(DIK_B, false, false, 0, false); break;
            case 't': queue.Key(DIK_TAB, true, false, 0, false); break;
            case 'T': queue.Key(DIK_TAB, false, false, 0, false); break;
            case 'e': queue.Key(DIK_RETURN, true, false, 0, false); break;
            case 'E': queue.Key(DIK_RETURN, false, false, 0, false); break;
            case 'c': queue.Key(DIK_LCONTROL, true, false, 0, false); break;
            case 'C': queue.Key(DIK_LCONTROL, false, false, 0, false); break;
            case 'f': queue.Key(DIK_F6, true, false, 0, false); break;
            case 'F': queue.Key(DIK_F6, false, false, 0, false); break;
            case 'x': queue.Key(DIK_ESCAPE, true, false, 0, false); break;
            case 'X': queue.Key(DIK_ESCAPE, false, false, 0, false); break;
            case 'm':
                x += 10;
                queue.Motion(x, 0, 10, 0);
                break;
            case 'w': queue.Wheel(120); break;
            case 'l': queue.Button(0, true, x, 0); break;
            case 'L': queue.Button(0, false, x, 0); break;
            case 'r': queue.Button(1, true, x, 0); break;
            case 'R': queue.Button(1, false, x, 0); break;
            default: ADD_FAILURE() << "no event '" << c << "'";
        }
    }
}

char Letter(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const char down = e.code == DIK_A          ? 'a'
                              : e.code == DIK_B        ? 'b'
                              : e.code == DIK_TAB      ? 't'
                              : e.code == DIK_LCONTROL ? 'c'
                              : e.code == DIK_F6       ? 'f'
                              : e.code == DIK_ESCAPE   ? 'x'
                                                       : 'e';
            return e.kind == Kind::KeyDown ? down : static_cast<char>(down - 'a' + 'A');
        }
        case Kind::ButtonDown: return e.code == 0 ? 'l' : 'r';
        case Kind::ButtonUp: return e.code == 0 ? 'L' : 'R';
        case Kind::Motion: return 'm';
        case Kind::Wheel: return 'w';
    }
    return '?';
}

// The frames the queue gives until it is empty, '|' between them.
std::string Frames(InputQueue& queue) {
    std::string out;
    for (int frame = 0; frame < 100 && queue.Size() > 0; ++frame) {
        if (!out.empty()) out += '|';
        const std::vector<InputEvent> events = queue.TakeFrame();
        if (events.empty()) return out + "<stuck>";
        for (const InputEvent& e : events) out += Letter(e);
    }
    return out;
}

TEST(InputQueue, AFrameTakesEventsOnlyAsFarAsItsStateHoldsThem) {
    struct Case {
        const char* what;
        const char* events;
        const char* frames;
    };
    const Case cases[] = {
        {"keys of different letters share a frame", "abAB", "ab|AB"},
        {"a tap's let-go waits for the next frame", "aAaA", "a|A|a|A"},
        {"taps of two letters", "aAbB", "a|Ab|B"},
        {"a click is a press and a let-go in two frames", "lL", "l|L"},
        {"a double click takes four frames", "lLlL", "l|L|l|L"},
        {"two buttons change together", "lrLR", "lr|LR"},
        {"letters typed before a click come before it", "abABlL", "ab|AB|l|L"},
        {"a key after a press waits", "lLa", "l|L|a"},
        {"a key after a let-go waits", "lLab", "l|L|ab"},
        {"a press waits for the frame after a motion, and so does a let-go", "mmlmmL", "m|l|m|L"},
        {"an instant drag: the move comes with the button down", "lmL", "l|m|L"},
        {"no motion after a button changed", "lmm", "l|m"},
        {"the wheel after a press waits", "lwL", "l|wL"},
        {"motion and keys share a frame", "ambm", "ambm"},
        {"the keys after a Tab press wait for the focus to move", "tTab", "t|Tab"},
        {"the keys after an Enter press wait too", "aeEb", "ae|Eb"},
        {"a motion after a Tab still comes", "tmT", "tm|T"},
        {"the keys after a function key wait for the window it opens", "afbFB", "af|bF|B"},
        {"the keys after Escape wait for the window it closes", "xXa", "x|Xa"},
        {"the keys after a chord with Ctrl wait", "caCb", "ca|Cb"},
        {"the wheel waits for the key before it", "cwwC", "c|ww|C"},
        {"a key waits for the wheel before it", "wc", "w|c"},
        {"a motion shares the wheel's frame", "mwm", "mwm"},
    };
    for (const Case& c : cases) {
        InputQueue queue;
        Give(queue, c.events);
        EXPECT_EQ(Frames(queue), c.frames) << c.what;
    }
}

// What the system reports that is no change of a key or button changes
// nothing; a press of one still down lost its let-go, which comes first; a
// "repeat" that follows a key's press within milliseconds is a tap whose
// let-go the display library folded away.
TEST(InputQueue, PressesAndLetGosAreKeptInStepWithTheKeysAndButtons) {
    InputQueue queue;
    queue.Key(DIK_A, false, false, 0, false);  // a let-go of a key that is up
    queue.Button(0, false, 0, 0);
    EXPECT_EQ(queue.Size(), 0u);

    queue.Key(DIK_A, true, false, 1000, false);
    queue.Key(DIK_A, true, true, 1001, false);   // a "repeat" 1 ms after the press: a tap
    queue.Key(DIK_A, true, true, 1600, false);   // the system's repeat of the held key
    queue.Key(DIK_A, true, false, 1700, false);  // a press whose let-go never came
    queue.Button(0, true, 0, 0);
    queue.Button(0, true, 5, 5);  // a press whose let-go went nowhere
    EXPECT_EQ(Frames(queue), "a|A|a|A|a|l|L|l");
    EXPECT_TRUE(queue.KeyDown(DIK_A));
    EXPECT_TRUE(queue.ButtonDown(0));
    queue.Clear();
    EXPECT_FALSE(queue.KeyDown(DIK_A));
    EXPECT_FALSE(queue.ButtonDown(0));
    EXPECT_EQ(queue.Size(), 0u);
}

// A key's press carries the modifiers down at its moment, whatever comes
// between it and the frame that takes it; presses queued before an input
// reset are marked so.
TEST(InputQueue, AKeysPressCarriesTheModifiersOfItsMoment) {
    InputQueue queue;
    queue.Key(DIK_LCONTROL, true, false, 0, false);
    queue.Key(DIK_A, true, false, 0, true);
    queue.Key(DIK_LCONTROL, false, false, 0, false);
    queue.Key(DIK_RSHIFT, true, false, 0, false);
    queue.Key(DIK_B, true, false, 0, false);
    queue.MarkBeforeReset();
    std::vector<InputEvent> frame = queue.TakeFrame();
    for (const InputEvent& e : queue.TakeFrame()) frame.push_back(e);
    ASSERT_EQ(frame.size(), 5u);
    EXPECT_TRUE(frame[1].press.ctrl);
    EXPECT_TRUE(frame[1].press.Under(DIK_LCONTROL));
    EXPECT_FALSE(frame[1].press.Under(DIK_RCONTROL));
    EXPECT_TRUE(frame[1].press.caps);
    EXPECT_FALSE(frame[1].press.shift);
    EXPECT_TRUE(frame[4].press.shift);
    EXPECT_FALSE(frame[4].press.ctrl);
    for (const InputEvent& e : frame) EXPECT_EQ(e.beforeReset, e.kind == InputEvent::Kind::KeyDown);
}

// A let-go belongs to the window its press was made in, whichever window
// has the keyboard when it comes (none of the program's: another program
// took the focus during a stroke); keys handed to another window go there
// with the let-go of their press, but a let-go whose press a frame already
// took stays with that press.
TEST(InputQueue, ALetGoGoesToTheWindowOfItsPress) {
    struct Seen {
        char what;
        std::uint32_t window;
    };
    auto frames = [](InputQueue& queue) {
        std::vector<Seen> seen;
        for (int frame = 0; frame < 20 && queue.Size() > 0; ++frame)
            for (const InputEvent& e : queue.TakeFrame()) seen.push_back({Letter(e), e.window});
        return seen;
    };
    InputQueue queue;
    queue.Button(0, true, 5, 5, 7);
    queue.Motion(30, 5, 25, 0);
    queue.Button(0, false, 30, 5, 0);  // let go while no window of the program has the keyboard
    queue.Key(DIK_A, true, false, 0, false, 7);
    queue.Key(DIK_A, false, false, 0, false, 9);
    queue.Button(1, true, 0, 0, 9);
    queue.Button(1, true, 0, 0, 7);  // its let-go went nowhere: it ends where it began
    std::vector<Seen> seen = frames(queue);
    const std::vector<std::pair<char, std::uint32_t>> expected = {{'l', 7}, {'m', 0}, {'L', 7}, {'a', 7},
                                                                  {'A', 7}, {'r', 9}, {'R', 9}, {'r', 7}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].what, expected[i].first) << i;
        EXPECT_EQ(seen[i].window, expected[i].second) << i;
    }

    queue.Clear();
    queue.Key(DIK_A, true, false, 0, false, 7);
    ASSERT_EQ(queue.TakeFrame().size(), 1u);  // a frame of window 7 took the press
    queue.Key(DIK_A, false, false, 0, false, 7);
    queue.Key(DIK_B, true, false, 0, false, 7);
    queue.KeysGoTo(8);  // a dialog opens: the keys typed ahead are its
    queue.Key(DIK_B, false, false, 0, false, 7);
    seen = frames(queue);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].window, 7u) << "the let-go of a press window 7 took";
    EXPECT_EQ(seen[1].window, 8u);
    EXPECT_EQ(seen[2].window, 8u) << "the let-go of a press handed to the dialog";
}

// A key is known down only once the window thread read the display after
// its press with no let-go of it: until then its let-go may still be unread.
// Before the first read nothing waits for one (a script's events come whole).
TEST(InputQueue, AKeyIsKnownDownOnlyOnceAReadAfterItsPressFoundNoLetGo) {
    InputQueue queue;
    queue.Key(DIK_A, true, false, 0, false);
    EXPECT_TRUE(queue.KnownDown(DIK_A));
    queue.Read();
    queue.Key(DIK_B, true, false, 0, false);
    EXPECT_TRUE(queue.KnownDown(DIK_A));
    EXPECT_FALSE(queue.KnownDown(DIK_B));
    queue.Read();
    EXPECT_TRUE(queue.KnownDown(DIK_B));
    queue.Key(DIK_B, false, false, 0, false);
    EXPECT_FALSE(queue.KnownDown(DIK_B));
}

// However long a burst of typing waits for its frames, none of it is lost.
TEST(InputQueue, ALongBurstOfTypingKeepsEveryEvent) {
    InputQueue queue;
    const int taps = 12000;
    for (int i = 0; i < taps; ++i) {
        const unsigned char key = i % 2 == 0 ? DIK_A : DIK_B;
        queue.Key(key, true, false, 0, false);
        queue.Key(key, false, false, 0, false);
    }
    int presses = 0;
    for (int frame = 0; frame < 4 * taps && queue.Size() > 0; ++frame)
        for (const InputEvent& e : queue.TakeFrame()) presses += e.kind == InputEvent::Kind::KeyDown ? 1 : 0;
    EXPECT_EQ(presses, taps);
}

}  // namespace
