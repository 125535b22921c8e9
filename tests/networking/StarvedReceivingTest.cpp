// A peer whose datagrams wait unread is not silent: when the receiving side
// gets no processor (a busy machine), the update reads what waits before it
// calls a peer silent. A peer that really is silent is dropped as before,
// whatever a stranger leaves waiting, and the update reads a bounded share
// of it. Beside a running receive thread the update's reading keeps the
// link and the order of its messages (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "networking/Messages.h"
#include "networking/NetTestSupport.h"
#include "support/FakeClock.h"

using namespace Networking;
using namespace Networking::NetMessage;
using nettest::LoopbackNet;

namespace {

int clientsDropped = 0, serversLost = 0;
void OnKillClient(char) { ++clientsDropped; }
void OnKillServer() { ++serversLost; }

struct StarvedReceiving : ::testing::Test {
    void SetUp() override { clientsDropped = serversLost = 0; }
    static void Hook(NetEngine& e) {
        e.SetOnKillClientCallBack(OnKillClient);
        e.SetOnKillServerCallBack(OnKillServer);
    }
    FakeClock clock;
    LoopbackNet net;
    const int timeOut = net.Config(1).timeOut;
};

}  // namespace

// Either end's receiving starves for three time-outs while both ends keep
// sending: neither end is dropped, and the starved end has read what its
// peer sent only when the peer looked silent.
TEST_F(StarvedReceiving, APeerWhoseDatagramsWaitUnreadIsKept) {
    for (const bool clientStarves : {true, false}) {
        SCOPED_TRACE(clientStarves ? "the client's receiving starves" : "the server's receiving starves");
        clientsDropped = serversLost = 0;
        // No receive threads: only what the test reads (the fed end) or the
        // update reads is read.
        NetEngine server(net.Config(1)), client(net.Config(2));
        Hook(server);
        Hook(client);
        ASSERT_TRUE(server.HostServer("Starved"));
        ASSERT_TRUE(nettest::Join(server, client, "Starved"));
        NetEngine& starved = clientStarves ? client : server;
        NetEngine& fed = clientStarves ? server : client;
        const std::uint64_t handledBefore = starved.DatagramsHandled();
        int firstRead = 0;  // when the starved end first read anything
        for (int ms = 100; ms <= 3 * timeOut; ms += 100) {
            clock.Advance(100);
            server.SendKeepAlive();
            client.SendKeepAlive();
            fed.DrainReceive();
            server.Update(100);
            client.Update(100);
            ASSERT_TRUE(client.IsClient()) << ms << " ms into the starving";
            ASSERT_EQ(server.NumClients(), 1) << ms << " ms into the starving";
            if (firstRead == 0 && starved.DatagramsHandled() > handledBefore) firstRead = ms;
        }
        EXPECT_GT(firstRead, timeOut - 100) << "read before its peer looked silent";
        EXPECT_LE(firstRead, timeOut + 100);
        EXPECT_EQ(serversLost, 0);
        EXPECT_EQ(clientsDropped, 0);
        EXPECT_TRUE(nettest::Joined(server, client.NetID()));
        // Fed again, the link carries messages as before.
        server.AddSyncEvent("after", "After", 10000);
        client.SendSync("after");
        EXPECT_TRUE(nettest::PumpUntil({&server, &client}, [&] {
            const auto& events = server.GetSyncEvents();
            return !events.empty() && events[0].arrived.size() == 1;
        }));
    }
}

