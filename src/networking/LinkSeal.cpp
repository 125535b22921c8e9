/*
 * Seals and checks a session's datagrams, and makes the handshake's keys, cookies and table places
 * with libsodium. Close writes a little-endian running number, then a keyed hash of that number
 * and the pack made with the transmit key. Open recomputes that hash with the receive key and
 * compares it in constant time. Only then does it mark the number in the ReplayWindow, so a forged
 * datagram cannot move the window. SetKeys clears the previous session first, so numbering and
 * accepted numbers restart with each session.
 */
#include "networking/LinkSeal.h"

#include <sodium.h>

#include <cstring>

#include "framework/Fatal.h"

namespace Networking {

// These compile-time checks keep the one 32-byte LinkKey usable as exchange key, session key and
// hash key, and the 16-byte tag and cookie within the hash's output range.
static_assert(LINK_KEY_BYTES == crypto_kx_PUBLICKEYBYTES && LINK_KEY_BYTES == crypto_kx_SECRETKEYBYTES);
static_assert(LINK_KEY_BYTES == crypto_kx_SESSIONKEYBYTES);
static_assert(LINK_KEY_BYTES >= crypto_generichash_KEYBYTES_MIN && LINK_KEY_BYTES <= crypto_generichash_KEYBYTES_MAX);
static_assert(SEAL_TAG_BYTES >= crypto_generichash_BYTES_MIN && COOKIE_BYTES >= crypto_generichash_BYTES_MIN);

namespace {
// Little-endian whatever the host's byte order, matching GetCounter: 0x01020304 is written as 04
// 03 02 01.
void PutCounter(unsigned char* p, std::uint32_t n) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(n >> (8 * i));
}
std::uint32_t GetCounter(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The tag of a running number and a pack under a key.
void Tag(const LinkKey& key, const unsigned char* counter, const unsigned char* pack, unsigned int length,
         unsigned char* tag) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, key.data(), key.size(), SEAL_TAG_BYTES);
    // The counter is hashed with the pack, so a pack copied under a different running number fails
    // the tag.
    crypto_generichash_update(&state, counter, SEAL_COUNTER_BYTES);
    crypto_generichash_update(&state, pack, length);
    crypto_generichash_final(&state, tag, SEAL_TAG_BYTES);
}
}  // namespace

void PrepareLinkCrypto() {
    // Safe to call from any thread, any number of times.
    if (sodium_init() < 0) FatalError("The cryptography library cannot start.", "Network Engine: ", 1);
}

LinkKey RandomKey() {
    PrepareLinkCrypto();
    LinkKey key;
    randombytes_buf(key.data(), key.size());
    return key;
}

KeyPair KeyPair::Make() {
    PrepareLinkCrypto();
    KeyPair pair;
    crypto_kx_keypair(pair.publicKey.data(), pair.secretKey.data());
    return pair;
}

bool ClientSessionKeys(const KeyPair& own, const LinkKey& serverKey, SessionKeys& out) {
    return crypto_kx_client_session_keys(out.receive.data(), out.transmit.data(), own.publicKey.data(),
                                         own.secretKey.data(), serverKey.data()) == 0;
}

bool ServerSessionKeys(const KeyPair& own, const LinkKey& clientKey, SessionKeys& out) {
    return crypto_kx_server_session_keys(out.receive.data(), out.transmit.data(), own.publicKey.data(),
                                         own.secretKey.data(), clientKey.data()) == 0;
}

Cookie MakeCookie(const LinkKey& secret, std::uint32_t address, std::uint16_t port, const LinkKey& askerKey,
                  std::uint32_t window) {
    // The 42 input bytes are the address, 4 bytes as given, the port, 2 bytes, the window, 4 bytes
    // little-endian, and the asker's 32-byte key.
    unsigned char input[10 + LINK_KEY_BYTES];
    std::memcpy(input, &address, 4);
    std::memcpy(input + 4, &port, 2);
    PutCounter(input + 6, window);
    std::memcpy(input + 10, askerKey.data(), askerKey.size());
    Cookie cookie;
    crypto_generichash(cookie.data(), cookie.size(), input, sizeof input, secret.data(), secret.size());
    return cookie;
}

