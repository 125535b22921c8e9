// The handshake under abuse by senders that receive at their own address: a
// joined-or-not peer buys at most one key exchange a cookie window however it
// confirms, and one machine a few dozen however many ports it asks from, so
// none keeps a joiner out; forged offers that reach a joiner before the
// server's end no join; a captured confirmation replayed from the joiner's own
// address and port never seats it twice; and no answer to a stranger is larger
// than what it sent, so a forged source gains nothing by asking in another's
// name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "networking/Admission.h"
#include "networking/Messages.h"
#include "networking/NetTestSupport.h"
#include "support/FakeClock.h"

using namespace Networking;
using namespace Networking::NetMessage;
using namespace Networking::PrivateNetMessage;
using nettest::HandJoiner;
using nettest::LoopbackNet;

namespace {

// The cookie window is half the time-out.
constexpr std::uint32_t kWindowMs = 2000;

// Moves the injected clock to just after the start of the next cookie window.
void ToNextWindow() { FakeClock::now.store((FakeClock::now.load() / kWindowMs + 1) * kWindowMs + 1); }

LinkKey RandomBytesKey(std::mt19937& random) {
    LinkKey key;
    for (auto& k : key) k = static_cast<unsigned char>(random());
    return key;
}

// A confirmation with the cookie and key given, behind a made-up seal.
std::vector<unsigned char> UnsealedConfirmation(std::mt19937& random, const Cookie& cookie, const LinkKey& key) {
    PMSG_ConfirmConnect confirm(cookie, key);
    std::vector<unsigned char> datagram(SEAL_BYTES);
    for (auto& b : datagram) b = static_cast<unsigned char>(random());
    const std::vector<unsigned char> pack = nettest::PackOf({&confirm}, true, 0);
    datagram.insert(datagram.end(), pack.begin(), pack.end());
    return datagram;
}

// Ports of one address, each asking with a key of its own in every window,
// then confirming with that key and the cookie it was offered under a
// made-up seal: every confirmation passes the cookie, none is seated.
class PortFlood {
public:
    PortFlood(const LoopbackNet& net, int host, int ports) {
        for (int i = 0; i < ports; ++i)
            senders.push_back(std::make_unique<HandJoiner>(net.Ip(host), net.Ip(1), net.gamePort));
    }
    bool Opened() const {
        return std::all_of(senders.begin(), senders.end(), [](const auto& s) { return s->fd >= 0; });
    }
    // One confirmation from each port that holds an offer of this window or
    // the last; in a window it has not asked in yet, every port asks first.
    void Confirm(NetEngine& server, std::mt19937& random) {
        const std::uint32_t window = FakeClock::now.load() / kWindowMs;
        if (window != asked) Ask(server, window);
        for (std::size_t i = 0; i < senders.size(); ++i) {
            HandJoiner& s = *senders[i];
            s.SendRaw(UnsealedConfirmation(random, s.cookie, s.keys.publicKey));
            if (i % kBatch == kBatch - 1) server.DrainReceive();  // within the server's receive buffer
        }
        server.DrainReceive();
    }

private:
    static constexpr std::size_t kBatch = 100;
    void Ask(NetEngine& server, std::uint32_t window) {
        asked = window;
        for (std::size_t first = 0; first < senders.size(); first += kBatch) {
            const std::size_t end = std::min(senders.size(), first + kBatch);
            for (std::size_t i = first; i < end; ++i) {
                senders[i]->keys = KeyPair::Make();
                senders[i]->Word();
            }
            server.DrainReceive();
            for (std::size_t i = first; i < end; ++i) senders[i]->TakeOffer(5, 1);
        }
    }
    std::vector<std::unique_ptr<HandJoiner>> senders;
    std::uint32_t asked = 0;
};

struct HandshakeAbuse : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(server.HostServer("Abused")); }
    void Run(int frames = 1) { nettest::Pump({&server}, frames); }

    FakeClock clock;
    LoopbackNet net;
    NetEngine server{net.Config(1)};
};

