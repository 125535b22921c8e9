// Sending: messages queued per slot into packs (reliable ones numbered),
// every waiting pack sent once an update, the reliable ones kept and resent
// until their acknowledgement comes, and the datagrams metered against the
// send budget.
#include <algorithm>
#include <cstdio>

#include "framework/Fatal.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"

namespace Networking {

// Resend delay is 1.2 times the round trip, but never under 15: an rtt of 100 gives 120, and an
// rtt of 10 gives 12, which is raised to 15.
unsigned int NetEngine::ResendTime(unsigned int rtt) { return std::max(15u, unsigned(rtt * 1.2)); }

// ---------------------------------------------------------------- queueing

void NetEngine::PrivateSendNetMessageToClient(PeerSlot& slot, BaseNetMessage& msg, bool reliable, bool immediate) {
    unsigned int bits = msg.Size();
    // The size is checked against a fresh reliable pack, so the queueing code below can always
    // place the message once it opens a new pack.
    if (!FitsAnyPack(bits)) FatalError("A network message is too large for one pack.", "Network Engine: ", 1);
    if (reliable) {
        Log("   * Sending %s RELIABLY to client %d.\n", MessageName(msg.typeId), int(slot.id));
        QueueReliable(slot, msg, bits);
        return;
    }
    Log("   * Sending %s NON-RELIABLY to client %d.\n", MessageName(msg.typeId), int(slot.id));
    QueueUnreliable(slot, msg, bits, immediate);
}

void NetEngine::QueueReliable(PeerSlot& slot, const BaseNetMessage& msg, unsigned int bits) {
    // Only the last reliable pack is ever filled, so reliable messages keep their order; a new
    // pack takes the next running number, which wraps from 65535 back to 0 through the 16-bit
    // cast.
    if (slot.reliablePacks.empty() || !FitsInPack(*slot.reliablePacks.back(), bits)) {
        meter.CountQueued(NEW_PACK_BYTES);
        auto pack = std::make_unique<MsgPack>(true);
        StartPack(*pack, true, false, slot.nextSequence);
        slot.nextSequence = static_cast<std::uint16_t>(slot.nextSequence + 1);
        slot.reliablePacks.push_back(std::move(pack));
    }
    AppendMessage(*slot.reliablePacks.back(), msg);
    // Reliable messages are never held back by the send limit; their id and bits are rounded up to
    // whole bytes, so a message of 28 bits in all counts as 4 bytes.
    meter.CountQueued((BaseNetMessage::ID_BITS + bits + 7) / 8);
}

void NetEngine::QueueUnreliable(PeerSlot& slot, const BaseNetMessage& msg, unsigned int bits, bool immediate) {
    // Over the flow limit of every link together, unreliable messages are
    // dropped. Bytes queued or sent since the meter was last read count too,
    // so a frame cannot overshoot.
    MsgPack* target = nullptr;
    // An immediate message never shares a pack: it always opens its own pack, flagged immediate.
    // Any other message takes the first waiting pack it fits.
    if (!immediate) {
        for (MsgPack& pack : slot.unreliablePacks) {
            if (FitsInPack(pack, bits)) {
                target = &pack;
                break;
            }
        }
    }
    // The pack overhead is charged only when no waiting pack has room and a new one must be
    // opened.
    unsigned int needed = (BaseNetMessage::ID_BITS + bits + 7) / 8 + (target ? 0 : NEW_PACK_BYTES);
    // Over the limit, the message is dropped with no log line and no error.
    if (meter.WouldPass(needed, SendLimit())) return;
    meter.CountQueued(needed);
    if (!target) {
        // The pointer is taken only after the new pack is in the list.
        slot.unreliablePacks.emplace_back(false);
        target = &slot.unreliablePacks.back();
        StartPack(*target, false, immediate, 0);
    }
    AppendMessage(*target, msg);
}

void NetEngine::SendNetMessage(BaseNetMessage& msg, bool reliable) { PrivateSendNetMessage(msg, reliable, false); }

void NetEngine::PrivateSendNetMessage(BaseNetMessage& msg, bool reliable, bool immediate) {
    // A server sends to every client; otherwise the only link is slot 0, the server. The send lock
    // is always taken before a slot lock.
    if (IsServer()) {
        PrivateSendToClients(msg, reliable, immediate);
        return;
    }
    std::lock_guard holdSend(sendLock);
    std::lock_guard holdSlot(slots[0].lock);
    // Nothing but the handshake leaves before the server has given an id.
    if (slots[0].inUse && !slots[0].connecting) PrivateSendNetMessageToClient(slots[0], msg, reliable, immediate);
}

void NetEngine::SendToClients(BaseNetMessage& msg, bool reliable) { PrivateSendToClients(msg, reliable, false); }

void NetEngine::PrivateSendToClients(BaseNetMessage& msg, bool reliable, bool immediate) {
    std::lock_guard holdSend(sendLock);
    // Slot 0 is the link to the server, so clients are slots 1 through maxClients.
    for (unsigned int i = 1; i <= config.maxClients; ++i) {
        std::lock_guard holdSlot(slots[i].lock);
        if (slots[i].inUse) PrivateSendNetMessageToClient(slots[i], msg, reliable, immediate);
    }
}

void NetEngine::SendNetMessageToClient(unsigned char id, BaseNetMessage& msg, bool reliable) {
    PrivateSendNetMessageToClient(id, msg, reliable, false);
}

void NetEngine::PrivateSendNetMessageToClient(unsigned char id, BaseNetMessage& msg, bool reliable, bool immediate) {
    // An id past maxClients is ignored; id 0 addresses the server slot.
    if (id > config.maxClients) return;
    std::lock_guard holdSend(sendLock);
    std::lock_guard holdSlot(slots[id].lock);
    if (slots[id].inUse) PrivateSendNetMessageToClient(slots[id], msg, reliable, immediate);
}

void NetEngine::SendNetMessageToClient(PeerSlot& slot, BaseNetMessage& msg, bool reliable) {
    // This overload takes no lock itself.
    PrivateSendNetMessageToClient(slot, msg, reliable, false);
}

void NetEngine::ForwardMessageFrom(unsigned int fromId, BaseNetMessage& msg, bool reliable) {
    std::lock_guard holdSend(sendLock);
    // Every slot but the sender's, slot 0 included, gets the message, always queued rather than
    // immediate.
    for (unsigned int i = 0; i <= config.maxClients; ++i) {
        if (i == fromId) continue;
        std::lock_guard holdSlot(slots[i].lock);
        if (slots[i].inUse) PrivateSendNetMessageToClient(slots[i], msg, reliable, false);
    }
}

// ---------------------------------------------------------------- sending

void NetEngine::SendDatagram(const Address& to, const unsigned char* data, unsigned int length, bool metered) {
    // An empty datagram is neither sent nor counted.
    if (length == 0) return;
    // Every datagram of a link counts against the budget: packs, resends,
    // pings and pongs, with their seals. The answers to strangers (offers,
    // refusals) are no link's: counted, a flood of connection words would
    // take the players' budget and drop every snapshot of the match.
    if (metered) meter.CountSent(length);
    int r = gameSocket.SendTo(to, reinterpret_cast<const char*>(data), length);
    // Only these two results are reported, and the datagram is not retried.
    if (r == -2 || r == -3) std::fputs("SOCKET FAILED\n", stderr);
}

void NetEngine::SendPack(PeerSlot& slot, const MsgPack& pack) {
    unsigned char datagram[MAX_DATAGRAM_BYTES];
    // Close seals the pack into the stack buffer and returns the datagram's length.
    SendDatagram(slot.address, datagram, slot.seal.Close(pack.data, pack.Length(), datagram));
}

int NetEngine::SendAllMessages() {
    std::lock_guard holdSend(sendLock);
    bool client;
    {
        std::lock_guard hold(slots[0].lock);
        // A used slot 0 makes this side a client, whatever IsServer says.
        client = slots[0].inUse;
    }
    unsigned int first, last;
    if (client) {
        first = last = 0;
    } else if (IsServer()) {
        first = 1;
        last = config.maxClients;
    } else {
        // When neither client nor server, this returns before the meter's QueueSent is called.
        return 0;
    }
    int sent = 0;
    for (unsigned int i = first; i <= last; ++i) {
        PeerSlot& slot = slots[i];
        std::lock_guard hold(slot.lock);
        if (slot.inUse) sent += SendQueued(slot, client);
    }
    // QueueSent runs once, after every slot has sent.
    meter.QueueSent();
    return sent;
}

int NetEngine::SendQueued(PeerSlot& slot, bool toServer) {
    // The count is the number of packs and is taken before the lists are cleared.
    const int sent = int(slot.unreliablePacks.size() + slot.reliablePacks.size());
    for (const MsgPack& pack : slot.unreliablePacks) {
        if (toServer)
            Log(" * Sending NON-ACKING pack to server.\n\n");
        else
            Log(" * Sending NON-ACKING pack to client %d\n\n", int(slot.id));
        SendPack(slot, pack);
    }
    slot.unreliablePacks.clear();
    for (auto& pack : slot.reliablePacks) {
        if (toServer)
            Log(" * Sending ACKING pack to server with S.N. %d\n\n", int(pack->sequence));
        else
            Log(" * Sending ACKING pack to client %d\n\n", int(slot.id));
        slot.packsSent += 1;
        std::uint16_t seq = pack->sequence;
        // Releasing the pointer lets the pack outlive the cleared reliable list. It stays in
        // savedPacks, where ResendDue resends it, until AckMsg erases its entry.
        MsgPack* raw = pack.release();
        slot.savedPacks.emplace_back(raw, int(ResendTime(slot.rtt)), seq);
        SendPack(slot, *raw);
    }
    slot.reliablePacks.clear();
    return sent;
}

// This path skips the queues. Unlike PrivateSendNetMessage, it takes no send lock and does not
// skip a slot whose handshake is still running.
void NetEngine::SendNetMessageNow(BaseNetMessage& msg) {
    bool client;
    {
        std::lock_guard hold(slots[0].lock);
        client = slots[0].inUse;
    }
    if (client) {
        SendNetMessageNowTo(0, msg);
        return;
    }
    if (!IsServer()) return;
    for (unsigned int i = 1; i <= config.maxClients; ++i) SendNetMessageNowTo(i, msg);
}

void NetEngine::SendNetMessageNowTo(unsigned int id, BaseNetMessage& msg) {
    if (id > config.maxClients) return;
    MsgPack pack(false);
    // The one-message, immediate, unreliable pack is built before the slot lock is taken.
    BuildPack(pack, msg, false, true, 0);
    std::lock_guard hold(slots[id].lock);
    if (slots[id].inUse) SendPack(slots[id], pack);
}

// ---------------------------------------------------------------- resending

void NetEngine::ResendDue(PeerSlot& slot) {
    for (SavedPack& saved : slot.savedPacks) {
        // Each update takes the frame time off every saved pack. With an rtt of 100 the timer
        // starts at 120, and 50 ms frames leave 70, then 20, then -30, so the pack goes again on
        // the third update and its timer restarts.
        saved.resendTimer -= int(frameTime);
        if (saved.resendTimer < 0) {
            if (slot.id == 0)
                Log(" * Resending pack to server with S.N. %d\n", int(saved.sequence));
            else
                Log(" * Resending pack to client %d with S.N. %d\n", int(slot.id), int(saved.sequence));
            SendPack(slot, *saved.pack);
            // Resends count as packs sent, just like first sends.
            slot.packsSent += 1;
            saved.resendTimer = int(ResendTime(slot.rtt));
        }
    }
}

void NetEngine::AckMsg(unsigned int seq, unsigned char slotId) {
    // An acknowledgement naming a slot past maxClients is ignored.
    if (slotId > config.maxClients) return;
    PeerSlot& slot = slots[slotId];
    std::lock_guard hold(slot.lock);
    auto it = std::find_if(slot.savedPacks.begin(), slot.savedPacks.end(),
                           [seq](const SavedPack& s) { return s.sequence == seq; });
    // Only an acknowledgement that ends a resend counts: a duplicated one (the
    // network's copy, or the answer to a resend that crossed it) would make
    // more acknowledgements than packs sent.
    if (it != slot.savedPacks.end()) {
        slot.acksReceived += 1;
        slot.savedPacks.erase(it);
    }
    // The line is logged even for a duplicate acknowledgement that matched nothing.
    Log(" * Recvd ACK from client %d with S.N. %d.\n", int(slotId), int(seq));
}

}  // namespace Networking
