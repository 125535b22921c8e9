#pragma once
// A server on a loopback address of the process's own, with a client joined
// through the real handshake, for the targets that feed it datagrams.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "networking/HandJoiner.h"
#include "networking/NetEngine.h"
#include "support/FreeUdpPort.h"

namespace fuzz {

using testsupport::FreeUdpPort;

inline sockaddr_in SocketAddress(const std::string& ip, unsigned short port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr(ip.c_str());
    return a;
}

// A datagram socket of the target's own on a loopback address.
struct RawPeer {
    explicit RawPeer(const std::string& ip, unsigned short port = 0) {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a = SocketAddress(ip, port);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~RawPeer() { ::close(fd); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    void SendTo(const sockaddr_in& to, const void* bytes, std::size_t size) const {
        ::sendto(fd, bytes, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    // One waiting datagram (none: -1), without blocking.
    long Receive(std::vector<unsigned char>& into, sockaddr_in& from) const {
        into.resize(2048);
        socklen_t len = sizeof from;
        long n = ::recvfrom(fd, into.data(), into.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
        into.resize(n > 0 ? std::size_t(n) : 0);
        return n;
    }
    int fd;
};

inline Networking::NetConfig LoopbackConfig(int host, unsigned short gamePort, unsigned short discoveryPort) {
    Networking::NetConfig c;
    c.gamePort = gamePort;
    c.discoveryPort = discoveryPort;
    c.discoveryTarget = LoopbackIp(1);
    c.ownAddress = LoopbackIp(host);
    c.receiveThread = false;
    return c;
}

// A server made by hand on the server's address and ports, for the targets
// that feed a client what its server sends: it answers the client's search,
// offers a slot with a key pair of its own, takes the client's confirmation
// and accepts it, and then seals whatever packs a target gives it.
class HandServer {
public:
    HandServer(const std::string& ip, unsigned short gamePort, unsigned short discoveryPort)
        : game(ip, gamePort), discovery(ip, discoveryPort), keys(Networking::KeyPair::Make()) {
        cookie.fill(0x5C);
    }
    // Answers a discovery query with the name (none waiting: false).
    bool AnswerQuery(const std::string& name) {
        std::vector<unsigned char> query;
        sockaddr_in from{};
        if (discovery.Receive(query, from) != 8) return false;
        std::vector<unsigned char> reply{0xF2, 0x83, 0x3C, 0xF0, 0x0D, 0x7C, 0xC3, 0x0F};
        reply.insert(reply.end(), name.begin(), name.end());
        reply.push_back(0);
        discovery.SendTo(from, reply.data(), reply.size());
        return true;
    }
    // Reads what the client sent: a connection word gets the offer (unless
    // `offer` is false: then only the client's address is noted), a
    // confirmation is taken (the session's keys) and accepted. True once the
    // client has been accepted.
    bool Serve(bool offer = true) {
        std::vector<unsigned char> d;
        sockaddr_in from{};
        while (game.Receive(d, from) >= 0) {
            Networking::LinkKey joinerKey;
            if (Networking::ReadConnectWord(d.data(), int(d.size()), joinerKey)) {
                client = from;
                if (!offer) continue;
                Networking::PrivateNetMessage::PMSG_Offer answer(keys.publicKey, cookie);
                SendRaw(nettest::PackOf({&answer}, false));
                continue;
            }
            if (d.size() > 2) heard = true;
            if (!accepted && d.size() > Networking::SEAL_BYTES) {
                auto messages = nettest::ReadPack(d.data() + Networking::SEAL_BYTES, d.size() - Networking::SEAL_BYTES);
                if (!messages.empty() &&
                    messages[0]->typeId == Networking::PrivateNetMessage::PMSG_ConfirmConnect::MSG_ID) {
                    const auto& confirm =
                        static_cast<const Networking::PrivateNetMessage::PMSG_ConfirmConnect&>(*messages[0]);
                    Networking::SessionKeys session;
                    if (Networking::ServerSessionKeys(keys, confirm.key.value, session)) {
                        seal.SetKeys(session);
                        if (seal.Open(d.data(), unsigned(d.size()))) {
                            Networking::PrivateNetMessage::PMSG_SetClientID welcome(1);
                            Networking::PrivateNetMessage::PMSG_Ack ack(0);
                            Send(nettest::PackOf({&welcome}, true, 0));
                            Send(nettest::PackOf({&ack}, false, 0, true));
                            accepted = true;
                        }
                    }
                }
                nettest::FreeAll(messages);
            }
        }
        return accepted;
    }
    void SendRaw(const std::vector<unsigned char>& bytes) const { game.SendTo(client, bytes.data(), bytes.size()); }
    void Send(const std::vector<unsigned char>& pack) {
        std::vector<unsigned char> datagram(Networking::SEAL_BYTES + pack.size());
        datagram.resize(seal.Close(pack.data(), unsigned(pack.size()), datagram.data()));
        SendRaw(datagram);
    }
    void Drain() {
        std::vector<unsigned char> d;
        sockaddr_in from{};
        while (game.Receive(d, from) >= 0) {}
    }

    RawPeer game, discovery;
    Networking::KeyPair keys;
    Networking::Cookie cookie{};
    Networking::LinkSeal seal;
    sockaddr_in client{};
    bool accepted = false;
    bool heard = false;  // the client sent more than its words
};

inline void Pump(const std::vector<Networking::NetEngine*>& engines, int frames) {
    for (int f = 0; f < frames; ++f)
        for (auto* e : engines) {
            e->DrainReceive();
            e->Update(16);
        }
}

// A client finds the server made by hand, named "fuzz", and stops searching.
inline void FindHandServer(Networking::NetEngine& client, HandServer& host) {
    client.FindServers();
    for (int i = 0; i < 400 && client.GetServerList().empty(); ++i) {
        Pump({&client}, 1);
        host.AnswerQuery("fuzz");
    }
    client.StopFindingServers();
}

}  // namespace fuzz
