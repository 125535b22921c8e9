#pragma once
// The window layer's link to the X display beneath SDL, where the program
// runs on one. SDL leaves two things of the display to the program: a
// request the display refuses (a window destroyed from outside) ends a
// program by default, and so does a lost connection (the display closed, or
// the program's connection killed as xkill does). Here the first is reported
// and the program goes on, and the second ends the program the way the
// program chooses. Off X (a test's offscreen video) everything here does
// nothing and every window counts as there.
//
// It also shows windows without waiting on the display for ever. The display
// library shows a window by asking the display to map it and then waits,
// without a bound, for the display's word that it is mapped. Under a window
// manager the request goes to the manager, which maps the window when it
// gets to it, or never (a manager still starting, starved of the processor,
// or another client holding the root's redirect and mapping nothing); the
// program would hang there, deaf to SIGTERM. Here the wait has a bound, the
// map is asked for again while it has not come, and the program goes on
// drawing into the unmapped window, which shows with its current picture
// once it is mapped.
#include <chrono>

union SDL_Event;
struct SDL_Window;

namespace DisplayLink {

// Main thread, once the video has started. onLost runs on whichever thread
// noticed the lost connection and must end the process: nothing may use the
// display afterwards, and the other threads' calls into it never return.
//
// From then on the display library is also told of every button let go
// over another program's window: the library lets go of its hold on the
// pointer when its window loses the keyboard, which ends the display's own
// hold from the press, so the let-go goes to the other window. The library
// would go on holding the button down and drop the next press of it (a click
// back into the window) as no change. Where a motion or a crossing shows the
// display's buttons up while the library holds one down, a let-go of it is
// put before the display's next events, as the display would have sent it.
void Watch(void (*onLost)());

// Window thread: the X window beneath an SDL window (0 when not on X).
unsigned long NativeWindow(SDL_Window* window);

// Window thread: the X window an event reports destroyed (0 for any other
// event).
unsigned long DestroyedWindow(const SDL_Event& event);

// Window thread: whether an event is one of the display's own (X's), and
// where on the screen it reports the pointer, as the display gave it: a
// motion, a press or let-go, the pointer entering or leaving a window. Each
// comes before what the display library makes of it. The library's own
// pointer events carry its cached place within the window, which goes stale
// as the program moves the window under the pointer (a drag by the title
// band), and it drops a motion that leaves that place unchanged; the
// display's place is the pointer's.
//
// A key's press or let-go is reported by the display's key code, where the
// display sends a held key's repeats as presses alone (its detectable
// repeat, which the display library asks for): every let-go it sends is
// then a key going up, which the library may drop (it takes a let-go and a
// new press of the key within a millisecond or two for a repeat).
struct DisplayReport {
    bool pointer = false;  // the event says where the pointer is
    bool motion = false;   // and it moved there (a press or let-go only says where it is)
    int x = 0, y = 0;
    bool key = false;  // a key's press or let-go
    bool keyDown = false;
    unsigned keycode = 0;
    // The mouse buttons the display says are down with a motion or a
    // crossing (bit 0 left, 1 right, 2 middle, 3 and 4 the side buttons).
    bool buttonsKnown = false;
    unsigned buttons = 0;
    // A press's or let-go's moment on the display's clock (milliseconds).
    unsigned long time = 0;
};
bool FromDisplay(const SDL_Event& event, DisplayReport& report);

// Main thread: waits for the display's answers to every request made so far,
// so that its refusals come to the program's own handling.
void Settle();

// How long showing a window waits for the display to map it. A bare X
// server maps at once (one round trip); a window manager that has not mapped
// the window by then maps it later, or never.
inline constexpr std::chrono::milliseconds kMapWait{2000};

// Window thread: shows the window as the display library does (its flags,
// its "shown" event, the focus where no window manager gives it), waiting no
// longer than kMapWait for the map, and not at all once an end is asked for
// (Quitting, a SIGTERM or SIGINT: the display library's quit event is left
// queued for the pump). A map that comes later reaches the library through
// the window thread's pump, which then counts the window shown; one that did
// not come in time is told on the error stream, unless an end cut the wait
// short. Whether it was mapped in time.
//
// Before the map, a borderless window asks for no decorations in the way
// every window manager reads (its Motif hints), whether the manager runs
// already or starts later: the display library asks so only when the hint's
// atom exists before the window is made, which a manager that has not
// started yet has not made.
bool Show(SDL_Window* window);

// Window thread, each turn of its pump: asks the display again, every half
// second, to map each window shown whose map has not come (until it comes,
// or the window is hidden or destroyed). A window manager may leave a
// request unanswered until another event wakes it: one that came while it
// was still starting up lies in its queue while it sleeps.
void AskAgain();

// Window thread: hides the window as the display library does; a window whose
// map is still awaited is withdrawn, so that a window manager that comes to
// the request late leaves it unmapped.
void Hide(SDL_Window* window);

// Any thread: whether the X window still exists on the display (a round
// trip). True when not on X or for window 0.
bool StillThere(unsigned long window);

}  // namespace DisplayLink
