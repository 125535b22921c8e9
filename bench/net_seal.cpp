// The seal every datagram of a session carries: what sealing one and
// checking it cost on one core, and the bytes a match puts on the wire with
// the seals at 3 and 16 players (each player's snapshot every frame at 60
// frames a second, relayed by the server to every other client), with the
// seals' share of them.
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "LoopbackPeers.h"
#include "networking/LinkSeal.h"
#include "networking/Messages.h"

using namespace Networking;
using namespace Networking::NetMessage;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Seals datagrams of a pack of `packBytes` and checks them at the other end
// for about a second: nanoseconds for each, sealing and checking.
void SealCost(unsigned packBytes) {
    const KeyPair client = KeyPair::Make(), server = KeyPair::Make();
    SessionKeys clientKeys, serverKeys;
    if (!ClientSessionKeys(client, server.publicKey, clientKeys) ||
        !ServerSessionKeys(server, client.publicKey, serverKeys)) {
        std::printf("seal: the key exchange failed\n");
        return;
    }
    LinkSeal sender, receiver;
    sender.SetKeys(clientKeys);
    receiver.SetKeys(serverKeys);
    std::vector<unsigned char> pack(packBytes);
    for (unsigned i = 0; i < packBytes; ++i) pack[i] = static_cast<unsigned char>(i * 7);
    const std::size_t stride = SEAL_BYTES + packBytes;
    constexpr int kBatch = 1000;
    std::vector<unsigned char> batch(kBatch * stride);
    long long done = 0;
    double sealTime = 0, openTime = 0;
    bool allHeld = true;
    const auto start = Clock::now();
    while (Seconds(start) < 1.0) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) sender.Close(pack.data(), packBytes, &batch[std::size_t(i) * stride]);
        sealTime += Seconds(t0);
        t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) allHeld &= receiver.Open(&batch[std::size_t(i) * stride], unsigned(stride));
        openTime += Seconds(t0);
        done += kBatch;
    }
    if (!allHeld) std::printf("seal: a seal did not hold\n");
    const long long sealed = done, opened = done;
    std::printf("seal: a %4u-byte pack: %6.0f ns to seal, %6.0f ns to check (each datagram %u bytes longer)\n",
                packBytes, sealTime / double(sealed) * 1e9, openTime / double(opened) * 1e9, SEAL_BYTES);
}

// n players for five seconds: the bytes each sends and receives a second, and
// the remote players' snapshots a client has carried out a second.
void MatchBytes(int n) {
    bench::MakePlayers(n);
    bench::LoopbackPeers match(n);
    if (const std::string failed = match.Join(); !failed.empty()) {
        std::printf("%d players: %s\n", n, failed.c_str());
        return;
    }
    std::map<std::string, int> seenAtClient;
    match.e[1]->SetMessageObserver([&](const BaseNetMessage& m) {
        if (m.typeId == MSG_UpdatePlayer::MSG_ID) ++seenAtClient[static_cast<const MSG_UpdatePlayer&>(m).name.value];
    });
    const int frames = 300;
    bench::CountingSeam seam;
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < n; ++i) {
            MSG_UpdatePlayer p = bench::Snapshot(i, f);
            match.e[i]->SendNetMessage(p, false);
        }
        match.Frame();
    }
    const double seconds = frames / 60.0;
    const auto host = seam.Sent(match.Ip(0));
    const auto client = seam.Received(match.Ip(1));
    int remote = 0;
    for (int i = 0; i < n; ++i)
        if (i != 1) remote += seenAtClient[PlayerObjectName(unsigned(i))];
    std::printf(
        "%2d players: host sends %7.0f B/s (%5.0f datagrams/s, %6.0f B/s of seals, budget %u), a client receives "
        "%6.0f B/s, remote player updates per second at a client %.1f\n",
        n, double(host.bytes) / seconds, double(host.datagrams) / seconds,
        double(host.datagrams * SEAL_BYTES) / seconds, match.e[0]->SendBudget(), double(client.bytes) / seconds,
        double(remote) / double(n - 1) / seconds);
}

}  // namespace

int main() {
    for (unsigned bytes : {48u, 640u, MAX_PACK_BYTES}) SealCost(bytes);
    for (int n : {3, 16}) MatchBytes(n);
    return 0;
}
