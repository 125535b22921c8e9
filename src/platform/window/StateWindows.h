#pragma once
#include <string>

#include "framework/State.h"

class Buffer;
class TripleBuffer;
namespace GUI {
class GuiWindow;
}

// The platform's part of a state (`State::platform`): its window, its draw
// lists, and the draw buffer the frame under way fills (taken and given back
// by the frame hooks, on the game thread). The window hooks make it with the
// window and end it with the window.
struct StateWindow final : State::PlatformPart {
    GUI::GuiWindow* window = nullptr;
    TripleBuffer* renderData = nullptr;
    Buffer* takenBuffer = nullptr;
};

// A state's part; null for a null state and for one without (no window
// hooks were installed when it was made).
StateWindow* StateWindowOf(const State* state);
// The state's part, made when it has none: headless scenes hand a state
// draw lists of their own without a window.
StateWindow& MakeStateWindow(State& state);
// A state's window; null when it has none.
GUI::GuiWindow* WindowOf(const State* state);

// Opens a further state, with its own window, running the named level; null
// (and nothing opened) when no level of that name is registered.
State* CreateStateByName(const std::string& name);

// The same, its window made width by height pixels with the picture's shape
// before its level loads: a screen with a size of its own sets that as it
// loads, and one without (the level editor runs in the window of the state
// that switches to it) keeps this one and draws in it.
State* CreateStateByName(const std::string& name, int width, int height, float resolution);

// The same, its window opened by the window of `owner`: it first opens beside
// that window, inside the desktop and clear of the program's other windows
// where there is room (platform/window/WindowPlacement.h), and it closes when
// that window closes (its state asked to quit).
State* CreateStateBeside(const std::string& name, State* owner);

// The window of `front` (a dialog) stands in front of the window of
// `behind` while it is open: keys and clicks reach front only, a click on
// behind's window brings front back over it, and when front closes behind's
// window is the active one again. Nothing happens for a state without a window.
void BlockBehind(State* front, State* behind);

// The close button of a state's window: a level that binds "WindowClose"
// answers it itself (the level editor asks before unsaved work is lost), the
// licence window opens the quit dialog, every other window asks its state to
// quit.
void CloseClicked(State* state);

// Wires the states to their windows and draw buffers, and the renderer's
// coordinate conversion and the input layer's window questions to the
// current state's window.
void InstallStateWindowHooks();

// Test runs of the whole program on software GL: every size a level asks
// for its window is cut down to at most `pixels` high, its width in
// proportion, so that drawing takes little of the machine. 0 (the program's
// setting) leaves the sizes as asked.
void CapWindowHeight(int pixels);

// Where the line told the player (a save that could not be written) stands
// on the main window's view, in view units from its centre: a plate along
// the top edge, centred, as wide as its letters and their margins (at most
// the view's width), above every screen's title and buttons. A line too
// long for the view is lettered smaller (down to six tenths).
inline constexpr float kNoticeLetters = 0.034f;  // the letters' height
struct NoticePlace {
    float x, y, width, height;
    float letters;  // the letters' height
};
// lettersWidth: the line's width lettered kNoticeLetters high.
NoticePlace PlayerNoticePlace(float aspect, float lettersWidth);
