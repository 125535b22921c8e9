// Discovery on the discovery port, hosting, the connection handshake, the
// receive thread's sorting of datagrams, and leaving.
#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "framework/Fatal.h"
#include "framework/Time.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"

namespace Networking {

namespace {
constexpr std::uint32_t QUERY_WORD = 0xFF073487u;
constexpr std::uint32_t REPLY_WORD = 0xF03C83F2u;
constexpr std::uint16_t CONNECT_WORD = 0xF07F;
constexpr std::uint16_t SEND_SOCKET_WORD = 0x0FF7;
constexpr unsigned int REPLY_BYTES = 800;
// The reply: two words, the name and its end, then room for the server's information.
static_assert(MAX_SERVER_NAME == REPLY_BYTES - 9 - 64);

void PutWord(unsigned char* p, std::uint32_t w) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(w >> (8 * i));
}
std::uint32_t GetWord(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
}  // namespace

// ---------------------------------------------------------------- searching

void NetEngine::FindServers() {
    Log("** Searching for servers...\n");
    hosting = false;
    searching = true;
    discoveryTimer = 250;
    serverList.clear();
    discoverySocket.Close();
    if (!discoverySocket.OpenForBroadcasting(config.discoveryPort))
        FatalError("Cannot create the discovery socket.", "Network Engine: ", 1);
    discoverySocket.SetBroadcasting(true);
    discoverySocket.SetBlocking(false);
    // Bound to the own address so that queries leave from it and replies find it.
    discoverySocket.BindSocket(Address(ownIP, 0));
    discoveryAddress.SetAddress(ownIP, config.discoveryPort);
}

void NetEngine::StopFindingServers() {
    searching = false;
    discoverySocket.Close();
}

void NetEngine::ListenForServer() {
    if (!searching) return;
    if (discoveryTimer >= 250) {
        discoveryTimer = 0;
        unsigned char query[8];
        PutWord(query, QUERY_WORD);
        PutWord(query + 4, ~QUERY_WORD);
        Address target(config.discoveryTarget, config.discoveryPort);
        int r = discoverySocket.SendTo(target, reinterpret_cast<const char*>(query), 8);
        if (r == -2 || r == -3) {
            Log("\n\n** Listen for server error! SendTo failed! Error: %d\n\n", errno);
            discoverySocket.Close();
            searching = false;
            return;
        }
    }
    unsigned char reply[REPLY_BYTES];
    Address from;
    int n = discoverySocket.ReceiveFrom(from, reinterpret_cast<char*>(reply), sizeof reply, Socket::WAIT_INFINITE);
    if (n == -2 || n == -3) {
        Log("\n\n** Listen for server error! RecvFrom failed! Error: %d\n\n", errno);
        discoverySocket.Close();
        searching = false;
        return;
    }
    if (n >= 9 && GetWord(reply) == REPLY_WORD && GetWord(reply + 4) == ~REPLY_WORD) {
        const unsigned char* nul = static_cast<const unsigned char*>(std::memchr(reply + 8, 0, std::size_t(n) - 8));
        if (nul) {  // a name without its end inside the datagram is no reply
            std::string name(reinterpret_cast<const char*>(reply + 8), std::size_t(nul - (reply + 8)));
            std::shared_ptr<BaseNetMessage> info;
            std::size_t at = name.size() + 9;
            if (at < std::size_t(n)) {
                BitReader in(reply + at, std::size_t(n) - at);
                std::uint32_t id = in.Peek(BaseNetMessage::ID_BITS);
                const auto& factories = MessageFactoryTable();
                if (!in.Failed() && id < factories.size()) {
                    std::shared_ptr<BaseNetMessage> msg(factories[id]());
                    if (msg->Deserialize(in)) {
                        msg->sender = 0;
                        info = msg;
                    }
                }
            }
            // One entry per server, known by its address: two games of one
            // name on two machines stay two entries.
            const std::string ip = from.GetIP();
            auto it = std::find_if(serverList.begin(), serverList.end(),
                                   [&](const ServerInfo& s) { return s.address.GetIP() == ip; });
            if (it != serverList.end()) {
                it->lifetime = 2500;
                it->heardAt = TimeGetTime();
                it->name = name;
                it->info = info;
            } else {
                ServerInfo entry;
                entry.name = name;
                entry.address.SetAddress(Address(from.GetAddr()));
                entry.info = info;
                entry.lifetime = 1250;
                entry.heardAt = TimeGetTime();
                serverList.push_back(std::move(entry));
            }
        }
    }
    const std::uint32_t now = TimeGetTime();
    for (ServerInfo& s : serverList) s.timeToLive = s.lifetime - std::max(0, int(std::int32_t(now - s.heardAt)));
    serverList.erase(
        std::remove_if(serverList.begin(), serverList.end(), [](const ServerInfo& s) { return s.timeToLive < 0; }),
        serverList.end());
    discoveryTimer += int(frameTime);
}

// ---------------------------------------------------------------- hosting

bool NetEngine::HostServer(const std::string& name) {
    Log("** Hosting Server: %s\n", name.c_str());
    serverName = name;
    discoveryTimer = -1;
    if (hosting.load() || numClients.load() > 0) return false;
    hosting = true;
    searching = false;
    ownAddress.SetAddress(ownIP, config.gamePort);
    discoveryAddress.SetAddress(ownIP, config.discoveryPort);

    auto fail = [this](UDPSocket& s) {
        s.Close();
        hosting = false;
        return false;
    };
    // The discovery socket listens on every interface (a socket bound to one
    // address does not see broadcasts) and answers from the own address.
    discoverySocket.Close();
    if (!discoverySocket.OpenForBroadcasting(config.discoveryPort)) return fail(discoverySocket);
    discoverySocket.SetReuseAddress(true);
    Address any;
    any.SetToAny(config.discoveryPort);
    if (!discoverySocket.BindSocket(any)) return fail(discoverySocket);
    discoverySocket.SetBroadcasting(true);
    discoverySocket.SetBlocking(false);
    discoverySocket.SetSendSource(discoveryAddress);

    // The game port carries the link both ways: every client knows the
    // server as this one address and port.
    gameSocket.Close();
    if (!gameSocket.Open(config.gamePort) || !gameSocket.BindSocket(ownAddress)) {
        discoverySocket.Close();
        return fail(gameSocket);
    }
    gameSocket.SetBlocking(false);
    {
        // The keys of this hosting: whatever an earlier one handed out is void.
        std::lock_guard hold(admissionLock);
        hostKeys = KeyPair::Make();
        cookieSecret = RandomKey();
        for (LinkKey& k : admitted) k.fill(0);
        admittedNext = 0;
        for (Offered& o : offered) o = Offered{};
    }
    ownId = 0;
    StartReceiving();
    return true;
}

void NetEngine::StopBroadcasting() {
    hosting = false;
    discoverySocket.Close();
}

void NetEngine::BroadcastServer() {
    if (!hosting.load()) return;
    unsigned char query[64];
    Address from;
    int n = discoverySocket.ReceiveFrom(from, reinterpret_cast<char*>(query), sizeof query, Socket::WAIT_INFINITE);
    if (n == -2 || n == -3) {
        Log("\n\n** Broadcast error! SendTo failed! Error: %d\n\n", errno);
        discoverySocket.Close();
        hosting = false;
        return;
    }
    if (n != 8 || GetWord(query) != QUERY_WORD || GetWord(query + 4) != ~QUERY_WORD) return;
    unsigned char reply[REPLY_BYTES] = {};
    PutWord(reply, REPLY_WORD);
    PutWord(reply + 4, ~REPLY_WORD);
    // The name is cut so that the reply keeps within what a client reads.
    std::size_t nameLen = std::min(serverName.size(), std::size_t(MAX_SERVER_NAME));
    std::size_t nul = serverName.find('\0');
    if (nul != std::string::npos) nameLen = std::min(nameLen, nul);
    std::memcpy(reply + 8, serverName.data(), nameLen);
    unsigned int length = unsigned(8 + nameLen + 1);
    if (serverInfoWriter)
        length += std::min(serverInfoWriter(reply + length, REPLY_BYTES - length), REPLY_BYTES - length);
    discoverySocket.SendTo(from, reinterpret_cast<const char*>(reply), length);
}

// ---------------------------------------------------------------- connecting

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
    auto it = std::find_if(serverList.begin(), serverList.end(), [&](const ServerInfo& s) {
        return s.name == name && (ip.empty() || s.address.GetIP() == ip);
    });
    if (it == serverList.end()) {
        Log("** Server not found: %s\n", name.c_str());
        return false;
    }
    {
        std::lock_guard hold(slots[0].lock);
        slots[0].SetNewClient(Address(it->address.GetIP(), config.gamePort), 0, config.timeOut);
        // A key pair of this attempt's own.
        joinKeys = KeyPair::Make();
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
    {
        std::lock_guard hold(slots[0].lock);
        server = slots[0].address;
    }
    // The word comes from the game socket: its address and port are the
    // client's for the whole link.
    unsigned char word[2] = {CONNECT_WORD & 0xFF, CONNECT_WORD >> 8};
    int r = gameSocket.SendTo(server, reinterpret_cast<const char*>(word), 2);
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

bool NetEngine::VarifyClient(const Address& from, unsigned char& slotId) {
    const std::uint64_t key = Client::LiveKey(from);
    for (unsigned int i = 0; i <= config.maxClients; ++i) {
        if (slots[i].liveAddress.load() != key) continue;
        std::lock_guard hold(slots[i].lock);
        if (slots[i].inUse && !slots[i].superseded && slots[i].address == from) {
            slotId = static_cast<unsigned char>(i);
            return true;
        }
    }
    slotId = 255;
    return false;
}

// ---------------------------------------------------------------- the handshake

std::uint32_t NetEngine::CookieWindow() const {
    const std::uint32_t span = std::max(1, config.timeOut / 2);
    return TimeGetTime() / span;
}

Cookie NetEngine::CookieOf(const Address& from, std::uint32_t window) const {
    return MakeCookie(cookieSecret, from.GetAddr().sin_addr.s_addr, from.GetAddr().sin_port, window);
}

void NetEngine::Offer(const Address& from) {
    if (!hosting.load()) return;
    LinkKey key;
    Cookie cookie;
    {
        std::lock_guard hold(admissionLock);
        if (OfferedLately(from)) return;
        key = hostKeys.publicKey;
        cookie = CookieOf(from, CookieWindow());
    }
    // The answer goes to where the word came from: only a peer that reads
    // what arrives there learns the cookie its confirmation must carry. The
    // same address is offered the same cookie while the window lasts, so a
    // word sent again is simply answered again.
    if (MayNote(from)) Log("** Offering a slot to %s:%d\n", from.GetIP().c_str(), int(ntohs(from.GetPort())));
    PrivateNetMessage::PMSG_Offer offer(key, cookie);
    MsgPack pack(false);
    BuildPack(pack, offer, false, false, 0);
    SendDatagram(from, pack.data, pack.Length(), false);
}

bool NetEngine::OfferedLately(const Address& from) {
    const std::uint64_t address = Client::LiveKey(from);
    const std::uint32_t now = TimeGetTime();
    unsigned at = unsigned((address * 0x9E3779B97F4A7C15ull) >> 40) % OFFERED;
    for (int probe = 0; probe < 8; ++probe, at = (at + 1) % OFFERED) {
        Offered& o = offered[at];
        const bool recent = o.address != 0 && now - o.at < OFFER_QUIET;
        if (o.address == address && recent) return true;
        if (o.address == address || !recent) {
            o.address = address;
            o.at = now;
            return false;
        }
    }
    return false;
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
    {
        std::lock_guard hold(admissionLock);
        // The cookie of this address and port, of this window or the last:
        // the joiner received the offer here, within the time-out.
        const std::uint32_t window = CookieWindow();
        if (!SameCookie(confirm.cookie.value, CookieOf(from, window)) &&
            !SameCookie(confirm.cookie.value, CookieOf(from, window - 1)))
            return false;
        for (const LinkKey& k : admitted)
            if (k == confirm.key.value) return false;  // a joiner admitted before: a copy of its confirmation
        if (!ServerSessionKeys(hostKeys, confirm.key.value, keys)) return false;
    }
    LinkSeal seal;
    seal.SetKeys(keys);
    if (!seal.Open(data, unsigned(length))) return false;

    // A proven joiner: the first free slot is its, and no one else's. A
    // session it had before at this address and port (an earlier run of the
    // program there) takes nothing more and is timed out at the next update.
    unsigned char id = 255;
    {
        std::lock_guard holdSend(sendLock);
        for (unsigned int i = 1; i <= config.maxClients; ++i) {
            Client& slot = slots[i];
            std::lock_guard holdSlot(slot.lock);
            if (!slot.inUse || slot.superseded || !(slot.address == from)) continue;
            Log("** Client %d is an earlier run of the program at %s:%d\n", int(i), from.GetIP().c_str(),
                int(ntohs(from.GetPort())));
            slot.superseded = true;
            slot.lastHeard = TimeGetTime() - std::uint32_t(config.timeOut) - 1000u;
        }
        for (unsigned int i = 1; i <= config.maxClients && id == 255; ++i) {
            Client& slot = slots[i];
            std::lock_guard holdSlot(slot.lock);
            if (slot.inUse) continue;
            slot.SetNewClient(from, static_cast<unsigned char>(i), config.timeOut, true);
            slot.seal = seal;
            slot.peerKey = confirm.key.value;
            slot.expectedSequence = sequence;
            // The acceptance is the session's first reliable pack.
            PrivateNetMessage::PMSG_SetClientID welcome(static_cast<unsigned char>(i));
            PrivateSendNetMessageToClient(slot, welcome, true, false);
            id = static_cast<unsigned char>(i);
        }
    }
    if (id == 255) {
        // Every slot is taken: the joiner is told so, sealed with the keys
        // its confirmation agreed, and nothing is kept.
        if (MayNote(from))
            Log("** Refused a joiner at %s:%d: the game is full\n", from.GetIP().c_str(), int(ntohs(from.GetPort())));
        PrivateNetMessage::PMSG_Refuse refuse(PrivateNetMessage::PMSG_Refuse::GAME_FULL);
        MsgPack answer(false);
        BuildPack(answer, refuse, false, false, 0);
        unsigned char datagram[MAX_DATAGRAM_BYTES];
        const unsigned int n = seal.Close(answer.data, answer.Length(), datagram);
        SendDatagram(from, datagram, n, false);
        return true;
    }
    {
        std::lock_guard hold(admissionLock);
        admitted[admittedNext] = confirm.key.value;
        admittedNext = (admittedNext + 1) % ADMITTED;
    }
    Log("** Client %d confirmed its slot from %s:%d\n", int(id), from.GetIP().c_str(), int(ntohs(from.GetPort())));
    HandleNewPack(pack, id, packLength);
    return true;
}

bool NetEngine::TakeOffer(const Address& from, const unsigned char* data, int length) {
    if (length < 3 || (data[2] & 1)) return false;  // an offer travels in an unreliable pack
    std::vector<BaseNetMessage*> messages;
    if (!ReadPack(data, length, messages)) return false;
    bool taken = false;
    if (messages.size() == 1 && messages[0]->typeId == PrivateNetMessage::PMSG_Offer::MSG_ID) {
        const auto& offer = static_cast<const PrivateNetMessage::PMSG_Offer&>(*messages[0]);
        std::lock_guard holdSend(sendLock);
        Client& server = slots[0];
        std::lock_guard holdSlot(server.lock);
        if (server.inUse && server.connecting && server.address == from) {
            bool fresh = false;
            if (!server.seal.Keyed()) {
                // The first offer fixes the server's key for this attempt.
                SessionKeys keys;
                if (ClientSessionKeys(joinKeys, offer.key.value, keys)) {
                    server.seal.SetKeys(keys);
                    server.peerKey = offer.key.value;
                    fresh = true;
                }
            }
            if (server.seal.Keyed() && server.peerKey == offer.key.value) {
                taken = true;
                // A new cookie (a later window) is confirmed as well: the
                // joiner repeats its confirmation until it is acknowledged,
                // and one whose cookie has grown old is replaced.
                if (fresh || !SameCookie(server.cookie, offer.cookie.value)) {
                    server.cookie = offer.cookie.value;
                    PrivateNetMessage::PMSG_ConfirmConnect confirm(offer.cookie.value, joinKeys.publicKey);
                    PrivateSendNetMessageToClient(server, confirm, true, false);
                }
            }
        }
    }
    for (BaseNetMessage* m : messages) {
        m->Free();
        delete m;
    }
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

bool NetEngine::MayNote(const Address& from) {
    const std::uint64_t key = Client::LiveKey(from);
    const std::uint32_t now = TimeGetTime();
    Noted* spare = nullptr;
    for (Noted& n : noted) {
        const bool old = n.address == 0 || now - n.at >= 1000u;
        if (n.address == key) {
            if (!old) return false;
            n.at = now;
            return true;
        }
        if (old && spare == nullptr) spare = &n;
    }
    if (spare == nullptr) return false;  // every line of the table is from within the second
    spare->address = key;
    spare->at = now;
    return true;
}

void NetEngine::NoteRefused(const Address& from, const char* why) {
    ++datagramsRefused;
    if (!debugOn.load() || debugLog.load() == nullptr || !MayNote(from)) return;
    Log("** Dropped a datagram from %s:%d: %s\n", from.GetIP().c_str(), int(ntohs(from.GetPort())), why);
}

void NetEngine::KillClient(unsigned int id) {
    if (id > config.maxClients) return;
    Log("** Killing client with ID %d\n", int(id));
    {
        std::lock_guard hold(slots[id].lock);
        slots[id].Kill();
    }
    if (onKillClient) onKillClient(static_cast<char>(id));
}

void NetEngine::Disconnect() {
    // Only a link that was there is dropped: single play, a lobby that only
    // searched and a second disconnect say nothing about a network.
    bool linked = hosting.load() || ownId.load() != 255;
    for (unsigned int i = 0; i <= 15 && !linked; ++i) {
        std::lock_guard hold(slots[i].lock);
        linked = slots[i].inUse || slots[i].connecting;
    }
    ShutDown();
    if (linked) std::printf(" * Your connection has been dropped..\n\n");
}

void NetEngine::ShutDown() {
    StopReceiving();
    gameSocket.Close();
    for (unsigned int i = 0; i <= 15; ++i) {
        std::lock_guard hold(slots[i].lock);
        slots[i].Kill();
        slots[i].connecting = false;
    }
    ClearMsgList();
    wordSocket.Close();
    // Closed too, so that hosting again in the same run can bind the port anew.
    discoverySocket.Close();
    hosting = false;
    searching = false;
    numClients = 0;
    ownId = 255;
    pingNumber = 0;
    connectRetryTimer = 0;
    ClearSyncs();
}

// ---------------------------------------------------------------- receiving

void NetEngine::StartReceiving() {
    receiveFailed = false;
    if (config.receiveThread) receiver.Start(*this);
}

void NetEngine::StopReceiving() { receiver.Stop(true); }

// The game socket also sends, from the game thread: the thread that owns
// the engine closes it (ShutDown) once this thread has ended, and a receive
// that fails ends only the receiving.
void NetEngine::ReceiveThread(NetEngine& engine, const std::atomic<bool>& stop) {
    while (!stop.load()) {
        if (!engine.ReceiveOnce(16)) return;
    }
}

bool NetEngine::ReceiveOnce(int waitMs) {
    if (!gameSocket.IsOpen() || receiveFailed.load()) return false;
    unsigned char buffer[MAX_DATAGRAM_BYTES];
    Address from;
    int n = gameSocket.ReceiveFrom(from, reinterpret_cast<char*>(buffer), sizeof buffer, waitMs);
    if (n == -1) return true;
    if (n < 0) {
        char line[64];
        std::snprintf(line, sizeof line, "\n\n * Recvfrom failed!\nError: %d\n\n", errno);
        Log("%s", line);
        DebugOutput(line);
        receiveFailed = true;
        return false;
    }
    HandleDatagram(from, buffer, n);
    {
        std::lock_guard hold(activityLock);
        ++datagramsHandled;
    }
    activity.notify_all();
    return true;
}

void NetEngine::HandleDatagram(const Address& from, const unsigned char* data, int length) {
    // No received-message lock while the datagram is sorted and read: the
    // game thread takes that lock every frame and must never wait behind
    // parsing. What a pack delivers is handed over in one move at the end.
    unsigned char slotId;
    const bool known = VarifyClient(from, slotId);
    if (known) {
        // A peer's datagram counts only with its session's seal, checked
        // before a byte of the pack is read; then the peer is heard.
        bool proven;
        {
            Client& slot = slots[slotId];
            std::lock_guard hold(slot.lock);
            proven = slot.inUse && slot.seal.Open(data, unsigned(length));
            if (proven) slot.lastHeard = TimeGetTime();
        }
        if (proven) {
            HandleNewPack(data + SEAL_BYTES, slotId, length - int(SEAL_BYTES));
            HandOver();
            return;
        }
        // A client still joining hears its server's offers (a later one
        // brings a cookie of a later window).
        if (slotId == 0) {
            if (!TakeOffer(from, data, length)) NoteRefused(from, "no seal of its session");
            return;
        }
        // A connection word, or a fresh confirmation, from a client's own
        // address and port: the program there has started again (its word
        // may also have crossed its acceptance). It is answered as a
        // stranger's; an admitted confirmation takes the place of the old session.
    }
    // A stranger: its connection word is answered with an offer, and only
    // the confirmation of that offer makes it a peer. Nothing else from it
    // is read.
    if (length == 2) {
        if (static_cast<std::uint16_t>(data[0] | data[1] << 8) == CONNECT_WORD) Offer(from);
        return;
    }
    if (Admit(from, data, length)) {
        HandOver();
        return;
    }
    NoteRefused(from, known ? "no seal of its session" : "no peer's and no confirmation");
}

bool NetEngine::PollReceive(int waitMs) { return ReceiveOnce(waitMs); }

int NetEngine::DrainReceive(int limit) {
    int read = 0;
    while (read < limit && gameSocket.IsOpen()) {
        pollfd p{gameSocket.GetHandle(), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
        if (!ReceiveOnce(0)) break;
        ++read;
    }
    return read;
}

std::uint64_t NetEngine::WaitForDatagrams(std::uint64_t seen, int timeoutMs) {
    std::unique_lock hold(activityLock);
    activity.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return datagramsHandled.load() > seen; });
    return datagramsHandled.load();
}

}  // namespace Networking
