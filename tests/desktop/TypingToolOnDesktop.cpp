// Text typed into the code block as an auto-typing tool types it: xdotool
// sends every key's press and let-go with no pause or a millisecond between
// keys, Shift down and up around each capital and sign, the same key again
// at once for a doubled letter. Each string is typed into the function's
// body after Ctrl+A has chosen what the box holds, and committed with the
// tick once the program has taken every key; the stencil's script must
// then hold exactly what was typed, no letter lost, repeated, or typed with
// a Shift that was no longer down. A burst of five thousand characters in
// one go is kept whole and in order. What the box took is read from the
// script the program writes, every place clicked is found from the
// screen's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/StencilOnDesktop.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;

constexpr char kFunction[] = "Behavior";

// Shifted letters and signs between unshifted ones, doubled letters and
// keys, Shift held over several keys in a row.
const char* const kStrings[] = {
    "a_b_c",      "ab_cd_ef",    "Hello World!", "int A_B = x__y;", "AAbbCC__dd",
    "x += y__z;", "MooN ShArDs", "((a))",        "Q_Q_Q",           "zz ZZ zz",
};

// The key (its X name) that types the character on a US keyboard, with or
// without Shift; empty for a character the strings do not hold.
std::string KeyOf(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0) return std::string(1, static_cast<char>(std::tolower(u)));
    switch (c) {
        case ' ': return "space";
        case '_':
        case '-': return "minus";
        case '+':
        case '=': return "equal";
        case ';':
        case ':': return "semicolon";
        case '!': return "1";
        case '(': return "9";
        case ')': return "0";
        default: return {};
    }
}

// Printable characters (space to tilde), capitals and small letters mixed,
// a quarter of them typed twice in a row; the same every run.
std::string Burst(std::size_t count) {
    std::uint64_t state = 0x5EED2026u;
    auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<unsigned>(state >> 33);
    };
    std::string text;
    while (text.size() < count) {
        const char c = static_cast<char>(' ' + next() % 95);
        text += c;
        if (next() % 4 == 0 && text.size() < count) text += c;
    }
    return text;
}

// Where two texts first differ, with a few characters of each around it.
std::string FirstDifference(const std::string& typed, const std::string& saved) {
    std::size_t at = 0;
    while (at < typed.size() && at < saved.size() && typed[at] == saved[at]) ++at;
    const std::size_t from = at > 20 ? at - 20 : 0;
    return "they first differ at character " + std::to_string(at + 1) + ": typed \"" + typed.substr(from, 40) +
           "\", saved \"" + saved.substr(from, 40) + "\" (from character " + std::to_string(from + 1) + ")";
}

class TypingToolOnDesktop : public StencilDesktopCase {
protected:
    TypingToolOnDesktop() : session({2560, 1440, true}) {}

    void SetUp() override {
        ASSERT_TRUE(session.Ready());
        run = Start(session, kOneEngineFunctionScript);
        ASSERT_NE(run, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenFirstFunctionsCodeBlock(session, w));
    }

    // Clicks into the box's first line and chooses all its text with Ctrl+A.
    void ChooseTheBody() {
        session.Click(w.code.left + 30, w.code.top + 10);
        session.Key("ctrl+a");
    }

    std::string Body() const { return SavedLastBody(kFunction).value_or("(no function Behavior in the script)"); }

    // Each string typed in turn with `delayMs` between keys, committed with
    // the tick once the program has taken every key; every string the
    // script did not get as typed is named.
    void TypeEachAndCommit(int delayMs) {
        const std::string tool = "xdotool type --delay " + std::to_string(delayMs);
        std::string before = Body();
        int wrong = 0;
        for (const char* typed : kStrings) {
            ChooseTheBody();
            session.Type(typed, delayMs);
            ASSERT_TRUE(CaughtUp(session, w.code)) << "after \"" << typed << "\": the code block did not draw its "
                                                   << "pointer in its box";
            session.Click(w.tick.CentreX(), w.tick.CentreY());
            const bool committed = WaitUntil([&] { return Body() != before; });
            const std::string saved = Body();
            if (!committed || saved != typed) ++wrong;
            if (!committed)
                ADD_FAILURE() << "\"" << typed << "\" (" << tool << "): the tick did not commit it; the body is \""
                              << saved << "\"";
            else
                EXPECT_EQ(saved, typed) << "\"" << typed << "\" typed with " << tool << " was saved as \"" << saved
                                        << "\"";
            before = saved;
            ReleaseKeysOf(typed);
        }
        EXPECT_EQ(wrong, 0) << wrong << " of " << std::size(kStrings) << " strings typed with " << tool
                            << " were saved otherwise than typed";
    }

