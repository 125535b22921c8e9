#include "platform/window/DisplayLink.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include "framework/Quit.h"

namespace DisplayLink {

namespace {

std::atomic<void (*)()> lostAction{nullptr};
std::atomic<Display*> display{nullptr};
// Refusals are told on the error stream, the first few of them.
std::atomic<int> refusalsTold{0};
constexpr int kRefusalsTold = 8;

int OnRefusal(Display*, XErrorEvent* error) {
    if (refusalsTold.fetch_add(1) < kRefusalsTold)
        std::fprintf(stderr, "glimmerfall: the display refused a request (error %d, request %d.%d, resource 0x%lx)\n",
                     error->error_code, error->request_code, error->minor_code, error->resourceid);
    return 0;
}

// Whether the display sends a held key's repeats as presses alone, with no
// let-go between them; asked once, on the first key event.
bool RepeatsArePressesAlone(Display* d) {
    static const bool alone = [d] {
        Bool supported = False;
        return d != nullptr && XkbGetDetectableAutoRepeat(d, &supported) && supported;
    }();
    return alone;
}

int OnLostConnection(Display* lost) {
    // What broke is told first, as the display library would have told it:
    // a connection closed by the display (the library then leaves the error
    // of its last read, "try again", or none) differs from one that failed.
    const int cause = errno;
    std::fprintf(stderr, "glimmerfall: the connection to display %s failed (%s) after %lu requests, %lu answered\n",
                 lost != nullptr ? DisplayString(lost) : "?",
                 cause == EPIPE || cause == ECONNRESET || cause == EAGAIN || cause == 0 ? "closed by the display"
                                                                                        : std::strerror(cause),
                 lost != nullptr ? NextRequest(lost) - 1 : 0UL,
                 lost != nullptr ? LastKnownRequestProcessed(lost) : 0UL);
    if (void (*action)() = lostAction.load()) action();
    // An action that returns has broken its word; the display is unusable.
    std::fflush(nullptr);
    _exit(1);
}

using Clock = std::chrono::steady_clock;

// The windows asked to show whose map had not come when Show gave up
// waiting (the display library's ids), and when the map was last asked
// for. Window thread only.
std::unordered_map<Uint32, Clock::time_point> awaitingMap;

// Between two looks at the display while waiting for a map.
constexpr int kMapLookMs = 10;
// Between two requests of a map that has not come. A window manager may
// leave a request unanswered until some other event wakes it (one that came
// while it was starting up, read into its queue before its loop ran): a new
// request wakes it, and a request for a window it has mapped meanwhile is
// ignored by the server.
constexpr auto kAskAgain = std::chrono::milliseconds(500);

struct XWindowOf {
    Display* display = nullptr;
    Window window = 0;
};

// The X display and window beneath an SDL window (no display when not on X).
XWindowOf XWindowFor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    display.store(info.info.x11.display);
    return {info.info.x11.display, info.info.x11.window};
}

// Called by the display library with its queue locked: calls nothing of it.
Bool IsMapOf(Display*, XEvent* event, XPointer window) {
    return event->type == MapNotify && event->xmap.window == *reinterpret_cast<const Window*>(window) ? True : False;
}

bool Shown(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0; }

// Asks every window manager, whenever it starts, to draw nothing around a
// borderless window (no title bar, no frame). The display library asks so
// only when some client has made the hint's atom already (it looks the atom
// up and never makes it): with no window manager running when the window
// is made, it marks the window transient for the root instead, which asks
// nothing about decorations, and a manager that starts later (a session's
// manager come up late, or restarted) frames the window with a title bar,
// pushing the picture down and its bottom off the screen. Here the atom is
// made, so that every window made later gets the hint from the library as
// well, the hint is set, and the library's mark taken back, so that the
// window asks the same whether the manager came before it or after.
void AskNoDecorations(SDL_Window* window, const XWindowOf& x, Window root) {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) == 0) return;
    const Atom hints = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
    if (hints == None) return;
    // Its five fields: which of the others count (bit 1: the decorations),
    // the functions, the decorations (none), the input mode, the status.
    constexpr long kDecorationsCount = 1L << 1;
    const long noDecorations[5] = {kDecorationsCount, 0, 0, 0, 0};
    XChangeProperty(x.display, x.window, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(noDecorations), 5);
    Window owner = 0;
    if (XGetTransientForHint(x.display, x.window, &owner) != 0 && owner == root)
        XDeleteProperty(x.display, x.window, XA_WM_TRANSIENT_FOR);
}

