// The handshake's datagrams: what a stranger sends a server, and what a
// joining client hears from its server's address. The first byte picks the
// way: 0, to the server from a stranger, as it stands (connection words,
// confirmations of any shape, packs of any kind); 1, to the server from a
// stranger that took an offer: its confirmation with its address's cookie
// and a fresh key, sealed with the keys they agree, and the input after it
// in the same pack as further messages (a slot, or the refusal of a full
// game, and the rest read as the slot's); 2, to a client that asked to join,
// from its server's address and port, as it stands (offers of any shape).
#include <cstdint>
#include <memory>

#include "FuzzNet.h"
#include "framework/Game.h"
#include "framework/State.h"

using namespace Networking;

namespace {

struct Server {
    Server() : gamePort(fuzz::FreeUdpPort()), server(fuzz::LoopbackConfig(1, gamePort, fuzz::FreeUdpPort())) {
        server.SetDebug(false);
        if (!server.HostServer("fuzz")) std::abort();
    }
    unsigned short gamePort;
    NetEngine server;
};

// A client that has asked to join a server made by hand, which never offers:
// what reaches it from there is the input.
struct Joining {
    Joining()
        : gamePort(fuzz::FreeUdpPort()),
          discoveryPort(fuzz::FreeUdpPort()),
          host(fuzz::LoopbackIp(3), gamePort, discoveryPort),
          client(Config()) {
        client.SetDebug(false);
        fuzz::FindHandServer(client, host);
        Ask();
    }
    void Ask() {
        client.Disconnect();
        host.heard = false;
        if (!client.ConnectToServer("fuzz")) std::abort();
        host.Serve(false);  // the client's word: its address
    }
    NetConfig Config() const {
        NetConfig c = fuzz::LoopbackConfig(4, gamePort, discoveryPort);
        c.discoveryTarget = fuzz::LoopbackIp(3);
        return c;
    }
    unsigned short gamePort, discoveryPort;
    fuzz::HandServer host;
    NetEngine client;
};

// A confirmation of the offer the stranger took, with `more` as the pack's
// further messages (count: how many the pack says it holds after it).
std::vector<unsigned char> Confirmation(nettest::HandJoiner& stranger, unsigned count, const unsigned char* more,
                                        std::size_t size) {
    PrivateNetMessage::PMSG_ConfirmConnect confirm(stranger.cookie, stranger.keys.publicKey);
    std::vector<unsigned char> pack(MAX_PACK_BYTES, 0);
    pack[0] = static_cast<unsigned char>(1 + count);
    BitWriter out(pack.data() + 2);
    out.Write(1, 1);
    out.Write(0, 16);
    confirm.Serialize(out);
    const std::size_t room = MAX_PACK_BYTES - 2 - out.Position() / 8 - 1;
    out.WriteBytes(more, size < room ? size : room);
    pack.resize(2 + out.Position() / 8 + 1);
    return stranger.Sealed(pack);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartNetworkTarget();
    static Server* s = new Server();
    static Joining* j = new Joining();
    if (size < 1 || size > MAX_DATAGRAM_BYTES + 1) return 0;
    const std::vector<unsigned char> rest(data + 1, data + size);
    switch (data[0] % 3) {
        case 0: {
            nettest::HandJoiner stranger(fuzz::LoopbackIp(9), fuzz::LoopbackIp(1), s->gamePort);
            stranger.SendRaw(rest);
            fuzz::Pump({&s->server}, 1);
            break;
        }
        case 1: {
            // A fresh joiner each time: a key the server has admitted is not taken again.
            nettest::HandJoiner stranger(fuzz::LoopbackIp(10), fuzz::LoopbackIp(1), s->gamePort);
            stranger.Word();
            fuzz::Pump({&s->server}, 1);
            if (!stranger.TakeOffer(50, 4)) std::abort();
            // The input's first byte: how many messages the pack says follow; the rest: their bytes.
            const unsigned count = rest.empty() ? 0u : rest[0] % 4u;
            stranger.SendRaw(Confirmation(stranger, count, rest.data() + (rest.empty() ? 0 : 1),
                                          rest.empty() ? 0 : rest.size() - 1));
            fuzz::Pump({&s->server}, 1);
            // A full server now and then starts afresh, so that slots are given as well as refused.
            if (s->server.NumClients() >= 15 || s->server.GetClientList().size() > 15) {
                delete s;
                s = new Server();
            }
            break;
        }
        default: {
            j->host.SendRaw(rest);
            fuzz::Pump({&j->client}, 1);
            j->host.Serve(false);
            // An offer it took (it confirmed), or a time-out: it asks again.
            if (j->host.heard || !j->client.IsClient()) j->Ask();
            break;
        }
    }
    return 0;
}
