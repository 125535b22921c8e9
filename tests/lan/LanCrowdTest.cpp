// A full match as a LAN party meets it: sixteen real `glimmerfall` programs
// (one host, fifteen clients) on a simulated LAN (tests/lan/LanHarness.h),
// each in its own namespace with its own display, its windows small and
// drawn a few times a second so that sixteen fit the machine. Every player
// joins and moves, and each machine reports how often the network moved
// every other player; a seventeenth program is told that the game is full.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>

#include "lan/LanHarness.h"
#include "lan/LanSteps.h"
#include "lan/LanTrace.h"

namespace {

using lan::Machine;
using lan::TraceLine;
using namespace lan::steps;
using namespace lan::trace;

std::filesystem::path Source(const std::string& relative) { return std::filesystem::path(GF_SOURCE_DIR) / relative; }

// Back and forth without a stop, about 20 s at 60 frames a second: every
// snapshot of a moving player is at a new place.
std::string Pacing() {
    std::string steps;
    for (int i = 0; i < 30; ++i) steps += "press Right\nwait 20\nrelease Right\npress Left\nwait 20\nrelease Left\n";
    return steps;
}

class LanCrowd : public ::testing::Test {
protected:
    static constexpr int kPlayers = 16;
    static constexpr int kSeconds = 300;  // a program's way to a screen on a loaded machine

    void SetUp() override {
        const std::string missing = lan::Missing();
        if (!missing.empty()) GTEST_FAIL() << "cannot run the LAN case: " << missing;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        net.emplace(Source(""), std::filesystem::path(GF_BINARY_DIR) / "src/glimmerfall",
                    std::filesystem::path(GF_BINARY_DIR) / "lan-runs" / name, kPlayers + 1);
        ASSERT_TRUE(net->Up()) << "the simulated LAN did not come up";
        // Sixteen programs share the machine: small windows, drawn four times a second.
        net->windowHeight = 96;
        net->drawRate = 4;
        started = lan::NowMs();
    }
    void TearDown() override {
        if (net && HasFailure())
            for (Machine& m : machines)
                if (m.pid > 0) std::cerr << m.Tail(30) << "\n";
        net.reset();
        std::printf("figure: the case took %lld s of wall time\n", (lan::NowMs() - started) / 1000);
    }

    // The host (machine 0) and `clients` clients start; the host hosts moon
    // and is in its first level, every client joins it, and every machine
    // shows every player. The players' ids, the host's 0 first.
    std::vector<int> Match(int clients) {
        std::vector<int> ids;
        std::string why;
        for (int i = 0; i <= clients; ++i) {
            const std::string label = i == 0 ? "host" : "client" + std::to_string(i);
            const lan::Player player{i == 0 ? "Hostess" : "Guest" + std::to_string(i), 40 + 13 * i, 230 - 11 * i,
                                     60 + 9 * i};
            EXPECT_TRUE(net->Start(machines[std::size_t(i)], label, i + 1, player, why)) << why;
            if (HasFailure()) return ids;
        }
        Machine& host = machines[0];
        host.Say(kToLobby);
        host.Say(kHostMoon);
        host.Say("level Multiplayer\n");
        EXPECT_GE(net->WaitForLine(host, "level", "Multiplayer", kSeconds), 0) << host.Tail();
        if (HasFailure()) return ids;
        std::vector<Machine*> joiners;
        for (int i = 1; i <= clients; ++i) joiners.push_back(&machines[std::size_t(i)]);
        const long long asked = lan::NowMs();
        for (Machine* m : joiners) m->Say(kToLobby);
        // Each joins as soon as its lobby lists the game: all at about the same time.
        std::set<Machine*> joining;
        EXPECT_TRUE(net->WaitFor(
            [&] {
                for (Machine* m : joiners)
                    if (!joining.count(m) && !m->First("games", "Server: moon").kind.empty()) {
                        m->Say(kJoinFirst);
                        joining.insert(m);
                    }
                return joining.size() == joiners.size();
            },
            kSeconds))
            << "listed the game: " << joining.size() << " of " << joiners.size();
        if (HasFailure()) return ids;
        EXPECT_TRUE(net->WaitFor(
            [&] {
                return std::all_of(joiners.begin(), joiners.end(),
                                   [](const Machine* m) { return !m->First("level", "Multiplayer").kind.empty(); });
            },
            kSeconds))
            << Tails(joiners);
        if (HasFailure()) return ids;
        std::printf("figure: %d clients were in the level %lld ms after their lobbies were asked for\n", clients,
                    lan::NowMs() - asked);
        ids.push_back(0);
        for (Machine* m : joiners) {
            ids.push_back(OwnId(*m));
            EXPECT_GT(ids.back(), 0) << m->Tail();
        }
        std::vector<Machine*> all = joiners;
        all.insert(all.begin(), &host);
        EXPECT_TRUE(net->WaitFor([&] { return AllShowAll(all, ids) >= 0; }, kSeconds)) << Tails(all);
        return ids;
    }

