// The text boxes as a player edits them on a real X server, with the real
// pointer and keys: the name box of the Customize screen takes a click that
// places the caret, Ctrl+A, Shift with Home and End, and typing that
// replaces a selection; a drag that starts on a colour slider moves the
// slider and leaves the name alone (nothing selected in it, no key typed
// into it); only the box that has the keyboard shows a selection; a name
// typed and partly erased a millisecond a key, with Back clicked at once
// after, is kept as the box showed it. What the box holds at the end is
// read back from the save file the screen writes as it is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;

// The name box: white (its letters stand on white too), in the middle of
// the screen's height, several times wider than high.
std::optional<Box> NameBox(const Picture& screen, const Box& picture) {
    if (picture.Empty()) return std::nullopt;
    for (const auto& region : screen.Regions(PaleAtLeast(250), picture.Within(0.35, 0.4, 0.8, 0.7), 200))
        if (region.box.width > picture.width / 8 && region.box.height > picture.height / 40 &&
            region.box.width > 3 * region.box.height)
            return region.box;
    return std::nullopt;
}

// The three colour sliders' knobs, top to bottom (red, green, blue).
std::vector<Box> Knobs(const Picture& screen, const Box& picture) {
    if (picture.Empty()) return {};
    return screen.Column(KnobGold(), picture.Within(0.1, 0.55, 0.9, 0.9), 40, picture.width / 100, picture.height / 80,
                         3);
}

bool IsCustomize(const Picture& screen, const Box& picture) {
    return NameBox(screen, picture).has_value() && Knobs(screen, picture).size() == 3;
}

// The selected letters' blue backing.
PixelTest SelectionBlue() { return NearColour(Rgb{0, 0, 192}, 40); }
// The letters' black.
PixelTest Ink() {
    return [](Rgb p) { return p.r + p.g + p.b < 200; };
}

// How many pixels of the box's middle rows show a selection.
int Selected(const Picture& screen, const Box& box) {
    return screen.Count(SelectionBlue(), box.Within(0.02, 0.2, 0.98, 0.8));
}

// The spaces between the words the box shows: the widest gaps between its
// columns of ink, left to right, as the column just after the ink before each.
std::vector<int> WordGaps(const Picture& screen, const Box& box, std::size_t count) {
    const Box middle = box.Within(0.0, 0.2, 1.0, 0.8);
    std::vector<bool> inked(static_cast<std::size_t>(middle.width), false);
    for (int x = 0; x < middle.width; ++x)
        for (int y = middle.top; y < middle.Bottom() && !inked[static_cast<std::size_t>(x)]; ++y)
            inked[static_cast<std::size_t>(x)] = Ink()(screen.At(middle.left + x, y));
    struct Gap {
        int from, width;
    };
    std::vector<Gap> gaps;
    int lastInk = -1;
    for (int x = 0; x < middle.width; ++x) {
        if (!inked[static_cast<std::size_t>(x)]) continue;
        if (lastInk >= 0 && x - lastInk > 1) gaps.push_back({middle.left + lastInk + 1, x - lastInk - 1});
        lastInk = x;
    }
    std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.width > b.width; });
    if (gaps.size() > count) gaps.resize(count);
    std::vector<int> starts;
    for (const Gap& g : gaps) starts.push_back(g.from);
    std::sort(starts.begin(), starts.end());
    return starts;
}

// How many columns of the box's middle rows hold letters' ink (an empty
// box shows only its caret, a column or two).
int InkedColumns(const Picture& screen, const Box& box) {
    const Box middle = box.Within(0.02, 0.2, 0.98, 0.8);
    int columns = 0;
    for (int x = middle.left; x < middle.Right(); ++x)
        for (int y = middle.top; y < middle.Bottom(); ++y)
            if (Ink()(screen.At(x, y))) {
                ++columns;
                break;
            }
    return columns;
}

// The name the save file keeps (its fourth line).
std::string SavedName(const std::string& saveFile) {
    std::ifstream in(saveFile);
    std::string line;
    for (int i = 0; i < 4 && std::getline(in, line); ++i) {}
    return line;
}

// The Customize screen, opened as the program starts.
class TextBoxOnDesktop : public DesktopCase {
protected:
    TextBoxOnDesktop() : DesktopCase({1280, 720, false}, {"--start-screen", "Customize"}) {}

