#pragma once
#include "networking/LinkSeal.h"
#include "networking/NetMessage.h"

namespace Networking::PrivateNetMessage {

// A server's answer to a connection word: its public key for the session's
// key exchange and the cookie of the asker's address and port. The server
// keeps nothing of it: the asker's confirmation brings the cookie back.
// Travels alone in an unsealed pack (there is no session yet).
class PMSG_Offer : public GeneralNetMessage<PMSG_Offer> {
public:
    PMSG_Offer() = default;
    PMSG_Offer(const LinkKey& serverKey, const Cookie& addressCookie) {
        key = serverKey;
        cookie = addressCookie;
    }
    PMSG_Offer(const PMSG_Offer&) = default;
    PMSG_Offer& operator=(const PMSG_Offer&) = default;

    // Taken by the receiving side before any pack is read as a peer's; one
    // that arrives inside a session's pack changes nothing.
    void CallBack(NetEngine& engine) override;

    NetType<LinkKey> key;
    NetType<Cookie> cookie;
};

}  // namespace Networking::PrivateNetMessage