// However a sender at one address and port confirms in a cookie window, the
// host agrees at most one key with it there, and with one address at most a
// few dozen however many ports it confirms from (counted where the host
// agrees keys, not timed); every confirmation costs it only a keyed hash
// after that, and a joiner elsewhere is seated in that very window.
TEST_F(HandshakeAbuse, OneSenderBuysFewKeyExchangesACookieWindowAndKeepsNoPlayerOut) {
    std::mt19937 random(5);
    HandJoiner sender(net.Ip(9), net.Ip(1), net.gamePort);
    // Two thousand ports of one machine fill the table of keys agreed twice
    // over, unless what one address holds of it is bounded.
    PortFlood flood(net, 8, 2000);
    ASSERT_TRUE(flood.Opened());
    struct Way {
        const char* what;
        std::uint64_t most;             // key exchanges it may buy in a window
        std::function<void()> confirm;  // one confirmation (from each of its ports), by this way
    };
    const std::vector<Way> ways = {
        {"the cookie it was offered, with a random key each time", 1,
         [&] { sender.SendRaw(UnsealedConfirmation(random, sender.cookie, RandomBytesKey(random))); }},
        {"the cookie and key it was offered, each time under a broken seal", 1,
         [&] { sender.SendRaw(UnsealedConfirmation(random, sender.cookie, sender.keys.publicKey)); }},
        {"a fresh key pair each time, with a cookie asked for that key and a true seal", 1,
         [&] {
             sender.keys = KeyPair::Make();
             FakeClock::now.fetch_add(101);  // past the quiet after an offer
             sender.Word();
             Run();
             if (sender.TakeOffer(50, 4)) sender.SendRaw(sender.Confirmation());
         }},
        {"a key of low order, which agrees no keys, asked for and confirmed each time", 1,
         [&] {
             if (sender.keys.publicKey != LinkKey{}) {
                 sender.keys.publicKey = LinkKey{};
                 FakeClock::now.fetch_add(101);
                 sender.Word();
                 Run();
                 sender.TakeOffer(50, 4);
             }
             sender.SendRaw(UnsealedConfirmation(random, sender.cookie, sender.keys.publicKey));
         }},
        {"two thousand ports of one address, each with a key and cookie of its own, under a broken seal",
         Admission::PLACES_PER_ADDRESS, [&] { flood.Confirm(server, random); }},
    };
    int host = 20;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ToNextWindow();
        sender.Word();
        Run();
        ASSERT_TRUE(sender.TakeOffer());
        std::uint32_t window = FakeClock::now.load() / kWindowMs;
        const std::uint64_t before = server.KeyExchanges();
        for (int i = 0; i < 15; ++i) {
            way.confirm();
            server.DrainReceive();
        }
        ASSERT_EQ(FakeClock::now.load() / kWindowMs, window) << "the way left its window";
        EXPECT_LE(server.KeyExchanges() - before, way.most);
        // The next window buys no more.
        ToNextWindow();
        window = FakeClock::now.load() / kWindowMs;
        sender.keys = KeyPair::Make();
        sender.Word();
        Run();
        ASSERT_TRUE(sender.TakeOffer());
        const std::uint64_t next = server.KeyExchanges();
        for (int i = 0; i < 5; ++i) {
            way.confirm();
            server.DrainReceive();
        }
        EXPECT_LE(server.KeyExchanges() - next, way.most);
        // None of that keeps a player out: a joiner elsewhere is agreed with
        // and seated while the way's keys of this window are held.
        HandJoiner player(net.Ip(host++), net.Ip(1), net.gamePort);
        EXPECT_TRUE(player.Join([&] { Run(); }, 40));
        ASSERT_EQ(FakeClock::now.load() / kWindowMs, window) << "the join left the way's window";
    }
}

