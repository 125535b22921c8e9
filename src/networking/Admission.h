#pragma once
// The host's side of the handshake before a joiner holds anything: the key
// pair and cookie secret of this hosting, when each address and port was
// last offered a slot, the key agreed lately with each address and port, and
// the public keys of the joiners proven lately. An offer costs the host no
// state, so a flood of connection words holds nothing and no real player
// out; a key is agreed (the costly step) at most once for an address and
// port in a cookie's window, and at most PLACES_PER_ADDRESS times for an
// address whatever its ports. Everything here is under the admission lock,
// which is taken alone.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>

#include "networking/LinkSeal.h"
#include "networking/Socket.h"

namespace Networking {

// The words a joiner sends before it has a session: the connection word from
// its game socket, and the second word from its word socket, which every
// receiver ignores.
constexpr std::uint16_t CONNECT_WORD = 0xF07F;
constexpr std::uint16_t SEND_SOCKET_WORD = 0x0FF7;

// The connection word travels padded, with the joiner's public key of this
// attempt: bytes 0-1 the word (little-endian), 2-33 the key, the rest zero.
// No answer to a stranger is larger than what it sent (the offer is 52
// bytes), so a forged source gains nothing by asking in another's name; and
// the offer's cookie covers the key, so only this key can confirm it.
constexpr unsigned int CONNECT_WORD_BYTES = 64;
using ConnectWord = std::array<unsigned char, CONNECT_WORD_BYTES>;
ConnectWord MakeConnectWord(const LinkKey& joinerKey);
// The joiner's key of a padded connection word; false for anything else.
bool ReadConnectWord(const unsigned char* data, int length, LinkKey& joinerKey);

class Admission {
public:
    Admission();
    // A new hosting: keys and secrets drawn anew; whatever an earlier one
    // offered, agreed or admitted is void.
    void Renew();
    // The offer for a stranger's connection word: the host's public key and
    // the cookie of the address and port and the joiner's key in this window
    // (windows of half the time-out). False, and nothing to send, when that
    // address was offered within OFFER_QUIET ms.
    bool Offer(const Address& from, const LinkKey& joinerKey, int timeOut, LinkKey& key, Cookie& cookie);
    // The session keys a confirmation agrees, when its cookie is that of the
    // sender's address and port and the key in this window or the last, the
    // key has not been proven lately, and no other key was agreed with that
    // address and port in this window (a key agreed with it lately is not
    // agreed again: its keys are kept); false otherwise.
    bool Agree(const Address& from, const Cookie& cookie, const LinkKey& key, int timeOut, SessionKeys& keys);
    // A confirmation with that key held its seal (it was seated or told the
    // game is full): the key is refused from now on for as long as its
    // cookie could still be valid, however many others come meanwhile.
    void Remember(const LinkKey& key, int timeOut);
    // Keys agreed since the engine was made (each an exchange of the
    // cryptography library): a flood must not buy more of them.
    std::uint64_t Exchanges() const { return exchanges.load(); }
    // The most one address (whatever its ports) may hold of the keys agreed
    // in a window, and so the most exchanges it buys there: enough for every
    // copy of the program one machine may run, each joining more than once,
    // and a small part of the table, so no machine crowds out the others.
    static constexpr unsigned PLACES_PER_ADDRESS = 32;

private:
    Cookie CookieOf(const Address& from, const LinkKey& joinerKey, std::uint32_t window) const;
    static std::uint32_t CookieWindow(int timeOut);
    // Whether the address and port had an offer within OFFER_QUIET ms (else
    // it is noted as offered now).
    bool OfferedLately(const Address& from);
    void ForgetOldProven(std::uint32_t window);

    KeyPair hostKeys;
    LinkKey cookieSecret{};
    // The key of the places below: where an address lands is the host's
    // secret, so no sender can choose addresses that crowd out another's.
    LinkKey placeSecret{};

    // The keys of every confirmation proven within the last cookie windows,
    // in the order they came (a cookie lives this window and the next).
    std::set<LinkKey> proven;
    std::deque<std::pair<std::uint32_t, LinkKey>> provenInOrder;

    // The key agreed with each address and port lately, with its session's
    // keys: the same confirmation sent again costs a look-up, and another
    // key from that address and port in the same window is refused without
    // an exchange. When the places an address may take all hold others'
    // keys of this window, nothing is agreed with it until the window ends:
    // the cost of a flood is bounded by the table.
    struct Agreed {
        std::uint64_t address = 0;
        std::uint32_t window = 0;
        LinkKey key{};
        SessionKeys keys;
        bool held = false;  // the exchange gave keys (a key of low order gives none)
    };
    static constexpr unsigned AGREED = 1024;
    static constexpr unsigned AGREED_PROBES = 16;
    std::unique_ptr<Agreed[]> agreed;
    std::atomic<std::uint64_t> exchanges{0};

    // How many exchanges each address, whatever its port, has bought in this
    // window: one machine asking from thousands of ports would otherwise
    // take every place above, and no other joiner would find one until it
    // stopped. A place of this window is never given up within it, so the
    // count is also what the address holds of the table.
    struct Holder {
        std::uint32_t address = 0;
        std::uint32_t window = 0;
        unsigned count = 0;
    };
    static constexpr unsigned HOLDERS = AGREED;
    static constexpr unsigned HOLDER_PROBES = 16;
    Holder* HolderOf(const Address& from, std::uint32_t window);
    std::unique_ptr<Holder[]> holders;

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
