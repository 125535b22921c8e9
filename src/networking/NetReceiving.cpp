// Receiving: the receive thread (or the owner's polling, or the update
// before it calls a peer silent), each datagram sorted by its sender and its
// seal (a peer's pack, a stranger's connection word or confirmation, or
// nothing), and reliable packs acknowledged and put back in order.
#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "framework/Fatal.h"
#include "framework/Time.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"
#include "platform/window/ThreadShare.h"

namespace Networking {

namespace {
using PrivateNetMessage::PMSG_Ack;

// Reliable packs this far ahead of the expected number are kept; farther ones
// are neither kept nor acknowledged (the sender resends them later).
constexpr int SEQUENCE_WINDOW = 1024;
}  // namespace

// ---------------------------------------------------------------- the thread

void NetEngine::StartReceiving() {
    receiveFailed = false;
    if (config.receiveThread) receiver.Start(*this);
}

void NetEngine::StopReceiving() { receiver.Stop(true); }

// The game socket also sends, from the game thread: the thread that owns
// the engine closes it (ShutDown) once this thread has ended, and a receive
// that fails ends only the receiving.
void NetEngine::ReceiveThread(NetEngine& engine, const std::atomic<bool>& stop) {
    // The game thread's share, where it got a larger one: beside it on a busy
    // machine a thread of the ordinary share gets next to no processor, and
    // its peers' datagrams would wait unread until they looked silent.
    NameThisThread("net-receive");
    AskForTheGrantedShare();
    while (!stop.load()) {
        if (engine.ReceiveOne(16) < 0) return;
    }
}

int NetEngine::ReceiveOne(int waitMs) {
    if (!gameSocket.IsOpen() || receiveFailed.load()) return -1;
    // The wait is outside the receive lock: meanwhile the game thread may
    // read what waits (and this thread then finds nothing).
    if (waitMs > 0 && !gameSocket.Readable(waitMs)) return 0;
    // A drain that asked for the lock goes first: taking the lock again the
    // moment it was let go, a thread reading a flood would keep it from the
    // game thread for as long as the flood lasts.
    for (int n = drainers.load(); n > 0; n = drainers.load()) drainers.wait(n);
    std::lock_guard hold(receiveLock);
    return ReadOne();
}

// A datagram is read and handled under the receive lock, so that whichever
// thread reads, the datagrams are handled one at a time in the order they
// came, and a peer's is counted as heard before anyone can find the socket
// empty.
int NetEngine::ReadOne() {
    unsigned char buffer[MAX_DATAGRAM_BYTES];
    Address from;
    const int n = gameSocket.ReceiveFrom(from, reinterpret_cast<char*>(buffer), sizeof buffer, 0);
    if (n == -1) return 0;
    if (n < 0) {
        char line[64];
        std::snprintf(line, sizeof line, "\n\n * Recvfrom failed!\nError: %d\n\n", errno);
        Log("%s", line);
        DebugOutput(line);
        receiveFailed = true;
        return -1;
    }
    HandleDatagram(from, buffer, n);
    {
        std::lock_guard hold(activityLock);
        ++datagramsHandled;
    }
    activity.notify_all();
    return 1;
}

bool NetEngine::PollReceive(int waitMs) { return ReceiveOne(waitMs) >= 0; }

int NetEngine::DrainReceive(int limit) {
    if (!gameSocket.IsOpen() || receiveFailed.load()) return 0;
    // The lock is held for the whole drain: a drain waits at most for the
    // one datagram the receive thread may be handling, and the receive
    // thread waits for the drain.
    struct Drainer {
        explicit Drainer(std::atomic<int>& count) : count(count) { ++count; }
        ~Drainer() {
            --count;
            count.notify_all();
        }
        std::atomic<int>& count;
    } drainer(drainers);
    std::lock_guard hold(receiveLock);
    int handled = 0;
    for (int tries = 0; tries < limit && gameSocket.Readable(0); ++tries) {
        const int r = ReadOne();
        if (r < 0) break;
        handled += r;
    }
    return handled;
}

std::uint64_t NetEngine::WaitForDatagrams(std::uint64_t seen, int timeoutMs) {
    std::unique_lock hold(activityLock);
    activity.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return datagramsHandled.load() > seen; });
    return datagramsHandled.load();
}