// Offers sent in the server's name (from its own address and port) that
// reach a joiner just before each of the server's own: the joiner tries the
// offers it hears and joins.
TEST_F(HandshakeAbuse, ForgedOffersThatArriveFirstEndNoJoin) {
    std::mt19937 random(11);
    struct Forger {
        const char* what;
        bool everyOffer;  // before each of the server's offers, or only its first
        int count;        // forged offers each time
        bool serverKey;   // with the server's own key (and a made-up cookie)
        bool sameKey;     // the same forged key each time
    };
    const std::vector<Forger> forgers = {
        {"one offer with another key, before the server's first", false, 1, false, false},
        {"an offer with a fresh key before each of the server's", true, 1, false, false},
        {"the same forged key before each of the server's", true, 1, false, true},
        {"three offers with fresh keys before each of the server's", true, 3, false, false},
        {"the server's key with a made-up cookie before each of the server's", true, 1, true, false},
    };
    for (const Forger& f : forgers) {
        SCOPED_TRACE(f.what);
        LoopbackNet own;
        NetEngine host(own.Config(1)), client(own.Config(2));
        ASSERT_TRUE(host.HostServer("Forged"));
        client.FindServers();
        ASSERT_TRUE(nettest::PumpUntil({&host, &client}, [&] { return !client.GetServerList().empty(); }));
        client.StopFindingServers();

        const LinkKey fixedKey = KeyPair::Make().publicKey;
        int forged = 0, offers = 0;
        nettest::TestSeam seam;
        seam.before = [&](const nettest::SentDatagram& d) {
            if (d.to != own.Ip(2)) return;
            auto messages = nettest::ReadPack(d.bytes.data(), d.bytes.size());
            const bool offer = messages.size() == 1 && messages[0]->typeId == PMSG_Offer::MSG_ID;
            LinkKey realKey{};
            if (offer) realKey = static_cast<const PMSG_Offer&>(*messages[0]).key.value;
            nettest::FreeAll(messages);
            if (!offer || (!f.everyOffer && offers > 0)) return;
            ++offers;
            for (int k = 0; k < f.count; ++k) {
                Cookie cookie;
                for (auto& c : cookie) c = static_cast<unsigned char>(random());
                const LinkKey key = f.serverKey ? realKey : f.sameKey ? fixedKey : KeyPair::Make().publicKey;
                PMSG_Offer fake(key, cookie);
                const std::vector<unsigned char> bytes = nettest::PackOf({&fake}, false);
                RawSendTo(d.handle, HandJoiner::Address(d.to, d.port), reinterpret_cast<const char*>(bytes.data()),
                          unsigned(bytes.size()), nullptr);
                ++forged;
            }
        };
        const std::uint32_t asked = FakeClock::now.load();
        ASSERT_TRUE(client.ConnectToServer("Forged"));
        const bool joined = nettest::PumpUntil(
            {&host, &client}, [&] { return client.NetID() != 255 && nettest::Joined(host, client.NetID()); }, 250);
        EXPECT_TRUE(joined) << "no slot after " << forged << " forged offers";
        EXPECT_GT(forged, 0);
        EXPECT_LE(FakeClock::now.load() - asked, 2000u);
        EXPECT_EQ(host.NumClients(), 1);
        // And the link is the server's: a message goes both ways.
        int heard = 0;
        host.SetMessageObserver([&](const BaseNetMessage& m) { heard += m.typeId == MSG_Sync::MSG_ID; });
        MSG_Sync sync("proven");
        client.SendNetMessage(sync, true);
        nettest::Pump({&host, &client}, 3);
        EXPECT_EQ(heard, 1);
        host.Disconnect();
        client.Disconnect();
    }
}