// Whether an end has been asked for: the program's flag, or a signal, which
// the display library turns into its quit event only as it pumps. The pump
// also hands it the display's events (the awaited map among them), which
// stay queued for the window thread's own pump in the order they came.
bool EndAsked() {
    if (Quitting.load()) return true;
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

// How a wait for a map ended.
enum class MapWait {
    Mapped,
    TimedOut,  // the bound passed with no map
    Ending,    // an end was asked for first: no map was missed
};

// Waits for the window's map until the deadline or an end asked for. The
// map's event is taken from the queue as the display library would have
// taken it, unless the library's pump has taken it first (the window then
// counts as shown). An end asked for is looked at before the deadline, so a
// signal that came during the wait ends it as an end, however late the
// waiting thread looks.
MapWait MapCame(SDL_Window* sdlWindow, const XWindowOf& x) {
    const auto deadline = Clock::now() + kMapWait;
    auto asked = Clock::now();
    for (;;) {
        XEvent event;
        if (XCheckIfEvent(x.display, &event, &IsMapOf, reinterpret_cast<XPointer>(const_cast<Window*>(&x.window))))
            return MapWait::Mapped;
        if (Shown(sdlWindow)) return MapWait::Mapped;
        const auto now = Clock::now();
        if (EndAsked()) return Shown(sdlWindow) ? MapWait::Mapped : MapWait::Ending;
        if (now >= deadline) return Shown(sdlWindow) ? MapWait::Mapped : MapWait::TimedOut;
        if (now - asked >= kAskAgain) {
            XMapRaised(x.display, x.window);
            XFlush(x.display);
            asked = now;
        }
        // The connection is read by whichever thread asks the display next;
        // the look repeats after a short while whether or not it woke here.
        pollfd readable{ConnectionNumber(x.display), POLLIN, 0};
        (void)::poll(&readable, 1, kMapLookMs);
    }
}

// Each of the display's events as the display library takes it.
int LetGoInLibrary(void*, SDL_Event* event);

}  // namespace

void Watch(void (*onLost)()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return;
    lostAction.store(onLost);
    XSetErrorHandler(&OnRefusal);
    XSetIOErrorHandler(&OnLostConnection);
    // The system's own events reach the window thread too: the only way to
    // learn that a window was destroyed from outside.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(&LetGoInLibrary, nullptr);
}

unsigned long NativeWindow(SDL_Window* window) {
    if (window == nullptr) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    display.store(info.info.x11.display);
    return info.info.x11.window;
}

unsigned long DestroyedWindow(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return 0;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify ? x.xdestroywindow.window : 0;
}

namespace {
// The program's mouse buttons whose state an event reports (0 left,
// 1 right, 2 middle; the side buttons have no bit there): the display's
// numbers for them, their bits in an event's state, and the library's.
constexpr unsigned kDisplayButton[] = {Button1, Button3, Button2};
constexpr unsigned kDisplayMask[] = {Button1Mask, Button3Mask, Button2Mask};
constexpr Uint32 kLibraryMask[] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK};

unsigned ButtonsOf(unsigned state) {
    unsigned buttons = 0;
    for (unsigned b = 0; b < std::size(kDisplayMask); ++b)
        if ((state & kDisplayMask[b]) != 0) buttons |= 1u << b;
    return buttons;
}
}  // namespace

bool FromDisplay(const SDL_Event& event, DisplayReport& report) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    report = DisplayReport{};
    switch (x.type) {
        case MotionNotify:
            report = {true, true, x.xmotion.x_root, x.xmotion.y_root};
            report.buttonsKnown = true;
            report.buttons = ButtonsOf(x.xmotion.state);
            break;
        case ButtonPress:
        case ButtonRelease:
            report = {true, false, x.xbutton.x_root, x.xbutton.y_root};
            report.time = x.xbutton.time;
            break;
        case EnterNotify:
        case LeaveNotify:
            report = {true, true, x.xcrossing.x_root, x.xcrossing.y_root};
            report.buttonsKnown = true;
            report.buttons = ButtonsOf(x.xcrossing.state);
            break;
        case KeyPress:
        case KeyRelease:
            if (RepeatsArePressesAlone(x.xkey.display)) {
                report.key = true;
                report.keyDown = x.type == KeyPress;
                report.keycode = x.xkey.keycode;
            }
            break;
        default: break;
    }
    return true;
}

