#include "networking/Admission.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "framework/Time.h"
#include "networking/PeerSlot.h"

namespace Networking {

ConnectWord MakeConnectWord(const LinkKey& joinerKey) {
    ConnectWord word{};
    word[0] = CONNECT_WORD & 0xFF;
    word[1] = CONNECT_WORD >> 8;
    std::memcpy(word.data() + 2, joinerKey.data(), joinerKey.size());
    return word;
}

bool ReadConnectWord(const unsigned char* data, int length, LinkKey& joinerKey) {
    if (length != int(CONNECT_WORD_BYTES) || static_cast<std::uint16_t>(data[0] | data[1] << 8) != CONNECT_WORD)
        return false;
    std::memcpy(joinerKey.data(), data + 2, joinerKey.size());
    return true;
}

Admission::Admission() : agreed(new Agreed[AGREED]), holders(new Holder[HOLDERS]) {}

void Admission::Renew() {
    std::lock_guard hold(lock);
    hostKeys = KeyPair::Make();
    cookieSecret = RandomKey();
    placeSecret = RandomKey();
    proven.clear();
    provenInOrder.clear();
    for (unsigned i = 0; i < AGREED; ++i) {
        sodium_memzero(&agreed[i], sizeof agreed[i]);
        agreed[i].address = 0;
    }
    for (unsigned i = 0; i < HOLDERS; ++i) holders[i] = Holder{};
    for (Offered& o : offered) o = Offered{};
}

std::uint32_t Admission::CookieWindow(int timeOut) {
    const std::uint32_t span = std::max(1, timeOut / 2);
    return TimeGetTime() / span;
}

Cookie Admission::CookieOf(const Address& from, const LinkKey& joinerKey, std::uint32_t window) const {
    return MakeCookie(cookieSecret, from.GetAddr().sin_addr.s_addr, from.GetAddr().sin_port, joinerKey, window);
}

bool Admission::Offer(const Address& from, const LinkKey& joinerKey, int timeOut, LinkKey& key, Cookie& cookie) {
    std::lock_guard hold(lock);
    if (OfferedLately(from)) return false;
    key = hostKeys.publicKey;
    cookie = CookieOf(from, joinerKey, CookieWindow(timeOut));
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
    // The cookie of this address and port and this key, of this window or
    // the last: the joiner received the offer here, within the time-out, for
    // the key its word carried.
    const std::uint32_t window = CookieWindow(timeOut);
    if (!SameCookie(cookie, CookieOf(from, key, window)) && !SameCookie(cookie, CookieOf(from, key, window - 1)))
        return false;
    ForgetOldProven(window);
    if (proven.count(key) != 0) return false;  // a joiner proven before: a copy of its confirmation

    // One exchange for an address and port a window: the same key again
    // takes the keys agreed; another key waits for the next window.
    const std::uint64_t address = PeerSlot::LiveKey(from);
    const std::uint64_t start = KeyedPlace(placeSecret, address) % AGREED;
    Agreed* same = nullptr;
    Agreed* vacant = nullptr;
    for (unsigned probe = 0; probe < AGREED_PROBES; ++probe) {
        Agreed& a = agreed[(start + probe) % AGREED];
        if (a.address == address) {
            same = &a;
            break;
        }
        if (vacant == nullptr && (a.address == 0 || a.window != window)) vacant = &a;
    }
    if (same != nullptr && window - same->window <= 1 && same->key == key) {
        keys = same->keys;
        return same->held;
    }
    if (same != nullptr && same->window == window) return false;
    Agreed* place = same != nullptr ? same : vacant;
    if (place == nullptr) return false;
    Holder* holder = HolderOf(from, window);
    if (holder == nullptr || holder->count >= PLACES_PER_ADDRESS) return false;
    ++holder->count;
    ++exchanges;
    place->address = address;
    place->window = window;
    place->key = key;
    place->held = ServerSessionKeys(hostKeys, key, place->keys);
    keys = place->keys;
    return place->held;
}

// The count of the sender's address in this window, or a place to begin
// one; null when the address's places are all held by others of this window
// (then the table is full of others' keys anyway).
Admission::Holder* Admission::HolderOf(const Address& from, std::uint32_t window) {
    const std::uint32_t address = from.GetAddr().sin_addr.s_addr;
    // The tag above the address keeps these places apart from those of an
    // address and port under the same keyed hash.
    const std::uint64_t start = KeyedPlace(placeSecret, std::uint64_t(2) << 48 | address) % HOLDERS;
    Holder* vacant = nullptr;
    for (unsigned probe = 0; probe < HOLDER_PROBES; ++probe) {
        Holder& h = holders[(start + probe) % HOLDERS];
        const bool current = h.window == window && h.count != 0;
        if (current && h.address == address) return &h;
        if (vacant == nullptr && !current) vacant = &h;
    }
    if (vacant != nullptr) *vacant = Holder{address, window, 0};
    return vacant;
}

void Admission::Remember(const LinkKey& key, int timeOut) {
    std::lock_guard hold(lock);
    const std::uint32_t window = CookieWindow(timeOut);
    ForgetOldProven(window);
    if (proven.insert(key).second) provenInOrder.emplace_back(window, key);
}

// A key proven in window w came with a cookie of w or w - 1, which is taken
// until window w + 1 ends: it is kept until then, whatever came after it.
void Admission::ForgetOldProven(std::uint32_t window) {
    while (!provenInOrder.empty() && window - provenInOrder.front().first > 2) {
        proven.erase(provenInOrder.front().second);
        provenInOrder.pop_front();
    }
}

}  // namespace Networking
