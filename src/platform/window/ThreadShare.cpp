#include "platform/window/ThreadShare.h"

#include <SDL2/SDL.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace {
// About nine times the weight of the program's other threads (what SDL
// calls a high priority): with half that, beside 8 busy processes a frame in
// a hundred still started a millisecond late. Counted from the nice value
// the program was started with, which the user chose.
constexpr int kLarger = 10;
constexpr int kHighestNice = -20;
// No nice value: no share was granted.
constexpr int kNoneGranted = 100;

// The nice value AskForALargerShare granted (the game thread's).
std::atomic<int> granted{kNoneGranted};

pid_t ThisThread() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Sets the calling thread's nice value as SDL does: the system call first,
// then the desktop's real-time service. True when it now has that value.
bool SetThisThreadsNice(int nice) {
    return SDL_LinuxSetThreadPriority(ThisThread(), nice) == 0 && ThisThreadsNice() == nice;
}
}  // namespace

bool AskForALargerShare() {
    // Once per thread: the share is counted from the one it started with.
    thread_local int asked = 0;  // 0 not yet, 1 granted, -1 refused
    if (asked != 0) return asked > 0;
    asked = -1;
    const int ordinary = ThisThreadsNice();
    if (ordinary <= kHighestNice) return false;
    const int larger = std::max(ordinary - kLarger, kHighestNice);
    if (!SetThisThreadsNice(larger)) return false;
    asked = 1;
    granted.store(larger);
    return true;
}

bool AskForTheGrantedShare() {
    const int nice = granted.load();
    if (nice == kNoneGranted) return false;
    return ThisThreadsNice() == nice || SetThisThreadsNice(nice);
}

int ThisThreadsNice() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(ThisThread()));
    return errno == 0 ? nice : 0;
}

void NameThisThread(const char* name) {
    char kept[16] = {};
    for (std::size_t i = 0; i + 1 < sizeof kept && name[i] != '\0'; ++i) kept[i] = name[i];
    pthread_setname_np(pthread_self(), kept);
}
