#pragma once
// The pack: the messages that travel in one datagram, behind the session's
// seal. Its layout:
//
//   bytes 0-1   the number of messages (little-endian)
//   then bits   1: reliable; a reliable pack's 16-bit running number, or an
//               unreliable one's bit "immediate"
//   then        each message, its id first, bit after bit
//
// Writing a pack, reading one whole (or nothing of it), and the limits a pack
// keeps within.
#include <cstdint>
#include <vector>

#include "networking/LinkSeal.h"
#include "networking/NetMessage.h"

namespace Networking {

// The largest datagram, and the largest pack: a datagram of a session is
// its seal and its pack.
constexpr unsigned int MAX_DATAGRAM_BYTES = 1400;
constexpr unsigned int MAX_PACK_BYTES = MAX_DATAGRAM_BYTES - SEAL_BYTES;

// The bits a reliable pack's header takes after the count: its flag and its number.
constexpr unsigned int RELIABLE_HEADER_BITS = 17;
// What a pack adds to its messages' bytes: the count, the flags and the last byte.
constexpr unsigned int NEW_PACK_BYTES = 5;

struct MsgPack {
    explicit MsgPack(bool reliable = false) : reliable(reliable) {}
    unsigned char data[MAX_PACK_BYTES] = {};
    unsigned int bitIndex = 0;
    unsigned int byteIndex = 0;
    bool reliable = false;
    std::uint16_t sequence = 0;

    unsigned int Count() const { return unsigned(data[0]) | unsigned(data[1]) << 8; }
    void SetCount(unsigned int n) {
        data[0] = static_cast<unsigned char>(n & 0xFF);
        data[1] = static_cast<unsigned char>(n >> 8);
    }
    // The datagram's length: the byte holding the next free bit is always sent.
    unsigned int Length() const { return byteIndex + 1; }
};

// Starts an empty pack with its header.
void StartPack(MsgPack& pack, bool reliable, bool immediate, std::uint16_t sequence);
// Whether a message of `bits` bits (with its id) still fits the pack.
bool FitsInPack(const MsgPack& pack, unsigned int bits);
// Whether a message of `bits` bits fits a fresh pack at all (one that does
// not is a caller's error).
bool FitsAnyPack(unsigned int bits);
// Writes the message at the pack's end and counts it.
void AppendMessage(MsgPack& pack, const BaseNetMessage& msg);
// A pack of one message.
void BuildPack(MsgPack& pack, const BaseNetMessage& msg, bool reliable, bool immediate, std::uint16_t sequence);

// Reads one message (its id first) from the stream; null when its id is no
// message's or it does not read whole.
BaseNetMessage* ReadMessage(BitReader& in);
// Reads every message of a pack; false (and nothing in out) when any of
// them does not read: a damaged pack delivers nothing.
bool ReadPack(const unsigned char* data, int length, std::vector<BaseNetMessage*>& out);

// Frees a message read from the wire, and every message of a list (which is emptied).
void FreeMessage(BaseNetMessage* msg);
void FreeMessages(std::vector<BaseNetMessage*>& messages);

}  // namespace Networking
