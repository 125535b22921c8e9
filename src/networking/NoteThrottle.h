#pragma once
// At most one debug line a second about an address (a dropped datagram, an
// offer, a refused joiner), and none about a new one while the table holds
// only addresses noted within the second: a flood of datagrams writes a few
// lines, not one a datagram. The receiving side's alone (under the engine's
// receive lock).
#include <cstdint>

#include "networking/Socket.h"

namespace Networking {

class NoteThrottle {
public:
    // Whether a line about that address may be written now (then it counts as written).
    bool MayNote(const Address& from);

private:
    struct Noted {
        std::uint64_t address = 0;
        std::uint32_t at = 0;
    };
    static constexpr int NOTED = 64;
    Noted noted[NOTED];
};

}  // namespace Networking
