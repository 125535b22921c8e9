#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <deque>

// The fences of the scenes the render thread ends, held until it is safe to
// let them go.
//
// The software rasteriser gives every scene it draws a fence that each of
// its threads signals as it finishes the scene, under the fence's lock.
// Whoever drops the last reference to a fence frees it, and both the driver
// (when it next reuses the scene) and a sync object (as soon as it is seen
// signalled, by a wait or a look) drop theirs as soon as the fence's count
// says every thread has signalled, without taking its lock: the last thread
// to signal may not yet have let go of it, and then writes into freed memory
// (the heap damaged, a crash later in some allocation of the render thread or
// another). So the render thread holds a sync object on the fence of every
// scene it ends (at each change of target, each wait for the layers, each
// presentation) that nothing ever waits on or looks at, beside a second one
// that it may wait on, and deletes the held one only once a later scene has
// been seen drawn: every rasteriser thread finishes the scenes in order, so by
// then each has long let go of the earlier fence's lock.
class SceneFences {
public:
    // The GL calls used, replaceable by a test's own.
    struct Calls {
        GLsync (*fence)();                    // ends the scene being drawn, a sync on its fence
        bool (*signalled)(GLsync);            // without waiting
        void (*wait)(GLsync, std::uint64_t);  // at most that many nanoseconds
        void (*remove)(GLsync);
        void (*finish)();  // every scene drawn to its end
    };
    static Calls GLCalls();

    // More held than this and the render thread waits (a while at most) for
    // the newest to be drawn.
    static constexpr std::size_t kMostHeld = 512;
    static constexpr std::uint64_t kPileWaitNs = 1'000'000'000u;

    explicit SceneFences(Calls calls = GLCalls()) : gl(calls) {}
    SceneFences(const SceneFences&) = delete;
    SceneFences& operator=(const SceneFences&) = delete;

    // Ends the scene being drawn (the driver starts on it) and holds its
    // fence; the ticket names it for WaitFor.
    std::uint64_t Hold();
    // Waits, at most timeoutNs, until the scene held under `ticket` is drawn.
    void WaitFor(std::uint64_t ticket, std::uint64_t timeoutNs);
    // Lets go of every fence once the driver has finished drawing (before
    // the context goes).
    void ReleaseAll();
    std::size_t Held() const { return held.size(); }

private:
    struct Scene {
        GLsync kept = nullptr;   // never waited on nor looked at: its reference stays
        GLsync probe = nullptr;  // waited on and looked at
    };
    // Deletes the syncs of the scenes older than the newest one seen drawn.
    void LetGoOfFinished();
    void Remove(const Scene& scene);
    Calls gl;
    std::deque<Scene> held;
    std::uint64_t firstTicket = 0;  // the ticket of held.front()
};
