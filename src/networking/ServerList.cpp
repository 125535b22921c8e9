/*
 * Keeps one entry per server IP, whatever its port. Heard renews a known entry with a 2500 ms life
 * or adds a new one with 1250 ms, and Age drops the entries whose life has run out.
 */
#include "networking/ServerList.h"

#include <algorithm>

#include "framework/Time.h"

namespace Networking {

void ServerList::Heard(const std::string& name, const Address& from, std::shared_ptr<BaseNetMessage> info) {
    // One entry per server, known by its address: two games of one name on
    // two machines stay two entries.
    const std::string ip = from.GetIP();
    auto it =
        std::find_if(servers.begin(), servers.end(), [&](const ServerInfo& s) { return s.address.GetIP() == ip; });
    if (it != servers.end()) {
        it->lifetime = 2500;
        it->heardAt = TimeGetTime();
        it->name = name;
        it->info = std::move(info);
        return;
    }
    ServerInfo entry;
    entry.name = name;
    entry.address.SetAddress(Address(from.GetAddr()));
    entry.info = std::move(info);
    entry.lifetime = 1250;
    entry.heardAt = TimeGetTime();
    servers.push_back(std::move(entry));
}

void ServerList::Age() {
    const std::uint32_t now = TimeGetTime();
    // The unsigned difference stays correct when the clock wraps, and a reply stamped after now
    // counts as 0 ms old. With a 2500 ms life, 3000 ms of silence leaves -500, so the entry goes.
    for (ServerInfo& s : servers) s.timeToLive = s.lifetime - std::max(0, int(std::int32_t(now - s.heardAt)));
    servers.erase(std::remove_if(servers.begin(), servers.end(), [](const ServerInfo& s) { return s.timeToLive < 0; }),
                  servers.end());
}

const ServerInfo* ServerList::Find(const std::string& name, const std::string& ip) const {
    auto it = std::find_if(servers.begin(), servers.end(), [&](const ServerInfo& s) {
        // An empty ip matches any address, so the first entry of that name is found.
        return s.name == name && (ip.empty() || s.address.GetIP() == ip);
    });
    return it == servers.end() ? nullptr : &*it;
}

}  // namespace Networking