namespace {
// Runs as the display library takes each of the display's events, before it
// takes the next: the buttons the display says are up with a motion or a
// crossing, while the library still holds them down, are let go in the
// library before the events after it. The library takes every event the
// display has sent in one go before the window thread reads any of them, so
// only here does a let-go come before a press that follows at once (a click
// straight back into the window).
int LetGoInLibrary(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT || event->syswm.msg == nullptr || event->syswm.msg->subsystem != SDL_SYSWM_X11)
        return 1;
    const XEvent& x = event->syswm.msg->msg.x11.event;
    if (x.type != MotionNotify && x.type != EnterNotify && x.type != LeaveNotify) return 1;
    const XCrossingEvent& at = x.xcrossing;
    const XMotionEvent& moved = x.xmotion;
    const bool crossing = x.type != MotionNotify;
    const unsigned up = ~ButtonsOf(crossing ? at.state : moved.state);
    const Uint32 held = SDL_GetMouseState(nullptr, nullptr);
    for (unsigned b = 0; b < std::size(kDisplayButton); ++b) {
        if ((up >> b & 1u) == 0 || (held & kLibraryMask[b]) == 0) continue;
        XEvent letGo{};
        XButtonEvent& e = letGo.xbutton;
        e.type = ButtonRelease;
        e.display = x.xany.display;
        e.window = x.xany.window;
        e.root = crossing ? at.root : moved.root;
        e.time = crossing ? at.time : moved.time;
        e.x = crossing ? at.x : moved.x;
        e.y = crossing ? at.y : moved.y;
        e.x_root = crossing ? at.x_root : moved.x_root;
        e.y_root = crossing ? at.y_root : moved.y_root;
        e.button = kDisplayButton[b];
        e.same_screen = True;
        XPutBackEvent(x.xany.display, &letGo);
    }
    return 1;
}
}  // namespace

void Settle() {
    if (Display* d = display.load()) XSync(d, False);
}

bool Show(SDL_Window* window) {
    if (window == nullptr) return false;
    const XWindowOf x = XWindowFor(window);
    if (x.display == nullptr) {
        SDL_ShowWindow(window);
        return true;
    }
    if (Shown(window)) return true;
    const Uint32 id = SDL_GetWindowID(window);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x.display, x.window, &attributes) == 0) return false;
    if (attributes.map_state == IsUnmapped) {
        AskNoDecorations(window, x, attributes.root);
        XMapRaised(x.display, x.window);
        // A bare server maps at once: its word is queued once this round
        // trip is answered, and the first look finds it.
        XSync(x.display, False);
        const MapWait wait = MapCame(window, x);
        if (wait != MapWait::Mapped) {
            // Said once a window, and only of a map that did not come: a wait
            // cut short by the program's end missed nothing.
            if (awaitingMap.insert_or_assign(id, Clock::now()).second && wait == MapWait::TimedOut &&
                !Quitting.load()) {
                char* name = nullptr;
                const bool named = XFetchName(x.display, x.window, &name) != 0 && name != nullptr;
                std::fprintf(stderr,
                             "glimmerfall: the display has not mapped the window \"%s\" within %lld ms; the program "
                             "goes on, and the window shows once the window manager maps it\n",
                             named ? name : "?", static_cast<long long>(kMapWait.count()));
                if (name != nullptr) XFree(name);
            }
            return false;
        }
    }
    awaitingMap.erase(id);
    // Mapped now: the library asks the display nothing more than to be sure
    // of it, and notes the window shown as its own show does.
    SDL_ShowWindow(window);
    return true;
}

void AskAgain() {
    const auto now = Clock::now();
    for (auto entry = awaitingMap.begin(); entry != awaitingMap.end();) {
        SDL_Window* window = SDL_GetWindowFromID(entry->first);
        if (window == nullptr || Shown(window)) {
            entry = awaitingMap.erase(entry);
            continue;
        }
        if (now - entry->second >= kAskAgain) {
            entry->second = now;
            const XWindowOf x = XWindowFor(window);
            XWindowAttributes attributes;
            if (x.display != nullptr && XGetWindowAttributes(x.display, x.window, &attributes) != 0 &&
                attributes.map_state == IsUnmapped) {
                XMapRaised(x.display, x.window);
                XFlush(x.display);
            }
        }
        ++entry;
    }
}

void Hide(SDL_Window* window) {
    if (window == nullptr) return;
    if (awaitingMap.erase(SDL_GetWindowID(window)) != 0 && !Shown(window)) {
        const XWindowOf x = XWindowFor(window);
        XWindowAttributes attributes;
        if (x.display != nullptr && XGetWindowAttributes(x.display, x.window, &attributes) != 0) {
            XWithdrawWindow(x.display, x.window, XScreenNumberOfScreen(attributes.screen));
            XFlush(x.display);
            return;
        }
    }
    SDL_HideWindow(window);
}

bool StillThere(unsigned long window) {
    Display* d = display.load();
    if (d == nullptr || window == 0) return true;
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    return XGetGeometry(d, window, &root, &x, &y, &width, &height, &border, &depth) != 0;
}

}  // namespace DisplayLink
