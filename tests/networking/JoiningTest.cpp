// Joining under pressure: wrong confirmations sprayed from the joiner's own
// address end nothing; sixteen joiners at once at a fifteen-client server get
// fifteen slots, each once, and one refusal; an offer flood from two hundred
// addresses at whatever rate loopback carries keeps no client out.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "networking/Messages.h"
#include "networking/NetTestSupport.h"
#include "support/FakeClock.h"

using namespace Networking;
using namespace Networking::NetMessage;
using namespace Networking::PrivateNetMessage;
using nettest::LoopbackNet;

namespace {

// Discovers the server by name (the client stops searching once it has).
bool Discover(std::vector<NetEngine*> engines, NetEngine& client, const std::string& name) {
    client.FindServers();
    engines.push_back(&client);
    const bool found = nettest::PumpUntil(engines, [&] {
        for (const auto& s : client.GetServerList())
            if (s.name == name) return true;
        return false;
    });
    client.StopFindingServers();
    return found;
}

// A confirmation nobody was offered: a made-up cookie and key under a made-up seal.
std::vector<unsigned char> WrongConfirmation(std::mt19937& random, bool sealed) {
    Cookie cookie;
    LinkKey key;
    for (auto& c : cookie) c = static_cast<unsigned char>(random());
    for (auto& k : key) k = static_cast<unsigned char>(random());
    PMSG_ConfirmConnect confirm(cookie, key);
    std::vector<unsigned char> pack = nettest::PackOf({&confirm}, true, 0);
    if (!sealed) return pack;
    std::vector<unsigned char> datagram(SEAL_BYTES);
    for (auto& b : datagram) b = static_cast<unsigned char>(random());
    datagram.insert(datagram.end(), pack.begin(), pack.end());
    return datagram;
}

TEST(Joining, WrongConfirmationsFromTheJoinersAddressEndNothing) {
    FakeClock clock;
    LoopbackNet net;
    NetEngine server(net.Config(1)), client(net.Config(2));
    int lost = 0;
    static int dropped;
    dropped = 0;
    server.SetOnKillClientCallBack([](char) { ++dropped; });
    ASSERT_TRUE(server.HostServer("Spray"));
    ASSERT_TRUE(Discover({&server}, client, "Spray"));

    // Whenever anything leaves for the server's game port (the joiner's words
    // and packs), wrong confirmations follow from the same socket, and from
    // the joiner's address on other ports.
    nettest::TestSeam seam;
    std::mt19937 random(7);
    nettest::RawPeer sameAddress(net.Ip(2));
    const sockaddr_in serverAt = nettest::HandJoiner::Address(net.Ip(1), net.gamePort);
    int sprayed = 0;
    seam.after = [&](const nettest::SentDatagram& d) {
        if (d.to != net.Ip(1) || d.port != net.gamePort) return;
        for (int i = 0; i < 4; ++i) {
            const std::vector<unsigned char> wrong = WrongConfirmation(random, i % 2 == 0);
            RawSendTo(d.handle, serverAt, reinterpret_cast<const char*>(wrong.data()), unsigned(wrong.size()), nullptr);
            sameAddress.SendTo(net.Ip(1), net.gamePort, wrong);
            sprayed += 2;
        }
    };
    const std::uint32_t asked = FakeClock::now.load();
    ASSERT_TRUE(client.ConnectToServer("Spray"));
    ASSERT_TRUE(nettest::PumpUntil(
        {&server, &client}, [&] { return client.NetID() != 255 && nettest::Joined(server, client.NetID()); }, 400));
    EXPECT_LE(FakeClock::now.load() - asked, 1000u) << "joined, but late";
    // And it stays joined, the spray going on.
    for (int f = 0; f < 400; ++f) {
        nettest::Pump({&server, &client}, 1);
        if (!client.IsClient()) ++lost;
    }
    EXPECT_GT(sprayed, 100);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(server.NumClients(), 1);
    EXPECT_TRUE(nettest::Joined(server, client.NetID()));
    EXPECT_GE(server.DatagramsRefused(), unsigned(sprayed) / 2);
}

TEST(Joining, SixteenJoinersAtOnceGetFifteenSlotsEachOnceAndOneIsToldTheGameIsFull) {
    FakeClock clock;
    LoopbackNet net;
    NetEngine server(net.Config(1));
    std::vector<std::unique_ptr<NetEngine>> clients;
    static std::vector<unsigned> refusals;
    static int connects;
    refusals.clear();
    connects = 0;
    std::vector<NetEngine*> all{&server};
    ASSERT_TRUE(server.HostServer("Crowd"));
    for (int i = 0; i < 16; ++i) {
        clients.push_back(std::make_unique<NetEngine>(net.Config(10 + i)));
        clients.back()->SetOnRefusedCallBack([](unsigned reason) { refusals.push_back(reason); });
        clients.back()->SetOnServerConnectCallBack([] { ++connects; });
        ASSERT_TRUE(Discover({&server}, *clients.back(), "Crowd")) << i;
        all.push_back(clients.back().get());
    }
    // All sixteen ask within one frame.
    for (auto& c : clients) ASSERT_TRUE(c->ConnectToServer("Crowd"));
    auto settled = [&] {
        for (auto& c : clients)
            if (c->IsClient() && c->NetID() == 255) return false;
        return true;
    };
    ASSERT_TRUE(nettest::PumpUntil(all, settled, 300));
    std::set<unsigned> ids;
    int joined = 0;
    NetEngine* turnedAway = nullptr;
    for (auto& c : clients) {
        if (c->NetID() != 255) {
            ++joined;
            ids.insert(c->NetID());
            EXPECT_TRUE(nettest::Joined(server, c->NetID()));
        } else {
            turnedAway = c.get();
        }
    }
    EXPECT_EQ(joined, 15);
    EXPECT_EQ(ids.size(), 15u) << "a slot was given twice";
    EXPECT_EQ(connects, 15) << "only those given a slot were told they joined";
    ASSERT_NE(turnedAway, nullptr);
    EXPECT_EQ(refusals, std::vector<unsigned>{PMSG_Refuse::GAME_FULL});
    EXPECT_EQ(turnedAway->RefusalReason(), PMSG_Refuse::GAME_FULL);
    EXPECT_FALSE(turnedAway->IsClient());
    EXPECT_EQ(server.GetClientList().size(), 16u);

    // Five seconds on, every one of the fifteen still plays.
    nettest::Pump(all, 320);
    EXPECT_EQ(server.NumClients(), 15);
    for (auto& c : clients) {
        if (c.get() == turnedAway) continue;
        EXPECT_TRUE(c->IsClient() && nettest::Joined(server, c->NetID()));
    }
}

// Connection words (padded, each with a key) from two hundred addresses
// (127.a.<b + 1>.1 to 200), as fast as the server's receiving takes them:
// never more than AHEAD of them wait for it, so its socket never overflows
// and nothing the joiner sends is lost to the flood. What the server does with
// each word decides the join, not how fast this machine runs. Bounded in
// time as well.
class OfferFlood {
public:
    static constexpr long AHEAD = 64;
    OfferFlood(const LoopbackNet& net, NetEngine& server) : server(server), base(server.DatagramsHandled()) {
        target = nettest::HandJoiner::Address(net.Ip(1), net.gamePort);
        for (int i = 1; i <= 200; ++i) {
            const std::string ip =
                "127." + std::to_string(net.a) + "." + std::to_string(net.b % 250 + 1) + "." + std::to_string(i);
            peers.push_back(std::make_unique<nettest::RawPeer>(ip));
        }
        word = nettest::HandJoiner::WordOf(KeyPair::Make().publicKey);
        worker = std::thread([this] { Run(); });
    }
    ~OfferFlood() {
        stop = true;
        worker.join();
    }
    long Sent() const { return sent.load(); }

private:
    void Run() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!stop.load() && std::chrono::steady_clock::now() < end) {
            for (auto& p : peers) {
                // The server's handled count includes the joiner's few datagrams: at most a few more wait.
                const std::uint64_t handled = server.DatagramsHandled() - base;
                if (sent.load() - long(handled) >= AHEAD) {
                    server.WaitForDatagrams(server.DatagramsHandled(), 1);
                    break;
                }
                ::sendto(p->fd, word.data(), word.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&target),
                         sizeof target);
                ++sent;
            }
        }
    }
    NetEngine& server;
    const std::uint64_t base;
    sockaddr_in target{};
    std::vector<unsigned char> word;
    std::vector<std::unique_ptr<nettest::RawPeer>> peers;
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread worker;
};

