// The driver's connection, handshake, output path and rumble, and the game's
// wrapper, against the in-process fake remote.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/input/Input.h"
#include "platform/input/InputHooks.h"
#include "platform/input/WiiFakeRemote.h"
#include "platform/input/WiiRemote.h"
#include "platform/input/wiimote.h"
#include "support/WaitFor.h"

namespace {

using Written = FakeWiiRemote::Written;

// Keeps, in their original order, the writes whose first byte equals id. For example,
// OfKind(writes, 0x15) yields only the status requests. Empty input gives an empty result.
std::vector<Written> OfKind(const std::vector<Written>& all, unsigned char id) {
    std::vector<Written> out;
    for (const Written& w : all)
        if (w.bytes[0] == id) out.push_back(w);
    return out;
}

// Builds a string from the first n bytes, two upper-case hex digits per byte. For example, bytes
// 0x15 0x01 with n = 2 give "1501". n must not exceed the bytes held in w.
std::string Hex(const Written& w, std::size_t n) {
    std::string s;
    // Room for two hex digits and the terminating null that snprintf writes.
    char b[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", w.bytes[i]);
        s += b;
    }
    return s;
}

// Binds a wiimote to this fake. The remote is built from the fake's finder, then handed to Watch.
struct Driver {
    // Watch takes the member's address, so it can only run after the member initializer has built
    // remote.
    explicit Driver(FakeWiiRemote& fake) : remote(fake.Finder()) { fake.Watch(&remote); }
    wiimote remote;
};

}  // namespace

TEST(WiiHandshake, ConnectsOnTheDataChannelAndSetsTheRemoteUp) {
    FakeWiiRemote fake;
    Driver d(fake);
    ASSERT_TRUE(d.remote.Connect());
    EXPECT_TRUE(d.remote.IsConnected());
    EXPECT_FALSE(d.remote.HidWriteMode());

    // The status request, then the reset of the report mode and the calibration read.
    std::vector<std::string> sent;
    // Each handshake write must go on the data channel (control false). Seven bytes are enough to
    // compare every request below.
    for (const Written& w : fake.Writes()) {
        EXPECT_FALSE(w.control);
        sent.push_back(Hex(w, 7));
    }
    const std::vector<std::string> expected = {
        "15000000000000",  // status request
        "13000000000000",  // camera off, two steps
        "1A000000000000",
        "12003000000000",  // buttons-only reports
        "11000000000000",  // all LEDs off
        "14000000000000",  // speaker off
        "17000000160007",  // 7 bytes of calibration at 0x0016
    };
    // The whole sequence is compared, so an extra, missing or reordered request fails the test.
    EXPECT_EQ(sent, expected);
    // The calibration reply was parsed and handed to the game's copy by Connect.
    EXPECT_EQ(d.remote.calibrationInfo.zeroX, 0x80);
    EXPECT_EQ(d.remote.calibrationInfo.oneZ, 0x9A);
    EXPECT_EQ(d.remote.batteryPercent, 0x60);
}

TEST(WiiHandshake, RemoteThatTakesOnlyControlRequestsConnectsOnTheSecondTry) {
    FakeWiiRemote fake;
    // The fake listens only to control requests. The first data-channel status request goes
    // unanswered, and the driver must switch to control writes.
    fake.SetListens(false, true);
    Driver d(fake);
    ASSERT_TRUE(d.remote.Connect());
    EXPECT_TRUE(d.remote.HidWriteMode());
    // At least two status requests are needed: the data-channel one that went unanswered, then the
    // control one that succeeded.
    std::vector<Written> status = OfKind(fake.Writes(), 0x15);
    ASSERT_GE(status.size(), 2u);
    EXPECT_FALSE(status[0].control);
    EXPECT_TRUE(status[1].control);
    // Times are in the fake's milliseconds. The driver waits at least 500 before trying the
    // control path.
    EXPECT_GE(status[1].time - status[0].time, 500u);
    // Everything after the switch goes as control requests, through the write thread.
    std::vector<Written> all = fake.Writes();
    // The loop starts at 1 because only the first write, the unanswered data-channel status
    // request, is allowed to be a non-control write.
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_TRUE(all[i].control) << i;
    EXPECT_EQ(d.remote.calibrationInfo.zeroY, 0x80);
}