std::uint64_t KeyedPlace(const LinkKey& secret, std::uint64_t value) {
    static_assert(LINK_KEY_BYTES >= crypto_shorthash_KEYBYTES && crypto_shorthash_BYTES == 8);
    unsigned char in[8], out[8];
    for (int i = 0; i < 8; ++i) in[i] = static_cast<unsigned char>(value >> (8 * i));
    crypto_shorthash(out, in, sizeof in, secret.data());
    std::uint64_t place = 0;
    // The output bytes are read back little-endian, so a given secret and value place alike on any
    // host.
    for (int i = 7; i >= 0; --i) place = place << 8 | out[i];
    return place;
}

bool SameCookie(const Cookie& a, const Cookie& b) {
    static_assert(COOKIE_BYTES == 16);
    return crypto_verify_16(a.data(), b.data()) == 0;
}

// ---------------------------------------------------------------- replay window

bool ReplayWindow::Seen(std::uint32_t number) const {
    if (!any || number > top) return false;
    // Example: top 2000 and number 977 give behind 1023, so the bit decides; number 976 gives 1024
    // and is refused.
    const std::uint32_t behind = top - number;
    return behind >= WINDOW || below.test(behind);
}

void ReplayWindow::Mark(std::uint32_t number) {
    if (!any || number > top) {
        // Before anything is accepted, ahead is WINDOW, so the bits are cleared. Example: top 10
        // and number 13 shift by 3, and the old bit 0 (10) becomes bit 3.
        const std::uint32_t ahead = any ? number - top : WINDOW;
        if (ahead >= WINDOW)
            below.reset();
        else
            below <<= ahead;
        any = true;
        top = number;
        below.set(0);
        return;
    }
    const std::uint32_t behind = top - number;
    if (behind < WINDOW) below.set(behind);
}

void ReplayWindow::Clear() {
    any = false;
    top = 0;
    below.reset();
}

// ---------------------------------------------------------------- seal

void LinkSeal::Clear() {
    // The key bytes are wiped, not merely dropped.
    sodium_memzero(&keys, sizeof keys);
    keyed = false;
    next = 0;
    accepted.Clear();
}

void LinkSeal::SetKeys(const SessionKeys& k) {
    Clear();
    keys = k;
    keyed = true;
}

unsigned int LinkSeal::Close(const unsigned char* pack, unsigned int length, unsigned char* out) {
    // next is 64-bit so that, once 0xFFFFFFFF has been used, it reaches 2^32 and sealing stops
    // instead of reusing a number.
    if (!keyed || next > 0xFFFFFFFFull) return 0;
    PutCounter(out, static_cast<std::uint32_t>(next++));
    // memmove allows overlap; a pack already placed at out + SEAL_BYTES is not copied.
    if (length > 0 && out + SEAL_BYTES != pack) std::memmove(out + SEAL_BYTES, pack, length);
    Tag(keys.transmit, out, out + SEAL_BYTES, length, out + SEAL_COUNTER_BYTES);
    return SEAL_BYTES + length;
}

bool LinkSeal::Open(const unsigned char* datagram, unsigned int length) {
    if (!keyed || length < SEAL_BYTES) return false;
    const std::uint32_t number = GetCounter(datagram);
    // The replay test comes before the hash, so a repeated number costs no hashing.
    if (accepted.Seen(number)) return false;
    unsigned char tag[SEAL_TAG_BYTES];
    Tag(keys.receive, datagram, datagram + SEAL_BYTES, length - SEAL_BYTES, tag);
    static_assert(SEAL_TAG_BYTES == 16);
    if (crypto_verify_16(tag, datagram + SEAL_COUNTER_BYTES) != 0) return false;
    accepted.Mark(number);
    return true;
}

}  // namespace Networking