    // A key as a hand presses it, with a rest after it for a busy machine's frames.
    void Press(const std::string& keys) {
        session.Key(keys);
        std::this_thread::sleep_for(250ms);
    }
};

TEST_F(TextBoxOnDesktop, CustomizeNameEditsAsATextBoxAndADragOnASliderLeavesItAlone) {
    std::optional<GameOnDesktop::Seen> seen = game->WaitFor(&IsCustomize, "customize");
    ASSERT_TRUE(seen);
    const Box box = *NameBox(seen->screen, seen->picture);
    const Box picture = seen->picture;

    // A click after the letters gives the box the keyboard; Ctrl+A selects
    // all it holds, and the selection shows.
    session.Click(box.Right() - box.width / 10, box.CentreY());
    std::this_thread::sleep_for(250ms);
    Press("ctrl+a");
    seen = game->WaitFor([&](const Picture& s, const Box&) { return Selected(s, box) > box.width; }, "all-selected");
    ASSERT_TRUE(seen) << "Ctrl+A selected nothing";
    // Typing replaces the selection.
    session.Type("aa bb cc");
    seen = game->WaitFor(
        [&](const Picture& s, const Box&) { return Selected(s, box) == 0 && WordGaps(s, box, 2).size() == 2; },
        "three-words");
    ASSERT_TRUE(seen);

    // Shift+Home selects back to the start; then a drag that starts on the
    // red slider's knob moves the slider, even as it ends over the name box,
    // and takes the keyboard from the box: its selection no longer shows.
    Press("shift+Home");
    seen = game->WaitFor([&](const Picture& s, const Box&) { return Selected(s, box) > box.width; }, "shift-home");
    ASSERT_TRUE(seen) << "Shift+Home selected nothing";
    const Box red = Knobs(seen->screen, picture)[0];
    // The red knob, in its slider's row. A fresh save's colour is drawn by
    // lot, so the knob may stand at either end: it is dragged toward the
    // side with room.
    const Box redRow{picture.left, red.top - red.height, picture.width, red.height * 3};
    const int toward = red.CentreX() < picture.CentreX() ? 1 : -1;
    auto knobMoved = [&](const Picture& s, const Box&) {
        const std::vector<Picture::Region> knob = s.Regions(KnobGold(), redRow, 40);
        return !knob.empty() && toward * (knob.front().box.CentreX() - red.CentreX()) > 40;
    };
    session.MovePointer(red.CentreX(), red.CentreY());
    std::this_thread::sleep_for(150ms);
    // As a person drags: the button held until the knob is seen following,
    // then on over the name box, where the button is let go.
    session.ButtonDown();
    session.MovePointerAlong(
        {{red.CentreX() + toward * 60, red.CentreY()}, {red.CentreX() + toward * 120, red.CentreY()}});
    seen = game->WaitFor(knobMoved, "slider-dragged");
    session.MovePointerAlong(
        {{box.CentreX(), red.CentreY()}, {box.CentreX(), box.CentreY()}, {box.left + 4, box.CentreY()}});
    session.ButtonUp();
    ASSERT_TRUE(seen) << "the drag did not move the slider";
    std::this_thread::sleep_for(300ms);
    Picture after = session.Grab();
    session.Keep(after, "after-drag");
    EXPECT_EQ(Selected(after, box), 0) << "the drag on the slider selected the name, or the box still shows a "
                                          "selection without the keyboard";
    // Keys now reach no box.
    session.Type("zz");

    // A click just after the first word puts the caret there; Shift+End
    // selects to the end, and what is typed replaces it; Home goes to the start.
    session.MovePointer(box.CentreX(), box.Bottom() + box.height * 3);
    std::this_thread::sleep_for(300ms);
    after = session.Grab();
    const std::vector<int> gaps = WordGaps(after, box, 2);
    ASSERT_EQ(gaps.size(), 2u) << "the name's words are not where they were";
    session.Click(gaps[0] + 2, box.CentreY());
    std::this_thread::sleep_for(250ms);
    Press("shift+End");
    seen = game->WaitFor([&](const Picture& s, const Box&) { return Selected(s, box) > box.width / 4; }, "shift-end");
    ASSERT_TRUE(seen) << "Shift+End selected nothing";
    session.Type("X");
    Press("Home");
    session.Type("Q");
    std::this_thread::sleep_for(500ms);
    session.Keep(session.Grab(), "edited");

    // Leaving the screen keeps the name in the save file.
    Press("Escape");
    seen = game->WaitFor(
        [](const Picture& s, const Box& p) { return GameOnDesktop::MainMenuButtons(s, p).size() == 7; }, "main-menu");
    ASSERT_TRUE(seen);
    EXPECT_EQ(SavedName(run->SaveFile()), "QaaX");
    run->process.Signal(SIGTERM);
    EXPECT_EQ(run->EndFault("SIGTERM did not end the program"), "");
}

