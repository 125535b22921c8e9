// The program under a client that has taken the window manager's place on
// the root (it holds the redirect of every map). One that maps nothing until
// the case tells it to: the start goes on without its windows shown, ends
// at once on SIGTERM or SIGINT without calling the wait it cut short a map
// that did not come, and a window mapped late shows the program's picture.
// One that leaves each window's first request unanswered: the program asks
// again and its windows show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/GameOnDesktop.h"

// Xlib last: its macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xlib.h>

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// How long the program waits for a window's map before it says on its
// error stream that the map has not come, and goes on.
constexpr auto kProgramsMapWait = 2s;
// What the program says then.
constexpr const char* kMapNotCome = "has not mapped the window";

// What the stand-in does with a map request.
enum class Maps {
    Held,         // kept until MapAll
    OnSecondAsk,  // the first request of each window is left unanswered, the next one is granted
};

// A stand-in for a window manager, on a connection of its own: it selects the
// redirect of the root's children's maps and configurations, so that the
// server hands every map request to it. It grants every move and resize as
// it comes; map requests as its mode says, and every one once MapAll has
// been called. It reads its connection only when the case asks it to
// (Take), on the case's own thread.
class StandInManager {
public:
    StandInManager(const std::string& displayName, Maps mode) : mode(mode) {
        display = XOpenDisplay(displayName.c_str());
        if (display == nullptr) return;
        const Window root = DefaultRootWindow(display);
        XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(display, False);
        // Only one client may hold the redirect: taken only when the server
        // kept the selection.
        XWindowAttributes attributes{};
        taken = XGetWindowAttributes(display, root, &attributes) != 0 &&
                (attributes.your_event_mask & SubstructureRedirectMask) != 0;
    }
    ~StandInManager() {
        if (display != nullptr) XCloseDisplay(display);
    }
    StandInManager(const StandInManager&) = delete;
    StandInManager& operator=(const StandInManager&) = delete;

    bool Taken() const { return taken; }

    // Answers what the server has handed over so far.
    void Take() {
        if (display == nullptr) return;
        const Clock::time_point looked = Clock::now();
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
                case MapRequest: Held(event.xmaprequest.window); break;
                case ConfigureRequest: Grant(event.xconfigurerequest); break;
                case DestroyNotify:
                    held.erase(std::remove(held.begin(), held.end(), event.xdestroywindow.window), held.end());
                    break;
                default: break;
            }
        }
        XFlush(display);
        lastLook = looked;
    }

    // How many windows have asked to be mapped so far (one destroyed since
    // included).
    std::size_t WindowsAsked() {
        Take();
        return asked.size();
    }

    // A moment before the server handed over the first request of the
    // window asked last: the stand-in had looked then and found none. The
    // program starts its wait for that map after the request reached the
    // server.
    Clock::time_point LastAskedAfter() const { return askedAfter.empty() ? Clock::time_point{} : askedAfter.back(); }

    // Maps every held window, and from now on every window asked.
    void MapAll() {
        Take();
        mapping = true;
        for (const Window window : held) XMapWindow(display, window);
        held.clear();
        XSync(display, False);
    }

private:
    void Held(Window window) {
        const bool askedBefore = std::find(asked.begin(), asked.end(), window) != asked.end();
        if (!askedBefore) {
            asked.push_back(window);
            askedAfter.push_back(lastLook);
        }
        if (mapping || (mode == Maps::OnSecondAsk && askedBefore)) {
            XMapWindow(display, window);
            held.erase(std::remove(held.begin(), held.end(), window), held.end());
            return;
        }
        if (std::find(held.begin(), held.end(), window) == held.end()) held.push_back(window);
    }

    void Grant(const XConfigureRequestEvent& request) {
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask), &changes);
    }

    const Maps mode;
    Display* display = nullptr;
    bool taken = false;
    bool mapping = false;
    std::vector<Window> asked;
    std::vector<Clock::time_point> askedAfter;  // for each window asked, as LastAskedAfter
    std::vector<Window> held;                   // asked, not mapped, not destroyed
    // When the stand-in last began to read its connection.
    Clock::time_point lastLook = Clock::now();
};

// A bare server whose root the stand-in holds before the program starts.
class StandInDesktop : public ::testing::Test {
protected:
    explicit StandInDesktop(Maps maps) : session({1280, 720, false}), maps(maps) {}

    void SetUp() override {
        ASSERT_TRUE(session.Ready());
        standIn.emplace(session.Display(), maps);
        ASSERT_TRUE(standIn->Taken()) << "the stand-in did not get the root's redirect";
        run = session.StartProgram(session.NewHome());
        ASSERT_NE(run, nullptr) << "the program did not start";
        game.emplace(session, *run);
    }

    // Waits until `count` windows of the program have asked the stand-in to
    // map them: the start-up window first, then the main window, which the
    // program asks for only once its start has gone on past the first.
    bool WindowsAsked(std::size_t count) {
        return WaitUntil([&] { return standIn->WindowsAsked() >= count || !run->process.Running(); }) &&
               standIn->WindowsAsked() >= count;
    }

    // No window of the program shows on the screen.
    bool NoneShown() { return session.WindowsOf(run->process.Pid()).empty(); }

