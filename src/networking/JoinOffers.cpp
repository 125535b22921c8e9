#include "networking/JoinOffers.h"

namespace Networking {

void JoinOffers::Clear() {
    for (Try& t : tries) {
        t.seal.Clear();
        t.live = false;
    }
}

JoinOffers::Try* JoinOffers::Hear(const KeyPair& own, const LinkKey& serverKey, const Cookie& cookie,
                                  std::uint32_t now) {
    Try* mine = nullptr;
    Try* vacant = nullptr;
    for (Try& t : tries) {
        const bool live = t.live && now - t.heard < TRY_MS;
        if (live && t.serverKey == serverKey) mine = &t;
        if (!live && vacant == nullptr) vacant = &t;
    }
    bool fresh = false;
    if (mine == nullptr) {
        if (vacant == nullptr) return nullptr;
        SessionKeys keys;
        if (!ClientSessionKeys(own, serverKey, keys)) return nullptr;
        vacant->serverKey = serverKey;
        vacant->seal.SetKeys(keys);
        vacant->live = true;
        mine = vacant;
        fresh = true;
    }
    mine->heard = now;
    // A new cookie is confirmed at once (an offer with the server's key and
    // a made-up cookie may come just before the server's own); the same one
    // again only after CONFIRM_QUIET.
    const bool sameCookie = SameCookie(mine->cookie, cookie);
    mine->cookie = cookie;
    if (!fresh && sameCookie && now - mine->confirmed < CONFIRM_QUIET) return nullptr;
    mine->confirmed = now;
    return mine;
}

JoinOffers::Try* JoinOffers::Open(const unsigned char* datagram, unsigned int length) {
    for (Try& t : tries)
        if (t.live && t.seal.Open(datagram, length)) return &t;
    return nullptr;
}

}  // namespace Networking
