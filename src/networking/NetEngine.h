#pragma once
// The connection layer: one running copy is a server with up to 15 clients, a
// client of one server, or neither. The engine owns the sockets, the table of
// peer slots, the sync points, the discovered servers and the receive
// thread. What it does is a file each:
//
//   NetEngine.cpp     making and configuring it, its roles, leaving a link
//   PeerTable.cpp     the slot table: a peer's slot by its address, a joiner
//                     seated, the queries about slots
//   NetHandshake.cpp  connecting to a server, the offer, the admission of a
//                     proven joiner, a refusal
//   NetSending.cpp    messages queued into packs, the packs sent once an
//                     update, resent until acknowledged
//   NetReceiving.cpp  the receive thread: datagrams sorted by their seal,
//                     reliable packs put back in order
//   NetDelivery.cpp   what a pack delivers: checked, run at once or queued,
//                     run on the game thread
//   NetUpdate.cpp     the per-frame update: sync points, the meter, pings and
//                     the flow limit, time-outs and resends
//   NetDiscovery.cpp  searching for servers, and a host's answers
//
// and its parts are classes of their own: PeerSlot, PackFormat (the pack's
// layout), SendMeter (the send budget), SyncPoints, ServerList, Admission
// (the host's keys, cookies and offers), ReceivedQueue, NoteThrottle,
// NetThread.
//
// Locks, always in this order: the receive lock (held by whichever thread
// reads and handles a datagram of the game socket: the receive thread, or
// the game thread in its update), the send lock, one slot lock (never two
// slot locks at once). The received-message lock, the admission lock and the
// activity lock are taken alone or under the receive lock: received messages
// run after the received-message lock is released.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "networking/Admission.h"
#include "networking/JoinOffers.h"
#include "networking/LinkSeal.h"
#include "networking/NetMessage.h"
#include "networking/NetThread.h"
#include "networking/NoteThrottle.h"
#include "networking/PackFormat.h"
#include "networking/PeerSlot.h"
#include "networking/ReceivedQueue.h"
#include "networking/SendMeter.h"
#include "networking/ServerList.h"
#include "networking/Socket.h"
#include "networking/SyncPoints.h"

namespace Networking {

namespace PrivateNetMessage {
class PMSG_Ack;
}

// The longest server name a discovery reply carries; a longer one is cut.
constexpr unsigned int MAX_SERVER_NAME = 800 - 9 - 64;

// Configuration; the defaults are the game's. The discovery target is where
// queries for servers go; the own address, when given, replaces the one found
// from the network interfaces (tests give each peer its own 127.0.0.x).
struct NetConfig {
    unsigned int maxClients = 15;
    unsigned short gamePort = 8001;
    unsigned int sendBudget = 112000;
    int timeOut = 4000;
    unsigned short discoveryPort = 8005;
    std::string discoveryTarget = "255.255.255.255";
    std::string ownAddress;
    // Without it, the owner drives receiving with PollReceive on its own thread.
    bool receiveThread = true;
};

class NetEngine {
public:
    using ServerInfoWriter = std::function<unsigned int(unsigned char* buffer, unsigned int capacity)>;
    using ClientCallBack = void (*)(char id);
    using ServerCallBack = void (*)();
    using RefusedCallBack = void (*)(unsigned int reason);
    using EventRaiser = std::function<void(const std::string& eventName)>;

    explicit NetEngine(const NetConfig& config = NetConfig());
    ~NetEngine();
    NetEngine(const NetEngine&) = delete;
    NetEngine& operator=(const NetEngine&) = delete;

