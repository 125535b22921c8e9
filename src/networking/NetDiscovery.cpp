// Discovery on the discovery port: a client's search (a query every 250 ms,
// the replies into the list of servers) and a host's answers, which carry
// its name and what its writer says about the game.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/Fatal.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"
#include "networking/Referee.h"

namespace Networking {

namespace {
constexpr std::uint32_t QUERY_WORD = 0xFF073487u;
constexpr std::uint32_t REPLY_WORD = 0xF03C83F2u;
constexpr unsigned int REPLY_BYTES = 800;
// The reply: two words, the name and its end, then room for the server's information.
static_assert(MAX_SERVER_NAME == REPLY_BYTES - 9 - 64);

void PutWord(unsigned char* p, std::uint32_t w) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(w >> (8 * i));
}
std::uint32_t GetWord(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// A server's reply: its name, and what it says about its game when that
// reads as a message. False when the datagram is no reply.
bool ReadServerReply(const unsigned char* reply, int n, std::string& name, std::shared_ptr<BaseNetMessage>& info) {
    if (n < 9 || GetWord(reply) != REPLY_WORD || GetWord(reply + 4) != ~REPLY_WORD) return false;
    const auto* nul = static_cast<const unsigned char*>(std::memchr(reply + 8, 0, std::size_t(n) - 8));
    if (!nul) return false;  // a name without its end inside the datagram is no reply
    name.assign(reinterpret_cast<const char*>(reply + 8), std::size_t(nul - (reply + 8)));
    const std::size_t at = name.size() + 9;
    if (at < std::size_t(n)) {
        BitReader in(reply + at, std::size_t(n) - at);
        if (BaseNetMessage* msg = ReadMessage(in)) {
            msg->sender = 0;
            info.reset(msg);
        }
    }
    return true;
}
}  // namespace

// ---------------------------------------------------------------- searching

void NetEngine::FindServers() {
    Log("** Searching for servers...\n");
    hosting = false;
    searching = true;
    discoveryTimer = 250;
    servers.Clear();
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
    if (discoveryTimer >= 250 && !AskForServers()) return;
    unsigned char reply[REPLY_BYTES];
    Address from;
    int n = discoverySocket.ReceiveFrom(from, reinterpret_cast<char*>(reply), sizeof reply, Socket::WAIT_INFINITE);
    if (n == -2 || n == -3) {
        Log("\n\n** Listen for server error! RecvFrom failed! Error: %d\n\n", errno);
        discoverySocket.Close();
        searching = false;
        return;
    }
    std::string name;
    std::shared_ptr<BaseNetMessage> info;
    if (ReadServerReply(reply, n, name, info)) servers.Heard(name, from, std::move(info));
    servers.Age();
    discoveryTimer += int(frameTime);
}

bool NetEngine::AskForServers() {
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
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- hosting

bool NetEngine::HostServer(const std::string& name) {
    Log("** Hosting Server: %s\n", name.c_str());
    serverName = name;
    discoveryTimer = -1;
    if (hosting.load() || numClients.load() > 0) return false;
    hosting = true;
    ForgetCredits();  // a new match: nothing reached yet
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
    // The keys of this hosting: whatever an earlier one handed out is void.
    admission.Renew();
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

}  // namespace Networking
