#include "framework/Fatal.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <new>
#include <string>

namespace {

std::mutex sinkLock;
FatalSink& CurrentSink() {
    static FatalSink sink;
    return sink;
}

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    }
    return false;
}

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

// The display library shows a message box from a process it forks for it
// and waits for that process. Forked from one of the program's threads, the
// box would inherit that thread's blocked signals (the library's threads
// block SIGTERM and SIGINT) and outlive the program: a box that nothing can
// end, holding the program's windows on the screen. So every process forked
// while a box is being shown dies with the thread that shows it, takes
// SIGTERM and SIGINT as an ordinary process does, and notes its id where the
// program can end it (EndMessageBoxes).
constexpr std::size_t kBoxSlots = 8;
using BoxSlots = std::array<std::atomic<pid_t>, kBoxSlots>;
static_assert(std::atomic<pid_t>::is_always_lock_free, "the slots are shared with the box processes");

// Shared with the forked processes, so that each can note its own id; made
// once, before the first box (null when it could not be made).
std::atomic<BoxSlots*> boxSlots{nullptr};
pid_t programId = 0;

// What this thread's box is: kNoBox while it shows none; a slot's index, or
// kBoxSlots for a box without a slot (all taken: it still dies with the
// program, it cannot be ended early).
constexpr int kNoBox = -1;
thread_local int showingBox = kNoBox;

// In the forked process, before it does anything else (only calls that are
// safe right after a fork).
void BoxProcessStarts() {
    if (showingBox == kNoBox) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &plain, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    // The program ended before the death signal was asked for.
    if (::getppid() != programId) _exit(1);
    BoxSlots* slots = boxSlots.load();
    if (slots != nullptr && showingBox < static_cast<int>(kBoxSlots))
        (*slots)[static_cast<std::size_t>(showingBox)].store(::getpid());
}

// A free slot for a box about to be shown (taken: -1 until its process notes
// its id), or kBoxSlots when all are taken.
int TakeBoxSlot() {
    BoxSlots* slots = boxSlots.load();
    if (slots == nullptr) return static_cast<int>(kBoxSlots);
    for (std::size_t i = 0; i < kBoxSlots; ++i) {
        pid_t expected = 0;
        if ((*slots)[i].compare_exchange_strong(expected, -1)) return static_cast<int>(i);
    }
    return static_cast<int>(kBoxSlots);
}

void ShowBox(const char* text, const char* caption) {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        programId = ::getpid();
        void* page = ::mmap(nullptr, sizeof(BoxSlots), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED) boxSlots.store(new (page) BoxSlots{});
        ::pthread_atfork(nullptr, nullptr, &BoxProcessStarts);
    });
    const int slot = TakeBoxSlot();
    showingBox = slot;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
    showingBox = kNoBox;
    if (slot < static_cast<int>(kBoxSlots)) (*boxSlots.load())[static_cast<std::size_t>(slot)].store(0);
}

}  // namespace

void ShowMessage(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    ShowMessageBox(text, caption);
}

void ShowMessageBox(const char* text, const char* caption) {
    if (HaveDisplay()) ShowBox(text, caption);
}

void EndMessageBoxes() {
    BoxSlots* slots = boxSlots.load();
    if (slots == nullptr) return;
    for (std::atomic<pid_t>& slot : *slots) {
        const pid_t box = slot.load();
        if (box > 0) ::kill(box, SIGTERM);
    }
}

void FatalError(const char* text, const char* caption, int status) {
    if (status == 0) status = 1;  // a fatal error never reports success
    FatalSink sink;
    {
        std::lock_guard<std::mutex> hold(sinkLock);
        sink = CurrentSink();
    }
    if (sink) {
        sink(text ? text : "", caption ? caption : "", status);
        // A sink that returns has broken its contract: end anyway.
    } else {
        ShowMessage(text, caption);
        if (DebuggerAttached()) std::raise(SIGTRAP);
    }
    std::fflush(nullptr);
    _exit(status);
}

FatalSink SetFatalSink(FatalSink sink) {
    std::lock_guard<std::mutex> hold(sinkLock);
    FatalSink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void DebugOutput(const char* text) { std::fputs(text ? text : "", stderr); }