    // Configuration.
    void ReadConfigFile();
    const NetConfig& Config() const { return config; }
    // Replaces the configuration (tests and test runs of the program put the
    // one engine on an address of their own); false, with nothing changed,
    // while the engine hosts, searches or is linked to a server.
    bool SetConfig(const NetConfig& replacement);
    void SetDebug(bool on) { debugOn = on; }
    // Where the debug lines go (none by default).
    void SetDebugLog(std::FILE* stream) { debugLog = stream; }
    void SetServerInfoWriter(ServerInfoWriter writer) { serverInfoWriter = std::move(writer); }
    void SetOnNewClientCallBack(ClientCallBack f) { onNewClient = f; }
    void SetOnKillClientCallBack(ClientCallBack f) { onKillClient = f; }
    void SetOnServerConnectCallBack(ServerCallBack f) { onServerConnect = f; }
    void SetOnKillServerCallBack(ServerCallBack f) { onKillServer = f; }
    // Called (on the game thread) when the server refused this client's
    // confirmation; the reason is PMSG_Refuse's. Without it, on-kill-server
    // is called instead.
    void SetOnRefusedCallBack(RefusedCallBack f) { onRefused = f; }
    RefusedCallBack GetOnRefusedCallBack() const { return onRefused; }
    ClientCallBack GetOnNewClientCallBack() const { return onNewClient; }
    ClientCallBack GetOnKillClientCallBack() const { return onKillClient; }
    ServerCallBack GetOnServerConnectCallBack() const { return onServerConnect; }
    ServerCallBack GetOnKillServerCallBack() const { return onKillServer; }
    // How a completed sync point raises its event (the game raises it by name
    // on every subscriber of the current state).
    void SetSyncEventRaiser(EventRaiser raiser) { raiseEvent = std::move(raiser); }

    // Roles and queries.
    bool IsServer() const;
    bool IsClient() const;
    unsigned char NetID() const { return ownId.load(); }
    void SetCleintID(unsigned char id) { ownId = id; }
    std::string GetPlayerName() const;
    unsigned char GetMostRecentClient() const { return mostRecentClient; }
    // Makes id the client that "the most recent client" names: a level that
    // brings joiners in one by one describes itself to each in turn, though
    // another may have been announced since.
    void SetMostRecentClient(unsigned char id) { mostRecentClient = id; }
    unsigned char NumClients() const { return numClients.load(); }
    std::vector<unsigned int> GetClientList() const;
    std::string GetClientIP(unsigned int id);
    unsigned int GetRTT(unsigned int id) const;
    float GetDropPercent(unsigned int id) const;
    void ClearDrop();
    unsigned int GetBPS() const { return meter.BytesPerSecond(); }
    // The flow limit of one link: the budget, halved while the round trips
    // are long and doubled again when they are short.
    unsigned int GetFlow() const { return meter.Flow(); }
    // What the engine may send a second in all: the budget and the flow limit
    // hold for each link, so a server multiplies them by its live clients (a
    // 16-player match relays fifteen players to each of fifteen clients).
    unsigned int SendBudget() const { return config.sendBudget * Links(); }
    unsigned int SendLimit() const { return meter.Flow() * Links(); }
    const std::vector<ServerInfo>& GetServerList() const { return servers.Entries(); }
    const std::string& GetOwnIP() const { return ownIP; }

    // Queueing (game thread).
    void SendNetMessage(BaseNetMessage& msg, bool reliable);
    void PrivateSendNetMessage(BaseNetMessage& msg, bool reliable, bool immediate);
    void SendToClients(BaseNetMessage& msg, bool reliable);
    void PrivateSendToClients(BaseNetMessage& msg, bool reliable, bool immediate);
    void SendNetMessageToClient(unsigned char id, BaseNetMessage& msg, bool reliable);
    void PrivateSendNetMessageToClient(unsigned char id, BaseNetMessage& msg, bool reliable, bool immediate);
    // The caller holds the slot's lock (and the send or received-message lock).
    void SendNetMessageToClient(PeerSlot& slot, BaseNetMessage& msg, bool reliable);
    void ForwardMessageFrom(unsigned int fromId, BaseNetMessage& msg, bool reliable);
    int SendAllMessages();
    void SendNetMessageNow(BaseNetMessage& msg);
    // The same to one peer only (its slot: on a client, 0 is the server).
    void SendNetMessageNowTo(unsigned int id, BaseNetMessage& msg);
    int ExecuteMessages();

    // Discovery and connecting.
    void FindServers();
    void StopFindingServers();
    bool HostServer(const std::string& name);
    void StopBroadcasting();
    bool ConnectToServer(const std::string& name);
    // The server of that name at that IPv4 address (dotted; empty: any of that name).
    bool ConnectToServer(const std::string& name, const std::string& ip);
    void Disconnect();
    // One step of the search: the query sent again every 250 ms, a reply
    // read, the list aged (part of the update).
    void ListenForServer();

