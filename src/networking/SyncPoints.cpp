/*
 * Holds a match's pending sync points in the order they were added. Arrive records which peers
 * reached a point, TakeComplete removes the first point every given client reached, and TakeLate
 * counts time down and removes the first that expired.
 */
#include "networking/SyncPoints.h"

#include <algorithm>

namespace Networking {

void SyncPoints::Add(const std::string& name, const std::string& eventName, int timeLeft) {
    points.push_back(SyncEvent{name, eventName, timeLeft, {}});
}

void SyncPoints::AddHandOver(const std::string& name, const std::string& eventName, int timeLeft) {
    for (SyncEvent& e : points) {
        if (e.name == name) {
            e.handOver = true;
            return;
        }
    }
    points.push_back(SyncEvent{name, eventName, timeLeft, {}, true});
}

void SyncPoints::Arrive(const std::string& name, unsigned int id) {
    for (SyncEvent& e : points) {
        if (e.name == name) {
            // A name with no pending point is ignored; an id that arrives twice is stored twice,
            // which TakeComplete tolerates.
            e.arrived.push_back(id);
            return;
        }
    }
}

std::optional<std::string> SyncPoints::TakeComplete(const std::vector<unsigned int>& clients) {
    for (auto it = points.begin(); it != points.end(); ++it) {
        // An empty client list counts as complete, so the first point is taken.
        bool complete = std::all_of(clients.begin(), clients.end(), [&](unsigned int id) {
            return std::find(it->arrived.begin(), it->arrived.end(), id) != it->arrived.end();
        });
        if (complete) {
            std::string eventName = it->eventName;
            // Returning straight after erase keeps the invalidated iterator from being used.
            points.erase(it);
            return eventName;
        }
    }
    return std::nullopt;
}

std::optional<SyncEvent> SyncPoints::TakeLate(unsigned int frameTime) {
    for (auto it = points.begin(); it != points.end(); ++it) {
        // Points after the expired one are not counted down on this call. Example: timeLeft 10,
        // frameTime 16 gives -6, taken.
        it->timeLeft -= int(frameTime);
        if (it->timeLeft < 0) {
            SyncEvent late = *it;
            points.erase(it);
            return late;
        }
    }
    return std::nullopt;
}

}  // namespace Networking