// A joiner's confirmation, captured and sent again from the joiner's own
// address and port while its cookie still holds, after a crowd of other keys
// has been admitted from one address meanwhile: the joiner keeps its slot,
// nothing is seated for the copy.
TEST_F(HandshakeAbuse, ACapturedConfirmationNeverSeatsTwice) {
    static std::vector<int> dropped;
    dropped.clear();
    server.SetOnKillClientCallBack([](char id) { dropped.push_back(id); });
    ToNextWindow();
    HandJoiner victim(net.Ip(2), net.Ip(1), net.gamePort);
    victim.Word();
    Run();
    ASSERT_TRUE(victim.TakeOffer());
    const std::vector<unsigned char> captured = victim.Confirmation();
    victim.SendRaw(captured);
    for (int i = 0; i < 10 && victim.id == 0; ++i) {
        Run();
        auto read = victim.Read(20);
        nettest::FreeAll(read);
    }
    ASSERT_NE(victim.id, 0u);
    const unsigned victimId = victim.id;
    const std::uint32_t confirmedAt = FakeClock::now.load();

    // Eight sockets of one address join again and again with new keys, each
    // after the quiet that follows an offer, for as long as the cookie lives.
    std::vector<std::unique_ptr<HandJoiner>> crowd;
    for (int i = 0; i < 8; ++i) crowd.push_back(std::make_unique<HandJoiner>(net.Ip(7), net.Ip(1), net.gamePort));
    int admitted = 0;
    for (int turn = 0; FakeClock::now.load() - confirmedAt < 2 * kWindowMs - 300; ++turn) {
        HandJoiner& j = *crowd[std::size_t(turn) % crowd.size()];
        j.keys = KeyPair::Make();
        j.id = 0;
        while (!j.ReceiveRaw(0).empty()) {}  // what its last session still gets (resends, pings)
        j.Word();
        Run();
        if (!j.TakeOffer(20, 40)) continue;
        j.SendRaw(j.Confirmation());
        Run();
        auto read = j.Read(5);
        nettest::FreeAll(read);
        admitted += j.id != 0;
        // The victim stays heard meanwhile.
        if (turn % 20 == 0) {
            victim.SendRaw(victim.Sealed(nettest::PackOf({}, false)));
            Run();
        }
    }
    std::printf("figure: %d keys admitted from one address while the captured confirmation's cookie lived\n", admitted);

    // The copy from the victim's own address and port.
    const std::uint64_t refused = server.DatagramsRefused();
    victim.SendRaw(captured);
    Run(2);
    EXPECT_EQ(server.DatagramsRefused(), refused + 1);
    EXPECT_TRUE(nettest::Joined(server, victimId));
    EXPECT_EQ(std::count(dropped.begin(), dropped.end(), int(victimId)), 0) << "the victim's slot was taken";
    // The victim's session goes on in its slot.
    std::vector<std::string> ran;
    server.SetMessageObserver([&](const BaseNetMessage& m) { ran.push_back(MessageName(m.typeId)); });
    MSG_Sync sync("still here");
    victim.SendRaw(victim.Sealed(nettest::PackOf({&sync}, true, 1)));
    Run(2);
    EXPECT_EQ(ran, std::vector<std::string>{"MSG_Sync"});
    EXPECT_EQ(server.GetClientIP(victimId), net.Ip(2));
}

// What a stranger sends and every answer it gets, on one address with many
// ports (as a forged source would rotate them): no answer is larger than the
// datagram that asked for it.
TEST(HandshakeAnswers, NoAnswerToAStrangerIsLargerThanWhatItSent) {
    FakeClock clock;
    LoopbackNet net;
    NetConfig config = net.Config(1);
    config.maxClients = 1;  // one joiner fills it: the next is told it is full
    NetEngine server(config);
    ASSERT_TRUE(server.HostServer("Small"));
    HandJoiner first(net.Ip(2), net.Ip(1), net.gamePort);
    ASSERT_TRUE(first.Join([&] { nettest::Pump({&server}, 1); }));

    nettest::TestSeam seam;
    seam.record = true;
    struct Ask {
        const char* what;
        std::function<std::vector<unsigned char>(HandJoiner&)> bytes;  // what the stranger sends
        bool answered;                                                 // whether anything comes back
    };
    const std::vector<Ask> asks = {
        {"the connection word as a joiner sends it", [](HandJoiner& j) { return HandJoiner::WordOf(j.keys.publicKey); },
         true},
        {"the bare two-byte word",
         [](HandJoiner&) {
             return std::vector<unsigned char>{0x7F, 0xF0};
         },
         false},
        {"the word with its key but cut short",
         [](HandJoiner& j) {
             std::vector<unsigned char> w = HandJoiner::WordOf(j.keys.publicKey);
             w.resize(2 + LINK_KEY_BYTES);
             return w;
         },
         false},
        {"a proven confirmation at a full game",
         [&](HandJoiner& j) {
             j.Word();
             nettest::Pump({&server}, 1);
             j.TakeOffer();
             return j.Confirmation();
         },
         true},
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.what);
        int answered = 0;
        // Fifty ports of one address: the table of addresses lately offered is no help here.
        for (int port = 0; port < 50; ++port) {
            HandJoiner stranger(net.Ip(9), net.Ip(1), net.gamePort);
            const std::vector<unsigned char> sent = ask.bytes(stranger);
            seam.ClearSent();
            stranger.SendRaw(sent);
            nettest::Pump({&server}, 1);
            for (const nettest::SentDatagram& d : seam.Sent()) {
                if (d.to != net.Ip(9) || d.port != stranger.Port()) continue;
                ++answered;
                EXPECT_LE(d.bytes.size(), sent.size())
                    << "an answer of " << d.bytes.size() << " bytes to " << sent.size();
            }
        }
        if (ask.answered)
            EXPECT_GT(answered, 0);
        else
            EXPECT_EQ(answered, 0);
    }
}

}  // namespace
