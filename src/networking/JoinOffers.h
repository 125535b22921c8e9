#pragma once
// A joining client's tries: the offers it has heard from its server's
// address and port, each with the keys it agrees and the cookie it brings
// back. Anyone on the network can send an offer with the server's address,
// so the first one heard proves nothing: every offer with a new key takes a
// free place and is confirmed, and the server's acceptance, sealed with one
// of them, tells which was the server's. A try whose key is not heard again
// for TRY_MS ends (the server answers every connection word, 250 ms apart,
// so its own try lives), and its place is free for the next offer heard. The
// places are few, so a sender of forged offers costs the client at most
// PLACES key exchanges every TRY_MS. Everything here is under the client's
// server slot's lock.
#include <cstdint>

#include "networking/LinkSeal.h"

namespace Networking {

class JoinOffers {
public:
    static constexpr unsigned PLACES = 16;
    static constexpr std::uint32_t TRY_MS = 500;
    // A try's confirmation of one cookie leaves at most this often, however
    // often its offer comes: an offer sent again and again buys no flood of
    // confirmations toward the server.
    static constexpr std::uint32_t CONFIRM_QUIET = 100;

    struct Try {
        LinkKey serverKey{};
        Cookie cookie{};
        LinkSeal seal;
        std::uint32_t heard = 0;
        std::uint32_t confirmed = 0;
        bool live = false;
    };

    // A new attempt: nothing tried yet.
    void Clear();
    // An offer heard at `now`: its try (a new key takes a free place, its keys
    // agreed with the client's own key pair), its cookie taken. The try whose
    // confirmation should leave now, or null (no place for a new key, a key
    // the exchange refuses, or the same cookie confirmed within CONFIRM_QUIET).
    Try* Hear(const KeyPair& own, const LinkKey& serverKey, const Cookie& cookie, std::uint32_t now);
    // The try whose seal a datagram carries (its number then marked), or null.
    Try* Open(const unsigned char* datagram, unsigned int length);

private:
    Try tries[PLACES];
};

}  // namespace Networking
