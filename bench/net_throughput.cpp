// Network figures: messages encoded and decoded per second on one core, and
// the bytes per second each peer of a 16-peer match sends and receives on
// loopback (one player update per player per frame at 60 frames a second,
// relayed by the server, plus a trickle of reliable messages the server
// passes on, each of which must reach every other peer once).
#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackPeers.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"

using namespace Networking;
using namespace Networking::NetMessage;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

MSG_UpdatePlayer SamplePlayer(int n) {
    MSG_UpdatePlayer p;
    p.name = std::string("Player_") + char('0' + n);
    p.position = D3DXVECTOR3{1.5f * float(n), -2.0f, 0.0f};
    p.velocity = D3DXVECTOR2{0.25f, -9.5f};
    p.speedBoost = 300;
    p.airRun = 0.5f;
    p.score = 1200 + n;
    p.collisionFlag = 5;
    p.rightPressed = true;
    p.jumpTriggered = (n % 2) != 0;
    return p;
}

void EncodeDecode() {
    MSG_UpdatePlayer p = SamplePlayer(3);
    std::vector<unsigned char> buffer(MAX_PACK_BYTES + 64);
    const unsigned bits = 6 + p.Size();
    const int perPack = int((MAX_PACK_BYTES - 3) * 8 / bits);
    long long encoded = 0;
    auto start = Clock::now();
    unsigned sink = 0;
    while (Seconds(start) < 1.0) {
        for (int rep = 0; rep < 200; ++rep) {
            BitWriter out(buffer.data());
            for (int i = 0; i < perPack; ++i) p.Serialize(out);
            sink += buffer[rep % 100];
            encoded += perPack;
        }
    }
    double encodeRate = double(encoded) / Seconds(start);

    BitWriter out(buffer.data());
    for (int i = 0; i < perPack; ++i) p.Serialize(out);
    long long decoded = 0;
    start = Clock::now();
    const auto& factories = MessageFactoryTable();
    while (Seconds(start) < 1.0) {
        for (int rep = 0; rep < 200; ++rep) {
            BitReader in(buffer.data(), buffer.size());
            for (int i = 0; i < perPack; ++i) {
                BaseNetMessage* m = factories[in.Peek(6)]();
                m->Deserialize(in);
                sink += m->typeId;
                delete m;
            }
            decoded += perPack;
        }
    }
    double decodeRate = double(decoded) / Seconds(start);
    std::printf("encode: %.0f MSG_UpdatePlayer/s (%u bits each)   [target > 1,000,000]\n", encodeRate, bits);
    std::printf("decode: %.0f MSG_UpdatePlayer/s (create, read, delete)\n", decodeRate);
    if (sink == 0xFFFFFFFFu) std::printf(" \n");
}

void Match() {
    const int peers = 16;
    bench::MakePlayers(peers);
    bench::LoopbackPeers match(peers);
    auto& e = match.e;
    auto frame = [&] { match.Frame(); };
    if (const std::string failed = match.Join(); !failed.empty()) {
        std::printf("match: %s\n", failed.c_str());
        return;
    }

    // Reliable trickle: twice a second every peer sends one reliable message
    // the server passes on to everyone else: the server a score change (it
    // keeps the scores), a client a spring's bounce. Each carries its own
    // number. A message the server refuses (its rules decide what a client
    // may say) is counted as refused, not lost: lost is a message the server
    // took that did not reach every other peer exactly once.
    std::vector<std::map<int, int>> arrivals(peers);
    const auto numberOf = [](const BaseNetMessage& m) {
        if (auto* s = dynamic_cast<const MSG_ChangeScore*>(&m)) return s->delta.value;
        if (auto* b = dynamic_cast<const MSG_AnimateSpring*>(&m)) return std::atoi(b->name.value.c_str() + 7);
        return -1;
    };
    for (int i = 0; i < peers; ++i)
        e[i]->SetMessageObserver([&, i](const BaseNetMessage& m) {
            const int number = numberOf(m);
            if (number >= 0) ++arrivals[i][number];
        });
    auto seam = std::make_unique<bench::CountingSeam>();
    const int frames = 600;  // ten seconds at 60 frames a second
    int reliableSent = 0;
    std::vector<int> origin;  // the peer that sent each numbered message
    std::vector<unsigned> maxBps(peers, 0);
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < peers; ++i) {
            MSG_UpdatePlayer p = SamplePlayer(i);
            e[i]->SendNetMessage(p, false);
            if (f % 30 == i % 30) {
                origin.push_back(i);
                const int number = reliableSent++;
                if (i == 0) {
                    MSG_ChangeScore s;
                    s.playerId = 0u;
                    s.delta = number;
                    e[i]->SendNetMessage(s, true);
                } else {
                    MSG_AnimateSpring b;
                    b.name = "Spring_" + std::to_string(number);
                    e[i]->SendNetMessage(b, true);
                }
            }
        }
        frame();
        if (f < 60) continue;  // the meter starts full (at the budget) and settles within a second
        for (int i = 0; i < peers; ++i) maxBps[i] = std::max(maxBps[i], e[i]->GetBPS());
    }
    const bench::CountingSeam::Tally none;
    std::vector<bench::CountingSeam::Tally> sentBy(peers, none), receivedBy(peers, none);
    for (int i = 0; i < peers; ++i) {
        sentBy[i] = seam->Sent(match.Ip(i));
        receivedBy[i] = seam->Received(match.Ip(i));
    }
    seam.reset();
    for (int f = 0; f < 60; ++f) frame();  // let the last resends settle

    // What the server took: its own, and what it carried out from its clients.
    std::vector<bool> taken(std::size_t(reliableSent), false);
    int refused = 0;
    for (int k = 0; k < reliableSent; ++k) {
        taken[std::size_t(k)] = origin[std::size_t(k)] == 0 || arrivals[0].count(k) > 0;
        if (!taken[std::size_t(k)]) ++refused;
    }
    double seconds = frames / 60.0;
    std::printf(
        "match: 16 peers on loopback, %d frames (%.0f s at 60 frames/s), %d reliable messages, "
        "%d refused by the server\n",
        frames, seconds, reliableSent, refused);
    std::printf("  peer      sent B/s   +hdr B/s   recv B/s   +hdr B/s   max meter B/s   reliable lost\n");
    int totalLost = 0;
    for (int i = 0; i < peers; ++i) {
        const auto& s = sentBy[i];
        const auto& r = receivedBy[i];
        // Every message the server took reaches every peer but its sender, once.
        int lost = 0;
        for (int k = 0; k < reliableSent; ++k) {
            if (!taken[std::size_t(k)] || origin[std::size_t(k)] == i) continue;
            auto it = arrivals[i].find(k);
            if (it == arrivals[i].end() || it->second != 1) ++lost;
        }
        totalLost += lost;
        std::printf("  %-8s %10.0f %10.0f %10.0f %10.0f %15u %15d\n",
                    i == 0 ? "server" : ("client" + std::to_string(i)).c_str(), double(s.bytes) / seconds,
                    double(s.bytes + 28 * s.datagrams) / seconds, double(r.bytes) / seconds,
                    double(r.bytes + 28 * r.datagrams) / seconds, maxBps[i], lost);
    }
    std::printf("  budget per peer: %u B/s; reliable messages lost in total: %d (target 0)\n",
                e[0]->Config().sendBudget, totalLost);
}

}  // namespace

int main() {
    EncodeDecode();
    Match();
    return 0;
}
