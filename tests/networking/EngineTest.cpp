// The engine's configuration and queries, sockets and addresses, and the
// receive thread carrying reliable messages between two engines.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "networking/Messages.h"
#include "networking/NetTestSupport.h"
#include "support/FakeClock.h"

using namespace Networking;
using namespace Networking::NetMessage;
using nettest::LoopbackNet;

// A fresh engine reports defaults before it hosts or joins. Slot 16 gets the not-a-slot answers
// (-1 drop, all-ones round trip, empty address), while slots 1 and 3 give ordinary defaults.
TEST(NetEngine, FreshEngineAnswers) {
    NetEngine e;
    EXPECT_EQ(e.NetID(), 255);
    EXPECT_EQ(e.GetPlayerName(), "Player_0");
    EXPECT_FALSE(e.IsServer());
    EXPECT_FALSE(e.IsClient());
    EXPECT_EQ(e.GetBPS(), 112000u);
    EXPECT_EQ(e.GetFlow(), 112000u);
    EXPECT_EQ(e.GetDropPercent(3), 0.0f);
    EXPECT_EQ(e.GetDropPercent(16), -1.0f);
    EXPECT_EQ(e.GetRTT(16), 0xFFFFFFFFu);
    EXPECT_EQ(e.GetRTT(1), 16u);
    EXPECT_EQ(e.GetClientIP(16), "");
    // With no role, the client list holds only id 0, and flushing sends nothing, so the count is
    // 0.
    EXPECT_EQ(e.GetClientList(), std::vector<unsigned>{0});
    EXPECT_EQ(e.SendAllMessages(), 0);
    // After id 12 the name ends in char 60, which is '0' + 12. The fresh engine's id 255 still
    // yields "Player_0".
    e.SetCleintID(12);
    EXPECT_EQ(e.GetPlayerName(), std::string("Player_") + char(60));
    const NetConfig& c = e.Config();
    EXPECT_EQ(c.maxClients, 15u);
    EXPECT_EQ(c.gamePort, 8001);
    EXPECT_EQ(c.discoveryPort, 8005);
    EXPECT_EQ(c.timeOut, 4000);
    EXPECT_EQ(c.discoveryTarget, "255.255.255.255");

    // A config passed to the constructor takes effect: the 6000 send budget becomes the flow.
    NetConfig other;
    other.gamePort = 9001;
    other.sendBudget = 6000;
    NetEngine f(other);
    EXPECT_EQ(f.GetFlow(), 6000u);
    // After ReadConfigFile, the game port reads 8001 again rather than the 9001 given here.
    f.ReadConfigFile();
    EXPECT_EQ(f.Config().gamePort, 8001);
}

// An engine that never hosted or joined (single play: every visit to the
// main menu disconnects) says nothing about a dropped connection.
TEST(NetEngine, ADisconnectWithoutALinkSaysNothing) {
    NetEngine e;
    // Stderr is captured so the check can prove both calls print nothing. The second call shows
    // that repeating the disconnect stays silent too.
    testing::internal::CaptureStderr();
    e.Disconnect();
    e.Disconnect();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(NetEngine, NothingIsSentWithoutARole) {
    NetEngine e;
    MSG_Sync s("x");
    // Both the queued reliable send and the immediate send are dropped without a role, so no
    // reliable pack is counted in slot 0.
    e.SendNetMessage(s, true);
    e.SendNetMessageNow(s);
    EXPECT_EQ(e.SendAllMessages(), 0);
    EXPECT_EQ(e.GetSlotState(0).reliablePacks, 0u);
}

TEST(Address, TextPortsAndEquality) {
    // a and b differ only in port, and a and c only in host. This separates equality from
    // SameHost.
    Address a("127.0.0.9", 8001), b("127.0.0.9", 8005), c("127.0.0.10", 8001);
    // A peer is its address and port: two programs on one machine are two.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.SameHost(b));
    EXPECT_TRUE(a == Address("127.0.0.9", 8001));
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a.SameHost(c));
    EXPECT_EQ(a.GetText(), "127.0.0.9");
    // GetPort gives the port in network byte order, and GetHostPort gives it in host order.
    EXPECT_EQ(a.GetPort(), htons(8001));
    EXPECT_EQ(a.GetHostPort(), 8001);
    Address bc;
    bc.SetToBroadcast(8005);
    // A broadcast address shows a label as its text, while GetIP still gives the dotted form.
    EXPECT_EQ(bc.GetText(), "Broadcasting..");
    EXPECT_EQ(bc.GetIP(), "255.255.255.255");
    Address any;
    any.SetToAny(1);
    EXPECT_EQ(any.GetText(), "Any");
    // 16 is the size of a sockaddr_in.
    EXPECT_EQ(Address::GetLength(), 16);
}