TEST(WiiHandshake, SilentRemoteIsNeverConnectedAndIsClosedAgain) {
    struct Case {
        bool hasControl;
        std::size_t requests;
        std::uint32_t waited;
    };
    // With a control path the driver tries twice and waits at least 1000 ms in all. Without one it
    // tries once and waits at least 500 ms. A fresh fake per case keeps the write counts apart.
    for (Case c : {Case{true, 2, 1000}, Case{false, 1, 500}}) {
        FakeWiiRemote fake;
        fake.SetListens(false, false);
        fake.SetHasSetOutputReport(c.hasControl);
        Driver d(fake);
        const std::uint32_t start = fake.Now();
        // Stderr is captured around Connect alone, so the message found must come from this failed
        // handshake.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(d.remote.Connect());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("WiiRemote : * output failed - wiimote is not connected (or confused). *\n"),
                  std::string::npos);
        EXPECT_FALSE(d.remote.IsConnected());
        // A failed Connect must also close the transport it opened, not just report false.
        EXPECT_FALSE(fake.IsOpen());
        EXPECT_EQ(fake.Writes().size(), c.requests);
        // The difference is taken in unsigned arithmetic, so it stays right even if the fake's
        // clock wraps.
        EXPECT_GE(fake.Now() - start, c.waited);
    }
}

TEST(WiiHandshake, NoRemotePresent) {
    FakeWiiRemote fake;
    // No remote can be opened. Connect must fail before sending anything, and the state queries
    // must then answer zero.
    fake.SetPresent(false);
    Driver d(fake);
    EXPECT_FALSE(d.remote.Connect());
    EXPECT_FALSE(d.remote.IsConnected());
    EXPECT_TRUE(fake.Writes().empty());
    EXPECT_EQ(d.remote.RefreshState(), 0u);
    EXPECT_EQ(d.remote.GameButtons(), 0u);
}

TEST(WiiRumble, LaterCallReplacesTheEndTimeAndRumbleStopsOnce) {
    FakeWiiRemote fake;
    Driver d(fake);
    ASSERT_TRUE(d.remote.Connect());
    fake.Hold();
    // Both calls are made between Hold and Release. The test expects the second call's 1000 ms to
    // replace the first call's 100 ms, not to add to it.
    d.remote.RumbleFor(100);
    d.remote.RumbleFor(1000);
    // Start is read before Release, and the rumble-on change must carry exactly this time.
    const std::uint32_t start = fake.Now();
    fake.Release();
    ASSERT_TRUE(fake.WaitUntil([&] { return fake.Now() - start >= 3000; }));
    auto changes = fake.RumbleChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].second);
    EXPECT_EQ(changes[0].first, start);
    EXPECT_FALSE(changes[1].second);
    EXPECT_GE(changes[1].first - start, 1000u);
    // A stop near 100 ms would mean the first end time was kept. The upper bound of 1005 allows a
    // few ms of thread scheduling.
    EXPECT_LE(changes[1].first - start, 1005u);
    // One report switched it on and one off: the status requests carrying the bit.
    std::size_t on = 0;
    // The low bit of byte 1 of a status request is the rumble bit. At least one request must have
    // carried it set.
    for (const Written& w : OfKind(fake.Writes(), 0x15)) on += w.bytes[1] & 1;
    EXPECT_GE(on, 1u);
}

