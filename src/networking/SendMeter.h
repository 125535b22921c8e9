#pragma once
// The send budget's meter and the flow limit. The meter is every datagram of
// a link sent in the last 60 updates (about a second), seals included; an
// unreliable message is dropped once the meter, with what was queued or sent
// since it was last read, would pass the limit. The flow limit is what one
// link may carry: the budget, halved every 500 ms while the links' average
// round trip is long and doubled back while it is short.
//
// The meter's counts are atomics: the receiving side sends too (an
// acknowledgement, a pong). The flow's timer and the average round trip are
// the game thread's.
#include <atomic>

namespace Networking {

class SendMeter {
public:
    // The meter reads a full budget, spent evenly over the last second, and
    // the flow limit is the budget.
    void Reset(unsigned int budget);
    // A link's datagram of `bytes` has left.
    void CountSent(unsigned int bytes);
    // A message's bytes are queued: they count until their pack is sent.
    void CountQueued(unsigned int bytes) { queuedUnsent += bytes; }
    // Every queued pack has left.
    void QueueSent() { queuedUnsent = 0; }
    // Whether `bytes` more would pass the limit, counting what was queued or
    // sent since the meter was last read: a frame cannot overshoot.
    bool WouldPass(unsigned int bytes, unsigned int limit) const {
        return bytesPerSecond.load() + sentUnmetered.load() + queuedUnsent.load() + bytes > limit;
    }
    // Once an update: the meter reads the last 60 updates (a server's
    // discovery answers count as 330 bytes more), and the next update's
    // count starts at 0.
    void Read(bool server);
    // Once an update of frameTime ms: every 500 ms the flow limit is halved
    // (to at least 16) while the average round trip is 501 ms or more, and
    // doubled (to at most the budget) while it is 1 ms or less.
    void SteerFlow(unsigned int frameTime, unsigned int budget);
    void SetAverageRtt(unsigned int rtt) { averageRTT = rtt; }

    unsigned int BytesPerSecond() const { return bytesPerSecond.load(); }
    unsigned int Flow() const { return flowLimit.load(); }

private:
    static constexpr unsigned int UPDATES = 60;
    std::atomic<unsigned int> sentBytes[UPDATES];
    std::atomic<unsigned int> bytesPerSecond{0};
    // Bytes not yet in the meter: queued and not sent, sent since it was last read.
    std::atomic<unsigned int> queuedUnsent{0};
    std::atomic<unsigned int> sentUnmetered{0};
    std::atomic<unsigned int> ringIndex{0};
    std::atomic<unsigned int> flowLimit{0};
    unsigned int averageRTT = 0;
    int flowTimer = 500;
};

}  // namespace Networking