TEST(UDPSocket, ResultConvention) {
    LoopbackNet net;
    UDPSocket a, b;
    ASSERT_TRUE(a.Open(0));
    ASSERT_TRUE(b.Open(0));
    ASSERT_TRUE(a.BindSocket(Address(net.Ip(1), net.gamePort)));
    ASSERT_TRUE(b.BindSocket(Address(net.Ip(2), 0)));
    a.SetBlocking(false);
    Address from;
    char buf[16];
    // On a non-blocking socket, even an infinite wait returns -1 at once when nothing has arrived.
    EXPECT_EQ(a.ReceiveFrom(from, buf, sizeof buf, Socket::WAIT_INFINITE), -1);  // would block
    EXPECT_EQ(a.ReceiveFrom(from, buf, sizeof buf, 0), -1);                      // wait ran out
    EXPECT_EQ(b.SendTo(Address(net.Ip(1), net.gamePort), "hello", 5), 5);
    EXPECT_EQ(a.ReceiveFrom(from, buf, sizeof buf, 1000), 5);
    EXPECT_EQ(from.GetText(), net.Ip(2));
    // Empty and oversized datagrams are dropped as "nothing yet", not errors.
    EXPECT_EQ(b.SendTo(Address(net.Ip(1), net.gamePort), "", 0), -3);
    EXPECT_EQ(a.ReceiveFrom(from, buf, sizeof buf, 1000), -1);
    // Forty bytes exceed the 16-byte buffer. The datagram is discarded as -1, and the following
    // "again" shows the socket still receives.
    std::string big(40, 'x');
    b.SendTo(Address(net.Ip(1), net.gamePort), big.data(), unsigned(big.size()));
    EXPECT_EQ(a.ReceiveFrom(from, buf, sizeof buf, 1000), -1);
    EXPECT_EQ(b.SendTo(Address(net.Ip(1), net.gamePort), "again", 5), 5);
    EXPECT_EQ(a.ReceiveFrom(from, buf, sizeof buf, 1000), 5);
    a.Close();
    EXPECT_FALSE(a.IsOpen());
    // Once closed, the socket answers -2 instead of -1.
    EXPECT_EQ(a.ReceiveFrom(from, buf, sizeof buf, 0), -2);
    b.Close();
}

TEST(UDPSocket, AcceptAnswersByTheLowBit) {
    LoopbackNet net;
    // Word 2 has its low bit clear, and Accept returns no socket while answering 8. Word 1 has the
    // bit set, and Accept yields a new socket while answering 3.
    for (std::uint32_t word : {2u, 1u}) {
        UDPSocket listener, peer;
        ASSERT_TRUE(listener.Open(net.gamePort));
        ASSERT_TRUE(listener.BindSocket(Address(net.Ip(1), net.gamePort)));
        ASSERT_TRUE(peer.Open(0));
        ASSERT_TRUE(peer.BindSocket(Address(net.Ip(2), 0)));
        peer.SendTo(Address(net.Ip(1), net.gamePort), reinterpret_cast<const char*>(&word), 4);
        Address from;
        Socket* s = listener.Accept(from);
        std::uint32_t answer = 0;
        Address back;
        EXPECT_EQ(peer.ReceiveFrom(back, reinterpret_cast<char*>(&answer), 4, 1000), 4);
        if (word == 2) {
            EXPECT_EQ(s, nullptr);
            EXPECT_EQ(answer, 8u);
        } else {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(answer, 3u);
            s->Close();
            // The socket Accept returns belongs to the caller, which closes and deletes it.
            delete s;
        }
        listener.Close();
        peer.Close();
    }
}

