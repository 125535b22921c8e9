// The handshake proves that an address receives before it gets a slot:
// strangers sending connection words or blind confirmations get nothing run
// and keep no real player out; a connected client stops searching; a peer
// whose datagrams arrive is never timed out however slowly its game runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "networking/Messages.h"
#include "networking/NetTestSupport.h"
#include "support/FakeClock.h"

using namespace Networking;
using namespace Networking::NetMessage;
using namespace Networking::PrivateNetMessage;
using nettest::LoopbackNet;
using nettest::RawPeer;

namespace {

// A stranger's connection word, padded, with a key of its own.
std::vector<unsigned char> StrangersWord() { return nettest::HandJoiner::WordOf(KeyPair::Make().publicKey); }

struct Handshake : ::testing::Test {
    void SetUp() override {
        server.SetOnNewClientCallBack([](char id) { announced.push_back(id); });
        announced.clear();
        server.SetMessageObserver([&](const BaseNetMessage& m) { ranOnServer.push_back(MessageName(m.typeId)); });
        ASSERT_TRUE(server.HostServer("Proof"));
    }
    bool AnySlotInUse() const {
        for (unsigned i = 1; i <= 15; ++i)
            if (server.GetSlotState(i).inUse) return true;
        return false;
    }
    FakeClock clock;
    LoopbackNet net;
    NetEngine server{net.Config(1)};
    std::vector<std::string> ranOnServer;
    static inline std::vector<int> announced;
};

TEST_F(Handshake, ASlotIsMadeOnlyForAConfirmedOfferAndNothingIsAnnouncedBefore) {
    NetEngine client(net.Config(2));
    client.FindServers();
    ASSERT_TRUE(nettest::PumpUntil({&server, &client}, [&] { return !client.GetServerList().empty(); }));
    ASSERT_TRUE(client.ConnectToServer("Proof"));
    server.DrainReceive();  // the connection words: an offer goes back, nothing is kept
    EXPECT_FALSE(AnySlotInUse());
    server.Update(16);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(server.NumClients(), 0);
    client.DrainReceive();  // the offer: the session's keys, a confirmation queued
    client.Update(16);      // which leaves
    EXPECT_EQ(client.NetID(), 255);
    EXPECT_TRUE(client.GetSlotState(0).connecting);
    server.DrainReceive();  // the confirmation brings the cookie back under the session's seal: a slot
    EXPECT_TRUE(server.GetSlotState(1).inUse);
    EXPECT_FALSE(server.GetSlotState(1).connecting);
    EXPECT_TRUE(announced.empty());
    server.Update(16);  // the acceptance leaves; the slot is announced
    EXPECT_EQ(announced, std::vector<int>{1});
    EXPECT_EQ(server.GetClientIP(1), net.Ip(2));
    client.DrainReceive();
    client.Update(16);  // the id runs
    EXPECT_EQ(client.NetID(), 1);
    EXPECT_FALSE(client.GetSlotState(0).connecting);
    // Both ways work from now on.
    MSG_Sync sync("here");
    client.SendNetMessage(sync, true);
    nettest::Pump({&server, &client}, 3);
    EXPECT_EQ(std::count(ranOnServer.begin(), ranOnServer.end(), "MSG_Sync"), 1);
}

TEST_F(Handshake, BlindConfirmationsAndPacksFromStrangersGetNothingRun) {
    nettest::HandJoiner stranger(net.Ip(9), net.Ip(1), net.gamePort);
    MSG_NextLevel next;
    MSG_ChangeScore score(0, 950334791);
    MSG_LoadLevel load("GameResults");
    // Packs without any handshake, unsealed and sealed with made-up keys: nothing is read.
    stranger.SendRaw(nettest::PackOf({&next, &score}, false));
    stranger.SendRaw(nettest::PackOf({&load}, true, 0));
    // A connection word: the offer comes back and nothing is kept.
    stranger.Word();
    server.DrainReceive();
    EXPECT_FALSE(AnySlotInUse());
    ASSERT_TRUE(stranger.TakeOffer());
    stranger.SendRaw(stranger.Sealed(nettest::PackOf({&next, &score, &load}, true, 0)));
    // Confirmations guessing the cookie, with game messages riding behind them.
    const Cookie cookie = stranger.cookie;
    for (unsigned char guess : {0x00, 0x5A, 0xFF}) {
        stranger.cookie.fill(guess);
        stranger.SendRaw(stranger.Confirmation({&next, &score, &load}));
    }
    // The right cookie with another's key: the seal does not match it.
    stranger.cookie = cookie;
    {
        nettest::HandJoiner other(net.Ip(10), net.Ip(1), net.gamePort);
        std::swap(stranger.keys, other.keys);
        stranger.SendRaw(stranger.Confirmation({&next}));
        std::swap(stranger.keys, other.keys);
    }
    nettest::Pump({&server}, 5);
    EXPECT_TRUE(ranOnServer.empty()) << ::testing::PrintToString(ranOnServer);
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(AnySlotInUse());
    EXPECT_GE(server.DatagramsRefused(), 7u);

    // None of that ended anything: the same address confirms with the cookie
    // it was given and is a client like any.
    MSG_Sync sync("proven");
    stranger.SendRaw(stranger.Confirmation({&sync}));
    nettest::Pump({&server}, 2);
    EXPECT_TRUE(server.GetSlotState(1).inUse);
    EXPECT_EQ(announced, std::vector<int>{1});
    EXPECT_EQ(ranOnServer, (std::vector<std::string>{"PMSG_ConfirmConnect", "MSG_Sync"}));
    auto read = stranger.Read(100);
    EXPECT_EQ(stranger.id, 1u);
    nettest::FreeAll(read);
}

// A program that ends without a word and starts again on the same port (the
// system may give it the same one) while the server still holds its slot:
// its word is answered, its confirmation admitted, and the old slot takes
// nothing more and is dropped at the next update.
TEST_F(Handshake, AProgramStartedAgainOnItsOldPortJoinsAndItsOldSlotGoes) {
    static std::vector<int> dropped;
    dropped.clear();
    server.SetOnKillClientCallBack([](char id) { dropped.push_back(id); });
    auto pump = [&] { nettest::Pump({&server}, 1); };
    auto first = std::make_unique<nettest::HandJoiner>(net.Ip(2), net.Ip(1), net.gamePort);
    const unsigned short port = first->Port();
    ASSERT_TRUE(first->Join(pump));
    const unsigned old = first->id;
    first.reset();
    nettest::Pump({&server}, 8);  // the program takes a moment to start again
    nettest::HandJoiner again(net.Ip(2), net.Ip(1), net.gamePort, port);
    ASSERT_EQ(again.Port(), port);
    ASSERT_TRUE(again.Join(pump));
    EXPECT_NE(again.id, old);
    nettest::Pump({&server}, 2);
    EXPECT_EQ(dropped, std::vector<int>{int(old)});
    EXPECT_EQ(server.NumClients(), 1);
    // What comes from that address and port now is the new session's.
    MSG_Sync sync("again");
    ranOnServer.clear();
    again.SendRaw(again.Sealed(nettest::PackOf({&sync}, true, 1)));
    nettest::Pump({&server}, 2);
    EXPECT_EQ(ranOnServer, std::vector<std::string>{"MSG_Sync"});
}

// Dropped datagrams cost a debug line a second at most for their address,
// however many come: a flood does not flood the log.
TEST_F(Handshake, DroppedDatagramsWriteOneLineASecondForTheirAddress) {
    std::FILE* log = std::tmpfile();
    server.SetDebugLog(log);
    RawPeer stranger(net.Ip(9)), another(net.Ip(10));
    auto lines = [&] {
        std::fflush(log);
        std::rewind(log);
        std::map<std::string, int> count;
        char line[256];
        while (std::fgets(line, sizeof line, log) != nullptr) {
            const std::string text = line;
            if (text.rfind("** Dropped a datagram from ", 0) == 0) ++count[text.substr(27, text.find(':') - 27)];
        }
        return count;
    };
    const std::vector<unsigned char> junk(40, 0xAB);
    for (int second = 0; second < 3; ++second) {
        for (int i = 0; i < 200; ++i) {
            stranger.SendTo(net.Ip(1), net.gamePort, junk);
            if (i % 50 == 0) another.SendTo(net.Ip(1), net.gamePort, junk);
            if (i % 20 == 0) nettest::Pump({&server}, 1, 20);  // 200 ms of the clock in all
        }
        nettest::Pump({&server}, 40, 20);  // and 800 ms more: the next second
    }
    const auto count = lines();
    EXPECT_EQ(count.at(net.Ip(9)), 3);
    EXPECT_EQ(count.at(net.Ip(10)), 3);
    EXPECT_EQ(server.DatagramsRefused(), 600u + 12u);
    server.SetDebugLog(nullptr);
    std::fclose(log);
}

// Fourteen strangers, however they send connection words, hold no slot: a
// real client asking meanwhile joins within a second of the injected clock.
TEST_F(Handshake, StrangersKeepNoRealClientOut) {
    struct Pattern {
        const char* name;
        int everyMs;        // how often the strangers send their words (0: once)
        bool newAddresses;  // fourteen new addresses each time
    };
    for (const Pattern& p : {Pattern{"once", 0, false}, Pattern{"again and again", 100, false},
                             Pattern{"fourteen new addresses every 500 ms", 500, true}}) {
        SCOPED_TRACE(p.name);
        LoopbackNet own;
        NetEngine host(own.Config(1)), first(own.Config(2)), late(own.Config(3));
        ASSERT_TRUE(host.HostServer("Busy"));
        ASSERT_TRUE(nettest::Join(host, first, "Busy"));
        late.FindServers();
        ASSERT_TRUE(nettest::PumpUntil({&host, &first, &late}, [&] { return !late.GetServerList().empty(); }));
        late.StopFindingServers();

        std::vector<std::unique_ptr<RawPeer>> strangers;
        std::vector<std::string> strangerIps;
        int round = 0;
        auto pester = [&] {
            if (strangers.empty() || p.newAddresses) {
                strangers.clear();
                for (int i = 0; i < 14; ++i) {
                    // 127.a.<b + round>.<100 + i>: never the game's own peers.
                    const std::string ip = "127." + std::to_string(own.a) + "." +
                                           std::to_string((own.b + 1 + round) % 250 + 1) + "." +
                                           std::to_string(100 + i);
                    strangers.push_back(std::make_unique<RawPeer>(ip));
                    strangerIps.push_back(ip);
                }
                ++round;
            }
            for (auto& s : strangers) s->SendTo(own.Ip(1), own.gamePort, StrangersWord());
        };
        const unsigned frameMs = 16;
        int sinceWords = 0;
        bool sentOnce = false;
        auto frame = [&] {
            if (!sentOnce || (p.everyMs > 0 && sinceWords >= p.everyMs)) {
                pester();
                sentOnce = true;
                sinceWords = 0;
            }
            nettest::Pump({&host, &first, &late}, 1, frameMs);
            sinceWords += int(frameMs);
            for (unsigned i = 1; i <= 15; ++i) {
                const std::string ip = host.GetClientIP(i);
                if (host.GetSlotState(i).inUse) {
                    ASSERT_EQ(std::count(strangerIps.begin(), strangerIps.end(), ip), 0)
                        << "a stranger holds slot " << i;
                }
            }
        };
        for (int k = 0; k < 1000 / int(frameMs); ++k) frame();

        const std::uint32_t asked = FakeClock::now.load();
        ASSERT_TRUE(late.ConnectToServer("Busy"));
        while (FakeClock::now.load() - asked < 3000 && !(late.NetID() != 255 && nettest::Joined(host, late.NetID())))
            frame();
        ASSERT_NE(late.NetID(), 255) << "the real client never got a slot";
        EXPECT_LE(FakeClock::now.load() - asked, 1000u);
        EXPECT_EQ(host.NumClients(), 2);
        EXPECT_TRUE(nettest::Joined(host, first.NetID())) << "the player already in was never disturbed";
        for (NetEngine* e : {&host, &first, &late}) e->Disconnect();
    }
}

TEST_F(Handshake, AConnectedClientStopsSearchingAndAsksNoMore) {
    NetEngine client(net.Config(2));
    nettest::TestSeam seam;
    seam.record = true;
    ASSERT_TRUE(nettest::Join(server, client, "Proof"));  // searches, then connects
    EXPECT_FALSE(client.IsSearching());
    seam.ClearSent();
    nettest::Pump({&server, &client}, 120);  // two seconds of a match
    int queries = 0;
    for (const nettest::SentDatagram& d : seam.Sent()) queries += d.port == net.discoveryPort;
    EXPECT_EQ(queries, 0);
    // Back in the lobby it searches again.
    client.Disconnect();
    client.FindServers();
    nettest::Pump({&server, &client}, 20);
    EXPECT_TRUE(client.IsSearching());
    EXPECT_FALSE(client.GetServerList().empty());
}

// The game thread of one machine runs at one frame a second while its
// receiving side reads what arrives: neither end times the other out. Once
// the peer falls silent it is timed out as before.
TEST_F(Handshake, APeerWhoseDatagramsArriveIsNeverTimedOutHoweverSlowItsGame) {
    for (bool slowClient : {true, false}) {
        SCOPED_TRACE(slowClient ? "a slow client" : "a slow server");
        LoopbackNet own;
        NetEngine host(own.Config(1)), client(own.Config(2));
        int lostServer = 0;
        static int lostClients;
        lostClients = 0;
        host.SetOnKillClientCallBack([](char) { ++lostClients; });
        ASSERT_TRUE(host.HostServer("Slow"));
        ASSERT_TRUE(nettest::Join(host, client, "Slow"));
        NetEngine& slow = slowClient ? client : host;
        NetEngine& fast = slowClient ? host : client;
        // The fast one runs every 16 ms; the slow one reads every 16 ms (its
        // receive thread) but updates once a second.
        auto run = [&](int forMs) {
            for (int ms = 0; ms < forMs; ms += 16) {
                FakeClock::now.fetch_add(16);
                fast.DrainReceive();
                fast.Update(16);
                slow.DrainReceive();
                if (ms % 1008 == 0) slow.Update(1008);
                if (!client.IsClient()) ++lostServer;
            }
        };
        run(30000);
        EXPECT_EQ(lostServer, 0);
        EXPECT_EQ(lostClients, 0);
        EXPECT_TRUE(nettest::Joined(host, client.NetID()));
        // Silence, measured on the clock: dropped once the time-out has passed.
        nettest::TestSeam seam;
        seam.drop = [](const nettest::SentDatagram&) { return true; };
        run(7000);
        EXPECT_FALSE(client.IsClient());
        EXPECT_EQ(lostClients, 1);
    }
}

}  // namespace
