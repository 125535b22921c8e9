#include "networking/messages/PMSG_Ping.h"

#include "networking/NetEngine.h"
#include "networking/messages/PMSG_Pong.h"

namespace Networking::PrivateNetMessage {

// Answered at once with the same number, to the peer that asked only: a
// client's ping is the server's to answer, not every client's to hear.
void PMSG_Ping::CallBack(NetEngine& engine) {
    PMSG_Pong pong(static_cast<unsigned short>(pingNumber.value));
    engine.SendNetMessageNowTo(sender, pong);
}

}  // namespace Networking::PrivateNetMessage
