// The handshake: a client connecting to a server, the server's offer to a
// stranger's connection word, the admission of a joiner that proves it
// received the offer, the client's taking of the offer, and a refusal.
#include <arpa/inet.h>

#include "framework/Time.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"

namespace Networking {

// ---------------------------------------------------------------- the client

bool NetEngine::ConnectToServer(const std::string& name) { return ConnectToServer(name, std::string()); }

bool NetEngine::ConnectToServer(const std::string& name, const std::string& ip) {
    Log("** Attempting to connect to server: %s...\n", name.c_str());
    {
        std::lock_guard hold(slots[0].lock);
        if (slots[0].inUse) {
            Log("** Failed to connect to server: %s! Already connected to a server!\n", name.c_str());
            return false;
        }
    }
    const ServerInfo* server = servers.Find(name, ip);
    if (server == nullptr) {
        Log("** Server not found: %s\n", name.c_str());
        return false;
    }
    {
        std::lock_guard hold(slots[0].lock);
        slots[0].SetNewClient(Address(server->address.GetIP(), config.gamePort), 0, config.timeOut);
        // A key pair of this attempt's own, and no offer tried yet.
        joinKeys = KeyPair::Make();
        joinOffers.Clear();
    }
    refusal = 0;
    ownAddress.SetAddress(ownIP, 0);
    wordSocket.Close();
    if (!wordSocket.Open(0)) return false;
    wordSocket.BindSocket(ownAddress);
    wordSocket.SetBlocking(true);
    gameSocket.Close();
    if (!gameSocket.Open(0)) return false;
    gameSocket.BindSocket(ownAddress);
    gameSocket.SetBlocking(false);
    if (!SendConnectMessage()) return false;
    StartReceiving();
    return true;
}

bool NetEngine::SendConnectMessage() {
    Address server;
    ConnectWord word;
    {
        std::lock_guard hold(slots[0].lock);
        server = slots[0].address;
        word = MakeConnectWord(joinKeys.publicKey);
    }
    // The word comes from the game socket: its address and port are the
    // client's for the whole link. It carries this attempt's key, padded so
    // that the offer it asks for is no larger than itself.
    int r = gameSocket.SendTo(server, reinterpret_cast<const char*>(word.data()), CONNECT_WORD_BYTES);
    if (r == -2 || r == -3) {
        std::lock_guard hold(slots[0].lock);
        slots[0].Kill();
        gameSocket.Close();
        return false;
    }
    unsigned char second[2] = {SEND_SOCKET_WORD & 0xFF, SEND_SOCKET_WORD >> 8};
    r = wordSocket.SendTo(server, reinterpret_cast<const char*>(second), 2);
    if (r == -2 || r == -3) {
        std::lock_guard hold(slots[0].lock);
        slots[0].Kill();
        wordSocket.Close();
        return false;
    }
    {
        std::lock_guard hold(slots[0].lock);
        slots[0].connecting = true;
    }
    connectRetryTimer = 250;
    return true;
}

bool NetEngine::JoinDatagram(const Address& from, const unsigned char* data, int length) {
    PeerSlot& server = slots[0];
    bool answered = false;
    {
        std::lock_guard hold(server.lock);
        if (!server.inUse || !server.connecting || !(server.address == from)) return false;
        // An answer sealed with the keys of one of the offers tried: that
        // offer was the server's, and its keys are the session's.
        if (const JoinOffers::Try* tried = joinOffers.Open(data, unsigned(length))) {
            server.seal = tried->seal;
            server.peerKey = tried->serverKey;
            server.nextSequence = static_cast<std::uint16_t>(JOIN_SEQUENCE + 1);
            server.lastHeard = TimeGetTime();
            joinOffers.Clear();
            answered = true;
        }
    }
    if (answered) {
        HandleNewPack(data + SEAL_BYTES, 0, length - int(SEAL_BYTES));
        return true;
    }
    if (length < 3 || (data[2] & 1)) return false;  // an offer travels in an unreliable pack
    std::vector<BaseNetMessage*> messages;
    if (!ReadPack(data, length, messages)) return false;
    bool taken = false;
    if (messages.size() == 1 && messages[0]->typeId == PrivateNetMessage::PMSG_Offer::MSG_ID) {
        const auto& offer = static_cast<const PrivateNetMessage::PMSG_Offer&>(*messages[0]);
        std::lock_guard hold(server.lock);
        if (server.inUse && server.connecting && server.address == from) {
            taken = true;
            // Every offer is tried (a forged one may come first); its
            // confirmation is the first message of the session's first
            // reliable pack, sealed with the keys that offer agrees.
            if (JoinOffers::Try* tried =
                    joinOffers.Hear(joinKeys, offer.key.value, offer.cookie.value, TimeGetTime())) {
                PrivateNetMessage::PMSG_ConfirmConnect confirm(tried->cookie, joinKeys.publicKey);
                MsgPack pack(true);
                BuildPack(pack, confirm, true, false, JOIN_SEQUENCE);
                unsigned char datagram[MAX_DATAGRAM_BYTES];
                SendDatagram(from, datagram, tried->seal.Close(pack.data, pack.Length(), datagram));
            }
        }
    }
    FreeMessages(messages);
    return taken;
}

void NetEngine::Refused(unsigned int reason) {
    {
        std::lock_guard hold(slots[0].lock);
        if (!slots[0].inUse || ownId.load() != 255) return;  // only a client still joining is refused
    }
    Log("** The server refused this client: %s\n",
        reason == PrivateNetMessage::PMSG_Refuse::GAME_FULL ? "the game is full" : "no reason given");
    Disconnect();
    refusal = reason;
    if (onRefused)
        onRefused(reason);
    else if (onKillServer)
        onKillServer();
}

// ---------------------------------------------------------------- the server

void NetEngine::Offer(const Address& from, const LinkKey& joinerKey) {
    if (!hosting.load()) return;
    LinkKey key;
    Cookie cookie;
    if (!admission.Offer(from, joinerKey, config.timeOut, key, cookie)) return;
    // The answer goes to where the word came from: only a peer that reads
    // what arrives there learns the cookie its confirmation must carry. The
    // same address is offered the same cookie while the window lasts, so a
    // word sent again is simply answered again.
    if (notes.MayNote(from)) Log("** Offering a slot to %s:%d\n", from.GetIP().c_str(), int(ntohs(from.GetPort())));
    PrivateNetMessage::PMSG_Offer offer(key, cookie);
    MsgPack pack(false);
    BuildPack(pack, offer, false, false, 0);
    AnswerStranger(from, pack.data, pack.Length(), CONNECT_WORD_BYTES);
}

void NetEngine::AnswerStranger(const Address& to, const unsigned char* data, unsigned int length,
                               unsigned int askedBytes) {
    // Whoever sends in another's name gets that other no more bytes than it
    // sent itself.
    if (length > askedBytes) return;
    SendDatagram(to, data, length, false);
}

bool NetEngine::Admit(const Address& from, const unsigned char* data, int length) {
    if (!hosting.load() || length < int(SEAL_BYTES) + 5) return false;
    const unsigned char* pack = data + SEAL_BYTES;
    const int packLength = length - int(SEAL_BYTES);
    // The confirmation is the first message of the joiner's first reliable
    // pack; only it is read before the seal is checked.
    if (!(pack[2] & 1) || (pack[0] | pack[1] << 8) == 0) return false;
    BitReader in(pack + 2, std::size_t(packLength) - 2);
    in.Read(1);
    const auto sequence = static_cast<std::uint16_t>(in.Read(16));
    if (in.Peek(BaseNetMessage::ID_BITS) != PrivateNetMessage::PMSG_ConfirmConnect::MSG_ID) return false;
    PrivateNetMessage::PMSG_ConfirmConnect confirm;
    if (!confirm.Deserialize(in)) return false;
    SessionKeys keys;
    if (!admission.Agree(from, confirm.cookie.value, confirm.key.value, config.timeOut, keys)) return false;
    LinkSeal seal;
    seal.SetKeys(keys);
    if (!seal.Open(data, unsigned(length))) return false;

    // A proven joiner: the first free slot is its, and no one else's. Its
    // key is never seated again while its cookie lives.
    const unsigned char id = SeatJoiner(from, seal, confirm.key.value, sequence);
    if (id == 255) {
        RefuseFull(from, seal, unsigned(length));
        return true;
    }
    admission.Remember(confirm.key.value, config.timeOut);
    Log("** Client %d confirmed its slot from %s:%d\n", int(id), from.GetIP().c_str(), int(ntohs(from.GetPort())));
    HandleNewPack(pack, id, packLength);
    return true;
}

// Every slot is taken: the joiner is told so, sealed with the keys its
// confirmation agreed, and no slot is kept (only the keys agreed with its
// address and port, so that its repeats are refused for a look-up).
void NetEngine::RefuseFull(const Address& from, LinkSeal& seal, unsigned int askedBytes) {
    if (notes.MayNote(from))
        Log("** Refused a joiner at %s:%d: the game is full\n", from.GetIP().c_str(), int(ntohs(from.GetPort())));
    PrivateNetMessage::PMSG_Refuse refuse(PrivateNetMessage::PMSG_Refuse::GAME_FULL);
    MsgPack answer(false);
    BuildPack(answer, refuse, false, false, 0);
    unsigned char datagram[MAX_DATAGRAM_BYTES];
    AnswerStranger(from, datagram, seal.Close(answer.data, answer.Length(), datagram), askedBytes);
}

}  // namespace Networking
