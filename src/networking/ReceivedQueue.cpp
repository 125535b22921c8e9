/*
 * Joins the receiving side's batch to the locked queue and gives the game thread what is due. An
 * empty batch never takes the lock, and when the queue is empty it takes the batch by swap rather
 * than by copy.
 */
#include "networking/ReceivedQueue.h"

#include <mutex>

#include "networking/PackFormat.h"

namespace Networking {

void ReceivedQueue::HandOver() {
    if (arrived.empty()) return;
    std::lock_guard hold(lock);
    if (queued.empty())
        queued.swap(arrived);
    else
        queued.insert(queued.end(), arrived.begin(), arrived.end());
    arrived.clear();
}

int ReceivedQueue::TakeDue(unsigned int frameTime, std::vector<BaseNetMessage*>& due) {
    std::lock_guard hold(lock);
    const int atEntry = int(queued.size());
    std::vector<DelayMsg> keep;
    for (DelayMsg& d : queued) {
        d.countdown -= int(frameTime);
        // With a countdown of 20, a 16 ms frame leaves 4 and the message waits; after the next
        // frame it is -12 and it is due.
        if (d.countdown < 1)
            due.push_back(d.message);
        else
            keep.push_back(d);
    }
    queued.swap(keep);
    return atEntry;
}

void ReceivedQueue::Clear() {
    std::lock_guard hold(lock);
    for (DelayMsg& d : queued) FreeMessage(d.message);
    queued.clear();
}

std::size_t ReceivedQueue::Length() const {
    std::lock_guard hold(lock);
    return queued.size();
}

}  // namespace Networking