TEST(Mutex, RecordsItsHolder) {
    Mutex m;
    m.Enter();
    // Holder is positive while the mutex is entered and -1 once it is left.
    EXPECT_GT(m.Holder(), 0);
    m.Leave();
    EXPECT_EQ(m.Holder(), -1);
}

TEST(Threads, IdsCountUpAndStopWaits) {
    struct Flag {
        std::atomic<bool> ran{false};
    } flag;
    // The body spins until the stop flag is set, so Stop(true) must set it and wait for the body
    // to return.
    Thread<Flag&> t([](Flag& f, const std::atomic<bool>& stop) {
        f.ran = true;
        while (!stop.load()) std::this_thread::yield();
    });
    Thread<Flag&> u([](Flag&, const std::atomic<bool>&) {});
    // Ids are handed out in construction order, so u, made right after t, gets t's id plus one.
    EXPECT_EQ(u.Id(), t.Id() + 1);
    EXPECT_FALSE(t.IsRunning());
    t.Start(flag);
    EXPECT_TRUE(t.IsRunning());
    t.Stop(true);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_TRUE(flag.ran.load());
}

// Two engines with their own receive threads: the handshake and reliable
// messages both ways (run under ThreadSanitizer too).
TEST(ReceiveThread, CarriesMessagesBetweenEngines) {
    FakeClock clock;
    LoopbackNet net;
    NetEngine server(net.Config(1, true));
    NetEngine client(net.Config(2, true));
    ASSERT_TRUE(server.HostServer("Threads"));
    std::vector<int> atServer, atClient;
    std::mutex seenLock;
    // Each side's player information, numbered by its colour.
    server.SetMessageObserver([&](const BaseNetMessage& m) {
        if (auto* s = dynamic_cast<const MSG_SetClientInfo*>(&m)) atServer.push_back(int(s->color.value));
    });
    client.SetMessageObserver([&](const BaseNetMessage& m) {
        if (auto* s = dynamic_cast<const MSG_SetClientInfo*>(&m)) atClient.push_back(int(s->color.value));
    });
    // One frame updates both engines by 16, then calls WaitForDatagrams with each engine's
    // handled-datagram count taken before the updates.
    auto frame = [&] {
        std::uint64_t s = server.DatagramsHandled(), c = client.DatagramsHandled();
        server.Update(16);
        client.Update(16);
        server.WaitForDatagrams(s, 5);
        client.WaitForDatagrams(c, 5);
    };
    client.FindServers();
    // Discovery may take several frames, and the loop is bounded at 200 so a failure ends the test
    // instead of hanging.
    for (int i = 0; i < 200 && client.GetServerList().empty(); ++i) frame();
    ASSERT_FALSE(client.GetServerList().empty());
    client.StopFindingServers();
    ASSERT_TRUE(client.ConnectToServer("Threads"));
    // Connected once the server holds the slot too (its confirmation may
    // still be on its way when the client has its id).
    for (int i = 0; i < 400 && !(client.NetID() != 255 && nettest::Joined(server, 1)); ++i) frame();
    ASSERT_EQ(client.NetID(), 1);
    ASSERT_TRUE(nettest::Joined(server, 1));
    // Fifty reliable messages go each way, one per frame. Colours 0 to 49 go up to the server and
    // 100 to 149 come down to the client.
    for (int i = 0; i < 50; ++i) {
        MSG_SetClientInfo up, down;
        up.clientId = 1u;
        up.color = unsigned(i);
        down.clientId = 0u;
        down.color = unsigned(100 + i);
        client.SendNetMessage(up, true);
        server.SendNetMessage(down, true);
        frame();
    }
    for (int i = 0; i < 400 && (atServer.size() < 50 || atClient.size() < 50); ++i) frame();
    ASSERT_EQ(atServer.size(), 50u);
    ASSERT_EQ(atClient.size(), 50u);
    // Index-by-index equality shows that reliable messages arrive once each and in the order sent.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(atServer[i], i);
        EXPECT_EQ(atClient[i], 100 + i);
    }
    // Each end of a link that was there hears that it was dropped, once.
    testing::internal::CaptureStderr();
    client.Disconnect();
    server.Disconnect();
    // The repeated client disconnect adds no line, so exactly two drop notices are expected.
    client.Disconnect();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string dropped = " * Your connection has been dropped..\n\n";
    EXPECT_EQ(said, dropped + dropped);
}
