// Matches of real programs on a simulated LAN (tests/lan/LanHarness.h, root
// only), of 2, 4, 8 and 16 players: for each, the time from a client's click
// on "Join Game" to playing (its own player in its level; the median of the
// clients), the bytes per second the host puts on the wire and one client
// takes from it while every player paces to and fro, and the fewest times a
// second any client saw any other player moved by the network. Player
// counts given as arguments measure those sizes only.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "lan/LanCrowd.h"

namespace {

constexpr int kSeconds = 300;
constexpr int kWindowSeconds = 5;

struct Figures {
    long long joinMs = -1;
    double hostSends = 0, clientReceives = 0, updates = 0;
    std::string slowest;
};

// One match of `players` programs; false with why when it could not be measured.
bool Measure(int players, Figures& f, std::string& why) {
    lan::Lan net(GF_SOURCE_DIR, std::filesystem::path(GF_BINARY_DIR) / "src/glimmerfall",
                 std::filesystem::path(GF_BINARY_DIR) / "lan-bench" / std::to_string(players), players);
    if (!net.Up()) {
        why = "the simulated LAN did not come up";
        return false;
    }
    net.windowHeight = 96;
    net.drawRate = 4;
    std::vector<lan::Machine> machines(static_cast<std::size_t>(players));
    std::vector<int> ids;
    if (!lan::crowd::Gather(net, machines, ids, kSeconds, why)) return false;
    std::vector<long long> joins;
    for (std::size_t i = 1; i < machines.size(); ++i) joins.push_back(lan::crowd::JoinTime(machines[i]));
    std::sort(joins.begin(), joins.end());
    f.joinMs = joins[joins.size() / 2];

    for (lan::Machine& m : machines) m.Say(lan::crowd::Pacing());
    if (!net.WaitFor([&] { return lan::crowd::AllPacing(machines); }, 120)) {
        why = "not every player paced";
        return false;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    lan::Machine& host = machines[0];
    lan::Machine& client = machines[1];
    const lan::Machine::Wire sentBefore = host.Sent(), takenBefore = client.Received();
    const long long from = lan::NowMs();
    std::this_thread::sleep_for(std::chrono::seconds(kWindowSeconds));
    const lan::Machine::Wire sentAfter = host.Sent(), takenAfter = client.Received();
    const double seconds = double(lan::NowMs() - from) / 1000.0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the window's last reports
    // The datagrams' own bytes: the wire adds 42 a datagram (Ethernet, IPv4, UDP).
    const auto payload = [](const lan::Machine::Wire& a, const lan::Machine::Wire& b) {
        return double((b.bytes - a.bytes) - 42 * (b.frames - a.frames));
    };
    f.hostSends = payload(sentBefore, sentAfter) / seconds;
    f.clientReceives = payload(takenBefore, takenAfter) / seconds;
    std::vector<lan::Machine> clients(machines.begin() + 1, machines.end());
    f.updates = lan::crowd::FewestArrivals(clients, ids, from + 500, from + long(seconds * 1000) + 1000, f.slowest);
    for (lan::Machine& m : machines) net.Signal(m, SIGTERM);
    for (lan::Machine& m : machines) net.WaitForEnd(m, 120);
    return true;
}

}  // namespace

// The sizes of match to measure: the arguments (player counts), or 2, 4, 8 and 16.
int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (const int n = std::atoi(argv[i]); n >= 2 && n <= 16) sizes.push_back(n);
    if (sizes.empty()) sizes = {2, 4, 8, 16};
    const std::string missing = lan::Missing();
    if (!missing.empty()) {
        std::printf("lan match: skipped (%s)\n", missing.c_str());
        return 0;
    }
    std::printf(
        "lan match: real programs on a simulated LAN, every player pacing; join time is the median "
        "client's, updates the fewest any client saw of any other player\n");
    int failed = 0;
    for (int players : sizes) {
        Figures f;
        std::string why;
        if (!Measure(players, f, why)) {
            std::printf("%d players: not measured: %s\n", players, why.c_str());
            ++failed;
            continue;
        }
        std::printf(
            "%d players: join to playing %lld ms, host sends %.0f bytes/s, a client receives %.0f bytes/s, "
            "remote player updates per second at a client %.1f (target 30)\n",
            players, f.joinMs, f.hostSends, f.clientReceives, f.updates);
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}
