#include "program/ScriptedInput.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "framework/Game.h"
#include "framework/Quit.h"
#include "framework/State.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/input/Input.h"
#include "platform/window/GuiWindow.h"
#include "platform/window/StateWindows.h"

namespace ScriptedInput {

SDL_Scancode KeyCode(const std::string& name) {
    SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    if (code != SDL_SCANCODE_UNKNOWN || name.size() < 2) return code;
    std::string spaced = name;
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    return SDL_GetScancodeFromName(spaced.c_str());
}

std::string StepText(const Step& step) {
    std::string text = step.command;
    if (!step.name.empty()) text += " " + step.name;
    if (step.command == "point" || step.command == "click") {
        char xy[48];
        std::snprintf(xy, sizeof xy, " %g %g", static_cast<double>(step.x), static_cast<double>(step.y));
        text += xy;
    }
    if (step.command == "wait" || step.command == "limit") text += " " + std::to_string(step.count);
    return text;
}

std::optional<std::vector<Step>> Parse(const std::string& text, std::string& error, int firstLine) {
    std::vector<Step> steps;
    std::istringstream lines(text);
    std::string raw;
    int number = firstLine - 1;
    while (std::getline(lines, raw)) {
        ++number;
        const std::size_t hash = raw.find('#');
        std::istringstream in(raw.substr(0, hash));
        Step step;
        step.line = number;
        if (!(in >> step.command)) continue;
        const std::string& c = step.command;
        bool ok = true;
        if (c == "wait" || c == "limit") {
            ok = static_cast<bool>(in >> step.count) && step.count >= 0;
        } else if (c == "level" || c == "press" || c == "release" || c == "tap" || c == "mark" || c == "await" ||
                   c == "focus") {
            ok = static_cast<bool>(in >> step.name);
            if (ok && c != "level" && c != "mark" && c != "await" && c != "focus")
                ok = KeyCode(step.name) != SDL_SCANCODE_UNKNOWN;
        } else if (c == "point" || c == "click") {
            ok = static_cast<bool>(in >> step.x >> step.y);
        } else if (c != "close") {
            ok = false;
        }
        std::string extra;
        if (!ok || (in >> extra)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + raw + "\"";
            return std::nullopt;
        }
        steps.push_back(step);
    }
    return steps;
}

void Runner::Install() {
    active = this;
    Game::hooks.takeInput = [] { active->Frame(); };
}

void Runner::ReadMore() {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(followed, error);
    if (error || size <= followedRead) return;
    std::ifstream in(followed, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(followedRead));
    std::string text(static_cast<std::size_t>(size - followedRead), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Only whole lines: the writer may be in the middle of one.
    const std::size_t end = text.rfind('\n');
    if (end == std::string::npos) return;
    text.resize(end + 1);
    followedRead += text.size();
    std::string why;
    auto more = Parse(text, why, followedLines + 1);
    followedLines += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!more) {
        failure = "followed script: " + why;
        SetQuitting(nullptr);
        return;
    }
    steps.insert(steps.end(), more->begin(), more->end());
}

bool Runner::WaitedPastLimit() {
    const auto now = Now();
    if (levelWaitStart < 0) {
        levelWaitStart = frame.load();
        levelWaitStartTime = now;
    }
    return frame.load() - levelWaitStart > limit &&
           now - levelWaitStartTime > std::chrono::milliseconds(limit) * 1000 / 60;
}

std::string Runner::LimitText() const {
    char text[48];
    std::snprintf(text, sizeof text, "%g s", limit / 60.0);
    return text;
}

void Runner::CheckRunBounds() {
    if (!failure.empty()) return;
    const auto now = Now();
    if (!started) started = now;
    if (done.load() && frame.load() - doneFrame > kEndFrames && now - doneTime > kEndWait) {
        FailRun("the program did not end within " + std::to_string(kEndWait.count()) + " s of the script's end");
    } else if (followed.empty() && now - *started > kMaxRunTime) {
        FailRun("the run took more than " + std::to_string(kMaxRunTime.count()) + " s");
    }
}

void Runner::Frame() {
    ++frame;
    const bool whole = followed.empty();
    CheckRunBounds();
    if (eachFrame) eachFrame(frame.load());
    for (auto it = releases.begin(); it != releases.end();) {
        if (frame.load() >= it->first) {
            Feed(it->second);
            it = releases.erase(it);
        } else {
            ++it;
        }
    }
    while (!done.load() && failure.empty() && waitUntil <= frame.load() && !pendingWait) {
        if (next >= steps.size() && !whole) ReadMore();
        if (next >= steps.size()) {
            if (!whole) break;
            doneFrame = frame.load();
            doneTime = Now();
            done.store(true);
            break;
        }
        at = next;
        const Step& s = steps[next];
        const bool givesInput = s.command == "press" || s.command == "release" || s.command == "tap" ||
                                s.command == "point" || s.command == "click" || s.command == "close";
        if (s.command == "focus") {
            State* target = FocusTarget(s.name);
            if (target == nullptr) {
                if (WaitedPastLimit())
                    Fail(s, "no window shows level \"" + s.name + "\" to take the focus in " + LimitText());
                break;
            }
            // A wait for the render thread's first drawings, as input's is.
            if (!WindowsShown()) {
                const auto now = Now();
                if (!readyWaitStart) readyWaitStart = now;
                if (now - *readyWaitStart > kReadyWait)
                    Fail(s, "a window shown was not on the screen as drawn in " + std::to_string(kReadyWait.count()) +
                                " s");
                break;
            }
            readyWaitStart.reset();
            Focus(target);
            levelWaitStart = -1;
            if (eachStep) eachStep(s);
            ++next;
            // The window thread takes the focus events before the next input.
            waitUntil = frame.load() + 2;
            continue;
        }
        if ((givesInput || s.command == "mark") && !WindowReady(givesInput)) {
            const auto now = Now();
            if (!readyWaitStart) readyWaitStart = now;
            // With no window manager nobody gives a new window the focus when
            // the window before it goes: a person clicks into it (which makes
            // it the active one), and the script's input, given straight to
            // the input layer, cannot. A window that stays on the screen but
            // inactive is given the focus as that click would; one not on the
            // screen yet is waited for (a person cannot click into it).
            if (givesInput && WindowReady(false) && OnScreen() && now - *readyWaitStart > kFocusAfter &&
                (!lastFocusGiven || now - *lastFocusGiven > kFocusAfter)) {
                if (State* state = InputState()) GiveFocus(state);
                lastFocusGiven = now;
            }
            if (now - *readyWaitStart > kReadyWait)
                Fail(s, "the window did not become ready for " + std::string(givesInput ? "input" : "the mark") +
                            " in " + std::to_string(kReadyWait.count()) + " s");
            break;
        }
        readyWaitStart.reset();
        // A mark comes after the input before it has been taken: a frame takes
        // no more input than it can hold, so a burst of keys and clicks takes
        // several frames, and what the script looks at is what that input
        // did. (A wait counts its frames from there too: below.)
        if (s.command == "mark" && inputEngine.QueuedEvents() > 0) break;
        if (s.command == "level") {
            if (!ShowsLevel(s.name)) {
                if (WaitedPastLimit()) Fail(s, "level \"" + s.name + "\" not reached in " + LimitText());
                break;
            }
            levelWaitStart = -1;
        } else if (s.command == "await") {
            auto found = conditions.find(s.name);
            if (found == conditions.end()) {
                Fail(s, "no condition \"" + s.name + "\"");
                break;
            }
            if (!found->second()) {
                if (WaitedPastLimit()) Fail(s, "\"" + s.name + "\" did not hold in " + LimitText());
                break;
            }
            levelWaitStart = -1;
        } else if (s.command == "wait") {
            if (inputEngine.QueuedEvents() > 0)
                pendingWait = s.count;
            else
                waitUntil = frame.load() + s.count;
        } else if (s.command == "limit") {
            limit = s.count;
        } else if (s.command == "press" || s.command == "release" || s.command == "tap") {
            Feed(KeyEvent(s.name, s.command != "release"));
            if (s.command == "tap") releases.emplace_back(frame.load() + 2, KeyEvent(s.name, false));
        } else if (s.command == "point" || s.command == "click") {
            int px = 0, py = 0;
            if (!ScreenPoint(s.x, s.y, px, py)) {
                Fail(s, "no window to point into");
                break;
            }
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            move.motion.x = px;
            move.motion.y = py;
            move.motion.xrel = px - pointerX;
            move.motion.yrel = py - pointerY;
            pointerX = px;
            pointerY = py;
            Feed(move);
            if (s.command == "click") {
                Feed(ButtonEvent(true));
                releases.emplace_back(frame.load() + 2, ButtonEvent(false));
            }
        } else if (s.command == "close") {
            State* state = InputState();
            SDL_Window* window = state && WindowOf(state) ? WindowOf(state)->GetHwnd() : nullptr;
            if (window == nullptr) {
                Fail(s, "no window to close");
                break;
            }
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            close.window.windowID = SDL_GetWindowID(window);
            SDL_PushEvent(&close);
        } else if (s.command == "mark") {
            auto found = marks.find(s.name);
            if (found == marks.end()) {
                Fail(s, "no callback for mark \"" + s.name + "\"");
                break;
            }
            found->second();
        }
        if (eachStep) eachStep(s);
        ++next;
    }
    inputEngine.GameUpdate();
    // A wait's frames start with the frame that took the last of the input
    // given before it: this one, for input a frame holds whole.
    if (pendingWait && inputEngine.QueuedEvents() == 0) {
        waitUntil = frame.load() + *pendingWait;
        pendingWait.reset();
    }
}

State* Runner::InputState() const {
    State* newest = State::_list.empty() ? nullptr : State::_list.back();
    if (focused == nullptr || newest != focusedNewest) return newest;
    const bool running = std::find(State::_list.begin(), State::_list.end(), focused) != State::_list.end();
    return running && !focused->Deleted() ? focused : newest;
}

State* Runner::FocusTarget(const std::string& level) {
    State* target = nullptr;
    for (State* state : State::_list)
        if (!state->Deleted() && state->GetLevelName() == level && WindowOf(state) != nullptr) target = state;
    return target != nullptr && WindowOf(target)->GetHwnd() != nullptr ? target : nullptr;
}

bool Runner::WindowsShown() {
    for (State* state : State::_list)
        if (!state->Deleted() && state->visible.load() && WindowOf(state) != nullptr && !WindowOf(state)->OnScreen())
            return false;
    return true;
}

// The focus to the target: its window gains it, the others lose it, as the
// system tells a window thread.
void Runner::Focus(State* target) {
    GiveFocus(target);
    focused = target;
    focusedNewest = State::_list.back();
}

void Runner::GiveFocus(State* state) {
    SDL_Window* window = WindowOf(state) != nullptr ? WindowOf(state)->GetHwnd() : nullptr;
    if (window == nullptr) return;
    // The system takes the focus from one window before it gives it to
    // another: never two active at once.
    for (State* other : State::_list) {
        SDL_Window* otherWindow = WindowOf(other) != nullptr ? WindowOf(other)->GetHwnd() : nullptr;
        if (otherWindow == nullptr || other == state) continue;
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        lost.window.windowID = SDL_GetWindowID(otherWindow);
        SDL_PushEvent(&lost);
    }
    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    gained.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&gained);
}

