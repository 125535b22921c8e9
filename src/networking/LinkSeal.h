#pragma once
// The proof of a session. The handshake agrees a pair of keys between the
// server and each client (a key exchange of the cryptography library); from
// then on every datagram of the link starts with a seal: a running number
// and a tag, a keyed hash of that number and the pack made with the sender's
// key. Without the session's secret nobody can make a seal the receiver
// accepts, and a number the receiver has already accepted is refused, so an
// old datagram sent again is refused as well.
//
//   bytes 0-3    the sender's running number of the session's datagrams (little-endian)
//   bytes 4-19   the tag: a 16-byte keyed hash of bytes 0-3 and the pack
//   bytes 20-    the pack
//
// The offers of a server carry a cookie instead of holding anything: a keyed
// hash of the asker's address and port, the public key its connection word
// carried and a time window, made with a secret of the server's own, which
// the server works out again when the asker's confirmation brings it back.
#include <array>
#include <bitset>
#include <cstdint>

namespace Networking {

constexpr unsigned int SEAL_COUNTER_BYTES = 4;
constexpr unsigned int SEAL_TAG_BYTES = 16;
constexpr unsigned int SEAL_BYTES = SEAL_COUNTER_BYTES + SEAL_TAG_BYTES;
constexpr unsigned int LINK_KEY_BYTES = 32;
constexpr unsigned int COOKIE_BYTES = 16;

using LinkKey = std::array<unsigned char, LINK_KEY_BYTES>;
using Cookie = std::array<unsigned char, COOKIE_BYTES>;

// Makes the cryptography library ready (once a process; a fatal error when it cannot be).
void PrepareLinkCrypto();

// A fresh random key.
LinkKey RandomKey();

// One side's key pair for the key exchange.
struct KeyPair {
    LinkKey publicKey{};
    LinkKey secretKey{};
    static KeyPair Make();
};

// The two keys of one session as one side holds them: what it receives is
// sealed with the other side's transmit key.
struct SessionKeys {
    LinkKey receive{};
    LinkKey transmit{};
};

// The session keys of a client and of a server from the two key pairs'
// public halves; false for a public key the exchange refuses.
bool ClientSessionKeys(const KeyPair& own, const LinkKey& serverKey, SessionKeys& out);
bool ServerSessionKeys(const KeyPair& own, const LinkKey& clientKey, SessionKeys& out);

// The cookie of an address (IPv4 address and port, in network byte order)
// and the asker's public key in a time window: a confirmation that brings it
// back with any other key is refused before a key is agreed.
Cookie MakeCookie(const LinkKey& secret, std::uint32_t address, std::uint16_t port, const LinkKey& askerKey,
                  std::uint32_t window);
// A keyed hash of a number (an address and port), for placing it in a table:
// without the secret nobody can pick numbers that land together.
std::uint64_t KeyedPlace(const LinkKey& secret, std::uint64_t value);
// Compares two cookies in a time that does not depend on where they differ.
bool SameCookie(const Cookie& a, const Cookie& b);

// The running numbers a receiver has accepted: the highest, and which of the
// WINDOW below it. A number at or below the highest by WINDOW or more is
// refused as well: its datagram is too old to be told apart from a copy.
class ReplayWindow {
public:
    static constexpr unsigned int WINDOW = 1024;
    bool Seen(std::uint32_t number) const;
    void Mark(std::uint32_t number);
    void Clear();

private:
    bool any = false;
    std::uint32_t top = 0;
    std::bitset<WINDOW> below;  // bit d: top - d was accepted
};

// One side of a session: its keys, its running number and the numbers it has
// accepted from the other side.
class LinkSeal {
public:
    void Clear();
    void SetKeys(const SessionKeys& keys);
    bool Keyed() const { return keyed; }
    // Writes the seal and the pack (length bytes) into out, which has room for
    // SEAL_BYTES + length; the datagram's length, or 0 when there are no keys
    // (nothing may leave) or the running numbers are used up.
    unsigned int Close(const unsigned char* pack, unsigned int length, unsigned char* out);
    // Whether a datagram carries a seal of the other side that has not been
    // accepted before; an accepted one is marked. Reads nothing of the pack.
    bool Open(const unsigned char* datagram, unsigned int length);

private:
    SessionKeys keys;
    bool keyed = false;
    std::uint64_t next = 0;
    ReplayWindow accepted;
};

}  // namespace Networking