TEST(WiiRumble, WorksAgainAfterAReconnectAndStopsOnDisconnect) {
    FakeWiiRemote fake;
    Driver d(fake);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(d.remote.Connect()) << round;
        d.remote.RumbleFor(50);
        // Each round adds one on and one off change. After round r the total is 2 * (r + 1), for
        // example 4 after the second round.
        ASSERT_TRUE(fake.WaitUntil([&] { return fake.RumbleChanges().size() == 2u * (round + 1); })) << round;
        EXPECT_FALSE(fake.RumbleChanges().back().second);
        d.remote.Disconnect();
    }
    // A remote let go of while rumbling is told to stop.
    ASSERT_TRUE(d.remote.Connect());
    // 60000 ms keeps the rumble running when Disconnect is called. The fifth change is this "on";
    // Disconnect must add the sixth, an "off".
    d.remote.RumbleFor(60000);
    ASSERT_TRUE(fake.WaitUntil([&] { return fake.RumbleChanges().size() == 5; }));
    d.remote.Disconnect();
    auto changes = fake.RumbleChanges();
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_FALSE(changes.back().second);
    // Not connected: nothing happens.
    d.remote.RumbleFor(100);
    // After Disconnect, RumbleFor must record no change at all.
    EXPECT_EQ(fake.RumbleChanges().size(), 6u);
}

TEST(WiiConnection, LostRemoteIsReportedAndFreesTheReader) {
    FakeWiiRemote fake;
    // The override ORs each changed mask into seen, so flags from several notifications add up.
    // seen is atomic because the waiting lambda reads it while the driver may be notifying.
    struct Counting : wiimote {
        using wiimote::wiimote;
        void ChangedNotifier(std::uint32_t changed) override { seen |= changed; }
        std::atomic<std::uint32_t> seen{0};
    };
    Counting remote(fake.Finder());
    fake.Watch(&remote);
    ASSERT_TRUE(remote.Connect());
    // Fail breaks the fake link. Losing the connection and notifying the game are awaited
    // separately, as they need not happen together.
    fake.Fail();
    ASSERT_TRUE(fake.WaitUntil([&] { return !remote.IsConnected(); }));
    ASSERT_TRUE(fake.WaitUntil([&] { return (remote.seen & wiimote::CONNECTION_LOST) != 0; }));
    // RefreshState must also carry CONNECTION_LOST to the game's copy, not only the notifier.
    EXPECT_NE(remote.RefreshState() & wiimote::CONNECTION_LOST, 0u);
    // After a lost link, Disconnect must still close the fake's transport.
    remote.Disconnect();
    EXPECT_FALSE(fake.IsOpen());
}

TEST(WiiConnection, ReaderAsksForStatusEverySecondAndProbesForMotionPlus) {
    FakeWiiRemote fake;
    Driver d(fake);
    ASSERT_TRUE(d.remote.Connect());
    // Only writes after this mark are examined, so handshake requests are not counted.
    const std::size_t mark = fake.WriteCount();
    const std::uint32_t start = fake.Now();
    // Nothing else sleeps here, so let time pass through a rumble of 3.5 s.
    d.remote.RumbleFor(3500);
    ASSERT_TRUE(fake.WaitUntil([&] { return fake.Now() - start >= 3400; }));
    std::vector<Written> since = fake.WritesSince(mark);
    std::vector<std::uint32_t> statusTimes, probeTimes;
    for (const Written& w : since) {
        // The status request sent with the rumble at start is left out, as is anything at the very
        // end. What remains should be the reader's once-a-second requests.
        if (w.bytes[0] == 0x15 && w.time != start && w.time - start < 3400) statusTimes.push_back(w.time);
        // Probe writes are recognised by their exact seven bytes.
        if (w.bytes[0] == 0x17 && Hex(w, 7) == "1705A600FA0006") probeTimes.push_back(w.time);
    }
    ASSERT_GE(statusTimes.size(), 2u);
    ASSERT_GE(probeTimes.size(), 2u);
    for (std::size_t i = 1; i < statusTimes.size(); ++i) {
        // Consecutive reader status requests must be 1000 to 1050 ms apart.
        EXPECT_GE(statusTimes[i] - statusTimes[i - 1], 1000u);
        EXPECT_LE(statusTimes[i] - statusTimes[i - 1], 1050u);
    }
    // The failed probes are expected and silent; nothing is detected.
    EXPECT_FALSE(d.remote.MotionPlusDetected());
}

