// A full match as a LAN party meets it: sixteen real `glimmerfall` programs
// (one host, fifteen clients; the release build, as players run it) on a
// simulated LAN (tests/lan/LanHarness.h),
// each in its own namespace with its own display, its windows small and
// drawn a few times a second so that sixteen fit the machine. Every player
// joins and moves, and each machine reports how often the network moved
// every other player; a seventeenth program is told that the game is full.
#include <gtest/gtest.h>

#include "lan/LanCrowd.h"
#include "support/ScriptedProgram.h"

namespace {

using lan::Machine;
using lan::TraceLine;
using namespace lan::steps;
using namespace lan::trace;

class LanCrowd : public ::testing::Test {
protected:
    static constexpr int kPlayers = 16;
    static constexpr int kSeconds = 300;  // a program's way to a screen on a loaded machine

    void SetUp() override {
        const std::string missing = lan::Missing();
        if (!missing.empty()) GTEST_FAIL() << "cannot run the LAN case: " << missing;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The tree's own program, which is optimised: the LAN's cases are
        // built only where the program is (sixteen sanitized ones would
        // measure the machine).
        net.emplace(lan::SourceFile(""), std::filesystem::path(GF_BINARY_DIR) / "src/glimmerfall",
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
        if (net && HasFailure() && late.pid > 0) std::cerr << late.Tail(30) << "\n";
        net.reset();
        std::printf("figure: the case took %lld s of wall time\n", (lan::NowMs() - started) / 1000);
    }

    // Sixteen players in the host's first level, each showing all.
    void Gather() {
        machines.resize(kPlayers);
        std::string why;
        const long long asked = lan::NowMs();
        ASSERT_TRUE(lan::crowd::Gather(*net, machines, ids, kSeconds, why)) << why;
        long long slowest = 0;
        for (std::size_t i = 1; i < machines.size(); ++i)
            slowest = std::max(slowest, lan::crowd::JoinTime(machines[i]));
        std::printf(
            "figure: every machine showed all %d players %lld s after the programs started; the slowest "
            "join took %lld ms from its click\n",
            kPlayers, (lan::NowMs() - asked) / 1000, slowest);
    }

    std::vector<Machine*> All() {
        std::vector<Machine*> all;
        for (Machine& m : machines) all.push_back(&m);
        return all;
    }

    void EndAll() {
        for (Machine& m : machines) net->Signal(m, SIGTERM);
        for (Machine& m : machines) EXPECT_EQ(net->WaitForEnd(m, 300), 0) << m.Tail();
    }

    std::optional<lan::Lan> net;
    std::vector<Machine> machines;
    Machine late;  // a player who comes after the game is full
    std::vector<int> ids;
    long long started = 0;
};

// Sixteen players in one level, every one moving: every machine sees every
// other player moved by the network at least 30 times a second, measured
// over 5 s, and the host keeps within its send budget.
TEST_F(LanCrowd, SixteenPlayersEachSeeEveryOtherMoveThirtyTimesASecond) {
    ASSERT_NO_FATAL_FAILURE(Gather());
    for (Machine& m : machines) m.Say(lan::crowd::Pacing());
    ASSERT_TRUE(net->WaitFor([&] { return lan::crowd::AllPacing(machines); }, 120)) << Tails(All());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Machine& host = machines[0];
    const Machine::Wire before = host.Sent();
    const long long from = lan::NowMs();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const Machine::Wire after = host.Sent();
    const long long to = lan::NowMs();
    // The last report of the window is written within a second after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    for (Machine& m : machines) {
        const Arrivals a = ArrivalsOf(m, from + 500, to + 1000);
        const int own = OwnId(m);
        double least = 1e9;
        for (int id : ids) {
            if (id == own) continue;
            const double rate = a.Rate(PlayerName(id));
            least = std::min(least, rate);
            EXPECT_GE(rate, 30.0) << m.label << " saw " << PlayerName(id) << " moved " << rate
                                  << " times a second over " << a.ms << " ms";
        }
        std::printf("figure: %s saw the slowest remote player moved %.1f times a second (over %lld ms)\n",
                    m.label.c_str(), least, a.ms);
    }
    std::string who;
    const double fewest = lan::crowd::FewestArrivals(machines, ids, from + 500, to + 1000, who);
    std::printf("figure: fewest remote player updates a second at any machine: %.1f (%s)\n", fewest, who.c_str());
    const double seconds = double(to - from) / 1000.0;
    // The engine's meter counts the datagrams' own bytes: the wire adds 42 a
    // datagram (Ethernet, IPv4 and UDP headers).
    const double wire = double(after.bytes - before.bytes) / seconds;
    const double payload = double((after.bytes - before.bytes) - 42 * (after.frames - before.frames)) / seconds;
    const long long budget = MeterMost(host, "budget", from, to + 1000);
    const long long flow = MeterMost(host, "flow", from, to + 1000);
    std::printf("figure: the host sent %.0f bytes/s (%.0f on the wire); its budget %lld, its flow limit %lld\n",
                payload, wire, budget, flow);
    EXPECT_GT(budget, 0) << host.Tail();
    EXPECT_LE(payload, double(budget));
    EndAll();
}

// Sixteen players race along the first stretches of a one-level match's
// route at once, each taking the pick-ups on its own machine, maybe before
// it hears of the others', while one of them runs on to the level's end.
// Every machine shows one ranking, the host's count, several players in it.
// Each program reads the network with its game thread's share: on a busy
// machine a receive thread of the ordinary share beside it got no processor
// for seconds, and its peers looked silent.
TEST_F(LanCrowd, SixteenPlayersRacingOneRouteAreRankedAlikeOnEveryMachine) {
    machines.resize(kPlayers);
    std::string why;
    ASSERT_TRUE(lan::crowd::Gather(*net, machines, ids, kSeconds, why, kHostMoonOneLevel)) << why;
    int larger = 0;
    for (const Machine& m : machines) {
        bool got = false;
        EXPECT_EQ(lan::ReceiveThreadsShare(m, got), "");
        larger += got;
    }
    std::printf("figure: %d of %d game threads got the larger share\n", larger, kPlayers);
    const auto run = [](int stretches) {
        return scripted::RecordedRun(lan::SourceFile("tests/screens/levelruns/GrassLevel01.txt"), stretches);
    };
    const long long race = lan::NowMs();
    for (std::size_t i = 0; i < machines.size(); ++i) machines[i].Say(run(i == 1 ? 100000 : 16));
    for (Machine& m : machines) ASSERT_GE(net->WaitForLine(m, "level", "GameResults", kSeconds, race), 0) << m.Tail();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::string ranking = TextsOf(machines[0], "GameResults");
    EXPECT_NE(ranking.find("2nd: "), std::string::npos) << "several players scored: " << ranking;
    for (Machine& m : machines) EXPECT_EQ(TextsOf(m, "GameResults"), ranking) << m.label << " ranks alike";
    net->Shot(machines[0], "results");
    net->Shot(machines[1], "results");
    std::printf("figure: the ranking %s\n", ranking.c_str());
    EndAll();
}

// A seventeenth player finds the game marked full in the lobby's list, and
// asking to join it is told so at once; the match goes on for the sixteen.
TEST_F(LanCrowd, TheSeventeenthPlayerIsToldTheGameIsFull) {
    ASSERT_NO_FATAL_FAILURE(Gather());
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
    net->Signal(late, SIGTERM);
    EXPECT_EQ(net->WaitForEnd(late, 300), 0) << late.Tail();
    EndAll();
}

}  // namespace