// ---------------------------------------------------------------- sorting datagrams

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
            PeerSlot& slot = slots[slotId];
            std::lock_guard hold(slot.lock);
            proven = slot.inUse && slot.seal.Open(data, unsigned(length));
            if (proven) slot.lastHeard = TimeGetTime();
        }
        if (proven) {
            HandleNewPack(data + SEAL_BYTES, slotId, length - int(SEAL_BYTES));
            received.HandOver();
            return;
        }
        // A client still joining hears its server's offers, and the answer
        // to one of them.
        if (slotId == 0) {
            if (JoinDatagram(from, data, length))
                received.HandOver();
            else
                NoteRefused(from, "no seal of its session");
            return;
        }
        // A connection word, or a fresh confirmation, from a client's own
        // address and port: the program there has started again (its word
        // may also have crossed its acceptance). It is answered as a
        // stranger's; an admitted confirmation takes the place of the old session.
    }
    // A stranger: its connection word is answered with an offer, and only
    // the confirmation of that offer makes it a peer. Nothing else from it
    // is read. A bare word (2 bytes: the second word, or a word without the
    // joiner's key) asks for nothing.
    LinkKey joinerKey;
    if (ReadConnectWord(data, length, joinerKey)) {
        Offer(from, joinerKey);
        return;
    }
    if (length == 2) return;
    if (Admit(from, data, length)) {
        received.HandOver();
        return;
    }
    NoteRefused(from, known ? "no seal of its session" : "no peer's and no confirmation");
}

void NetEngine::NoteRefused(const Address& from, const char* why) {
    ++datagramsRefused;
    if (!debugOn.load() || debugLog.load() == nullptr || !notes.MayNote(from)) return;
    Log("** Dropped a datagram from %s:%d: %s\n", from.GetIP().c_str(), int(ntohs(from.GetPort())), why);
}

// ---------------------------------------------------------------- packs in order

void NetEngine::HandleNewPack(const unsigned char* data, unsigned char slotId, int length) {
    if (length < 3) return;
    bool reliable = data[2] & 1;
    std::vector<BaseNetMessage*> messages;
    if (!reliable) {
        if (ReadPack(data, length, messages)) Deliver(messages, slotId);
        return;
    }
    if (length < 5) return;  // too short to hold its sequence number
    BitReader header(data + 2, std::size_t(length) - 2);
    header.Read(1);
    std::uint16_t s = static_cast<std::uint16_t>(header.Read(16));
    // The whole pack is read before anything else: a damaged one is neither
    // acknowledged nor counted, so its sender resends it whole.
    if (!ReadPack(data, length, messages)) {
        Log(" * Recvd DAMAGED msg from client %d with S.N. %d\n", int(slotId), int(s));
        return;
    }
    std::vector<std::vector<unsigned char>> ready;
    if (!TakeInOrder(slotId, s, data, length, messages, ready)) return;
    Deliver(messages, slotId);
    // Early packs were read whole before they were kept.
    for (const auto& datagram : ready)
        if (ReadPack(datagram.data(), int(datagram.size()), messages)) Deliver(messages, slotId);
}

bool NetEngine::TakeInOrder(unsigned char slotId, std::uint16_t s, const unsigned char* data, int length,
                            std::vector<BaseNetMessage*>& messages, std::vector<std::vector<unsigned char>>& ready) {
    std::lock_guard holdSend(sendLock);  // the acknowledgement is queued like any message
    PeerSlot& slot = slots[slotId];
    std::lock_guard hold(slot.lock);
    if (!slot.inUse) {
        FreeMessages(messages);
        return false;
    }
    std::int16_t d = static_cast<std::int16_t>(static_cast<std::uint16_t>(s - slot.expectedSequence));
    if (d >= SEQUENCE_WINDOW) {  // far ahead: neither kept nor acknowledged
        FreeMessages(messages);
        return false;
    }
    PMSG_Ack ack(s);
    PrivateSendNetMessageToClient(slot, ack, false, true);
    if (d == 0) {
        Log(" * Recvd EXPECTED msg from client %d with S.N. %d\n", int(slotId), int(s));
        slot.expectedSequence = static_cast<std::uint16_t>(slot.expectedSequence + 1);
        for (;;) {
            auto it = std::find(slot.earlyPacks.begin(), slot.earlyPacks.end(), slot.expectedSequence);
            if (it == slot.earlyPacks.end()) break;
            ready.push_back(std::move(it->datagram));
            slot.earlyPacks.erase(it);
            slot.expectedSequence = static_cast<std::uint16_t>(slot.expectedSequence + 1);
        }
        return true;
    }
    if (d > 0) {
        if (std::find(slot.earlyPacks.begin(), slot.earlyPacks.end(), s) == slot.earlyPacks.end())
            slot.earlyPacks.push_back(PendingMsg{std::vector<unsigned char>(data, data + length), s});
        Log(" * Recvd msg too EARLY from client %d with S.N. %d\n", int(slotId), int(s));
    } else {
        Log(" * Recvd DUPLICATE msg from client %d with S.N. %d\n", int(slotId), int(s));
    }
    FreeMessages(messages);
    return false;
}

}  // namespace Networking
