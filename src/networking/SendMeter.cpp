/*
 * Sums a ring of 60 per-update byte counts into the meter once an update. Every 500 ms it halves
 * or doubles the flow limit, depending on the average round trip.
 */
#include "networking/SendMeter.h"

#include <algorithm>

namespace Networking {

void SendMeter::Reset(unsigned int budget) {
    for (auto& s : sentBytes) s = budget / UPDATES;
    bytesPerSecond = budget;
    flowLimit = budget;
}

void SendMeter::CountSent(unsigned int bytes) {
    sentBytes[ringIndex.load()] += bytes;
    sentUnmetered += bytes;
}

void SendMeter::Read(bool server) {
    unsigned int sum = 0;
    for (const auto& s : sentBytes) sum += s.load();
    if (server) sum += 330;
    bytesPerSecond = sum;
    sentUnmetered = 0;
    // The next slot holds the oldest update's bytes, and zeroing it before it becomes current
    // drops them from the following sum.
    unsigned int next = (ringIndex.load() + 1) % UPDATES;
    sentBytes[next] = 0;
    ringIndex = next;
}

void SendMeter::SteerFlow(unsigned int frameTime, unsigned int budget) {
    flowTimer -= int(frameTime);
    if (flowTimer > 0) return;
    flowTimer = 500;
    unsigned int flow = flowLimit.load();
    if (averageRTT >= 501)
        flow = std::max(16u, flow / 2);
    else if (averageRTT <= 1)
        flow = std::min(budget, flow * 2);
    flowLimit = flow;
}

}  // namespace Networking
