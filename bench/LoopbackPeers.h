#pragma once
// A match of network engines in one process on a loopback network of its
// own (127.<a>.<b>.<n>): a server and its clients joined through the real
// discovery and handshake, updated in frames of 60 a second without receive
// threads. Everything stays on 127.0.0.0/8.
#include <arpa/inet.h>
#include <sys/socket.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "BenchTypes.h"
#include "framework/State.h"
#include "framework/Variables.h"
#include "networking/GameLink.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"
#include "support/FreeUdpPort.h"

namespace bench {

// A player's snapshot as one frame of play sends it.
inline Networking::NetMessage::MSG_UpdatePlayer Snapshot(int player, int frame) {
    Networking::NetMessage::MSG_UpdatePlayer p;
    p.Stamp();
    p.name = Networking::PlayerObjectName(unsigned(player));
    p.position = D3DXVECTOR3{1.5f * float(player) + 0.01f * float(frame), -2.0f, 0.0f};
    p.velocity = D3DXVECTOR2{0.25f, -9.5f};
    p.airRun = 0.5f;
    p.rightPressed = true;
    return p;
}

// The players of an n-player match as networked objects of one world, which
// every engine of the process shares: a server upholds only snapshots of
// objects that exist and are their sender's. The state stays current until
// the process ends.
inline void MakePlayers(int n) {
    static State* state = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);  // the sound engine's prototype plays nowhere
        RegisterTypes();
        auto* made = new State("BenchMatch", true);  // no level of that name: a bare state
        State::_list.push_back(made);
        return made;
    }();
    State::_currentState = state;
    for (int i = 0; i < n; ++i) {
        const std::string name = Networking::PlayerObjectName(unsigned(i));
        if (Entity::FindByName(name.c_str()) != nullptr) continue;
        Object* player = Object::MakeCopy(state, "Player", name.c_str());
        if (int* owner = FindVariable<int>(player, enum_OwnerID)) *owner = i;
    }
}

// Tallies every datagram by sender and receiver address.
class CountingSeam : public Networking::DatagramSeam {
public:
    struct Tally {
        unsigned long long bytes = 0, datagrams = 0;
    };
    CountingSeam() { previous = Networking::SetDatagramSeam(this); }
    ~CountingSeam() override { Networking::SetDatagramSeam(previous); }
    long SendTo(int handle, const sockaddr_in& to, const char* data, unsigned int len, const in_addr* source) override {
        sockaddr_in from{};
        socklen_t flen = sizeof from;
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&from), &flen);
        std::lock_guard hold(lock);
        auto& s = sent[source ? source->s_addr : from.sin_addr.s_addr];
        s.bytes += len;
        ++s.datagrams;
        auto& r = received[to.sin_addr.s_addr];
        r.bytes += len;
        ++r.datagrams;
        return Networking::RawSendTo(handle, to, data, len, source);
    }
    Tally Sent(const std::string& ip) {
        std::lock_guard hold(lock);
        return sent[inet_addr(ip.c_str())];
    }
    Tally Received(const std::string& ip) {
        std::lock_guard hold(lock);
        return received[inet_addr(ip.c_str())];
    }
    std::mutex lock;
    std::map<in_addr_t, Tally> sent, received;
    Networking::DatagramSeam* previous;
};

struct LoopbackPeers {
    // n engines (the first hosts); none joined yet.
    explicit LoopbackPeers(int n) {
        std::random_device rd;
        base = "127." + std::to_string(20 + rd() % 200) + "." + std::to_string(1 + rd() % 250) + ".";
        Networking::NetConfig config;
        config.gamePort = testsupport::FreeUdpPort();
        config.discoveryPort = testsupport::FreeUdpPort();
        config.discoveryTarget = "127.255.255.255";
        config.receiveThread = false;
        for (int i = 0; i < n; ++i) {
            config.ownAddress = Ip(i);
            e.push_back(std::make_unique<Networking::NetEngine>(config));
        }
    }
    ~LoopbackPeers() {
        for (auto& p : e) p->ShutDown();
    }
    std::string Ip(int peer) const { return base + std::to_string(peer + 1); }

    // One frame of every engine: read what has arrived, then update (frames
    // of 17, 17 and 16 ms: 60 a second).
    void Frame() {
        const unsigned ms = frameNo++ % 3 == 2 ? 16u : 17u;
        for (auto& p : e) {
            p->DrainReceive();
            p->Update(ms);
        }
        for (auto& p : e) p->DrainReceive();
    }
    // The first hosts, the others find it and join one by one; "" when all
    // did, else what went wrong.
    std::string Join() {
        if (!e[0]->HostServer("Bench")) return "cannot host on " + Ip(0);
        for (std::size_t i = 1; i < e.size(); ++i) {
            e[i]->FindServers();
            for (int f = 0; f < 400 && e[i]->GetServerList().empty(); ++f) Frame();
            e[i]->StopFindingServers();
            if (!e[i]->ConnectToServer("Bench")) return "peer " + std::to_string(i) + " cannot connect";
            for (int f = 0; f < 400 && e[i]->NetID() == 255; ++f) Frame();
        }
        for (int f = 0; f < 30; ++f) Frame();
        if (e[0]->NumClients() != e.size() - 1) return "only " + std::to_string(e[0]->NumClients()) + " clients joined";
        return "";
    }

    std::string base;
    std::vector<std::unique_ptr<Networking::NetEngine>> e;
    long long frameNo = 0;
};

}  // namespace bench