    // The per-frame update.
    void Update(unsigned int frameTime);
    void SetFrameTime(unsigned int ms) { frameTime = ms; }
    void AddSyncEvent(const std::string& name, const std::string& eventName, int timeLeft);
    // A hand-over point: as AddSyncEvent, but raised at its time-out after
    // the clients that missed it are dropped. A pending point of the same
    // name is made a hand-over point instead of being added twice.
    void AddHandOverPoint(const std::string& name, const std::string& eventName, int timeLeft);
    void SendSync(const std::string& name);
    void SetSync(const std::string& name, unsigned int id);
    void ClearSyncs() { syncPoints.Clear(); }
    const std::vector<SyncEvent>& GetSyncEvents() const { return syncPoints.List(); }
    void SendPing();
    void SendKeepAlive();

    // Receiving without the thread: reads and handles at most one datagram,
    // waiting at most waitMs for it. False once the receive socket has failed.
    bool PollReceive(int waitMs = 0);
    // Reads and handles datagrams until none is waiting (at most limit
    // tries); the number handled. Safe beside the receive thread.
    int DrainReceive(int limit = 10000);
    // Before the update calls a peer silent, it reads what waits on the game
    // socket (a receive thread that got no processor leaves it there): at
    // most this many datagrams an update (a few milliseconds' work), so that
    // a flood cannot stall the frame. The oldest come first: half of what
    // the system's default buffer holds of the smallest datagrams, and more
    // than the fifteen clients of a full match send in a tenth of a second.
    static constexpr int READ_BEFORE_SILENCE = 128;
    // Waits (at most timeoutMs of real time) until the receive thread has
    // handled more than `seen` datagrams; answers the count handled so far.
    std::uint64_t WaitForDatagrams(std::uint64_t seen, int timeoutMs);
    std::uint64_t DatagramsHandled() const { return datagramsHandled.load(); }

    // Shown every message that ExecuteMessages runs, just before its callback.
    void SetMessageObserver(std::function<void(const BaseNetMessage&)> observer) {
        messageObserver = std::move(observer);
    }
    // Starts a slot's numbering elsewhere than 0 (to exercise the wrap of the
    // 16-bit sequence numbers).
    void SetSequenceNumbers(unsigned int id, std::uint16_t nextOutgoing, std::uint16_t expectedIncoming);

    // A snapshot of a slot for inspection.
    struct SlotState {
        bool inUse, connecting, isNew;
        int timeLeft;
        unsigned int rtt;
        std::uint16_t expectedSequence, nextSequence;
        std::size_t unreliablePacks, reliablePacks, savedPacks, earlyPacks;
        float packsSent, acksReceived;
    };
    SlotState GetSlotState(unsigned int id) const;
    std::size_t ReceivedQueueLength() const { return received.Length(); }
    bool IsHosting() const { return hosting.load(); }
    bool IsSearching() const { return searching; }
    // Why the server last refused this client (PMSG_Refuse's reason; 0: it
    // has not been refused since it last asked to join).
    unsigned int RefusalReason() const { return refusal.load(); }
    // Datagrams dropped since the engine was made because they failed the
    // session's proof or were no part of a handshake.
    std::uint64_t DatagramsRefused() const { return datagramsRefused.load(); }
    // Keys a host has agreed with joiners (each a key exchange, the dearest
    // step of the handshake) since the engine was made.
    std::uint64_t KeyExchanges() const { return admission.Exchanges(); }
    // Ends every link and empties every list without a word on the output:
    // the program's way out, before anything static is taken apart.
    void ShutDown();
    std::uint16_t PingNumber() const { return pingNumber.load(); }

private:
    friend class PrivateNetMessage::PMSG_Ack;
    friend class PrivateNetMessage::PMSG_Pong;
    friend class PrivateNetMessage::PMSG_Ping;
    friend class PrivateNetMessage::PMSG_SetClientID;
    friend class PrivateNetMessage::PMSG_SetRTT;
    friend class PrivateNetMessage::PMSG_Refuse;

    // NetEngine.cpp
    void ApplyConfig(const NetConfig& replacement);
    void Log(const char* format, ...) const;
    void KillClient(unsigned int id);
    // The links the budget is spent on: a server's live clients (at least one).
    unsigned int Links() const { return std::max(1u, unsigned(numClients.load())); }

