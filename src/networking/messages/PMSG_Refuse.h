#pragma once
#include "networking/NetMessage.h"

namespace Networking::PrivateNetMessage {

// A server's answer to a confirmation it cannot take: the joiner is told why
// and gives up. Sealed with the keys the confirmation agreed, so that nobody
// else can turn a joiner away.
class PMSG_Refuse : public GeneralNetMessage<PMSG_Refuse> {
public:
    // Why: every slot is taken.
    static constexpr unsigned int GAME_FULL = 1;

    PMSG_Refuse() = default;
    explicit PMSG_Refuse(unsigned int why) { reason = why; }
    PMSG_Refuse(const PMSG_Refuse&) = default;
    PMSG_Refuse& operator=(const PMSG_Refuse&) = default;

    void CallBack(NetEngine& engine) override;

    NetUInt<0, 15> reason;
};

}  // namespace Networking::PrivateNetMessage
