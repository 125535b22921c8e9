// A peer is its address and port, proven by its session's seal: datagrams
// forged with a peer's address, a changed tag or pack, an old datagram sent
// again, another session's seal, and a joiner's confirmation replayed from
// elsewhere are all dropped before anything in them runs or is passed on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "networking/MatchOfThree.h"
#include "networking/Messages.h"

using namespace Networking;
using namespace Networking::NetMessage;
using nettest::SentDatagram;

namespace {

// What each engine carried out, by message name (the link's own messages left out).
using Ran = std::map<std::string, int>;

class Forged : public gameworld::MatchOfThree {
protected:
    void SetUp() override {
        MatchOfThree::SetUp();
        Watch(server, onServer);
        Watch(a, onA);
        Watch(b, onB);
    }
    static void Watch(NetEngine& e, Ran& ran) {
        e.SetMessageObserver([&ran](const BaseNetMessage& m) {
            if (m.typeId <= MSG_SetScores::MSG_ID) ++ran[MessageName(m.typeId)];
        });
    }
    static void SendFrom(int handle, const sockaddr_in& to, const std::vector<unsigned char>& bytes) {
        RawSendTo(handle, to, reinterpret_cast<const char*>(bytes.data()), unsigned(bytes.size()), nullptr);
    }
    static sockaddr_in To(const SentDatagram& d) { return nettest::HandJoiner::Address(d.to, d.port); }
    // A copy of a datagram with one byte changed.
    static std::vector<unsigned char> Changed(std::vector<unsigned char> bytes, std::size_t at) {
        bytes.at(at) ^= 0x40;
        return bytes;
    }

    nettest::TestSeam seam;
    Ran onServer, onA, onB;
};

TEST_F(Forged, NoForgedDatagramRunsOrIsPassedOn) {
    const std::string serverIp = net.Ip(1), aIp = net.Ip(2);
    // Real datagrams, captured as they leave: client A's to the server and
    // the server's to A (unreliable packs, which the pack layer takes as
    // often as they come), and client B's to the server.
    MSG_BreakTerrain fromA, fromB;
    fromA.cell = D3DXVECTOR2(-9.0f, -9.0f);
    fromB.cell = D3DXVECTOR2(-8.0f, -8.0f);
    MSG_AnimateSpring fromServer("nowhere");
    seam.record = true;
    a.SendNetMessage(fromA, false);
    a.SendAllMessages();
    server.SendToClients(fromServer, false);
    server.SendAllMessages();
    b.SendNetMessage(fromB, false);
    b.SendAllMessages();
    seam.record = false;
    std::vector<SentDatagram> toServer, toA;
    for (const SentDatagram& d : seam.Sent()) {
        if (d.to == serverIp && d.port == net.gamePort) toServer.push_back(d);
        if (d.to == aIp) toA.push_back(d);
    }
    ASSERT_EQ(toServer.size(), 2u);
    ASSERT_EQ(toA.size(), 1u);
    const SentDatagram aSent = toServer[0], bSent = toServer[1], serverSent = toA[0];
    Settle();
    ASSERT_EQ(onServer["MSG_BreakTerrain"], 2);
    ASSERT_EQ(onB["MSG_BreakTerrain"], 1) << "A's was relayed to B";
    ASSERT_EQ(onA["MSG_AnimateSpring"], 1);

    // Client A again while it still plays: a session the test joined by hand
    // on a fourth address, whose confirmation is kept.
    nettest::HandJoiner fourth(net.Ip(4), serverIp, net.gamePort);
    ASSERT_TRUE(fourth.Join([&] { Settle(); }));
    const std::vector<unsigned char> confirmation = fourth.Confirmation();  // the same cookie and key, sealed anew
    nettest::RawPeer aOtherPort(aIp), serverOtherPort(serverIp), elsewhere(net.Ip(9)), fourthOtherPort(net.Ip(4));
    Settle();

    const sockaddr_in serverAt = To(aSent), aAt = To(serverSent);
    struct Row {
        const char* what;
        std::function<void()> send;
    };
    const std::vector<Row> rows = {
        {"A's datagram from A's address on another port", [&] { SendFrom(aOtherPort.fd, serverAt, aSent.bytes); }},
        {"A's datagram with a byte of its tag changed, from A's own address and port",
         [&] { SendFrom(aSent.handle, serverAt, Changed(aSent.bytes, 6)); }},
        {"A's datagram with a byte of its pack changed, from A's own address and port",
         [&] { SendFrom(aSent.handle, serverAt, Changed(aSent.bytes, aSent.bytes.size() - 2)); }},
        {"A's datagram again (a replay), from A's own address and port",
         [&] { SendFrom(aSent.handle, serverAt, aSent.bytes); }},
        {"B's datagram (another session's seal) from A's own address and port",
         [&] { SendFrom(aSent.handle, serverAt, bSent.bytes); }},
        {"A's datagram without its seal, from A's own address and port",
         [&] {
             SendFrom(aSent.handle, serverAt,
                      std::vector<unsigned char>(aSent.bytes.begin() + SEAL_BYTES, aSent.bytes.end()));
         }},
        {"the server's datagram to A from the server's address on another port",
         [&] { SendFrom(serverOtherPort.fd, aAt, serverSent.bytes); }},
        {"the server's datagram to A with a byte of its tag changed, from the server's own port",
         [&] { SendFrom(serverSent.handle, aAt, Changed(serverSent.bytes, 10)); }},
        {"the server's datagram to A again (a replay), from the server's own port",
         [&] { SendFrom(serverSent.handle, aAt, serverSent.bytes); }},
        {"a joiner's confirmation replayed from another address",
         [&] { SendFrom(elsewhere.fd, serverAt, confirmation); }},
        {"a joiner's confirmation replayed from its address on another port",
         [&] { SendFrom(fourthOtherPort.fd, serverAt, confirmation); }},
    };
    const std::uint64_t refusedBefore = server.DatagramsRefused() + a.DatagramsRefused();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Ran wasServer = onServer, wasA = onA, wasB = onB;
        const unsigned clients = server.NumClients();
        row.send();
        Settle();
        EXPECT_EQ(onServer, wasServer) << "carried out on the server";
        EXPECT_EQ(onA, wasA) << "carried out on A";
        EXPECT_EQ(onB, wasB) << "passed on to B";
        EXPECT_EQ(server.NumClients(), clients) << "a slot was made or lost";
        EXPECT_TRUE(nettest::Joined(server, a.NetID()));
        EXPECT_TRUE(a.IsClient());
    }
    EXPECT_EQ(server.DatagramsRefused() + a.DatagramsRefused(), refusedBefore + rows.size());
    // The real peers go on as before.
    MSG_BreakTerrain again;
    again.cell = D3DXVECTOR2(-7.0f, -7.0f);
    a.SendNetMessage(again, false);
    Settle();
    EXPECT_EQ(onServer["MSG_BreakTerrain"], 3);
    EXPECT_EQ(onB["MSG_BreakTerrain"], 2);
}

}  // namespace