    // PeerTable.cpp
    // The slot whose peer is that address and port (in use).
    bool VarifyClient(const Address& from, unsigned char& slot);
    // A proven joiner's slot: the first free one, its session and its
    // acceptance queued as the session's first reliable pack; 255 when
    // every slot is taken. A session it had before at that address and port
    // takes nothing more.
    unsigned char SeatJoiner(const Address& from, const LinkSeal& seal, const LinkKey& key, std::uint16_t sequence);

    // NetHandshake.cpp
    bool SendConnectMessage();
    // A stranger's connection word, with the joiner's key: an offer with the
    // cookie of its address and key, answered at once; nothing is kept.
    void Offer(const Address& from, const LinkKey& joinerKey);
    // Sends an answer to a stranger (an offer, a refusal) unmetered, and only
    // when it is no larger than the datagram it answers.
    void AnswerStranger(const Address& to, const unsigned char* data, unsigned int length, unsigned int askedBytes);
    // A stranger's sealed pack: a slot (or the refusal of a full game) when it
    // is a confirmation with the cookie of its address and a seal made with
    // the keys its public key agrees. False when it is not.
    bool Admit(const Address& from, const unsigned char* data, int length);
    // A full game's answer to a proven joiner, sealed with the keys its
    // confirmation (askedBytes long) agreed.
    void RefuseFull(const Address& from, LinkSeal& seal, unsigned int askedBytes);
    // On a client still joining, a datagram from its server's address and
    // port that no session opens: an answer sealed by one of the offers it
    // tried (that offer's keys become the session's and the pack is read),
    // or an offer (tried, and its confirmation sent). False for anything else.
    bool JoinDatagram(const Address& from, const unsigned char* data, int length);
    // The running number of a joiner's first reliable pack, its confirmation.
    static constexpr std::uint16_t JOIN_SEQUENCE = 0;
    // The server has refused this client's confirmation (game thread).
    void Refused(unsigned int reason);

    // NetSending.cpp
    void PrivateSendNetMessageToClient(PeerSlot& slot, BaseNetMessage& msg, bool reliable, bool immediate);
    void QueueReliable(PeerSlot& slot, const BaseNetMessage& msg, unsigned int bits);
    void QueueUnreliable(PeerSlot& slot, const BaseNetMessage& msg, unsigned int bits, bool immediate);
    // Sends every queued pack of the slot, keeping the reliable ones for resending.
    int SendQueued(PeerSlot& slot, bool toServer);
    // Seals the pack with the slot's session and sends it to the slot's
    // peer; the caller holds the slot's lock. Nothing leaves a slot without keys.
    void SendPack(PeerSlot& slot, const MsgPack& pack);
    // Sends a datagram as it stands; a link's counts against the budget, an
    // answer to a stranger (an offer, a sealed refusal) does not.
    void SendDatagram(const Address& to, const unsigned char* data, unsigned int length, bool metered = true);
    void ResendDue(PeerSlot& slot);
    void AckMsg(unsigned int seq, unsigned char slot);
    static unsigned int ResendTime(unsigned int rtt);

    // NetReceiving.cpp
    void StartReceiving();
    void StopReceiving();
    static void ReceiveThread(NetEngine& engine, const std::atomic<bool>& stop);
    // Reads and handles one datagram of the game socket, waiting at most
    // waitMs for it: 1 when one was handled, 0 when none came (or another
    // thread read it first), -1 once the socket has failed.
    int ReceiveOne(int waitMs);
    // The same without the wait; the caller holds the receive lock.
    int ReadOne();
    void HandleDatagram(const Address& from, const unsigned char* data, int length);
    // A pack (the datagram without its seal) of a peer whose seal held.
    void HandleNewPack(const unsigned char* data, unsigned char slot, int length);
    // A reliable pack numbered s, read whole into messages: acknowledged and
    // put in order. True when it is the one expected (the early packs it
    // frees are moved into ready); false when it is kept for later, a
    // duplicate or too far ahead (its messages are then freed).
    bool TakeInOrder(unsigned char slotId, std::uint16_t s, const unsigned char* data, int length,
                     std::vector<BaseNetMessage*>& messages, std::vector<std::vector<unsigned char>>& ready);
    // A dropped datagram: counted, and one debug line a second at most for its address.
    void NoteRefused(const Address& from, const char* why);