// The screen's Back button: the pale plate at its lower right.
std::optional<Box> BackButton(const Picture& screen, const Box& picture) {
    std::optional<Box> back;
    const int least = picture.width * picture.height / 500;
    for (const auto& region : screen.Regions(ButtonPale(), picture.Within(0.6, 0.6, 1.0, 1.0), least))
        if (region.box.width > picture.width / 10 && (!back || region.box.width > back->width)) back = region.box;
    return back;
}

// An instant click (the press and its let-go within one frame) into the
// name box gives it the keyboard, and every BackSpace tapped a millisecond
// after another erases.
TEST_F(TextBoxOnDesktop, AnInstantClickGivesTheBoxTheKeysAndEveryQuickBackSpaceErases) {
    std::optional<GameOnDesktop::Seen> seen = game->WaitFor(&IsCustomize, "customize");
    ASSERT_TRUE(seen);
    const Box box = *NameBox(seen->screen, seen->picture);
    session.InstantClick(box.Right() - box.width / 10, box.CentreY());
    std::this_thread::sleep_for(250ms);
    session.Tap("ctrl+a");
    // Narrow letters, all of which the name's room on the card takes.
    session.Type("lilililili", 20);
    session.Tap("BackSpace", 8, 1);
    std::this_thread::sleep_for(1s);
    session.Keep(session.Grab(), "typed-and-erased");
    Press("Escape");
    seen = game->WaitFor(
        [](const Picture& s, const Box& p) { return GameOnDesktop::MainMenuButtons(s, p).size() == 7; }, "main-menu");
    ASSERT_TRUE(seen);
    EXPECT_EQ(SavedName(run->SaveFile()), "li") << "a BackSpace tapped 1 ms after another was lost";
    run->process.Signal(SIGTERM);
    EXPECT_EQ(run->EndFault("SIGTERM did not end the program"), "");
}

// With the name box holding the keyboard, the first click on Back (an
// instant one) leaves the screen; it used to be taken only to take the
// keyboard from the box.
TEST_F(TextBoxOnDesktop, TheFirstInstantClickOnBackLeavesWhileTheBoxHasTheKeys) {
    std::optional<GameOnDesktop::Seen> seen = game->WaitFor(&IsCustomize, "customize");
    ASSERT_TRUE(seen);
    const Box box = *NameBox(seen->screen, seen->picture);
    const std::optional<Box> back = BackButton(seen->screen, seen->picture);
    ASSERT_TRUE(back) << "no Back button found";
    session.InstantClick(box.Right() - box.width / 10, box.CentreY());
    std::this_thread::sleep_for(500ms);
    session.InstantClick(back->CentreX(), back->CentreY());
    // Only one click: the screen fades out.
    seen = game->WaitFor([](const Picture& s, const Box& p) { return !IsCustomize(s, p); }, "left");
    ASSERT_TRUE(seen) << "the first click on Back was lost";
    run->process.Signal(SIGTERM);
    EXPECT_EQ(run->EndFault("SIGTERM did not end the program"), "");
}

// The options screen's buttons: two rows of four pale plates below the
// sliders; Customize is the first of the upper row.
std::vector<Box> OptionsButtons(const Picture& screen, const Box& picture) {
    std::vector<Box> buttons;
    if (picture.Empty()) return buttons;
    for (const auto& region :
         screen.Regions(ButtonPale(), picture.Within(0.1, 0.6, 1.0, 1.0), picture.width * picture.height / 400))
        if (region.box.width > picture.width / 10 && region.box.width < picture.width / 4 &&
            region.box.height > picture.height / 20)
            buttons.push_back(region.box);
    if (buttons.size() != 8) return {};
    std::sort(buttons.begin(), buttons.end(), [&](const Box& a, const Box& b) {
        const bool sameRow = std::abs(a.top - b.top) < picture.height / 20;
        return sameRow ? a.left < b.left : a.top < b.top;
    });
    return buttons;
}

