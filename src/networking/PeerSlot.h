#pragma once
// One slot of the engine's table: the peer at one address and port, its
// session, and its packs (queued, sent and waiting for their
// acknowledgement, come before their turn). On a client, slot 0 is its
// server; on a server, slots 1 to 15 are its clients.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "networking/LinkSeal.h"
#include "networking/PackFormat.h"
#include "networking/Socket.h"

namespace Networking {

// A reliable pack sent and not yet acknowledged: resent when its timer runs out.
struct SavedPack {
    SavedPack(MsgPack* p, int timer, std::uint16_t seq) : pack(p), resendTimer(timer), sequence(seq) {}
    std::unique_ptr<MsgPack> pack;
    int resendTimer;
    std::uint16_t sequence;
};

// A reliable pack that came before its turn, kept whole until those before it have come.
struct PendingMsg {
    std::vector<unsigned char> datagram;
    std::uint16_t sequence;
    bool operator==(std::uint16_t s) const { return sequence == s; }
};

// Every field is read and changed under the slot's lock, but the two atomics
// the receiving side reads without it.
struct PeerSlot {
    // What is left of the time-out at the last update (for inspection); the
    // update works it out from the last-heard time.
    int timeLeft = 0;
    float packsSent = 0;
    float acksReceived = 0;
    unsigned int rtt = 16;
    Address address;
    std::uint16_t expectedSequence = 0;
    std::uint16_t nextSequence = 0;
    // The ping number of the last answer counted (a duplicated answer is not counted again).
    std::uint16_t lastPong = 0;
    // When the peer was last heard (the millisecond clock): written by
    // whichever thread receives, read by the update, so that a peer whose
    // datagrams arrive is never timed out however slowly the game runs.
    std::atomic<std::uint32_t> lastHeard{0};
    unsigned char id = 0;
    bool inUse = false;
    // A new session has been admitted from the peer's address and port (the
    // program there started again): nothing more is this slot's, and it is
    // timed out at the next update.
    bool superseded = false;
    // The peer's address and port (LiveKey) while the slot is in use, else 0:
    // read without the lock, so that datagrams from strangers are sorted out
    // without touching any slot lock the game thread needs.
    std::atomic<std::uint64_t> liveAddress{0};
    // On a client, slot 0 until the server has accepted its confirmation:
    // only the handshake's own link messages count meanwhile. A server's
    // slots are made only for a proven joiner and never connect.
    bool connecting = false;
    // The session: its keys, the running numbers sent and accepted.
    LinkSeal seal;
    // The other side's public key of the session (on a client: the server's,
    // from the offer whose confirmation the server answered).
    LinkKey peerKey{};
    bool isNew = true;
    std::vector<MsgPack> unreliablePacks;
    std::vector<std::unique_ptr<MsgPack>> reliablePacks;
    std::vector<SavedPack> savedPacks;
    std::vector<PendingMsg> earlyPacks;
    Mutex lock;

    void SetNewClient(const Address& a, unsigned char newId, int time, bool handshakeDone = false);
    void Kill();
    void ClearPackList();
    // The key of an address and port in use: never 0.
    static std::uint64_t LiveKey(const Address& a);
};

}  // namespace Networking
