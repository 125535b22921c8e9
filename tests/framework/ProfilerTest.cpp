/*
 * Tests the Profiler's per-thread tables using a tick source that moves only when a test adds to
 * `ticks`. Profiler::Start(thread, name) begins a frame and Profiler::End(thread) closes it.
 * Between them, named sections are opened and closed with the string overloads or with a scoped
 * Profiler object. Closed frames fill a history of 600 slots that wraps back to slot 0. Averages
 * and maxes are read from the same tables. The tables persist between tests, so each test works
 * under a new thread id.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/Profiler.h"
#include "support/FakeClock.h"

namespace {

// Ticks advance only when the test says so.
std::int64_t ticks = 0;
// Tick source handed to the Profiler. It returns whatever the test last set.
std::int64_t FakeTicks() { return ticks; }

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the previous tick source so TearDown can put it back.
        old = Profiler::SetTickSource(FakeTicks);
        ticks = 1000;
        thread = nextThread++;  // tables persist across tests: each test uses its own thread id
    }
    void TearDown() override { Profiler::SetTickSource(old); }

    // Returns the section with the given name and records a test failure if there is none.
    Profile Find(const std::vector<Profile>& list, const std::string& name) {
        for (const Profile& p : list)
            if (p.name == name) return p;
        ADD_FAILURE() << "no section " << name;
        return {};
    }

    FakeClock clock;
    Profiler::TickSource old = nullptr;
    int thread = 0;
    static inline int nextThread = 100;
};

}  // namespace

TEST_F(ProfilerTest, SectionsBeforeTheFirstFrameAreIgnored) {
    // No frame has been started on this thread, so the section is dropped and the thread never
    // appears in the list.
    Profiler::Start(std::string("early"), thread);
    Profiler::End(std::string("early"), thread);
    std::vector<int> threads;
    Profiler::GetThreads(threads);
    EXPECT_EQ(std::count(threads.begin(), threads.end(), thread), 0);
    std::vector<Profile> out;
    Profiler::GetAverages(thread, out);  // no tables, no frames: empty, no division
    EXPECT_TRUE(out.empty());
}

TEST_F(ProfilerTest, NestingOrderAndDepth) {
    // Frame starts at 1000. update opens at 1000, physics at 1010, and physics closes at 1020,
    // giving 10 ticks. update closes at 1022, giving 22 ticks. draw takes 3 more ticks, so the
    // frame ends at 1025 with 25 ticks.
    Profiler::Start(thread, "Game");
    {
        Profiler outer("update", thread);
        ticks += 10;
        {
            // A scoped section: its destructor closes physics at the end of this block.
            Profiler inner("physics", thread);
            ticks += 5;
            Profiler::Start(std::string("physics"), thread);  // nested open of the same name
            ticks += 5;
            Profiler::End(std::string("physics"), thread);  // only lowers the count
        }
        ticks += 2;
    }
    Profiler::Start(std::string("draw"), thread);
    ticks += 3;
    Profiler::End(std::string("draw"), thread);
    Profiler::End(thread);

    std::vector<Profile> frame;
    Profiler::GetHistory(thread, 0, frame);
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].name, "update");
    EXPECT_EQ(frame[0].count, 0);
    EXPECT_EQ(frame[0].ticks, 22);
    EXPECT_EQ(frame[1].name, "physics");
    EXPECT_EQ(frame[1].count, 1);
    EXPECT_EQ(frame[1].ticks, 10);  // one span, outer open to outer close
    EXPECT_EQ(frame[2].name, "draw");
    EXPECT_EQ(frame[2].count, 0);

    Profile data;
    Profiler::GetThreadData(thread, 0, data);
    EXPECT_EQ(data.name, "Game");
    // The frame record carries the name given at Start and spans the whole frame, 25 ticks.
    EXPECT_EQ(data.ticks, 25);
}

TEST_F(ProfilerTest, ClosingAnOuterSectionClosesTheInnerFirst) {
    Profiler::Start(thread, "T");
    Profiler::Start(std::string("a"), thread);
    Profiler::Start(std::string("b"), thread);
    ticks += 4;
    // Closing a while b is still open closes b first. Both end at the same tick, so each gets 4.
    Profiler::End(std::string("a"), thread);
    Profiler::End(std::string("b"), thread);      // already closed: nothing happens
    Profiler::End(std::string("never"), thread);  // never opened: nothing happens
    Profiler::End(thread);
    std::vector<Profile> frame;
    Profiler::GetHistory(thread, 0, frame);
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(Find(frame, "b").ticks, 4);
    EXPECT_EQ(Find(frame, "a").ticks, 4);
}

TEST_F(ProfilerTest, HistoryWrapsAtSixHundredAndAveragesDivide) {
    // 600 frames fill the history exactly. Only the first frame's section takes 100 ticks; each of
    // the others takes 1.
    for (int i = 0; i < 600; ++i) {
        Profiler::Start(thread, "T");
        Profiler::Start(std::string("s"), thread);
        ticks += (i == 0) ? 100 : 1;
        Profiler::End(std::string("s"), thread);
        Profiler::End(thread);
    }
    // After 600 frames the write position has wrapped back to slot 0.
    EXPECT_EQ(Profiler::GetCurrentHistory(thread), 0);
    Profile newest;
    Profiler::GetThreadData(thread, 599, newest);
    EXPECT_EQ(newest.ticks, 1);

    // The 601st frame overwrites slot 0.
    Profiler::Start(thread, "T");
    ticks += 7;
    Profiler::End(thread);
    Profile slot0;
    Profiler::GetThreadData(thread, 0, slot0);
    EXPECT_EQ(slot0.ticks, 7);
    EXPECT_EQ(Profiler::GetCurrentHistory(thread), 1);

    std::vector<Profile> avg;
    Profiler::GetAverages(thread, avg);
    ASSERT_EQ(avg.size(), 1u);
    // The expected average is every section tick recorded, 100 + 599 × 1 = 699, divided over all
    // 601 frames, which gives 1 in integer division. The overwritten 100 still counts, and it is
    // also still the max.
    EXPECT_EQ(avg[0].ticks, (100 + 599) / 601);
    std::vector<Profile> maxes;
    Profiler::GetMaxes(thread, maxes);
    ASSERT_EQ(maxes.size(), 1u);
    EXPECT_EQ(maxes[0].ticks, 100);

    // Slots out of range are reduced, never read past the table.
    std::vector<Profile> out;
    // These calls have no checks. They only have to return without reading outside the table.
    Profiler::GetHistory(thread, 600 + 5, out);
    Profiler::GetHistory(thread, -1, out);
    Profile p;
    Profiler::GetThreadData(thread, 12345, p);
}

TEST_F(ProfilerTest, EmptyNamesAreRecordedButNotListed) {
    Profiler::Start(thread, "T");
    // A section with an empty name is timed but never listed in a frame. The thread still counts
    // as profiled.
    Profiler::Start(std::string(""), thread);
    ticks += 1;
    Profiler::End(std::string(""), thread);
    Profiler::End(thread);
    std::vector<Profile> frame;
    Profiler::GetHistory(thread, 0, frame);
    EXPECT_TRUE(frame.empty());
    std::vector<int> threads;
    Profiler::GetThreads(threads);
    EXPECT_EQ(std::count(threads.begin(), threads.end(), thread), 1);
}

// Forgotten threads leave the list; one that starts a frame again is listed
// once, after the threads that started before it.
TEST_F(ProfilerTest, AThreadForgottenAndProfiledAgainIsListedOnce) {
    // A second new id, so the order of the two threads in the list can be checked.
    const int other = nextThread++;
    for (int id : {thread, other}) {
        Profiler::Start(id, "T");
        Profiler::End(id);
    }
    // Empties the thread list, as the empty result below shows.
    Profiler::ForgetThreads();
    std::vector<int> threads;
    Profiler::GetThreads(threads);
    EXPECT_TRUE(threads.empty());
    // The second round starts the threads in the opposite order, and the list follows the order of
    // this round.
    for (int id : {other, thread}) {
        Profiler::Start(id, "T");
        Profiler::End(id);
    }
    Profiler::GetThreads(threads);
    EXPECT_EQ(threads, (std::vector<int>{other, thread}));
}