bool IsOptions(const Picture& screen, const Box& picture) {
    return GameOnDesktop::SliderKnobs(screen, picture).size() == 2 && OptionsButtons(screen, picture).size() == 8;
}

// The options screen, from which a player opens Customize again and again.
class CustomizeFromOptions : public DesktopCase {
protected:
    CustomizeFromOptions() : DesktopCase({1280, 720, false}, {"--start-screen", "Options"}) {}
};

// A name typed quickly, a few of its last letters erased with BackSpaces, a
// millisecond a key, and Back clicked a millisecond after the last key (the
// press and its let-go within microseconds): the save file keeps the name
// as typed, every time.
TEST_F(CustomizeFromOptions, ANameTypedAndErasedQuicklyThenBackAtOnceIsSavedAsTyped) {
    struct Name {
        const char* typed;
        int backSpaces;
    };
    const Name names[] = {
        {"abcdefgh", 5}, {"abcde", 0},    {"lantern", 3}, {"moth", 1},    {"quickfox", 4},
        {"pip", 0},      {"orchard", 6},  {"zephyr", 2},  {"Rowan", 2},   {"wick", 1},
        {"ember", 4},    {"dusk", 0},     {"harbour", 5}, {"kestrel", 3}, {"noon", 2},
        {"yarrow", 4},   {"brambles", 6}, {"Juniper", 1}, {"vesper", 3},  {"cobalt", 0},
    };
    std::optional<GameOnDesktop::Seen> seen = game->WaitFor(&IsOptions, "options");
    ASSERT_TRUE(seen);
    int wrong = 0;
    for (const Name& name : names) {
        const std::string typed = name.typed;
        const std::string kept = typed.substr(0, typed.size() - static_cast<std::size_t>(name.backSpaces));
        const std::string what = "\"" + typed + "\" with " + std::to_string(name.backSpaces) + " BackSpaces";
        SCOPED_TRACE(what);

        // Customize, as a person opens it; the name box takes the keys from
        // a click, and the name it holds is selected and erased, at a
        // hand's pace, until the box is seen empty.
        seen = game->ClickUntil(OptionsButtons(seen->screen, seen->picture)[0], &IsCustomize, &IsOptions, "customize");
        ASSERT_TRUE(seen);
        const Box box = *NameBox(seen->screen, seen->picture);
        const std::optional<Box> back = BackButton(seen->screen, seen->picture);
        ASSERT_TRUE(back) << "no Back button found";
        auto erase = [&] {
            session.Click(box.Right() - box.width / 10, box.CentreY());
            session.Key("ctrl+a");
            session.Key("BackSpace");
        };
        erase();
        auto lastTry = std::chrono::steady_clock::now();
        int tries = 1;
        ASSERT_TRUE(game->WaitFor(
            [&](const Picture& s, const Box&) {
                if (InkedColumns(s, box) <= 3) return true;
                if (tries < 3 && std::chrono::steady_clock::now() - lastTry > 10s) {
                    std::fprintf(stderr, "desktop: the name was erased again, it still shows\n");
                    erase();
                    ++tries;
                    lastTry = std::chrono::steady_clock::now();
                }
                return false;
            },
            "name-erased"))
            << "the name box was not emptied";

        // The quick part, in one go: the letters and the BackSpaces a
        // millisecond apart, then the pointer to Back and its click.
        std::vector<std::string> steps = {"key", "--delay", "1"};
        for (const char letter : typed) steps.emplace_back(1, letter);
        for (int i = 0; i < name.backSpaces; ++i) steps.emplace_back("BackSpace");
        steps.insert(steps.end(),
                     {"mousemove", std::to_string(back->CentreX()), std::to_string(back->CentreY()), "click", "1"});
        session.InOneGo(steps);
        seen = game->WaitFor(&IsOptions, "options-after-" + typed);
        ASSERT_TRUE(seen) << "the instant click on Back did not lead back to the options";
        const std::string saved = SavedName(run->SaveFile());
        if (saved != kept) ++wrong;
        EXPECT_EQ(saved, kept) << "the name " << what << " was saved as \"" << saved << "\"";
    }
    EXPECT_EQ(wrong, 0) << wrong << " of " << std::size(names) << " names were saved otherwise than typed";
    run->process.Signal(SIGTERM);
    EXPECT_EQ(run->EndFault("SIGTERM did not end the program"), "");
}

}  // namespace
}  // namespace desktop
