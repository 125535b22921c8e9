#include "platform/window/DisplayLink.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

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
        case ButtonRelease: report = {true, false, x.xbutton.x_root, x.xbutton.y_root}; break;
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

void LetGoInLibrary(const SDL_Event& event, unsigned buttons) {
    if (buttons == 0 || event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != MotionNotify && x.type != EnterNotify && x.type != LeaveNotify) return;
    const XCrossingEvent& at = x.xcrossing;
    const XMotionEvent& moved = x.xmotion;
    const bool crossing = x.type != MotionNotify;
    const Uint32 held = SDL_GetMouseState(nullptr, nullptr);
    for (unsigned b = 0; b < std::size(kDisplayButton); ++b) {
        if ((buttons >> b & 1u) == 0 || (held & kLibraryMask[b]) == 0) continue;
        XEvent up{};
        XButtonEvent& e = up.xbutton;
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
        XPutBackEvent(x.xany.display, &up);
    }
}

void Settle() {
    if (Display* d = display.load()) XSync(d, False);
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
