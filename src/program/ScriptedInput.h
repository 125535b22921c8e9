#pragma once
// The program driven by a script of key and mouse events (test runs only).
//
// A script is text, one step a line ('#' starts a comment). Steps run in
// order at the top of a game frame, before the frame takes its input; a step
// that waits ends the frame's steps. Commands:
//
//   wait N            let N game frames pass once the input given so far
//                     has been taken (a burst of keys and clicks takes a
//                     frame or more a change)
//   level NAME        wait until some state shows level NAME (its first frame
//                     has run); bounded by `limit`, else the run fails
//   limit N           how long a `level`, `await` or `focus` wait may take:
//                     as long as N frames take at 60 a second (default 3000,
//                     50 s of real time), and never fewer than N game frames
//   press KEY         key goes down (SDL scancode name: Return, Escape, P, Up…;
//                     '_' for a blank inside a name: Left_Shift)
//   release KEY       key comes up
//   tap KEY           press now, release two frames later
//   point X Y         pointer to the game point (X, Y) of the newest state's
//                     window (height 1, origin at the centre, y up)
//   click X Y         point, left button down now and up two frames later
//   close             the system's close request for the newest state's window
//   focus LEVEL       the keyboard focus to the window of the newest state
//                     that shows LEVEL (the system's focus events for it and
//                     the other windows); the pointer steps and close go to
//                     that window until a newer state opens; waits for such
//                     a window (bounded by `limit`), then until every window
//                     shown is on the screen as drawn, as input waits for
//                     its window (a window first shown takes the focus)
//   mark NAME         calls the test's callback NAME on the game thread,
//                     once the input given so far has been taken
//   await NAME        waits until the test's condition NAME (asked on the
//                     game thread once a frame) holds; bounded by `limit`,
//                     else the run fails
//
// Events go through the input layer (Input_::HandleEvent, the entry the
// window thread uses) into the input queue, which the frame that follows
// takes from. The window close request goes through the system's event
// queue to the window thread.
//
// The game frames are the script's clock, not the other threads: a step
// that gives input (a key, the pointer or the close request) waits, frame by
// frame, until the newest state's window has taken its full-screen change, is
// on the screen with its picture drawn where its geometry now places it, the
// system's reports of its showing taken, and is active; a mark waits for the
// full-screen change. On a busy machine the render thread first shows a window
// any number of frames after its state opened, and after a newer window's
// state opened too (whose activity it then takes). While the render thread
// changes a window to or from full screen its place and size change; on a
// busy machine that takes any number of game frames, and a click given
// meanwhile would land where the window used to be. And as a window appears
// the system reports the pointer where it really is (it entered the window): a
// person moves the pointer only after seeing the window, and so must the
// script, or that report would take its pointer away.
//
// Waits are bounded in real time, never by a count of frames alone: an
// optimised program on an idle machine runs thousands of game frames a
// second while what a wait is for (a window's first drawing, the sheets a
// screen shows, a plug-in's build) takes the same real time as ever, and on
// a loaded machine far longer. A `level`, `await` or `focus` wait fails once
// it has lasted its `limit` in real time and in frames both (the frames keep
// a run whose frames crawl, as under a sanitizer, from failing on game time
// it has not had); a step that gives input, a mark or a focus step waits at
// most five minutes for the windows it needs on the screen. A failure names
// the step waited on (its line and command).
//
// A script given whole: a run that takes more than ten minutes in all, or
// that goes on for a minute (and 1,000 frames) after its last step (the
// script's input should have ended the program), fails and asks the program
// to quit, so no script hangs a test. A followed script (a file another
// program appends steps to while this one runs) has no end of its own: the
// program that writes it decides when to end the run, and bounds it.
#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class State;

namespace ScriptedInput {

struct Step {
    std::string command;
    std::string name;  // key, level or mark
    float x = 0.0f, y = 0.0f;
    int count = 0;
    int line = 0;
};

// The scancode of a key's name in a script ('_' stands for a blank).
SDL_Scancode KeyCode(const std::string& name);

// A step as a script gives it, without its line: "click 0.45 -0.4".
std::string StepText(const Step& step);

// Parses a script; on a bad line returns nothing and says why in error. Lines
// are numbered from firstLine.
std::optional<std::vector<Step>> Parse(const std::string& text, std::string& error, int firstLine = 1);

// Runs a script from the game thread's input hand-over.
class Runner {
public:
    using Callback = std::function<void()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit Runner(std::vector<Step> script) : steps(std::move(script)) {}
    // Steps read from the file at path as lines are appended to it (see above).
    struct Follow {
        std::string path;
    };
    explicit Runner(Follow file) : followed(std::move(file.path)) {}

