/*
 * Finds the game's screens from the screen's pixels alone. Each wait polls the session's grabs; on
 * each grab PictureOn takes the program's last listed window and finds the picture inside its
 * frame colours, and only then runs the test on that grab and box. The static finders look for
 * coloured regions inside fixed fractions of that box, with size limits scaled to the picture, so
 * they hold at any screen size. AcceptAndReachMainMenu and ClickUntil give a click or key again
 * while the screen they were meant for still shows. The save file readers first require a whole
 * file: six lines, the first "Ver3".
 */
#include "desktop/GameOnDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace desktop {

namespace {
using Clock = std::chrono::steady_clock;

// Regions of a test of at least this many pixels per thousand of the
// picture's area count as drawn things, not specks.
int MinPixels(const Box& picture, double perThousand) {
    // The pixel floor scales with the picture's area; a picture of 853 by 480 at 5 per thousand
    // gives 409440 * 5 / 1000 = 2047.2, so 2047. The floor of 8 stops specks from counting on a
    // tiny picture.
    return std::max(8, static_cast<int>(static_cast<double>(picture.width) * picture.height * perThousand / 1000.0));
}
}  // namespace

PixelTest ButtonPale() {
    return [](Rgb p) { return p.r >= 185 && p.g >= 180 && p.b >= 215; };
}

PixelTest KnobGold() {
    return [](Rgb p) { return p.r >= 150 && p.g >= 110 && p.b <= 130 && p.r >= p.b + 60; };
}

const std::vector<Rgb>& FrameColours() {
    static const std::vector<Rgb> colours = {Rgb{0, 0, 0}, Rgb{0x42, 0x42, 0x33}};
    return colours;
}

std::optional<TopWindow> GameOnDesktop::TopWindowNow() {
    std::vector<TopWindow> windows = session.WindowsOf(run.process.Pid());
    if (windows.empty()) return std::nullopt;
    // The last window listed is taken as the topmost. With no window, PictureOn gives an empty
    // box, and every finder in this file turns an empty box down.
    return windows.back();
}

Box GameOnDesktop::PictureOn(const Picture& screen) {
    const std::optional<TopWindow> window = TopWindowNow();
    if (!window) return Box{};
    return PictureInside(screen, window->box, FrameColours());
}

bool GameOnDesktop::IsLicence(const Picture& screen, const Box& picture) {
    if (picture.Empty()) return false;
    return screen.Share(PaleAtLeast(200), picture.Within(0.1, 0.3, 0.9, 0.7)) > 0.5 &&
           AcceptButton(screen, picture).has_value();
}

std::optional<Box> GameOnDesktop::AcceptButton(const Picture& screen, const Box& picture) {
    if (picture.Empty()) return std::nullopt;
    // Below the page, whose pale bottom edge the search reaches too: the
    // button is the pale thing of a button's width clear of the search's top.
    const Box below = picture.Within(0.55, 0.8, 1.0, 1.0);
    for (const auto& region : screen.Regions(ButtonPale(), below, MinPixels(picture, 5)))
        if (region.box.top > below.top && region.box.width > picture.width / 10 &&
            region.box.width < picture.width * 3 / 10 && region.box.height > picture.height / 25)
            return region.box;
    return std::nullopt;
}

std::vector<Box> GameOnDesktop::MainMenuButtons(const Picture& screen, const Box& picture) {
    if (picture.Empty()) return {};
    return screen.Column(ButtonPale(), picture.Within(0.0, 0.3, 0.3, 1.0), MinPixels(picture, 2), picture.width / 8,
                         picture.height / 40, 7);
}

std::vector<Box> GameOnDesktop::SliderKnobs(const Picture& screen, const Box& picture) {
    if (picture.Empty()) return {};
    return screen.Column(KnobGold(), picture.Within(0.1, 0.3, 0.95, 0.75), MinPixels(picture, 0.1), -1, -1, 2);
}

