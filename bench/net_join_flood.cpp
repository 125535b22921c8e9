// What a flood of valid-looking confirmations costs the players of a match:
// a host (receiving on its own thread, as in the game) with three players
// each sending its snapshot every frame, while one sender at its own address
// and port asks for an offer once a second and sends confirmations at about
// 20,700 a second. The share of the players' snapshots the host carried out
// is measured under confirmations with a made-up cookie (the control) and,
// side by side in alternating phases, under confirmations with the cookie it
// was offered and a random key, and with that cookie and its own key under a
// broken seal; each is printed beside the control as a ratio (target: 0.9 or
// more), with the key exchanges each phase bought and the machine's load.
// Everything stays on 127.0.0.0/8; the flood is bounded in count and time.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LoadAverage.h"
#include "LoopbackPeers.h"
#include "PacedSender.h"
#include "networking/Messages.h"

using namespace Networking;
using namespace Networking::NetMessage;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPlayers = 3;
constexpr int kRate = 20700;         // confirmations a second
constexpr double kPhaseSeconds = 3;  // each phase
constexpr int kRounds = 3;           // each kind of flood this many times, in turn
constexpr double kTarget = 0.9;

enum class Kind { WrongCookie, OfferedCookieRandomKey, OfferedCookieOwnKey };
const char* Name(Kind k) {
    switch (k) {
        case Kind::WrongCookie: return "a made-up cookie (control)";
        case Kind::OfferedCookieRandomKey: return "the offered cookie, a random key";
        default: return "the offered cookie and its key, a broken seal";
    }
}

// One sender at one address and port: asks for an offer once a second (its
// word carries a key of its own) and sends confirmations of the kind given
// at kRate, until it is ended or its time is up.
class Flood {
public:
    Flood(Kind kind, const std::string& from, const std::string& to, unsigned short port)
        : kind(kind),
          sender(from, to, port, kRate, long(kRate * kPhaseSeconds * 2), kPhaseSeconds * 2,
                 [this](int fd, const sockaddr_in& target, long) { Confirm(fd, target); }) {}
    long Sent() const { return sender.Sent(); }
    bool Offered() const { return offered.load(); }

private:
    // Asks for an offer and reads it (at most 100 ms): its cookie.
    void Ask(int fd, const sockaddr_in& target) {
        const ConnectWord word = MakeConnectWord(keys.publicKey);
        ::sendto(fd, word.data(), word.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
        const auto until = Clock::now() + std::chrono::milliseconds(100);
        while (Clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            unsigned char d[2048];
            const long n = ::recv(fd, d, sizeof d, 0);
            std::vector<BaseNetMessage*> messages;
            if (n > 0 && ReadPack(d, int(n), messages) && messages.size() == 1 &&
                messages[0]->typeId == PrivateNetMessage::PMSG_Offer::MSG_ID) {
                cookie = static_cast<const PrivateNetMessage::PMSG_Offer&>(*messages[0]).cookie.value;
                offered = true;
            }
            FreeMessages(messages);
            if (offered.load()) return;
        }
    }
    void Confirm(int fd, const sockaddr_in& target) {
        if (kind != Kind::WrongCookie && Clock::now() - lastAsk >= std::chrono::seconds(1)) {
            Ask(fd, target);
            lastAsk = Clock::now();
        }
        Cookie c = cookie;
        LinkKey key = keys.publicKey;
        if (kind == Kind::WrongCookie)
            for (auto& b : c) b = static_cast<unsigned char>(rng());
        if (kind != Kind::OfferedCookieOwnKey)
            for (auto& b : key) b = static_cast<unsigned char>(rng());
        PrivateNetMessage::PMSG_ConfirmConnect confirm(c, key);
        MsgPack pack(true);
        BuildPack(pack, confirm, true, false, 0);
        unsigned char datagram[MAX_DATAGRAM_BYTES];
        for (unsigned i = 0; i < SEAL_BYTES; ++i) datagram[i] = static_cast<unsigned char>(rng());
        std::memcpy(datagram + SEAL_BYTES, pack.data, pack.Length());
        ::sendto(fd, datagram, SEAL_BYTES + pack.Length(), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target);
    }
    Kind kind;
    KeyPair keys = KeyPair::Make();
    Cookie cookie{};
    std::mt19937 rng{31};
    Clock::time_point lastAsk = Clock::now() - std::chrono::seconds(2);
    std::atomic<bool> offered{false};
    // Last: its thread starts once everything above is ready, and ends first.
    bench::PacedSender sender;
};

struct Phase {
    double share = 0;  // of the players' snapshots sent, those the host carried out
    long confirmations = 0;
    std::uint64_t exchanges = 0;
    bool offered = false;
};

}  // namespace

