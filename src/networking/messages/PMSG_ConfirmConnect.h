#pragma once
#include "networking/LinkSeal.h"
#include "networking/NetMessage.h"

namespace Networking::PrivateNetMessage {

// A joiner's answer to an offer, the first message of its first sealed pack:
// the offer's cookie (which proves that the joiner receives at its address)
// and the joiner's public key for the session's key exchange (the pack's seal,
// made with the agreed keys, proves that the joiner holds its secret half).
class PMSG_ConfirmConnect : public GeneralNetMessage<PMSG_ConfirmConnect> {
public:
    PMSG_ConfirmConnect() = default;
    PMSG_ConfirmConnect(const Cookie& offerCookie, const LinkKey& clientKey) {
        cookie = offerCookie;
        key = clientKey;
    }
    PMSG_ConfirmConnect(const PMSG_ConfirmConnect&) = default;
    PMSG_ConfirmConnect& operator=(const PMSG_ConfirmConnect&) = default;

    void CallBack(NetEngine& engine) override;

    NetType<Cookie> cookie;
    NetType<LinkKey> key;
};

}  // namespace Networking::PrivateNetMessage