std::vector<Box> GameOnDesktop::ConfirmButtons(const Picture& screen, const Box& picture) {
    std::vector<Box> buttons;
    if (picture.Empty()) return buttons;
    for (const auto& region : screen.Regions(ButtonPale(), picture.Within(0.1, 0.5, 0.9, 0.8), MinPixels(picture, 5)))
        if (region.box.width > picture.width / 8) buttons.push_back(region.box);
    std::sort(buttons.begin(), buttons.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    // The two buttons must stand level within a fiftieth of the picture's height (9 pixels on a
    // picture 480 tall). Otherwise the list is emptied, so a size check of 2 fails.
    if (buttons.size() != 2 || std::abs(buttons[0].top - buttons[1].top) > picture.height / 50) buttons.clear();
    return buttons;
}

std::optional<GameOnDesktop::Seen> GameOnDesktop::WaitFor(const std::function<bool(const Picture&, const Box&)>& test,
                                                          const std::string& name, std::chrono::milliseconds limit) {
    Box box;
    std::optional<Picture> screen = session.WaitForScreen(
        [&](const Picture& grab) {
            // The box is kept outside the lambda, so after a timeout the failure message can give
            // the last place the picture was found.
            box = PictureOn(grab);
            return test(grab, box);
        },
        name, limit);
    if (!screen) {
        ADD_FAILURE() << "the game's picture was last found at " << Describe(box);
        return std::nullopt;
    }
    return Seen{*screen, box};
}

std::optional<GameOnDesktop::Seen> GameOnDesktop::WaitForSteady(
    const std::function<bool(const Picture&, const Box&)>& test, const std::string& name,
    std::chrono::milliseconds limit) {
    std::optional<Box> last;
    auto since = Clock::now();
    return WaitFor(
        [&](const Picture& s, const Box& p) {
            // Any change of place or size restarts the second. A box that moves at 0.5 s and then
            // stays passes at 1.5 s at the earliest.
            if (!last || p != *last) {
                last = p;
                since = Clock::now();
            }
            return test(s, p) && Clock::now() - since >= 1s;
        },
        name, limit);
}

std::optional<GameOnDesktop::Seen> GameOnDesktop::WaitForLicence() { return WaitFor(&IsLicence, "licence"); }

std::optional<GameOnDesktop::Seen> GameOnDesktop::LicenceInAWindow() {
    const std::optional<Seen> licence = WaitForLicence();
    if (!licence) return std::nullopt;
    session.MovePointer(licence->picture.CentreX(), licence->picture.CentreY());
    session.Key("F4");
    return WaitFor(
        [&](const Picture& s, const Box& p) {
            const std::optional<TopWindow> w = TopWindowNow();
            // Passes only once the top window is narrower than the session's screen and still
            // shows the licence, so the licence in full screen never counts.
            return w && w->box.width < session.Width() && IsLicence(s, p);
        },
        "licence-in-a-window");
}

std::optional<GameOnDesktop::Seen> GameOnDesktop::WaitForMainMenu() {
    return WaitFor([](const Picture& s, const Box& p) { return MainMenuButtons(s, p).size() == 7; }, "main-menu");
}

std::optional<GameOnDesktop::Seen> GameOnDesktop::AcceptAndReachMainMenu() {
    std::optional<Seen> licence = WaitForLicence();
    if (!licence) return std::nullopt;
    std::optional<Box> accept = AcceptButton(licence->screen, licence->picture);
    // The accept button is used without a check: WaitForLicence passes only when IsLicence holds,
    // and IsLicence needs AcceptButton on that same grab.
    session.Click(accept->CentreX(), accept->CentreY());
    auto lastClick = Clock::now();
    // The licence fades in and takes no click until it has: a person whose
    // click did nothing clicks again. The licence going away is one step,
    // with a wait of its own: a busy machine draws slowly.
    const std::optional<Seen> left = WaitFor(
        [&](const Picture& s, const Box& p) {
            if (!IsLicence(s, p)) return true;
            // Every 10 seconds while the licence still shows, Accept is looked for again and
            // clicked. The clock restarts even when no button is found, so the next try waits
            // another 10 seconds.
            if (Clock::now() - lastClick > 10s) {
                const std::optional<Box> again = AcceptButton(s, p);
                if (again) {
                    std::fprintf(stderr, "desktop: Accept clicked again, the licence still shows\n");
                    session.Click(again->CentreX(), again->CentreY());
                }
                lastClick = Clock::now();
            }
            return false;
        },
        "licence-accepted");
    if (!left) return std::nullopt;
    // Past the splashes and the title screen ("Press any key"), which take no
    // key while they fade in: a key that does nothing on the main menu,
    // given again while they show, as a person would. Three screens lie on
    // the way, each of which ends by itself after 300 frames: the wait allows
    // each a full wait of its own on a machine that draws slowly.
    auto lastKey = Clock::now() - 10s;
    return WaitFor(
        [&](const Picture& s, const Box& p) {
            if (MainMenuButtons(s, p).size() == 7) return true;
            if (Clock::now() - lastKey > 3s) {
                session.Key("shift");
                lastKey = Clock::now();
            }
            return false;
        },
        "main-menu-after-licence", 3 * kLongestWait);
}

std::optional<GameOnDesktop::Seen> GameOnDesktop::ClickUntil(
    const Box& target, const std::function<bool(const Picture&, const Box&)>& test,
    const std::function<bool(const Picture&, const Box&)>& still, const std::string& name) {
    session.Click(target.CentreX(), target.CentreY());
    int clicks = 1;
    auto last = Clock::now();
    return WaitFor(
        [&](const Picture& s, const Box& p) {
            if (test(s, p)) return true;
            // At most three clicks in all. A click is given again only 15 seconds after the last
            // one, and only while `still` shows the screen the click was meant for.
            if (clicks < 3 && Clock::now() - last > 15s && still(s, p)) {
                std::fprintf(stderr, "desktop: %s: the click was given again, the screen still shows\n", name.c_str());
                session.Click(target.CentreX(), target.CentreY());
                ++clicks;
                last = Clock::now();
            }
            return false;
        },
        name);
}

std::optional<float> SavedMusicVolume(const std::string& saveFile) {
    if (!SaveFileWhole(saveFile)) return std::nullopt;
    std::ifstream in(saveFile);
    std::string line;
    // SaveFileWhole has already required six lines, so the loop ends with the sixth line in
    // `line`.
    for (int i = 0; i < 6; ++i) std::getline(in, line);
    float music = 0.0f, effects = 0.0f;
    // Both numbers must parse; the effects volume is read only to check the line's shape.
    if (std::sscanf(line.c_str(), "%f %f", &music, &effects) != 2) return std::nullopt;
    return music;
}

std::optional<Rgb> SavedPlayerColour(const std::string& saveFile) {
    if (!SaveFileWhole(saveFile)) return std::nullopt;
    std::ifstream in(saveFile);
    std::string line;
    for (int i = 0; i < 2; ++i) std::getline(in, line);
    int r = 0, g = 0, b = 0;
    if (std::sscanf(line.c_str(), "%d %d %d", &r, &g, &b) != 3) return std::nullopt;
    // Out-of-range values are held to a byte: 300 gives 255, -4 gives 0.
    auto channel = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    return Rgb{channel(r), channel(g), channel(b)};
}

bool SaveFileWhole(const std::string& saveFile) {
    std::ifstream in(saveFile);
    std::string line;
    int lines = 0;
    bool first = true;
    while (std::getline(in, line)) {
        // The first line must be exactly "Ver3". A missing or empty file reads no lines and so
        // fails the count below.
        if (first && line != "Ver3") return false;
        first = false;
        ++lines;
    }
    // Exactly six lines: a file of five or seven lines is not whole.
    return lines == 6;
}

}  // namespace desktop
