#pragma once
// The received messages waiting to run on the game thread. The receiving
// side gathers what one datagram delivers outside this lock (its batch,
// under the engine's receive lock), then hands the batch over in one move
// under the received-message lock;
// the game thread takes the messages whose delay is up under the same lock
// and runs them after letting it go. The lock is taken alone.
#include <cstddef>
#include <vector>

#include "networking/NetMessage.h"
#include "networking/Socket.h"

namespace Networking {

struct DelayMsg {
    DelayMsg(BaseNetMessage* m, int countdown) : message(m), countdown(countdown) {}
    BaseNetMessage* message;
    int countdown;
};

class ReceivedQueue {
public:
    // Into the receiving side's batch (only the thread holding the engine's
    // receive lock touches it).
    void Arrive(BaseNetMessage* msg, int countdown) { arrived.emplace_back(msg, countdown); }
    // Moves the receiving side's batch into the queue.
    void HandOver();
    // Counts every queued message's delay down by frameTime and moves those
    // that are due into `due`, in order; answers how many were queued.
    int TakeDue(unsigned int frameTime, std::vector<BaseNetMessage*>& due);
    // Frees every queued message.
    void Clear();
    std::size_t Length() const;

private:
    Mutex lock;
    std::vector<DelayMsg> queued;
    // Filled by whichever thread receives (under the engine's receive lock,
    // not this one), and handed over to the queue in one move.
    std::vector<DelayMsg> arrived;
};

}  // namespace Networking
