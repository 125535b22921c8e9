// Making and configuring the engine, its roles, and leaving a link.
#include "networking/NetEngine.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cstdarg>

#include "networking/Match.h"
#include "networking/Messages.h"

namespace Networking {

namespace {
// The first up, non-loopback IPv4 address of the machine, else loopback.
std::string FindOwnIP() {
    std::string found = "127.0.0.1";
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return found;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
        break;
    }
    ::freeifaddrs(list);
    return found;
}
}  // namespace

// ---------------------------------------------------------------- making and configuring

NetEngine::NetEngine(const NetConfig& cfg) : receiver(&NetEngine::ReceiveThread) {
    // The message tables are complete before the engine is: whatever order
    // the units are set up in, the engine can free its messages to the end.
    (void)MessageFactoryTable();
    PrepareLinkCrypto();
    slots = std::make_unique<PeerSlot[]>(16);
    for (unsigned int i = 0; i < 16; ++i) slots[i].id = static_cast<unsigned char>(i);
    ApplyConfig(cfg);
    // The default writer announces the level being played and the player count.
    serverInfoWriter = [this](unsigned char* buffer, unsigned int capacity) -> unsigned int {
        NetMessage::MSG_ServerInfo info(CurrentLevelName, NumClients() + 1u);
        unsigned int bits = BaseNetMessage::ID_BITS + info.Size();
        if ((bits + 7) / 8 > capacity) return 0;
        BitWriter out(buffer);
        info.Serialize(out);
        return unsigned((out.Position() + 7) / 8);
    };
}

NetEngine::~NetEngine() { ShutDown(); }

void NetEngine::ApplyConfig(const NetConfig& replacement) {
    config = replacement;
    if (config.maxClients > 15) config.maxClients = 15;
    ownIP = config.ownAddress.empty() ? FindOwnIP() : config.ownAddress;
    discoveryAddress.SetToBroadcast(config.discoveryPort);
    meter.Reset(config.sendBudget);
}

bool NetEngine::SetConfig(const NetConfig& replacement) {
    if (hosting.load() || searching || IsClient() || numClients.load() > 0) return false;
    ApplyConfig(replacement);
    return true;
}

void NetEngine::ReadConfigFile() {
    NetConfig defaults;
    config.maxClients = defaults.maxClients;
    config.gamePort = defaults.gamePort;
    config.sendBudget = defaults.sendBudget;
    config.timeOut = defaults.timeOut;
    config.discoveryPort = defaults.discoveryPort;
}

void NetEngine::Log(const char* format, ...) const {
    std::FILE* stream = debugLog.load();
    if (!debugOn || !stream) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stream, format, args);
    va_end(args);
}

// ---------------------------------------------------------------- roles

bool NetEngine::IsServer() const { return hosting.load() || numClients.load() > 0; }

bool NetEngine::IsClient() const {
    std::lock_guard hold(slots[0].lock);
    return slots[0].inUse;
}

std::string NetEngine::GetPlayerName() const {
    unsigned char id = ownId.load();
    return std::string("Player_") + char('0' + (id < 255 ? id : 0));
}

// ---------------------------------------------------------------- leaving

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
    if (linked) std::fputs(" * Your connection has been dropped..\n\n", stderr);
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

}  // namespace Networking

Networking::NetEngine NetworkingEngine;