TEST(WiiConnection, BalanceBoardIsIdentifiedThroughTheReaderAndNeverProbed) {
    FakeWiiRemote fake;
    const unsigned char board[6] = {0x00, 0x00, 0xA4, 0x20, 0x04, 0x02};
    // Registers from 0xA40020: four bytes we do not read, then 24 bytes of calibration.
    std::vector<unsigned char> cal(4, 0);
    for (unsigned set = 0; set < 3; ++set)
        for (unsigned k = 0; k < 4; ++k) {
            // Value for set s, sensor k: for example, set 2 and sensor 2 give 1000 * 3 + 2000 =
            // 5000.
            const unsigned v = 1000 * (k + 1) + 1000 * set;
            // The high byte goes first. 5000 is stored as 0x13 then 0x88.
            cal.push_back(static_cast<unsigned char>(v >> 8));
            cal.push_back(static_cast<unsigned char>(v));
        }
    fake.SetExtension(board, cal);
    Driver d(fake);
    ASSERT_TRUE(d.remote.Connect());
    // Both conditions are needed: the reporting mode alone could change before the extension setup
    // has finished.
    ASSERT_TRUE(fake.WaitUntil([&] { return d.remote.ReportingMode() == 0x32 && !d.remote.ExtensionBeingSetUp(); }));
    const wiimote_state state = d.remote.ReaderState();
    EXPECT_EQ(state.extensionType, wiimote::BALANCE_BOARD);
    EXPECT_EQ(state.balanceBoard.calibrationInfo.kg34[1], 5000);  // W2's 34 kg point

    // Time goes on (a rumble keeps the clock moving): status requests, but no probes.
    const std::size_t mark = fake.WriteCount();
    const std::uint32_t start = fake.Now();
    d.remote.RumbleFor(2500);
    ASSERT_TRUE(fake.WaitUntil([&] { return fake.Now() - start >= 2500; }));
    std::size_t status = 0, probes = 0;
    for (const Written& w : fake.WritesSince(mark)) {
        status += w.bytes[0] == 0x15;
        // A probe is a 0x17 read whose byte 2 is 0xA6, the same shape as the probe matched in the
        // previous test.
        probes += w.bytes[0] == 0x17 && w.bytes[2] == 0xA6;
    }
    // Over 2500 ms at one request per second, at least three status requests are expected. A board
    // must never be probed.
    EXPECT_GE(status, 3u);
    EXPECT_EQ(probes, 0u);

    // Unplugged: the remote's own status report tells.
    fake.SetExtension(nullptr);
    ASSERT_TRUE(fake.WaitUntil([&] { return (d.remote.RefreshState() & wiimote::EXTENSION_DISCONNECTED) != 0; }));
    EXPECT_EQ(d.remote.extensionType, wiimote::NONE);
}