// Counts what the engines send the server's game port, and what the server's
// game socket sends the client.
class Tally : public nettest::TestSeam {
public:
    Tally(const LoopbackNet& net) : serverIp(net.Ip(1)), clientIp(net.Ip(2)), gamePort(net.gamePort) {}
    long SendTo(int handle, const sockaddr_in& to, const char* data, unsigned int len, const in_addr* source) override {
        const long r = nettest::TestSeam::SendTo(handle, to, data, len, source);
        char t[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &to.sin_addr, t, sizeof t);
        if (t == serverIp && ntohs(to.sin_port) == gamePort) ++toServer;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&from), &length);
        if (t == clientIp && ntohs(from.sin_port) == gamePort) ++toClient;
        return r;
    }
    const std::string serverIp, clientIp;
    const unsigned short gamePort;
    std::atomic<long> toServer{0}, toClient{0};
};

TEST(Joining, AnOfferFloodFromTwoHundredAddressesKeepsNoClientOut) {
    FakeClock clock;
    LoopbackNet net;
    Tally tally(net);
    // Both with the receive threads the program runs.
    NetEngine server(net.Config(1, true)), client(net.Config(2, true));
    std::unique_ptr<OfferFlood> flood;
    std::uint64_t serverBase = 0, clientBase = client.DatagramsHandled();
    long floodMark = 0;
    // A frame of game time ends only when each side has handled what the
    // other sent it (the server behind the flood's words waiting before
    // them) and the flood has sent FLOOD_PER_FRAME more: the clock measures
    // the handshake, not the machine. The waits are a safety net only.
    constexpr long FLOOD_PER_FRAME = 64;
    auto settle = [&] {
        const long clientSent = tally.toServer.load();
        const long floodSent = flood ? flood->Sent() : 0;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto serverDone = [&] {
            return server.DatagramsHandled() - serverBase >= std::uint64_t(clientSent + floodSent) &&
                   (!flood || flood->Sent() >= floodMark + FLOOD_PER_FRAME);
        };
        while (!serverDone() && std::chrono::steady_clock::now() < limit)
            server.WaitForDatagrams(server.DatagramsHandled(), 5);
        while (client.DatagramsHandled() - clientBase < std::uint64_t(tally.toClient.load()) &&
               std::chrono::steady_clock::now() < limit)
            client.WaitForDatagrams(client.DatagramsHandled(), 5);
        if (flood) floodMark = flood->Sent();
    };
    auto frame = [&] {
        FakeClock::now.fetch_add(16);
        server.Update(16);
        client.Update(16);
        settle();
    };
    ASSERT_TRUE(server.HostServer("Flooded"));
    serverBase = server.DatagramsHandled();
    client.FindServers();
    for (int f = 0; f < 300 && client.GetServerList().empty(); ++f) frame();
    ASSERT_FALSE(client.GetServerList().empty());
    client.StopFindingServers();

    // The flood in full swing before the client asks: twenty thousand words handled.
    serverBase = server.DatagramsHandled() - std::uint64_t(tally.toServer.load());
    flood = std::make_unique<OfferFlood>(net, server);
    const auto fullSwing = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (flood->Sent() < 20000 && std::chrono::steady_clock::now() < fullSwing)
        server.WaitForDatagrams(server.DatagramsHandled(), 5);
    settle();
    const std::uint32_t asked = FakeClock::now.load();
    const long sentBefore = flood->Sent();
    const auto wallAsked = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.ConnectToServer("Flooded"));
    settle();
    for (int f = 0; f < 200 && !(client.NetID() != 255 && nettest::Joined(server, client.NetID())); ++f) frame();
    const std::uint32_t took = FakeClock::now.load() - asked;
    const long sent = flood->Sent();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallAsked).count();
    std::printf(
        "figure: joined %u ms (game time) after asking, behind %ld words from 200 addresses (%.0f a second of this "
        "machine's time)\n",
        took, sent - sentBefore, double(sent - sentBefore) / std::max(wall, 1e-3));
    ASSERT_NE(client.NetID(), 255) << "no slot under the flood (" << sent << " words sent)";
    EXPECT_LE(took, 1000u);
    EXPECT_EQ(server.NumClients(), 1);
    EXPECT_GT(sent, 20000);
    for (unsigned i = 2; i <= 15; ++i) EXPECT_FALSE(server.GetSlotState(i).inUse) << "a flooder holds slot " << i;

    // The answers to the flood are not the player's link: what the server
    // sends the joined client in the meantime is not dropped for them.
    int arrived = 0;
    client.SetMessageObserver([&](const BaseNetMessage& m) { arrived += m.typeId == MSG_UpdatePlayer::MSG_ID; });
    const int frames = 90;
    for (int f = 0; f < frames; ++f) {
        MSG_UpdatePlayer update;
        update.name = "Player_0";
        update.snapshot = unsigned(f + 1);
        server.SendNetMessage(update, false);
        frame();
    }
    for (int f = 0; f < 10; ++f) frame();
    std::printf("figure: under the flood the joined client received %d of %d snapshots (server meter %u, limit %u)\n",
                arrived, frames, server.GetBPS(), server.SendLimit());
    EXPECT_GE(arrived, frames / 2) << "the flood's answers took the player's budget";
    flood.reset();
    server.Disconnect();
    client.Disconnect();
}

}  // namespace
