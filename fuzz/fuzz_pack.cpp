// Datagrams into joined links, as the peer that holds the session's keys
// could send them and as they stand from the peer's own address and port:
// the seal at the head of the datagram, then the pack behind it (its header,
// the message count, every message, the acknowledgements, ordering and
// resends, the messages run at once and on the next update). The first byte
// picks the way: bit 1 clear, to a real server from a client joined by hand;
// set, to a real client from a server made by hand (what a hostile server
// can send). Bit 0 clear: the rest is a pack, sealed with the session's
// keys; set: the rest goes as it stands.
#include <cstdint>
#include <memory>

#include "FuzzNet.h"
#include "framework/Game.h"
#include "framework/State.h"

using namespace Networking;

namespace {

// A real server and a client joined to it by hand.
struct ToServer {
    ToServer()
        : gamePort(fuzz::FreeUdpPort()),
          server(fuzz::LoopbackConfig(1, gamePort, fuzz::FreeUdpPort())),
          joiner(fuzz::LoopbackIp(2), fuzz::LoopbackIp(1), gamePort) {
        server.SetDebug(false);
        if (!server.HostServer("fuzz")) std::abort();
        if (!joiner.Join([&] { fuzz::Pump({&server}, 1); })) std::abort();
    }
    bool Joined() const {
        const auto slot = server.GetSlotState(joiner.id);
        return slot.inUse && !slot.connecting;
    }
    unsigned short gamePort;
    NetEngine server;
    nettest::HandJoiner joiner;
};

// A real client joined to a server made by hand.
struct ToClient {
    ToClient()
        : gamePort(fuzz::FreeUdpPort()),
          discoveryPort(fuzz::FreeUdpPort()),
          host(fuzz::LoopbackIp(3), gamePort, discoveryPort),
          client(Config()) {
        client.SetDebug(false);
        fuzz::FindHandServer(client, host);
        if (!client.ConnectToServer("fuzz")) std::abort();
        for (int i = 0; i < 400 && client.NetID() == 255; ++i) {
            host.Serve();
            fuzz::Pump({&client}, 1);
        }
        if (client.NetID() == 255) std::abort();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartNetworkTarget();
    static ToServer* s = new ToServer();
    static ToClient* c = new ToClient();
    if (size < 1 || size > MAX_DATAGRAM_BYTES + 1) return 0;
    const std::vector<unsigned char> rest(data + 1, data + size);
    const bool asItStands = (data[0] & 1) != 0;
    if (data[0] & 2) {
        if (asItStands)
            c->host.SendRaw(rest);
        else if (rest.size() <= MAX_PACK_BYTES)
            c->host.Send(rest);
        c->client.DrainReceive();
        c->client.Update(16);
        c->host.Drain();
        // A client dropped (a time-out, a message that ends it) is joined anew.
        if (!c->client.IsClient() || c->client.NetID() == 255) {
            delete c;
            c = new ToClient();
        }
    } else {
        if (asItStands)
            s->joiner.SendRaw(rest);
        else if (rest.size() <= MAX_PACK_BYTES)
            s->joiner.SendRaw(s->joiner.Sealed(rest));
        s->server.DrainReceive();
        s->server.Update(16);
        // What the server sent back is read and dropped, so no socket fills.
        while (!s->joiner.ReceiveRaw(0).empty()) {}
        if (!s->Joined()) {
            delete s;
            s = new ToServer();
        }
    }
    return 0;
}
