#pragma once
// The host's side of the handshake before a joiner holds anything: the key
// pair and cookie secret of this hosting, when each address and port was
// last offered a slot, and the public keys of the joiners admitted lately.
// An offer costs the host no state, so a flood of connection words holds
// nothing and no real player out. Everything here is under the admission
// lock, which is taken alone.
#include <cstdint>
#include <mutex>

#include "networking/LinkSeal.h"
#include "networking/Socket.h"

namespace Networking {

// The words a joiner sends before it has a session: the connection word from
// its game socket, and the second word from its word socket, which every
// receiver ignores.
constexpr std::uint16_t CONNECT_WORD = 0xF07F;
constexpr std::uint16_t SEND_SOCKET_WORD = 0x0FF7;

class Admission {
public:
    // A new hosting: keys and secret drawn anew; whatever an earlier one
    // offered or admitted is void.
    void Renew();
    // The offer for a stranger's connection word: the host's public key and
    // the cookie of the address and port in this window (windows of half the
    // time-out). False, and nothing to send, when that address was offered
    // within OFFER_QUIET ms.
    bool Offer(const Address& from, int timeOut, LinkKey& key, Cookie& cookie);
    // The session keys a confirmation agrees, when its cookie is that of the
    // sender's address and port in this window or the last and its key has
    // not been admitted before; false otherwise.
    bool Agree(const Address& from, const Cookie& cookie, const LinkKey& key, int timeOut, SessionKeys& keys);
    // The joiner of that key has its slot: its confirmation sent again after
    // its slot has gone brings no new one.
    void Remember(const LinkKey& key);

private:
    Cookie CookieOf(const Address& from, std::uint32_t window) const;
    static std::uint32_t CookieWindow(int timeOut);
    // Whether the address and port had an offer within OFFER_QUIET ms (else
    // it is noted as offered now).
    bool OfferedLately(const Address& from);

    KeyPair hostKeys;
    LinkKey cookieSecret{};
    // The latest ADMITTED keys.
    static constexpr int ADMITTED = 64;
    LinkKey admitted[ADMITTED] = {};
    int admittedNext = 0;
    // When each address and port was last offered a slot, in a table of fixed
    // size: a word sent again within OFFER_QUIET ms is not answered again
    // (the joiner's own words come 250 ms apart), so a flood of words from a
    // few addresses costs the server a look-up each, not a keyed hash and a
    // send, and its receiving keeps up. When the few places an address may
    // take are all held by others heard within OFFER_QUIET, the word is
    // answered: a crowd is never turned away.
    struct Offered {
        std::uint64_t address = 0;
        std::uint32_t at = 0;
    };
    static constexpr unsigned OFFERED = 1024;
    static constexpr std::uint32_t OFFER_QUIET = 100;
    Offered offered[OFFERED];
    std::mutex lock;
};

}  // namespace Networking