// The input state's window is at its wanted full-screen setting and, for
// input, on the screen as drawn and active: input given now reaches it where
// the script means it, after everything the system said of its showing, and
// a mark sees the window as the script left it.
bool Runner::WindowReady(bool forInput) const {
    State* state = InputState();
    if (state == nullptr || WindowOf(state) == nullptr) return !forInput;
    const GUI::GuiWindow& w = *WindowOf(state);
    return w.IsFullScreen() == w.IsFullScreenWanted() && (!forInput || (w.OnScreen() && w.GetActive()));
}

bool Runner::OnScreen() const {
    State* state = InputState();
    return state != nullptr && WindowOf(state) != nullptr && WindowOf(state)->OnScreen();
}

bool Runner::ShowsLevel(const std::string& name) {
    for (State* state : State::_list)
        if (!state->Deleted() && state->GetLevel() != nullptr && state->GetLevelName() == name) return true;
    return false;
}

SDL_Event Runner::KeyEvent(const std::string& key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = KeyCode(key);
    return event;
}

SDL_Event Runner::ButtonEvent(bool down) const {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = pointerX;
    event.button.y = pointerY;
    return event;
}

// The screen pixel of a game point in the newest state's window.
bool Runner::ScreenPoint(float x, float y, int& px, int& py) const {
    State* state = InputState();
    if (state == nullptr || WindowOf(state) == nullptr) return false;
    // One reading: the window thread may take a move between reads.
    GraphicsEngine::GameToScreen(WindowOf(state)->GetPictureArea(), x, y, px, py);
    return true;
}

void Runner::Feed(const SDL_Event& event) { inputEngine.HandleEvent(event); }

namespace {
// Where a failure was: "script line 4 (click 0.45 -0.4)".
std::string ScriptPlace(const Step& s) { return "script line " + std::to_string(s.line) + " (" + StepText(s) + ")"; }
}  // namespace

void Runner::Fail(const Step& s, const std::string& why) {
    failure = ScriptPlace(s) + ": " + why;
    SetQuitting(nullptr);
}

void Runner::FailRun(const std::string& why) {
    failure = done.load() || at >= steps.size() ? why : why + ", at " + ScriptPlace(steps[at]);
    SetQuitting(nullptr);
}

}  // namespace ScriptedInput
