/*
 * Packs are written at a running byte and bit position, starting just past the 2-byte count.
 * StartPack writes the header, AppendMessage adds a message and raises the count, and the fit
 * checks read the same positions. ReadPack checks the count and header, then reads every message
 * or gives back none of them.
 */
#include "networking/PackFormat.h"

namespace Networking {

void StartPack(MsgPack& pack, bool reliable, bool immediate, std::uint16_t sequence) {
    pack.reliable = reliable;
    pack.sequence = sequence;
    pack.SetCount(0);
    // A reliable header of 17 bits leaves the position at byte 4, bit 1. An unreliable header of 2
    // bits leaves it at byte 2, bit 2.
    pack.byteIndex = 2;
    pack.bitIndex = 0;
    BitWriter out(pack.data + 2);
    out.Write(reliable ? 1 : 0, 1);
    if (reliable)
        out.Write(sequence, 16);
    else
        out.Write(immediate ? 1 : 0, 1);
    pack.byteIndex += unsigned(out.Position() / 8);
    pack.bitIndex = unsigned(out.Position() % 8);
}

// Would a message of `bits` bits (with its id) still leave the datagram within 1,400 bytes?
bool FitsInPack(const MsgPack& pack, unsigned int bits) {
    // The id and message bits are added to the current bit offset and turned into whole bytes. The
    // sum must stay strictly below MAX_PACK_BYTES, so a pack never fills its last byte.
    return (BaseNetMessage::ID_BITS + bits + pack.bitIndex) / 8 + pack.byteIndex < MAX_PACK_BYTES;
}

// A fresh reliable pack has its first free bit at byte 4, bit 1.
bool FitsAnyPack(unsigned int bits) {
    // For a fresh reliable pack, 17 % 8 is 1 spare bit and 2 + 17 / 8 is 4 bytes already used.
    return (BaseNetMessage::ID_BITS + bits + RELIABLE_HEADER_BITS % 8) / 8 + 2 + RELIABLE_HEADER_BITS / 8 <
           MAX_PACK_BYTES;
}

void AppendMessage(MsgPack& pack, const BaseNetMessage& msg) {
    BitWriter out(pack.data + pack.byteIndex, pack.bitIndex);
    msg.Serialize(out);
    pack.byteIndex += unsigned(out.Position() / 8);
    pack.bitIndex = unsigned(out.Position() % 8);
    pack.SetCount(pack.Count() + 1);
}

void BuildPack(MsgPack& pack, const BaseNetMessage& msg, bool reliable, bool immediate, std::uint16_t sequence) {
    StartPack(pack, reliable, immediate, sequence);
    AppendMessage(pack, msg);
}

BaseNetMessage* ReadMessage(BitReader& in) {
    const std::uint32_t id = in.Peek(BaseNetMessage::ID_BITS);
    const auto& factories = MessageFactoryTable();
    // A stream that already failed, has too few bits for an id, or names an id with no factory
    // yields null before anything is allocated.
    if (in.Failed() || in.Remaining() < BaseNetMessage::ID_BITS || id >= factories.size()) return nullptr;
    BaseNetMessage* msg = factories[id]();
    if (!msg->Deserialize(in)) {
        FreeMessage(msg);  // cut short or malformed
        return nullptr;
    }
    return msg;
}

bool ReadPack(const unsigned char* data, int length, std::vector<BaseNetMessage*>& out) {
    out.clear();
    // Fewer than 3 bytes cannot hold the count and a header.
    if (length < 3) return false;
    unsigned int count = unsigned(data[0]) | unsigned(data[1]) << 8;
    BitReader in(data + 2, std::size_t(length) - 2);
    bool reliable = in.Read(1) != 0;
    if (reliable)
        in.Read(16);
    else
        in.Read(1);
    bool whole = !in.Failed();
    for (unsigned int i = 0; i < count && whole; ++i) {
        BaseNetMessage* msg = ReadMessage(in);
        // A message that does not read leaves the rest of the pack unreadable.
        whole = msg != nullptr;
        if (whole) out.push_back(msg);
    }
    if (whole) return true;
    // Messages read before the failure are freed, so the caller gets all of the pack or nothing.
    FreeMessages(out);
    return false;
}

void FreeMessage(BaseNetMessage* msg) {
    msg->Free();
    delete msg;
}

void FreeMessages(std::vector<BaseNetMessage*>& messages) {
    for (BaseNetMessage* m : messages) FreeMessage(m);
    messages.clear();
}

}  // namespace Networking
