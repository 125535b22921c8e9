// What a pack delivers: each message checked on the receiving side (a peer
// still joining is heard only for the handshake, every peer only for what
// its kind may say), the link messages run there at once, the rest queued
// and run on the game thread once their delay is up, after the server has
// upheld what a client says happened.
#include <mutex>

#include "networking/Messages.h"
#include "networking/NetEngine.h"
#include "networking/Permissions.h"
#include "networking/Referee.h"

namespace Networking {

namespace {
// Messages the pack layer needs at once; they run on the receive thread.
bool RunsAtOnce(unsigned int id) {
    return id == PrivateNetMessage::PMSG_Ack::MSG_ID || id == PrivateNetMessage::PMSG_Ping::MSG_ID ||
           id == PrivateNetMessage::PMSG_Pong::MSG_ID;
}
}  // namespace

bool NetEngine::Heard(const BaseNetMessage& msg, unsigned char slotId, bool connecting) {
    // Checked here, before anything runs or is relayed: a peer whose
    // handshake is not complete is heard only for the handshake, and every
    // peer only for what its kind may say.
    if ((connecting && !PartOfHandshake(msg.typeId)) || !MayRun(msg, slotId)) {
        Log("   * Refused %s from client %d.\n", MessageName(msg.typeId), int(slotId));
        return false;
    }
    return true;
}

void NetEngine::Deliver(std::vector<BaseNetMessage*>& messages, unsigned char slotId) {
    int halfRtt;
    bool connecting;
    {
        std::lock_guard hold(slots[slotId].lock);
        halfRtt = int(slots[slotId].rtt / 2);
        connecting = slots[slotId].connecting;
    }
    for (BaseNetMessage* msg : messages) {
        msg->sender = slotId;
        if (!Heard(*msg, slotId, connecting)) {
            FreeMessage(msg);
            continue;
        }
        // The server's acceptance ends a client's handshake here, as it is
        // read: what follows it in the session is the server's word, to be
        // heard although the game thread has not yet taken the id.
        if (connecting && msg->typeId == PrivateNetMessage::PMSG_SetClientID::MSG_ID && slotId == 0) {
            const unsigned int id = static_cast<const PrivateNetMessage::PMSG_SetClientID*>(msg)->clientId.value;
            std::lock_guard hold(slots[0].lock);
            if (id >= 1 && id <= 15 && slots[0].inUse) connecting = slots[0].connecting = false;
        }
        if (RunsAtOnce(msg->typeId)) {
            msg->CallBack(*this);
            FreeMessage(msg);
        } else {
            received.Arrive(msg, 0 - halfRtt);
        }
    }
    messages.clear();
}

int NetEngine::ExecuteMessages() {
    std::vector<BaseNetMessage*> due;
    const int atEntry = received.TakeDue(frameTime, due);
    // Callbacks run without the received-message lock, so one that sends or
    // disconnects cannot stall the receive thread.
    for (BaseNetMessage* msg : due) {
        // What a client says happened is the server's to uphold before it is
        // carried out and relayed (checked against the world, here on the game thread).
        if (FromClientOnServer(*this, *msg) && !Upheld(*msg)) {
            Log("   * Refused %s from client %d.\n", MessageName(msg->typeId), int(msg->sender));
            FreeMessage(msg);
            continue;
        }
        Log("   * Executing %s from client %d.\n", MessageName(msg->typeId), int(msg->sender));
        if (messageObserver) messageObserver(*msg);
        msg->CallBack(*this);
        FreeMessage(msg);
    }
    return atEntry;
}

}  // namespace Networking
