#include "platform/graphics/FrameSignal.h"

#include <atomic>
#include <chrono>
#include <semaphore>

#include "framework/Time.h"

namespace FrameSignal {
namespace {
std::counting_semaphore<> posted{0};
std::atomic<std::uint64_t> handedOver{0};
// The hand-overs the render thread has seen; its own.
std::uint64_t seen = 0;
}  // namespace

void HandedOver() {
    handedOver.fetch_add(1);
    posted.release();
}

void WaitForAFrame(std::uint32_t ms) {
    if (SleepIsInjected()) {
        SleepMs(ms);
        return;
    }
    // The posts so far are used up here; the count says whether a frame
    // came since the last wait, so that none is missed between the two.
    while (posted.try_acquire()) {}
    if (handedOver.load() == seen) (void)posted.try_acquire_for(std::chrono::milliseconds(ms));
    seen = handedOver.load();
}

}  // namespace FrameSignal