// A client gone without a word, while a stranger's datagrams fill the
// server's socket: the server's update reads a bounded share of them when
// the client looks silent (they prove nothing), and drops the client at the
// same update as it would with nothing waiting.
TEST_F(StarvedReceiving, ASilentPeerIsDroppedThoughAStrangersDatagramsWait) {
    NetEngine server(net.Config(1));
    auto client = std::make_unique<NetEngine>(net.Config(2));
    Hook(server);
    ASSERT_TRUE(server.HostServer("Flooded"));
    ASSERT_TRUE(nettest::Join(server, *client, "Flooded"));
    nettest::Pump({&server, client.get()}, 2);
    client.reset();  // its socket closes, nothing more is sent
    const std::uint32_t silent = FakeClock::now.load();
    // Twice what the update reads: neither a seal, nor a connection word,
    // nor a confirmation. The system's default buffer holds 256 of them.
    nettest::RawPeer stranger(net.Ip(9));
    const std::vector<unsigned char> garbage(40, 0x5A);
    for (int i = 0; i < 2 * NetEngine::READ_BEFORE_SILENCE; ++i) stranger.SendTo(net.Ip(1), net.gamePort, garbage);
    const std::uint64_t refusedBefore = server.DatagramsRefused();
    // The server's receiving starves: only its update reads.
    std::uint32_t dropped = 0;
    for (int i = 0; i < 2 * timeOut / 100 && dropped == 0; ++i) {
        clock.Advance(100);
        server.Update(100);
        if (server.NumClients() == 0) dropped = FakeClock::now.load() - silent;
        if (dropped == 0) {
            EXPECT_EQ(server.DatagramsRefused(), refusedBefore) << "read before the client was silent";
        }
    }
    EXPECT_GT(dropped, std::uint32_t(timeOut) - 100);
    EXPECT_LE(dropped, std::uint32_t(timeOut) + 100);
    EXPECT_EQ(clientsDropped, 1);
    EXPECT_EQ(server.DatagramsRefused() - refusedBefore, std::uint64_t(NetEngine::READ_BEFORE_SILENCE));
    EXPECT_TRUE(server.IsHosting());
}

// The receive threads run while every update finds its peer silent (the
// clock jumps past the time-out each frame, and the peer's datagrams of the
// frame arrive after the jump): whichever thread reads them, the peer is
// heard, and the reliable messages of both ends arrive once each, in order.
TEST_F(StarvedReceiving, TheUpdatesReadingBesideTheReceiveThreadKeepsTheLinkAndTheOrder) {
    NetEngine server(net.Config(1, true)), client(net.Config(2, true));
    Hook(server);
    Hook(client);
    ASSERT_TRUE(server.HostServer("Beside"));
    ASSERT_TRUE(nettest::Join(server, client, "Beside"));
    std::vector<int> atServer, atClient;
    server.SetMessageObserver([&](const BaseNetMessage& m) {
        if (auto* s = dynamic_cast<const MSG_SetClientInfo*>(&m)) atServer.push_back(int(s->color.value));
    });
    client.SetMessageObserver([&](const BaseNetMessage& m) {
        if (auto* s = dynamic_cast<const MSG_SetClientInfo*>(&m)) atClient.push_back(int(s->color.value));
    });
    constexpr int kMessages = 60;
    const unsigned int id = client.NetID();
    for (int i = 0; i < kMessages; ++i) {
        clock.Advance(unsigned(timeOut) + 1);
        MSG_SetClientInfo up, down;
        up.clientId = id;
        up.color = unsigned(i);
        down.clientId = 0u;
        down.color = unsigned(100 + i);
        client.SendNetMessage(up, true);
        server.SendNetMessage(down, true);
        server.SendKeepAlive();  // the server's pack and a ping leave after the jump
        client.Update(16);       // the client's pack and acknowledgements leave after it too
        server.Update(16);
        ASSERT_TRUE(client.IsClient()) << "message " << i;
        ASSERT_EQ(server.NumClients(), 1) << "message " << i;
    }
    for (int f = 0; f < 400 && (atServer.size() < kMessages || atClient.size() < kMessages); ++f) {
        const std::uint64_t s = server.DatagramsHandled(), c = client.DatagramsHandled();
        clock.Advance(16);
        server.Update(16);
        client.Update(16);
        server.WaitForDatagrams(s, 5);
        client.WaitForDatagrams(c, 5);
    }
    ASSERT_EQ(atServer.size(), std::size_t(kMessages));
    ASSERT_EQ(atClient.size(), std::size_t(kMessages));
    for (int i = 0; i < kMessages; ++i) {
        EXPECT_EQ(atServer[i], i);
        EXPECT_EQ(atClient[i], 100 + i);
    }
    EXPECT_EQ(serversLost, 0);
    EXPECT_EQ(clientsDropped, 0);
    server.Disconnect();
    client.Disconnect();
}