int main() {
    bench::MakePlayers(kPlayers + 1);
    bench::LoopbackPeers peers(kPlayers + 1);
    NetEngine& host = *peers.e[0];
    NetConfig config = host.Config();
    config.receiveThread = true;  // the host receives on its own thread, as in the game
    if (!host.SetConfig(config)) {
        std::printf("join flood: cannot configure the host\n");
        return 1;
    }
    if (!host.HostServer("Bench")) {
        std::printf("join flood: cannot host on %s\n", peers.Ip(0).c_str());
        return 1;
    }
    // Frames of the players (the host updates on this thread, receives on its own).
    int frameNo = 0;
    auto frame = [&](bool paced) {
        const auto due = Clock::now() + std::chrono::microseconds(16667);
        for (std::size_t i = 1; i < peers.e.size(); ++i) {
            peers.e[i]->DrainReceive();
            peers.e[i]->Update(16);
        }
        host.Update(16);
        ++frameNo;
        if (paced) std::this_thread::sleep_until(due);
    };
    for (std::size_t i = 1; i < peers.e.size(); ++i) {
        NetEngine& c = *peers.e[i];
        c.FindServers();
        for (int f = 0; f < 400 && c.GetServerList().empty(); ++f) frame(true);
        c.StopFindingServers();
        if (!c.ConnectToServer("Bench")) {
            std::printf("join flood: player %zu cannot connect\n", i);
            return 1;
        }
        for (int f = 0; f < 400 && c.NetID() == 255; ++f) frame(true);
        if (c.NetID() != i) {
            std::printf("join flood: player %zu did not join as %zu\n", i, i);
            return 1;
        }
    }
    for (int f = 0; f < 30; ++f) frame(true);

    std::atomic<long> carried{0};
    host.SetMessageObserver([&](const BaseNetMessage& m) { carried += m.typeId == MSG_UpdatePlayer::MSG_ID; });
    const double loadBefore = bench::LoadAverage();
    std::printf("join flood: %d players' snapshots (60 a second each) at a host receiving on its own thread,\n",
                kPlayers);
    std::printf("  one sender at its own address asking an offer a second and confirming at %d a second,\n", kRate);
    std::printf("  %d phases of %.0f s for each kind, in turn (load %.1f at the start)\n", kRounds, kPhaseSeconds,
                loadBefore);
    const Kind kinds[] = {Kind::WrongCookie, Kind::OfferedCookieRandomKey, Kind::OfferedCookieOwnKey};
    Phase sum[3];
    for (int round = 0; round < kRounds; ++round) {
        for (int k = 0; k < 3; ++k) {
            // Each flood from an address of its own.
            const std::string from = peers.base + std::to_string(200 + round * 3 + k);
            const long before = carried.load();
            const std::uint64_t exchanges = host.KeyExchanges();
            long sentSnapshots = 0;
            Phase p;
            {
                Flood flood(kinds[k], from, peers.Ip(0), host.Config().gamePort);
                const auto end = Clock::now() + std::chrono::duration<double>(kPhaseSeconds);
                while (Clock::now() < end) {
                    for (int i = 1; i <= kPlayers; ++i) {
                        MSG_UpdatePlayer s = bench::Snapshot(i, frameNo);
                        peers.e[std::size_t(i)]->SendNetMessage(s, false);
                        ++sentSnapshots;
                    }
                    frame(true);
                }
                p.confirmations = flood.Sent();
                p.offered = flood.Offered();
            }
            for (int f = 0; f < 20; ++f) frame(true);  // what is still on its way
            p.share = sentSnapshots > 0 ? double(carried.load() - before) / double(sentSnapshots) : 0;
            p.exchanges = host.KeyExchanges() - exchanges;
            std::printf(
                "  %-48s %5.1f %% of snapshots carried out, %6ld confirmations (%5.0f/s), %llu key "
                "exchanges%s\n",
                Name(kinds[k]), p.share * 100, p.confirmations, double(p.confirmations) / kPhaseSeconds,
                static_cast<unsigned long long>(p.exchanges),
                kinds[k] != Kind::WrongCookie && !p.offered ? " (no offer came)" : "");
            sum[k].share += p.share / kRounds;
            sum[k].exchanges += p.exchanges;
        }
    }
    std::printf("  summed over the phases (load %.1f at the end):\n", bench::LoadAverage());
    for (int k = 0; k < 3; ++k) {
        std::printf("  %-48s %5.1f %% of snapshots, %llu key exchanges", Name(kinds[k]), sum[k].share * 100,
                    static_cast<unsigned long long>(sum[k].exchanges));
        if (k > 0)
            std::printf(", ratio to the control %.3f (target %.1f or more)",
                        sum[0].share > 0 ? sum[k].share / sum[0].share : 0.0, kTarget);
        std::printf("\n");
    }
    std::printf("  target: at most one key exchange per address and port per cookie window (2 s)\n");
    host.Disconnect();
    for (auto& e : peers.e) e->Disconnect();
    return 0;
}