    // Waits for the licence, the first screen of a fresh home, on the screen
    // (the stand-in answering the program meanwhile).
    std::optional<GameOnDesktop::Seen> WaitForLicence(const std::string& name) {
        return game->WaitFor(
            [&](const Picture& screen, const Box& picture) {
                standIn->Take();
                return GameOnDesktop::IsLicence(screen, picture);
            },
            name);
    }

    // Ends the program by SIGTERM: it ends as a quit does.
    void EndBySigterm(const std::string& when) {
        run->process.Signal(SIGTERM);
        EXPECT_EQ(run->EndFault("the program did not end on SIGTERM " + when), "");
    }

    DesktopSession session;
    const Maps maps;
    std::optional<StandInManager> standIn;
    ProgramRun* run = nullptr;
    std::optional<GameOnDesktop> game;
};

// How many times the program has said that a map has not come.
std::size_t MapsNotComeTold(const std::string& errors) {
    std::size_t told = 0;
    for (std::size_t at = errors.find(kMapNotCome); at != std::string::npos; at = errors.find(kMapNotCome, at + 1))
        ++told;
    return told;
}

// SIGTERM or SIGINT, sent while the program waits for a map (the start-up
// window's, or the main window's once the start-up window's wait is over),
// ends it within the harness's bound, as a quit does. The wait the signal
// cut short is no map that did not come: the program says so only of the
// waits that ran out before it.
struct EndSignalMoment {
    const char* name;
    int signal;
    std::size_t windowsAsked;  // windows that have asked to be mapped when the signal is sent
};

void PrintTo(const EndSignalMoment& moment, std::ostream* out) { *out << moment.name; }

class HeldMaps : public StandInDesktop {
protected:
    HeldMaps() : StandInDesktop(Maps::Held) {}
};

class EndSignalWhileUnmapped : public HeldMaps, public ::testing::WithParamInterface<EndSignalMoment> {};

TEST_P(EndSignalWhileUnmapped, TheProgramEndsAtOnceAndCallsNoMapMissed) {
    const EndSignalMoment& moment = GetParam();
    ASSERT_TRUE(WindowsAsked(moment.windowsAsked))
        << standIn->WindowsAsked() << " windows of the program asked to be mapped, not " << moment.windowsAsked << "\n"
        << run->ErrorText();
    ASSERT_TRUE(NoneShown());
    const std::size_t asked = standIn->WindowsAsked();
    const Clock::time_point waitBegan = standIn->LastAskedAfter();
    const Clock::time_point signalled = Clock::now();
    run->process.Signal(moment.signal);
    ASSERT_EQ(run->EndFault("the program did not end on the signal while none of its windows was mapped"), "");
    // The last window's wait began after waitBegan: a signal sent within its
    // bound from then was sent while the program waited, and the program
    // looks for an end before it looks at the clock, however late it runs.
    // A machine so slow that the signal came later cannot tell which ended
    // the wait.
    const std::size_t told = MapsNotComeTold(run->ErrorText());
    if (signalled - waitBegan < kProgramsMapWait) {
        EXPECT_EQ(told, asked - 1) << "the program said a map had not come of the wait the signal ended:\n"
                                   << run->ErrorText();
    } else {
        EXPECT_LE(told, asked) << run->ErrorText();
    }
}

INSTANTIATE_TEST_SUITE_P(HeldMaps, EndSignalWhileUnmapped,
                         ::testing::Values(EndSignalMoment{"SigtermWhileTheStartupWindowWaits", SIGTERM, 1},
                                           EndSignalMoment{"SigintWhileTheStartupWindowWaits", SIGINT, 1},
                                           EndSignalMoment{"SigtermWhileTheMainWindowWaits", SIGTERM, 2},
                                           EndSignalMoment{"SigintWhileTheMainWindowWaits", SIGINT, 2}),
                         [](const ::testing::TestParamInfo<EndSignalMoment>& info) { return info.param.name; });

// The start goes on with no window mapped; once the stand-in maps the held
// windows, the main window shows the first screen the program has drawn
// meanwhile, read back from the screen, and the program ends well.
TEST_F(HeldMaps, AWindowMappedLateShowsTheProgramsPicture) {
    ASSERT_TRUE(WindowsAsked(2)) << "the start did not go on while its window waited for the map\n" << run->ErrorText();
    ASSERT_TRUE(NoneShown());
    standIn->MapAll();
    const std::optional<GameOnDesktop::Seen> licence = WaitForLicence("licence-mapped-late");
    ASSERT_TRUE(licence);
    session.Keep(licence->screen, "licence-mapped-late");
    EndBySigterm("after its windows were mapped");
}

// A window manager that has left a map request unanswered (one read into
// its queue while it was starting up waits there until another event wakes
// it) maps the window when the program asks again: every window's first
// request is missed, and the first screen is on the screen all the same.
class FirstMapMissed : public StandInDesktop {
protected:
    FirstMapMissed() : StandInDesktop(Maps::OnSecondAsk) {}
};

TEST_F(FirstMapMissed, TheProgramAsksAgainAndItsWindowShows) {
    const std::optional<GameOnDesktop::Seen> licence = WaitForLicence("licence-asked-again");
    ASSERT_TRUE(licence) << run->ErrorText();
    session.Keep(licence->screen, "licence-asked-again");
    EndBySigterm("after its windows were mapped");
}

}  // namespace
}  // namespace desktop
