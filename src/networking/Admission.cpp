#include "networking/Admission.h"

#include <algorithm>

#include "framework/Time.h"
#include "networking/PeerSlot.h"

namespace Networking {

void Admission::Renew() {
    std::lock_guard hold(lock);
    hostKeys = KeyPair::Make();
    cookieSecret = RandomKey();
    for (LinkKey& k : admitted) k.fill(0);
    admittedNext = 0;
    for (Offered& o : offered) o = Offered{};
}

std::uint32_t Admission::CookieWindow(int timeOut) {
    const std::uint32_t span = std::max(1, timeOut / 2);
    return TimeGetTime() / span;
}

Cookie Admission::CookieOf(const Address& from, std::uint32_t window) const {
    return MakeCookie(cookieSecret, from.GetAddr().sin_addr.s_addr, from.GetAddr().sin_port, window);
}

bool Admission::Offer(const Address& from, int timeOut, LinkKey& key, Cookie& cookie) {
    std::lock_guard hold(lock);
    if (OfferedLately(from)) return false;
    key = hostKeys.publicKey;
    cookie = CookieOf(from, CookieWindow(timeOut));
    return true;
}

bool Admission::OfferedLately(const Address& from) {
    const std::uint64_t address = PeerSlot::LiveKey(from);
    const std::uint32_t now = TimeGetTime();
    unsigned at = unsigned((address * 0x9E3779B97F4A7C15ull) >> 40) % OFFERED;
    for (int probe = 0; probe < 8; ++probe, at = (at + 1) % OFFERED) {
        Offered& o = offered[at];
        const bool recent = o.address != 0 && now - o.at < OFFER_QUIET;
        if (o.address == address && recent) return true;
        if (o.address == address || !recent) {
            o.address = address;
            o.at = now;
            return false;
        }
    }
    return false;
}

bool Admission::Agree(const Address& from, const Cookie& cookie, const LinkKey& key, int timeOut, SessionKeys& keys) {
    std::lock_guard hold(lock);
    // The cookie of this address and port, of this window or the last: the
    // joiner received the offer here, within the time-out.
    const std::uint32_t window = CookieWindow(timeOut);
    if (!SameCookie(cookie, CookieOf(from, window)) && !SameCookie(cookie, CookieOf(from, window - 1))) return false;
    for (const LinkKey& k : admitted)
        if (k == key) return false;  // a joiner admitted before: a copy of its confirmation
    return ServerSessionKeys(hostKeys, key, keys);
}

void Admission::Remember(const LinkKey& key) {
    std::lock_guard hold(lock);
    admitted[admittedNext] = key;
    admittedNext = (admittedNext + 1) % ADMITTED;
}

}  // namespace Networking
