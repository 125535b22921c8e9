// The fences of the scenes the render thread ends are let go of only when
// no rasteriser thread can still be inside their lock, whatever the driver
// and the render thread do meanwhile. A model of the software driver's
// fences stands in for GL: every scene's fence is referenced by the scene
// (until the driver reuses it), by the driver's newest-fence slot (until the
// next scene ends) and by each sync made on it (until the sync is deleted or
// seen signalled); the last scene finished may still have its signaller
// inside the fence's lock, and freeing that fence is the fault.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/SceneFences.h"

namespace {

class DriverModel {
public:
    struct Fence {
        int refs = 0;
        bool done = false;
        bool heldByScene = true;
    };

    // The calls SceneFences makes, on the model now in use.
    static SceneFences::Calls Calls() {
        return {[] { return current->MakeSync(); }, [](GLsync s) { return current->Look(s); },
                [](GLsync s, std::uint64_t) { current->Wait(s); }, [](GLsync s) { current->Delete(s); },
                [] { current->Finish(); }};
    }

    DriverModel() { current = this; }
    ~DriverModel() { current = nullptr; }

    void Draw() { drawnSince = true; }
    // The rasteriser finishes the oldest unfinished scene.
    void FinishNext() {
        for (std::size_t id = 0; id < fences.size(); ++id)
            if (!fences[id].done) {
                FinishThrough(static_cast<int>(id));
                return;
            }
    }
    // The driver reuses every finished scene, dropping its reference.
    void ReuseFinished() {
        for (std::size_t id = 0; id < fences.size(); ++id)
            if (fences[id].done && fences[id].heldByScene) {
                fences[id].heldByScene = false;
                Unref(static_cast<int>(id));
            }
    }

    int unsafeFrees = 0;
    int frees = 0;
    int syncsAlive = 0;
    std::vector<std::string> calls;

private:
    GLsync MakeSync() {
        calls.push_back("fence");
        if (drawnSince || lastFence < 0) {
            fences.push_back(Fence{2});  // the scene's and the newest-fence slot's
            if (lastFence >= 0) Unref(lastFence);
            lastFence = static_cast<int>(fences.size()) - 1;
            drawnSince = false;
        }
        ++fences[static_cast<std::size_t>(lastFence)].refs;
        GLsync sync = reinterpret_cast<GLsync>(++nextSync);
        syncs[sync] = lastFence;
        ++syncsAlive;
        return sync;
    }
    bool Look(GLsync sync) {
        calls.push_back("look");
        int& id = syncs.at(sync);
        if (id < 0) return true;
        if (!fences[static_cast<std::size_t>(id)].done) return false;
        // A sync seen signalled drops its fence at once.
        const int fence = id;
        id = -1;
        Unref(fence);
        return true;
    }
    void Wait(GLsync sync) {
        calls.push_back("wait");
        const int id = syncs.at(sync);
        if (id >= 0) FinishThrough(id);
        Look(sync);
    }
    void Delete(GLsync sync) {
        calls.push_back("delete");
        const int id = syncs.at(sync);
        syncs.erase(sync);
        --syncsAlive;
        if (id >= 0) Unref(id);
    }
    void Finish() {
        calls.push_back("finish");
        if (lastFence >= 0) FinishThrough(lastFence);
        signallerInLock = -1;  // every thread idle
    }
    void FinishThrough(int id) {
        for (int k = 0; k <= id; ++k)
            if (!fences[static_cast<std::size_t>(k)].done) {
                fences[static_cast<std::size_t>(k)].done = true;
                signallerInLock = k;
            }
    }
    void Unref(int id) {
        if (--fences[static_cast<std::size_t>(id)].refs != 0) return;
        ++frees;
        if (id == signallerInLock) ++unsafeFrees;
    }

    static inline DriverModel* current = nullptr;
    std::vector<Fence> fences;
    std::map<GLsync, int> syncs;
    std::uintptr_t nextSync = 0;
    int lastFence = -1;
    int signallerInLock = -1;
    bool drawnSince = true;
};

// Frames of a render thread: targets changed (a scene ended and held), the
// layers waited for, presentations, while the rasteriser finishes scenes and
// the driver reuses them in every interleaving the seed gives.
TEST(SceneFences, NoFenceIsFreedWhileItsLastSignallerMayHoldItsLock) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        DriverModel driver;
        SceneFences fences(DriverModel::Calls());
        std::mt19937 random(seed);
        std::vector<std::uint64_t> tickets;
        std::size_t mostHeld = 0;
        for (int step = 0; step < 3000; ++step) {
            switch (random() % 6) {
                case 0: driver.Draw(); [[fallthrough]];
                case 1: tickets.push_back(fences.Hold()); break;
                case 2: driver.FinishNext(); break;
                case 3: driver.ReuseFinished(); break;
                case 4:
                    if (!tickets.empty()) fences.WaitFor(tickets[random() % tickets.size()], 1000);
                    break;
                default: driver.Draw(); break;
            }
            mostHeld = std::max(mostHeld, fences.Held());
        }
        EXPECT_EQ(driver.unsafeFrees, 0) << "seed " << seed;
        EXPECT_GT(driver.frees, 100) << "fences are let go of as the rasteriser goes on, seed " << seed;
        EXPECT_LT(mostHeld, std::size_t{200}) << "seed " << seed;
        fences.ReleaseAll();
        EXPECT_EQ(fences.Held(), 0u);
        EXPECT_EQ(driver.syncsAlive, 0) << "seed " << seed;
        EXPECT_EQ(driver.unsafeFrees, 0) << "seed " << seed;
    }
}

TEST(SceneFences, TheDriverFinishesEverythingBeforeTheLastFencesGo) {
    DriverModel driver;
    SceneFences fences(DriverModel::Calls());
    driver.Draw();
    fences.Hold();
    driver.Draw();
    fences.Hold();
    driver.calls.clear();
    fences.ReleaseAll();
    ASSERT_FALSE(driver.calls.empty());
    EXPECT_EQ(driver.calls.front(), "finish");
    EXPECT_EQ(driver.syncsAlive, 0);
    EXPECT_EQ(driver.unsafeFrees, 0);
}

// A wait for a scene already let go of (a later one was seen drawn) asks
// the driver nothing; one still held waits for it.
TEST(SceneFences, AWaitIsOnlyForAScenesStillHeld) {
    DriverModel driver;
    SceneFences fences(DriverModel::Calls());
    driver.Draw();
    const std::uint64_t first = fences.Hold();
    driver.Draw();
    const std::uint64_t second = fences.Hold();
    driver.Draw();
    fences.Hold();
    driver.calls.clear();
    fences.WaitFor(second, 1000);
    EXPECT_EQ(driver.calls.front(), "wait");
    EXPECT_EQ(fences.Held(), 2u) << "the scene waited for stays held, the older one goes";
    driver.calls.clear();
    fences.WaitFor(first, 1000);
    for (const std::string& call : driver.calls) EXPECT_NE(call, "wait");
    EXPECT_EQ(driver.unsafeFrees, 0);
}

// A rasteriser that stops drawing does not let the held fences grow without
// bound: past the limit the render thread waits for the newest.
TEST(SceneFences, APileOfUnfinishedScenesIsWaitedFor) {
    DriverModel driver;
    SceneFences fences(DriverModel::Calls());
    for (std::size_t i = 0; i < SceneFences::kMostHeld + 10; ++i) {
        driver.Draw();
        fences.Hold();
    }
    EXPECT_LE(fences.Held(), SceneFences::kMostHeld);
    EXPECT_EQ(driver.unsafeFrees, 0);
}

}  // namespace
