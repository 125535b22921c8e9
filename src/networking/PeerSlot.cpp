/*
 * Holds one peer's link state. LiveKey packs a flag at bit 48, the IPv4 address at bit 16 and the
 * port in the low 16 bits, so a real key is never 0. SetNewClient resets every counter, the seal,
 * the key and all pack lists for a new peer. Kill frees the slot.
 */
#include "networking/PeerSlot.h"

#include "framework/Time.h"

namespace Networking {

std::uint64_t PeerSlot::LiveKey(const Address& a) {
    return std::uint64_t(1) << 48 | std::uint64_t(a.GetAddr().sin_addr.s_addr) << 16 | a.GetAddr().sin_port;
}

void PeerSlot::SetNewClient(const Address& a, unsigned char newId, int time, bool handshakeDone) {
    isNew = true;
    id = newId;
    inUse = true;
    liveAddress = LiveKey(a);
    connecting = !handshakeDone;
    expectedSequence = 0;
    nextSequence = 0;
    timeLeft = time;
    lastPong = 0;
    lastHeard = TimeGetTime();
    superseded = false;
    address.SetAddress(a);
    packsSent = 0;
    acksReceived = 0;
    // A new link starts from an assumed rtt of 16, so its first resend delay is 19.
    rtt = 16;
    seal.Clear();
    peerKey.fill(0);
    ClearPackList();
}

void PeerSlot::Kill() {
    inUse = false;
    liveAddress = 0;
    seal.Clear();
    ClearPackList();
}

void PeerSlot::ClearPackList() {
    unreliablePacks.clear();
    reliablePacks.clear();
    savedPacks.clear();
    earlyPacks.clear();
}

}  // namespace Networking