    // With the keyboard taken from the box: Shift and every key of the
    // string pressed and let go in turn, so that none the program may still
    // take for down (its let-go lost) runs into the next string. One key at
    // a time: xdotool mangles a chord of a dozen keys.
    void ReleaseKeysOf(const std::string& typed) {
        std::vector<std::string> keys = {"shift"};
        for (const char c : typed) {
            const std::string key = KeyOf(c);
            if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
        std::vector<std::string> steps;
        for (const std::string& key : keys) steps.insert(steps.end(), {"keydown", key, "sleep", "0.03", "keyup", key});
        session.InOneGo(steps);
    }

    // The editor closed, the program ends well.
    void ExpectEndsWell() { CloseAndExpectEndsWell(session, *run, *w.editor); }

    DesktopSession session;
    ProgramRun* run = nullptr;
    CodeBlockWindows w;
};

TEST_F(TypingToolOnDesktop, StringsTypedWithNoPauseBetweenKeysAreSavedAsTyped) {
    ASSERT_NO_FATAL_FAILURE(TypeEachAndCommit(0));
    ExpectEndsWell();
}

TEST_F(TypingToolOnDesktop, StringsTypedAMillisecondAKeyAreSavedAsTyped) {
    ASSERT_NO_FATAL_FAILURE(TypeEachAndCommit(1));
    ExpectEndsWell();
}

// Five thousand characters typed in one go, far faster than the program's
// frames take them, then the tick clicked at once: the click comes after
// every key, so the commit is of the whole burst. The program takes about
// a character a frame, and a sanitized build on a busy machine draws far
// fewer frames than 60 a second: the wait goes on while the box still
// changes (the program still typing), for at most nine minutes (the case's
// own limit is ten).
TEST_F(TypingToolOnDesktop, AFiveThousandCharacterBurstIsSavedWholeAndInOrder) {
    const std::size_t count = 5000;
    const std::string burst = Burst(count);
    const std::string before = Body();
    ChooseTheBody();
    session.Type(burst, 0);
    const auto typedAt = std::chrono::steady_clock::now();
    session.Click(w.tick.CentreX(), w.tick.CentreY());

    const auto limit = 540s;
    const auto stall = 30s;
    Picture last = session.Grab();
    auto changedAt = std::chrono::steady_clock::now();
    bool committed = false;
    while (!(committed = Body() != before)) {
        const auto now = std::chrono::steady_clock::now();
        if (now - typedAt > limit || now - changedAt > stall) break;
        std::this_thread::sleep_for(500ms);
        Picture screen = session.Grab();
        if (screen.Difference(last, w.code) > 0.0) changedAt = std::chrono::steady_clock::now();
        last = std::move(screen);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typedAt).count();
    std::fprintf(stderr, "desktop: %zu characters typed; %s %.1f s later\n", count,
                 committed ? "the commit came" : "no commit came", seconds);
    const std::string saved = Body();
    std::ofstream(session.Folder() + "/burst-typed.txt") << burst;
    std::ofstream(session.Folder() + "/burst-saved.txt") << saved;
    ASSERT_TRUE(committed) << "no commit within " << seconds << " s of the burst (the box last changed "
                           << std::chrono::duration<double>(std::chrono::steady_clock::now() - changedAt).count()
                           << " s before)";
    EXPECT_EQ(saved.size(), burst.size())
        << "of " << count << " characters typed with xdotool type --delay 0, " << saved.size() << " were saved";
    EXPECT_TRUE(saved == burst) << FirstDifference(burst, saved) << " (both kept in " << session.Folder() << ")";
    ExpectEndsWell();
}

}  // namespace
}  // namespace desktop
