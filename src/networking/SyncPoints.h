#pragma once
// The sync points of a match: each waits, by name, until every peer has
// reached it and then raises its event; one whose time runs out first ends
// silently, or, a hand-over point, drops the clients that missed it and
// raises its event for the others. The game thread's alone.
#include <optional>
#include <string>
#include <vector>

namespace Networking {

struct SyncEvent {
    std::string name;
    std::string eventName;
    int timeLeft = 0;
    std::vector<unsigned int> arrived;
    // A hand-over point of a match: at its time-out the server drops the
    // clients that have not reached it and raises the event for those that
    // have, so that no machine waits on a stalled one for good.
    bool handOver = false;
};

class SyncPoints {
public:
    void Add(const std::string& name, const std::string& eventName, int timeLeft);
    // As Add, a hand-over point; a pending point of the same name is made a
    // hand-over point instead of being added twice.
    void AddHandOver(const std::string& name, const std::string& eventName, int timeLeft);
    // The peer of that id has reached the named point.
    void Arrive(const std::string& name, unsigned int id);
    void Clear() { points.clear(); }
    const std::vector<SyncEvent>& List() const { return points; }

    // The first point every one of the clients has reached, taken out: its
    // event's name.
    std::optional<std::string> TakeComplete(const std::vector<unsigned int>& clients);
    // Counts the points' time down by frameTime, in order, up to the first
    // whose time has run out, which is taken out and answered.
    std::optional<SyncEvent> TakeLate(unsigned int frameTime);

private:
    std::vector<SyncEvent> points;
};

}  // namespace Networking
