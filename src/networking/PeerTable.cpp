// The engine's table of peer slots: a peer's slot found by its address and
// port, a proven joiner seated, and the queries about slots.
#include <arpa/inet.h>

#include "framework/Time.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"

namespace Networking {

bool NetEngine::VarifyClient(const Address& from, unsigned char& slotId) {
    const std::uint64_t key = PeerSlot::LiveKey(from);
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

unsigned char NetEngine::SeatJoiner(const Address& from, const LinkSeal& seal, const LinkKey& key,
                                    std::uint16_t sequence) {
    // Slots are looked at one by one under the send lock: the first free one
    // is the joiner's and no one else's. A session it had before at this
    // address and port (an earlier run of the program there) takes nothing
    // more and is timed out at the next update.
    std::lock_guard holdSend(sendLock);
    for (unsigned int i = 1; i <= config.maxClients; ++i) {
        PeerSlot& slot = slots[i];
        std::lock_guard holdSlot(slot.lock);
        if (!slot.inUse || slot.superseded || !(slot.address == from)) continue;
        Log("** Client %d is an earlier run of the program at %s:%d\n", int(i), from.GetIP().c_str(),
            int(ntohs(from.GetPort())));
        slot.superseded = true;
        slot.lastHeard = TimeGetTime() - std::uint32_t(config.timeOut) - 1000u;
    }
    for (unsigned int i = 1; i <= config.maxClients; ++i) {
        PeerSlot& slot = slots[i];
        std::lock_guard holdSlot(slot.lock);
        if (slot.inUse) continue;
        slot.SetNewClient(from, static_cast<unsigned char>(i), config.timeOut, true);
        slot.seal = seal;
        slot.peerKey = key;
        slot.expectedSequence = sequence;
        // The acceptance is the session's first reliable pack.
        PrivateNetMessage::PMSG_SetClientID welcome(static_cast<unsigned char>(i));
        PrivateSendNetMessageToClient(slot, welcome, true, false);
        return static_cast<unsigned char>(i);
    }
    return 255;
}

// ---------------------------------------------------------------- queries

std::vector<unsigned int> NetEngine::GetClientList() const {
    std::vector<unsigned int> list{0};
    for (unsigned int i = 1; i <= config.maxClients; ++i) {
        std::lock_guard hold(slots[i].lock);
        if (slots[i].inUse) list.push_back(i);
    }
    return list;
}

std::string NetEngine::GetClientIP(unsigned int id) {
    if (id > config.maxClients) return std::string();
    std::lock_guard hold(slots[id].lock);
    return slots[id].address.CalcIP();
}

unsigned int NetEngine::GetRTT(unsigned int id) const {
    if (id > config.maxClients) return 0xFFFFFFFFu;
    std::lock_guard hold(slots[id].lock);
    return slots[id].rtt;
}

float NetEngine::GetDropPercent(unsigned int id) const {
    if (id > config.maxClients) return -1.0f;
    std::lock_guard hold(slots[id].lock);
    if (slots[id].packsSent == 0) return 0.0f;
    return 1.0f - slots[id].acksReceived / slots[id].packsSent;
}

void NetEngine::ClearDrop() {
    for (unsigned int i = 0; i <= config.maxClients; ++i) {
        std::lock_guard hold(slots[i].lock);
        slots[i].packsSent = 0;
        slots[i].acksReceived = 0;
    }
}

NetEngine::SlotState NetEngine::GetSlotState(unsigned int id) const {
    const PeerSlot& c = slots[id < 16 ? id : 15];
    std::lock_guard hold(c.lock);
    return SlotState{c.inUse,
                     c.connecting,
                     c.isNew,
                     c.timeLeft,
                     c.rtt,
                     c.expectedSequence,
                     c.nextSequence,
                     c.unreliablePacks.size(),
                     c.reliablePacks.size(),
                     c.savedPacks.size(),
                     c.earlyPacks.size(),
                     c.packsSent,
                     c.acksReceived};
}

void NetEngine::SetSequenceNumbers(unsigned int id, std::uint16_t nextOutgoing, std::uint16_t expectedIncoming) {
    if (id > 15) return;
    std::lock_guard hold(slots[id].lock);
    slots[id].nextSequence = nextOutgoing;
    slots[id].expectedSequence = expectedIncoming;
}

}  // namespace Networking
