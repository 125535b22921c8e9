/*
 * Limits debug lines per address through a fixed table of 64 entries. Each entry holds an address
 * key and the time it was last noted. An entry that is empty or older than one second can be
 * renewed or reused.
 */
#include "networking/NoteThrottle.h"

#include "framework/Time.h"
#include "networking/PeerSlot.h"

namespace Networking {

bool NoteThrottle::MayNote(const Address& from) {
    const std::uint64_t key = PeerSlot::LiveKey(from);
    const std::uint32_t now = TimeGetTime();
    Noted* spare = nullptr;
    for (Noted& n : noted) {
        // A real key always has bit 48 set by LiveKey, so it is never 0; an address of 0 therefore
        // marks an unused entry. The unsigned subtraction stays correct when the clock wraps.
        const bool old = n.address == 0 || now - n.at >= 1000u;
        if (n.address == key) {
            if (!old) return false;
            n.at = now;
            return true;
        }
        // The first old entry found is kept for reuse, but only if the address turns out not to be
        // in the table.
        if (old && spare == nullptr) spare = &n;
    }
    if (spare == nullptr) return false;  // every line of the table is from within the second
    spare->address = key;
    spare->at = now;
    return true;
}

}  // namespace Networking