    std::vector<Machine*> Players(int count) {
        std::vector<Machine*> all;
        for (int i = 0; i < count; ++i) all.push_back(&machines[std::size_t(i)]);
        return all;
    }

    void EndAll(const std::vector<Machine*>& all) {
        for (Machine* m : all) net->Signal(*m, SIGTERM);
        for (Machine* m : all) EXPECT_EQ(net->WaitForEnd(*m, 300), 0) << m->Tail();
    }

    std::optional<lan::Lan> net;
    std::array<Machine, kPlayers + 1> machines;
    long long started = 0;
};

// Sixteen players in one level, every one moving: every machine sees every
// other player moved by the network at least 30 times a second, measured
// over 5 s, and the host keeps within its send budget.
TEST_F(LanCrowd, SixteenPlayersEachSeeEveryOtherMoveThirtyTimesASecond) {
    const std::vector<int> ids = Match(kPlayers - 1);
    ASSERT_FALSE(HasFailure());
    const std::vector<Machine*> all = Players(kPlayers);
    for (Machine* m : all) m->Say(Pacing());
    // The window starts once every machine is pacing.
    ASSERT_TRUE(net->WaitFor(
        [&] {
            return std::all_of(all.begin(), all.end(),
                               [](const Machine* m) { return !m->First("step", "press Right").kind.empty(); });
        },
        120));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const lan::Machine::Wire before = all[0]->Sent();
    const long long from = lan::NowMs();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const lan::Machine::Wire after = all[0]->Sent();
    const long long to = lan::NowMs();
    // The last report of the window is written within a second after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    double fewest = 1e9;
    std::string slowest;
    for (Machine* m : all) {
        const Arrivals a = ArrivalsOf(*m, from + 500, to + 1000);
        const int own = OwnId(*m);
        double least = 1e9;
        for (int id : ids) {
            if (id == own) continue;
            const double rate = a.Rate(PlayerName(id));
            if (rate < least) least = rate;
            if (rate < fewest) {
                fewest = rate;
                slowest = m->label + " saw " + PlayerName(id);
            }
            EXPECT_GE(rate, 30.0) << m->label << " saw " << PlayerName(id) << " moved " << rate
                                  << " times a second over " << a.ms << " ms";
        }
        std::printf("figure: %s saw the slowest remote player moved %.1f times a second (over %lld ms)\n",
                    m->label.c_str(), least, a.ms);
    }
    std::printf("figure: fewest remote player updates a second at any machine: %.1f (%s)\n", fewest,
                slowest.c_str());
    const double seconds = double(to - from) / 1000.0;
    // The engine's meter counts the datagrams' own bytes: the wire adds 42 a
    // datagram (Ethernet, IPv4 and UDP headers).
    const double wire = double(after.bytes - before.bytes) / seconds;
    const double payload = double((after.bytes - before.bytes) - 42 * (after.frames - before.frames)) / seconds;
    const long long budget = MeterMost(*all[0], "budget", from, to + 1000);
    const long long flow = MeterMost(*all[0], "flow", from, to + 1000);
    std::printf("figure: the host sent %.0f bytes/s (%.0f on the wire); its budget %lld, its flow limit %lld\n",
                payload, wire, budget, flow);
    EXPECT_GT(budget, 0) << all[0]->Tail();
    EXPECT_LE(payload, double(budget));
    EndAll(all);
}

// A seventeenth player finds the game marked full in the lobby's list, and
// asking to join it is told so at once; the match goes on for the sixteen.
TEST_F(LanCrowd, TheSeventeenthPlayerIsToldTheGameIsFull) {
    const std::vector<int> ids = Match(kPlayers - 1);
    ASSERT_FALSE(HasFailure());
    Machine& late = machines[kPlayers];
    std::string why;
    ASSERT_TRUE(net->Start(late, "seventeenth", kPlayers + 1, {"Latecomer", 250, 250, 250}, why)) << why;
    late.Say(kToLobby);
    ASSERT_GE(net->WaitForLine(late, "games", "Server: moon", kSeconds), 0) << late.Tail();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the screen's fade
    net->Shot(late, "lobby");
    const std::string listed = late.Last("games").text;
    EXPECT_NE(listed.find("full"), std::string::npos) << "the full game is not marked: " << listed;
    const long long asked = lan::NowMs();
    late.Say(kJoinFirst);
    const long long told = net->WaitForLine(late, "message", "The game is full.", 60, asked);
    ASSERT_GE(told, 0) << late.Tail();
    std::printf("figure: the seventeenth player was told %lld ms after asking\n", told - asked);
    net->Shot(late, "told");
    EXPECT_EQ(late.First("level", "LoadingLevel").kind, "") << late.Tail();
    // The sixteen play on: the host still counts fifteen clients and shows everyone.
    EXPECT_NE(machines[0].Last("net").text.find("clients=15"), std::string::npos) << machines[0].Tail();
    EXPECT_GE(ShowsAll(machines[0], ids, lan::NowMs() - 2000), 0) << machines[0].Tail();
    std::vector<Machine*> all = Players(kPlayers);
    all.push_back(&late);
    EndAll(all);
}

}  // namespace
