#pragma once
// The servers a search has heard from: one entry per server address (two
// games of one name stay two), each living 1250 ms after its first reply and
// 2500 ms after a later one, counted on the clock from when its last reply
// was read, so that a slow game thread does not let servers that answer fall
// out of the list. The game thread's alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "networking/NetMessage.h"
#include "networking/Socket.h"

namespace Networking {

struct ServerInfo {
    std::string name;
    Address address;
    // What is left of the entry's life at the last update: worked out from
    // when its last reply was read (the clock).
    int timeToLive = 0;
    std::uint32_t heardAt = 0;
    int lifetime = 0;
    std::shared_ptr<BaseNetMessage> info;
    // The list holds one entry per server address: two games of one name stay two.
    bool operator==(const ServerInfo& o) const { return address.SameHost(o.address); }
};

class ServerList {
public:
    // A reply from the server at that address: its entry made, or renewed.
    void Heard(const std::string& name, const Address& from, std::shared_ptr<BaseNetMessage> info);
    // Each entry's time to live worked out from the clock; those whose time
    // has run out leave the list.
    void Age();
    void Clear() { servers.clear(); }
    // The entry of that name at that IPv4 address (dotted; empty: any of that name).
    const ServerInfo* Find(const std::string& name, const std::string& ip) const;
    const std::vector<ServerInfo>& Entries() const { return servers; }

private:
    std::vector<ServerInfo> servers;
};

}  // namespace Networking