TEST(WiiWriteRing, FullRingRefusesTheNewestReportAndLosesNoQueuedOne) {
    FakeWiiRemote fake;
    fake.SetListens(false, true);
    Driver d(fake);
    ASSERT_TRUE(d.remote.Connect());
    ASSERT_TRUE(d.remote.HidWriteMode());
    // The ring is drained first, so every queued slot below comes from this test.
    ASSERT_TRUE(fake.WaitUntil([&] { return d.remote.QueuedWrites() == 0; }));
    fake.SetStalled(true);
    testing::internal::CaptureStderr();
    // Tagged reads: 0x0100 + i.
    for (unsigned i = 0; i < 140; ++i) d.remote.ReadMemory(0x0100 + i, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // One slot fewer than WRITE_RING_SIZE can be queued; a full ring holds WRITE_RING_SIZE - 1
    // reports.
    EXPECT_EQ(d.remote.QueuedWrites(), wiimote::WRITE_RING_SIZE - 1);
    EXPECT_NE(err.find("WiiRemote : * HID write queue full - report 0x17 dropped. *\n"), std::string::npos);
    const std::size_t mark = fake.WriteCount();
    fake.SetAutoAnswer(false);
    fake.SetStalled(false);
    ASSERT_TRUE(fake.WaitUntil([&] { return d.remote.QueuedWrites() == 0; }));
    std::vector<unsigned> tags;
    for (const Written& w : fake.WritesSince(mark))
        if (w.bytes[0] == 0x17 && w.bytes[3] == 0x01) tags.push_back(w.bytes[4]);
    // The first reports queued are sent, each once and in order; none was overwritten.
    ASSERT_FALSE(tags.empty());
    // Tags must run 0, 1, 2, … with no gap or repeat. A skipped tag would mean an overwritten
    // slot; a repeated one, a report sent twice.
    for (std::size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(tags[i], i) << i;
    EXPECT_GE(tags.size(), wiimote::WRITE_RING_SIZE - 1 - 4);  // a few places may hold the reader's requests
}

TEST(WiiWriteRing, WriteThreadRetriesBusyAndDropsUnsupported) {
    FakeWiiRemote fake;
    fake.SetListens(false, true);
    Driver d(fake);
    ASSERT_TRUE(d.remote.Connect());
    ASSERT_TRUE(fake.WaitUntil([&] { return d.remote.QueuedWrites() == 0; }));
    fake.SetAutoAnswer(false);
    std::size_t mark = fake.WriteCount();
    // The next three control writes of report 0x11 are answered busy, not ready, then busy.
    fake.ScriptControlResults({WiiTransport::kBusy, WiiTransport::kNotReady, WiiTransport::kBusy}, 0x11);
    d.remote.SetLEDs(0x5);
    ASSERT_TRUE(fake.WaitUntil([&] { return d.remote.QueuedWrites() == 0; }));
    // The write thread keeps the clock going, so the reader's own requests may come in between.
    ASSERT_EQ(OfKind(fake.WritesSince(mark), 0x11).size(), 1u);
    EXPECT_EQ(fake.Leds(), 0x5);

    mark = fake.WriteCount();
    // An unsupported answer must not be retried. The report is dropped, the LEDs keep 0x5, and the
    // remote stays connected.
    fake.ScriptControlResults({WiiTransport::kNotSupported}, 0x11);
    testing::internal::CaptureStderr();
    d.remote.SetLEDs(0x3);
    ASSERT_TRUE(fake.WaitUntil([&] { return d.remote.QueuedWrites() == 0; }));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WiiRemote : * BT Stack doesn't suport HID writes! *\n"), std::string::npos);
    EXPECT_EQ(OfKind(fake.WritesSince(mark), 0x11).size(), 0u);
    EXPECT_EQ(fake.Leds(), 0x5);
    EXPECT_TRUE(d.remote.IsConnected());
}

// ---- the game's wrapper ----

TEST(WiiRemoteWrapper, ConnectionThreadRetriesEverySecondThenLightsTheFirstLed) {
    FakeWiiRemote fake;
    fake.SetPresent(false);
    WiiRemote_ remote;
    ASSERT_TRUE(remote.Init(fake.Finder()));
    fake.Watch(remote.Driver());
    // With no remote present, the connection thread keeps retrying. Four attempts are enough to
    // measure their spacing.
    ASSERT_TRUE(fake.WaitUntil([&] { return fake.OpenAttempts().size() >= 4; }));
    EXPECT_FALSE(remote.Connected());
    fake.SetPresent(true);
    ASSERT_TRUE(fake.WaitUntil([&] { return remote.Connected() && fake.Leds() == 1; }));
    ASSERT_TRUE(fake.WaitUntil([&] { return fake.RumbleChanges().size() >= 2; }));

    std::vector<std::uint32_t> attempts = fake.OpenAttempts();
    // Attempts must be exactly 1000 ms apart on the fake's clock.
    for (std::size_t i = 1; i < attempts.size(); ++i) EXPECT_EQ(attempts[i] - attempts[i - 1], 1000u) << i;

    // After the handshake: LED 1 on, then a second of rumble.
    std::vector<Written> all = fake.Writes();
    std::size_t led = all.size();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (Hex(all[i], 2) == "1110") led = i;
    ASSERT_LT(led, all.size());
    ASSERT_LT(led + 1, all.size());
    // The write right after the LED report must be a status request with the rumble bit set.
    EXPECT_EQ(Hex(all[led + 1], 2), "1501");
    auto rumble = fake.RumbleChanges();
    EXPECT_TRUE(rumble[0].second);
    EXPECT_FALSE(rumble[1].second);
    EXPECT_GE(rumble[1].first - rumble[0].first, 1000u);

    // A lost remote is found again.
    fake.Fail();
    // After a link failure the wrapper must open the remote a second time and report it connected
    // again.
    ASSERT_TRUE(fake.WaitUntil([&] { return fake.Opens() == 2 && remote.Connected(); }));
    remote.Free();
    remote.EndLateThread();  // a loaded machine may leave the thread to end here
    EXPECT_FALSE(fake.IsOpen());
    EXPECT_EQ(remote.Driver(), nullptr);
}

namespace {

// A device library that is still busy with an open when the game lets go of
// the remote (as on a loaded machine), counting how many threads are inside.
struct SlowDeviceLibrary {
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    // inside counts threads currently blocked in Enter, most is the highest such count seen, and
    // calls counts every entry.
    std::atomic<int> inside{0}, most{0}, calls{0};

    void Enter() {
        const int now = ++inside;
        int seen = most.load();
        // Raises most to now only if now is larger. When the exchange fails, seen is reloaded. For
        // example, most 1 and now 2 store 2; if another thread stored 3 first, the loop ends with
        // 3 kept.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {}
        ++calls;
        std::unique_lock<std::mutex> lk(m);
        // Every caller blocks here until Release. Only then is inside lowered again.
        cv.wait(lk, [&] { return released; });
        --inside;
    }
    void Release() {
        // released is set under the lock, so a thread about to wait cannot miss it. notify_all
        // then wakes every waiter.
        std::lock_guard<std::mutex> lk(m);
        released = true;
        cv.notify_all();
    }
};

class SlowFinder final : public WiiDeviceFinder {
public:
    explicit SlowFinder(SlowDeviceLibrary& library) : library_(library) {}
    // Returns no transport after the block is released, so every connection attempt fails.
    std::unique_ptr<WiiTransport> OpenRemote() override {
        library_.Enter();
        return nullptr;
    }

private:
    SlowDeviceLibrary& library_;
};

// A clock that moves only when someone sleeps: Free's wait runs out at once.
std::atomic<std::uint32_t> sleptClock{1000};

}  // namespace

TEST(WiiRemoteWrapper, AConnectionThreadStillInTheDeviceLibraryEndsBeforeTheNextOneStarts) {
    // Time now passes only through sleeps: each sleep adds its ms to sleptClock. Free's timed wait
    // therefore ends without the blocked thread ever leaving.
    const ClockFunction oldClock = SetClockFunction([] { return sleptClock.load(); });
    const SleepFunction oldSleep = SetSleepFunction([](std::uint32_t ms) {
        sleptClock.fetch_add(ms);
        std::this_thread::yield();
    });
    SlowDeviceLibrary library;
    {
        WiiRemote_ remote;
        ASSERT_TRUE(remote.Init(std::make_unique<SlowFinder>(library)));
        // Waits until the connection thread is blocked inside the library.
        ASSERT_TRUE(testsupport::WaitFor([&] { return library.inside == 1; }));
        remote.Free();  // its wait runs out while the thread is inside
        EXPECT_EQ(remote.Driver(), nullptr);

        std::atomic<bool> again{false};
        // Init runs on its own thread because it is expected to block until the old connection
        // thread has left the library.
        std::thread restart([&] {
            remote.Init(std::make_unique<SlowFinder>(library));
            again = true;
        });
        // A second thread in the library would show at once; the look is bounded.
        testsupport::WaitFor([&] { return library.most > 1; }, std::chrono::milliseconds(300));
        EXPECT_FALSE(again) << "the next start waits for the thread still inside";
        // Lets the old thread out, then the new one once it enters.
        library.Release();
        restart.join();
        // At least two calls show the new connection thread really reached the library after the
        // restart.
        EXPECT_TRUE(testsupport::WaitFor([&] { return library.calls >= 2; }));
        remote.Free();
    }
    EXPECT_EQ(library.most.load(), 1) << "two connection threads were in the device library at once";
    SetClockFunction(oldClock);
    SetSleepFunction(oldSleep);
}

namespace {
// Plain globals, because the capture-less lambdas given to SetSwitches can only reach them this
// way.
bool controlsOn = true, rumbleOn = true, paused = false;
}  // namespace

TEST(WiiRemoteWrapper, ButtonsAndRumbleObeyTheSwitches) {
    FakeWiiRemote fake;
    WiiRemote_ remote;
    ASSERT_TRUE(remote.Init(fake.Finder()));
    fake.Watch(remote.Driver());
    ASSERT_TRUE(fake.WaitUntil([&] { return remote.Connected() && fake.RumbleChanges().size() >= 2; }));
    // The three callables are the controls, rumble and pause switches, in the order the Gate cases
    // below set them.
    WiiRemote_::SetSwitches({[] { return controlsOn; }, [] { return rumbleOn; }, [] { return paused; }});

    struct Case {
        unsigned char lo, hi;
        std::uint16_t bits;
        bool (WiiRemote_::*accessor)() const;
    };
    // The expected bits are lo | hi << 8. For example, Home's hi byte 0x80 gives 0x8000.
    const Case cases[] = {
        {0x00, 0x08, 0x0800, &WiiRemote_::A},    {0x00, 0x04, 0x0400, &WiiRemote_::B},
        {0x02, 0x00, 0x0002, &WiiRemote_::Up},   {0x01, 0x00, 0x0001, &WiiRemote_::Down},
        {0x08, 0x00, 0x0008, &WiiRemote_::Left}, {0x04, 0x00, 0x0004, &WiiRemote_::Right},
        {0x00, 0x02, 0x0200, &WiiRemote_::One},  {0x00, 0x01, 0x0100, &WiiRemote_::Two},
        {0x10, 0x00, 0x0010, &WiiRemote_::Plus}, {0x00, 0x10, 0x1000, &WiiRemote_::Minus},
        {0x00, 0x80, 0x8000, &WiiRemote_::Home},
    };
    for (const Case& c : cases) {
        fake.SetButtons(static_cast<std::uint16_t>(c.lo | c.hi << 8));
        fake.Push({0x30, c.lo, c.hi});
        // Update is called inside the predicate, so each poll reads the fake's latest report.
        ASSERT_TRUE(fake.WaitUntil([&] {
            remote.Update();
            return remote.Bits() == c.bits;
        })) << std::hex
            << c.bits;
        int on = 0;
        // Exactly one accessor may be true for a single pressed button.
        for (const Case& other : cases) on += (remote.*other.accessor)() ? 1 : 0;
        EXPECT_TRUE((remote.*c.accessor)()) << std::hex << c.bits;
        EXPECT_EQ(on, 1) << std::hex << c.bits;
        // With the controls switch off, Bits and the accessor must read false at once, without
        // another Update.
        controlsOn = false;
        EXPECT_EQ(remote.Bits(), 0u);
        EXPECT_FALSE((remote.*c.accessor)());
        controlsOn = true;
    }

    // Rumble only with rumble and the remote on and no pause.
    struct Gate {
        bool controls, rumble, pause, expect;
    };
    // Only the last case, with controls and rumble on and no pause, may rumble. The other cases
    // check for no change right after the call.
    for (Gate g : {Gate{true, false, false, false}, Gate{false, true, false, false}, Gate{true, true, true, false},
                   Gate{true, true, false, true}}) {
        controlsOn = g.controls;
        rumbleOn = g.rumble;
        paused = g.pause;
        const std::size_t before = fake.RumbleChanges().size();
        remote.Rumble(20);
        if (g.expect) {
            EXPECT_TRUE(fake.WaitUntil([&] { return fake.RumbleChanges().size() == before + 2; }));
        } else {
            EXPECT_EQ(fake.RumbleChanges().size(), before);
        }
    }
    // Resets the globals and clears the switches, so later tests see a wrapper with no gating.
    controlsOn = rumbleOn = true;
    paused = false;
    WiiRemote_::SetSwitches({});
    remote.Free();
}

TEST(WiiRemoteWrapper, WiimoteRumbleForActsOnTheGlobalRemote) {
    FakeWiiRemote fake;
    // Before Init there is no driver, and this call must do nothing.
    WiimoteRumbleFor(100);  // no driver yet: nothing
    // The destructor runs even when an ASSERT returns early. freeAtEnd is declared after fake, so
    // it is destroyed first and the global remote is freed before the fake goes away.
    struct FreeAtEnd {
        ~FreeAtEnd() {  // before the fake goes, whatever happens
            WiiRemote.Free();
            WiiRemote.EndLateThread();
        }
    } freeAtEnd;
    ASSERT_TRUE(WiiRemote.Init(fake.Finder()));
    fake.Watch(WiiRemote.Driver());
    // The connection's second of rumble, on and off once.
    ASSERT_TRUE(fake.WaitUntil([&] { return WiiRemote.Connected() && fake.RumbleChanges().size() == 2; }));
    const std::uint32_t start = fake.Now();
    WiimoteRumbleFor(300);
    // Changes 0 and 1 are the connection's second of rumble. This call must add exactly an on and
    // an off.
    ASSERT_TRUE(fake.WaitUntil([&] { return fake.RumbleChanges().size() == 4; }));
    auto changes = fake.RumbleChanges();
    EXPECT_TRUE(changes[2].second);
    EXPECT_FALSE(changes[3].second);
    EXPECT_GE(changes[3].first - start, 300u);
    WiiRemote.Free();
    WiiRemote.EndLateThread();  // a loaded machine may leave the thread to end here
    EXPECT_EQ(WiiRemote.Driver(), nullptr);
    EXPECT_FALSE(WiiRemote.Connected());
    EXPECT_EQ(WiiRemote.Bits(), 0u);
    EXPECT_FALSE(fake.IsOpen());
}

TEST(WiiRemoteWrapper, MenuQueriesReadTheRemoteThroughTheInputHooks) {
    FakeWiiRemote fake;
    // Routes the input hooks to the global WiiRemote. Restore undoes this and clears the switches
    // on every exit path.
    InstallWiiRemoteInputHooks();
    struct Restore {
        ~Restore() {
            WiiRemote.Free();
            WiiRemote.EndLateThread();
            ResetInputHooks();
            WiiRemote_::SetSwitches({});
        }
    } restore;
    ASSERT_TRUE(WiiRemote.Init(fake.Finder()));
    fake.Watch(WiiRemote.Driver());
    // Init has already run, so remoteInit must still answer true.
    ASSERT_TRUE(inputHooks.remoteInit());  // already started: nothing more
    ASSERT_TRUE(fake.WaitUntil([&] { return WiiRemote.Connected(); }));

    struct Case {
        std::uint16_t word;
        bool (Input_::*query)() const;
    };
    // 0x8000 and 0x0010 both count as pause. AnythingPressed is checked with one sample button.
    const Case cases[] = {
        {0x0100, &Input_::SelectButtonPressed}, {0x8000, &Input_::PauseButtonPressed},
        {0x0010, &Input_::PauseButtonPressed},  {0x0200, &Input_::BackButtonPressed},
        {0x0002, &Input_::UpPressed},           {0x0001, &Input_::DownPressed},
        {0x0008, &Input_::LeftPressed},         {0x0004, &Input_::RightPressed},
        {0x0800, &Input_::AnythingPressed},
    };
    for (const Case& c : cases) {
        fake.SetButtons(c.word);
        // The 16-bit word is split into the report's low byte, then high byte.
        fake.Push({0x30, static_cast<unsigned char>(c.word), static_cast<unsigned char>(c.word >> 8)});
        ASSERT_TRUE(fake.WaitUntil([&] {
            inputHooks.remoteUpdate();  // the input thread's poll
            return inputHooks.remoteButtons() == c.word;
        })) << std::hex
            << c.word;
        EXPECT_TRUE((inputEngine.*c.query)()) << std::hex << c.word;
        // Turning only the controls switch off must make every menu query false.
        WiiRemote_::SetSwitches({[] { return false; }, nullptr, nullptr});
        EXPECT_FALSE((inputEngine.*c.query)()) << std::hex << c.word;
        WiiRemote_::SetSwitches({});
    }
}