    void On(const std::string& mark, Callback callback) { marks[mark] = std::move(callback); }
    void When(const std::string& name, std::function<bool()> condition) { conditions[name] = std::move(condition); }
    // Called on the game thread at the top of every frame, before the steps
    // (a test's own trace of the run; none by default).
    void EachFrame(std::function<void(int frame)> observer) { eachFrame = std::move(observer); }
    // Called on the game thread with each step as it is carried out.
    void EachStep(std::function<void(const Step&)> observer) { eachStep = std::move(observer); }
    // The real-time clock the bounds are measured on (the steady clock by
    // default); given before the first frame.
    void UseClock(Clock now) { clock = std::move(now); }

    // Installs the runner as the game's input hand-over (one runner at a time).
    void Install();

    bool Done() const { return done.load(); }
    int Frames() const { return frame.load(); }
    // Game frames run after the script's last step (0 while it runs): how
    // soon the program ended once the script's input was given, whatever
    // the windows took to be drawn and shown before.
    int FramesAfterScript() const { return done.load() ? frame.load() - doneFrame : 0; }
    const std::string& Failure() const { return failure; }

private:
    // A wait for a level, a condition or a window has lasted as long as its
    // limit of frames takes at 60 a second, and that many frames (see
    // above). The wait's start is taken on its first call.
    bool WaitedPastLimit();
    // How long the limit's frames take at 60 a second ("50 s"), for a failure.
    std::string LimitText() const;
    // The run's bounds as a whole (its time, its end); fails the run on one.
    void CheckRunBounds();
    void Frame();
    // Reads the followed file's new whole lines into steps.
    void ReadMore();
    // The state whose window input goes to: the one a focus step chose
    // while no newer state has opened, else the newest.
    State* InputState() const;
    // The newest state showing level whose window is made, else null.
    static State* FocusTarget(const std::string& level);
    // Every window the program shows is on the screen as drawn, the
    // system's reports of its showing taken. A window's first showing takes
    // the focus: a person clicks into another window only once it is there,
    // and so must a focus step, or the late showing takes the focus back
    // from under the input that follows.
    static bool WindowsShown();
    void Focus(State* target);
    // The system's focus events for the state's window, as a click into it
    // gives: the other windows lose the focus, this one gains it.
    static void GiveFocus(State* state);
    bool WindowReady(bool forInput) const;
    // The input state's window is on the screen as drawn (GuiWindow::OnScreen).
    bool OnScreen() const;
    static bool ShowsLevel(const std::string& name);
    static SDL_Event KeyEvent(const std::string& key, bool down);
    SDL_Event ButtonEvent(bool down) const;
    bool ScreenPoint(float x, float y, int& px, int& py) const;
    static void Feed(const SDL_Event& event);
    // Fails the run on step s: the failure names its line and command.
    void Fail(const Step& s, const std::string& why);
    // Fails the run, naming the step it was at (the one waited on).
    void FailRun(const std::string& why);
    std::chrono::steady_clock::time_point Now() const { return clock(); }

    std::vector<Step> steps;
    std::size_t next = 0;
    State* focused = nullptr;
    State* focusedNewest = nullptr;
    std::string followed;             // the followed file, empty for a script given whole
    std::uintmax_t followedRead = 0;  // bytes of it taken into steps
    int followedLines = 0;
    std::map<std::string, Callback> marks;
    std::map<std::string, std::function<bool()>> conditions;
    std::function<void(int)> eachFrame;
    std::function<void(const Step&)> eachStep;
    std::vector<std::pair<int, SDL_Event>> releases;
    std::atomic<int> frame{0};
    int waitUntil = 0;
    // A wait whose frames start once the input given before it is taken.
    std::optional<int> pendingWait;
    int limit = 3000;
    int levelWaitStart = -1;
    std::chrono::steady_clock::time_point levelWaitStartTime;
    // The step the run is at: the one waited on, or the last carried out.
    std::size_t at = 0;
    int doneFrame = 0;
    std::chrono::steady_clock::time_point doneTime;
    int pointerX = 0, pointerY = 0;
    std::optional<std::chrono::steady_clock::time_point> readyWaitStart;
    std::optional<std::chrono::steady_clock::time_point> lastFocusGiven;
    Clock clock = [] { return std::chrono::steady_clock::now(); };
    // Taken at the first frame.
    std::optional<std::chrono::steady_clock::time_point> started;
    std::atomic<bool> done{false};
    std::string failure;

    // Bounds on waits for the other threads and on the run: failures, never
    // pacing. A window's first showing waits for the render thread's first
    // drawing, which under the thread checker on a loaded machine takes
    // about a minute. The program's end after the script's last step takes
    // a few frames of game time and the window thread's turn at the last
    // input, which a loaded machine may give late.
    static constexpr std::chrono::seconds kReadyWait{300};
    static constexpr std::chrono::seconds kFocusAfter{2};
    static constexpr std::chrono::seconds kMaxRunTime{600};
    static constexpr std::chrono::seconds kEndWait{60};
    static constexpr int kEndFrames = 1000;
    static inline Runner* active = nullptr;
};

}  // namespace ScriptedInput
