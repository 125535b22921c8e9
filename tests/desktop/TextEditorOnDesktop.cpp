// The text-box test screen as a typist uses it on a real X server: text
// typed at once by a tool (xdotool type --delay 0), where a key is typed
// plain and at once again with Shift ("zZ", "/?", "8*"), shows exactly what
// was typed. Such a tool lets Shift go before the shifted key, so the
// shifted key's press may share its frame with Shift's let-go. What the
// screen shows is read back against the same text typed a character or
// two at a time, each waited for until the screen took it: the two show
// the same letters, pixel for pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopCase.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;

// The letters' black on the screen's pale backdrop.
PixelTest Ink() {
    return [](Rgb p) { return p.r + p.g + p.b < 300; };
}

// Where the typed text stands: the top of the picture, left of the close box.
Box TextArea(const Box& picture) { return picture.Within(0.0, 0.0, 0.93, 0.2); }

// How many pixels of the box are ink in one picture and not in the other.
int InkDifference(const Picture& a, const Picture& b, const Box& box) {
    int differing = 0;
    const PixelTest ink = Ink();
    for (int y = box.top; y < box.Bottom(); ++y)
        for (int x = box.left; x < box.Right(); ++x) differing += ink(a.At(x, y)) != ink(b.At(x, y)) ? 1 : 0;
    return differing;
}

// The screen started on its own: its sample text in the top band.
class TextEditorOnDesktop : public DesktopCase {
protected:
    TextEditorOnDesktop() : DesktopCase({1280, 720, false}, {"--start-screen", "TextEditor"}) {}

    // The text once it has stood unchanged for two seconds (a busy program
    // shows keys late), passing `test`.
    std::optional<GameOnDesktop::Seen> Settled(const std::function<bool(const Picture&, const Box&)>& test,
                                               const std::string& name) {
        std::optional<Picture> last;
        auto lastChange = std::chrono::steady_clock::now();
        return game->WaitFor(
            [&](const Picture& s, const Box& p) {
                if (!last || InkDifference(*last, s, TextArea(p)) > 0) {
                    last = s;
                    lastChange = std::chrono::steady_clock::now();
                }
                return test(s, p) && std::chrono::steady_clock::now() - lastChange > 2s;
            },
            name);
    }
};

// "zZZ jJ /? 8* aAbBcC": each letter and sign typed plain and then at once
// with Shift on the same key. Typed in one go at instant speed, the screen
// shows what the same text shows typed a piece at a time.
TEST_F(TextEditorOnDesktop, TextTypedAtOnceShowsAsTyped) {
    const std::string text = "zZZ jJ /? 8* aAbBcC";
    // Typed a piece at a time: no piece holds a key typed plain and then
    // shifted, and each is waited for until the screen shows it.
    const std::vector<std::string> pieces = {"z", "Z",  "Z", " j", "J", " /", "?", " 8",
                                             "*", " a", "A", "b",  "B", "c",  "C"};

    std::optional<GameOnDesktop::Seen> seen = game->WaitForSteady(
        [](const Picture& s, const Box& p) { return s.Count(Ink(), TextArea(p)) > 500; }, "sample-text");
    ASSERT_TRUE(seen) << "the screen's sample text did not show";
    const Box picture = seen->picture;
    const Box area = TextArea(picture);
    // A click on the empty backdrop gives the window the keyboard; the
    // pointer then stays there, clear of the text.
    session.Click(picture.left + picture.width / 10, picture.top + picture.height * 9 / 10);

    Picture before = seen->screen;
    for (const std::string& piece : pieces) {
        session.InOneGo({"type", "--delay", "0", piece});
        const std::optional<GameOnDesktop::Seen> took = game->WaitFor(
            [&](const Picture& s, const Box&) { return InkDifference(before, s, area) > 0; }, "piece-" + piece);
        ASSERT_TRUE(took) << "the screen did not take \"" << piece << "\"";
        before = took->screen;
    }
    const std::optional<GameOnDesktop::Seen> reference =
        Settled([](const Picture&, const Box&) { return true; }, "typed-in-pieces");
    ASSERT_TRUE(reference);
    session.Keep(reference->screen, "typed-in-pieces");

    // Every letter erased, one BackSpace a letter.
    session.Tap("BackSpace", static_cast<int>(text.size()), 12);
    ASSERT_TRUE(game->WaitFor([&](const Picture& s, const Box&) { return s.Count(Ink(), area) == 0; }, "erased"))
        << "the BackSpaces did not erase the text";

    // The same text in one go, at instant speed.
    session.Type(text, 0);
    const std::optional<GameOnDesktop::Seen> atOnce =
        Settled([&](const Picture& s, const Box&) { return s.Count(Ink(), area) > 0; }, "typed-at-once");
    ASSERT_TRUE(atOnce);
    session.Keep(atOnce->screen, "typed-at-once");
    EXPECT_EQ(InkDifference(reference->screen, atOnce->screen, area), 0)
        << "\"" << text << "\" typed at once shows otherwise than typed in pieces (see the kept pictures)";

    run->process.Signal(SIGTERM);
    ExpectEndsWell(*run, "SIGTERM");
}

}  // namespace
}  // namespace desktop