    // NetDelivery.cpp
    // Runs the link messages that act at once and puts the rest into the
    // receive side's batch.
    void Deliver(std::vector<BaseNetMessage*>& messages, unsigned char slot);
    // Whether a message from that slot may be heard: a peer still joining
    // only for the handshake, every peer only for what its kind may say.
    bool Heard(const BaseNetMessage& msg, unsigned char slotId, bool connecting);
    void ClearMsgList() { received.Clear(); }

    // NetUpdate.cpp
    void UpdateSyncEvents();
    void CalcBPS();
    void UpdateServer();
    void UpdateClients();
    // A client's update of its server's slot: time-out, resends, the
    // connection words again while it joins.
    void UpdateServerLink();
    // A server's update of its clients' slots: the new ones announced, the
    // silent ones timed out, resends.
    void UpdateClientSlots();
    // Works out the slot's time left from when it was last heard; true once
    // it is below 0. The caller holds the slot's lock.
    bool TimedOut(PeerSlot& slot);
    // Milliseconds since the slot's peer was last heard (the clock's).
    static std::int32_t Silence(const PeerSlot& slot);
    // When a peer in use has been silent for longer than the time-out, reads
    // what waits on the game socket (bounded) before anyone is called silent.
    void HearWhatWaits();
    std::uint16_t NewPing();

    // NetDiscovery.cpp
    void BroadcastServer();
    // The search's query, every 250 ms; false when the socket failed.
    bool AskForServers();

    NetConfig config;
    ServerInfoWriter serverInfoWriter;
    ClientCallBack onNewClient = nullptr;
    ClientCallBack onKillClient = nullptr;
    ServerCallBack onServerConnect = nullptr;
    ServerCallBack onKillServer = nullptr;
    RefusedCallBack onRefused = nullptr;
    EventRaiser raiseEvent;
    std::function<void(const BaseNetMessage&)> messageObserver;

    std::unique_ptr<PeerSlot[]> slots;
    SyncPoints syncPoints;
    std::atomic<std::FILE*> debugLog{nullptr};
    std::atomic<bool> debugOn{true};

    // Local state.
    unsigned int frameTime = 0;
    std::atomic<bool> hosting{false};
    bool searching = false;
    // The game socket carries the link both ways (a peer is one address and
    // port); the word socket sends only the client's second connection word,
    // which every receiver ignores; the discovery socket asks and answers on
    // the discovery port.
    UDPSocket gameSocket, wordSocket, discoverySocket;
    Address ownAddress;
    std::string ownIP;
    Address discoveryAddress;
    int discoveryTimer = 0;
    std::atomic<std::uint32_t> pingSentTime{0};
    std::atomic<std::uint16_t> pingNumber{0};
    int pingTimer = 0;
    SendMeter meter;
    int connectRetryTimer = 0;
    unsigned char mostRecentClient = 0;
    std::atomic<unsigned char> ownId{255};
    std::atomic<unsigned char> numClients{0};
    ServerList servers;
    std::string serverName;

    Mutex sendLock;
    ReceivedQueue received;
    // The host's keys, cookies and offers (under the admission lock), and a
    // client's key pair and offers tried of one attempt to join (under slot
    // 0's lock).
    Admission admission;
    KeyPair joinKeys;
    JoinOffers joinOffers;
    NoteThrottle notes;
    std::atomic<std::uint64_t> datagramsRefused{0};
    // The game socket's receiving has failed: the link hears nothing more.
    std::atomic<bool> receiveFailed{false};
    std::atomic<unsigned int> refusal{0};
    // Held while a datagram of the game socket is read and handled
    // (NetReceiving.cpp), and by a drain for all of it; the drains waiting
    // for it or holding it, which the receive thread lets go first.
    Mutex receiveLock;
    std::atomic<int> drainers{0};
    Thread<NetEngine&> receiver;

    std::atomic<std::uint64_t> datagramsHandled{0};
    std::mutex activityLock;
    std::condition_variable activity;
};

}  // namespace Networking

// The program's one network engine.
extern Networking::NetEngine NetworkingEngine;
