#pragma once
// A joiner made by hand, for tests and fuzz targets that must speak to a real
// server as a client does, or as an attacker would: a socket of its own on a
// loopback address, a key pair of its own, and each step of the handshake
// (the connection word, the offer, the confirmation) taken one at a time;
// then any pack, sealed with the session's keys or not. Everything stays on
// 127.0.0.0/8.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "networking/LinkSeal.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"

namespace nettest {

// A pack as the engine writes it: the count, the reliable bit and either the
// sequence number or the immediate bit, the messages, and the byte in progress.
inline std::vector<unsigned char> PackOf(const std::vector<const Networking::BaseNetMessage*>& messages, bool reliable,
                                         std::uint16_t sequence = 0, bool immediate = false) {
    std::vector<unsigned char> data(Networking::MAX_PACK_BYTES, 0);
    data[0] = static_cast<unsigned char>(messages.size() & 0xFF);
    data[1] = static_cast<unsigned char>(messages.size() >> 8);
    Networking::BitWriter out(data.data() + 2);
    out.Write(reliable ? 1 : 0, 1);
    if (reliable)
        out.Write(sequence, 16);
    else
        out.Write(immediate ? 1 : 0, 1);
    for (const auto* m : messages) m->Serialize(out);
    data.resize(2 + std::size_t(out.Position() / 8) + 1);
    return data;
}

// Every message of a pack (none when it does not read whole); the caller frees them.
inline std::vector<Networking::BaseNetMessage*> ReadPack(const unsigned char* data, std::size_t length) {
    std::vector<Networking::BaseNetMessage*> out;
    if (length < 3) return out;
    const unsigned count = unsigned(data[0]) | unsigned(data[1]) << 8;
    Networking::BitReader in(data + 2, length - 2);
    const bool reliable = in.Read(1) != 0;
    in.Read(reliable ? 16 : 1);
    const auto& factories = Networking::MessageFactoryTable();
    for (unsigned i = 0; i < count; ++i) {
        const std::uint32_t id = in.Peek(Networking::BaseNetMessage::ID_BITS);
        if (in.Failed() || id >= factories.size()) break;
        Networking::BaseNetMessage* m = factories[id]();
        if (!m->Deserialize(in)) {
            delete m;
            break;
        }
        out.push_back(m);
    }
    return out;
}

inline void FreeAll(std::vector<Networking::BaseNetMessage*>& messages) {
    for (auto* m : messages) {
        m->Free();
        delete m;
    }
    messages.clear();
}

// One datagram that has arrived on a socket (waiting at most waitMs of real
// time); empty when none.
inline std::vector<unsigned char> ReceiveOn(int fd, int waitMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return {};
    std::vector<unsigned char> bytes(2048);
    const long n = ::recv(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(n > 0 ? std::size_t(n) : 0);
    return bytes;
}

class HandJoiner {
public:
    // A socket on ip (port 0: one the system picks) that speaks to the server at serverIp:serverPort.
    HandJoiner(const std::string& ip, const std::string& serverIp, unsigned short serverPort, unsigned short port = 0)
        : server(Address(serverIp, serverPort)), keys(Networking::KeyPair::Make()) {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a = Address(ip, port);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~HandJoiner() { ::close(fd); }
    HandJoiner(const HandJoiner&) = delete;
    HandJoiner& operator=(const HandJoiner&) = delete;

    unsigned short Port() const {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        return ntohs(a.sin_port);
    }

    void SendRaw(const std::vector<unsigned char>& bytes) const { SendRawTo(server, bytes); }
    void SendRawTo(const sockaddr_in& to, const std::vector<unsigned char>& bytes) const {
        ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    std::vector<unsigned char> ReceiveRaw(int waitMs = 0) const { return ReceiveOn(fd, waitMs); }

    // The connection word, padded, with this joiner's key.
    void Word() const { SendRaw(WordOf(keys.publicKey)); }
    static std::vector<unsigned char> WordOf(const Networking::LinkKey& key) {
        const Networking::ConnectWord word = Networking::MakeConnectWord(key);
        return std::vector<unsigned char>(word.begin(), word.end());
    }

    // Reads what has arrived until an offer is among it (each read waiting at
    // most waitMs of real time); takes its key and cookie and agrees the
    // session's keys. False when none came.
    bool TakeOffer(int waitMs = 200, int reads = 20) {
        for (int i = 0; i < reads; ++i) {
            std::vector<unsigned char> d = ReceiveRaw(waitMs);
            if (d.empty()) continue;
            auto messages = ReadPack(d.data(), d.size());
            bool got = false;
            if (messages.size() == 1 && messages[0]->typeId == Networking::PrivateNetMessage::PMSG_Offer::MSG_ID) {
                const auto& offer = static_cast<const Networking::PrivateNetMessage::PMSG_Offer&>(*messages[0]);
                serverKey = offer.key.value;
                cookie = offer.cookie.value;
                Networking::SessionKeys session;
                got = Networking::ClientSessionKeys(keys, serverKey, session);
                if (got) seal.SetKeys(session);
            }
            FreeAll(messages);
            if (got) return true;
        }
        return false;
    }

    // A pack sealed with this joiner's session.
    std::vector<unsigned char> Sealed(const std::vector<unsigned char>& pack) {
        std::vector<unsigned char> datagram(Networking::SEAL_BYTES + pack.size());
        datagram.resize(seal.Close(pack.data(), unsigned(pack.size()), datagram.data()));
        return datagram;
    }
    // The confirmation of the offer taken: a sealed reliable pack numbered
    // `sequence` whose first message is the confirmation, then `more`.
    std::vector<unsigned char> Confirmation(std::vector<const Networking::BaseNetMessage*> more = {},
                                            std::uint16_t sequence = 0) {
        Networking::PrivateNetMessage::PMSG_ConfirmConnect confirm(cookie, keys.publicKey);
        more.insert(more.begin(), &confirm);
        return Sealed(PackOf(more, true, sequence));
    }
    // The handshake to its end: word, offer, confirmation, the confirmation
    // repeated (every few pumps, as a client does) until the server's
    // acceptance (its id) has come back; `pump` runs the server.
    template <class Pump>
    bool Join(Pump&& pump, int tries = 200) {
        Word();
        pump();
        if (!TakeOffer(50, 5)) return false;
        for (int i = 0; i < tries && id == 0; ++i) {
            if (i % 8 == 0) SendRaw(Confirmation());
            pump();
            auto read = Read(i % 8 == 0 ? 20 : 0);
            FreeAll(read);
        }
        return id != 0;
    }
    // Reads what has arrived (each read waiting at most waitMs): opens every
    // sealed datagram of the session and notes the id it was given or the
    // refusal; answers the messages read, which the caller frees.
    std::vector<Networking::BaseNetMessage*> Read(int waitMs = 0) {
        std::vector<Networking::BaseNetMessage*> all;
        for (std::vector<unsigned char> d = ReceiveRaw(waitMs); !d.empty(); d = ReceiveRaw(0)) {
            if (!seal.Keyed() || !seal.Open(d.data(), unsigned(d.size()))) continue;
            auto messages = ReadPack(d.data() + Networking::SEAL_BYTES, d.size() - Networking::SEAL_BYTES);
            for (auto* m : messages) {
                if (m->typeId == Networking::PrivateNetMessage::PMSG_SetClientID::MSG_ID)
                    id = static_cast<Networking::PrivateNetMessage::PMSG_SetClientID*>(m)->clientId.value;
                if (m->typeId == Networking::PrivateNetMessage::PMSG_Refuse::MSG_ID)
                    refused = static_cast<Networking::PrivateNetMessage::PMSG_Refuse*>(m)->reason.value;
                all.push_back(m);
            }
        }
        return all;
    }

    static sockaddr_in Address(const std::string& ip, unsigned short port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = inet_addr(ip.c_str());
        return a;
    }

    sockaddr_in server;
    Networking::KeyPair keys;
    Networking::LinkSeal seal;
    Networking::LinkKey serverKey{};
    Networking::Cookie cookie{};
    unsigned id = 0;       // the slot the server gave (0: none yet)
    unsigned refused = 0;  // the reason of the server's refusal (0: none)
    int fd = -1;
};

}  // namespace nettest
