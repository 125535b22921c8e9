#include "networking/messages/PMSG_Refuse.h"

#include "networking/NetEngine.h"

namespace Networking::PrivateNetMessage {

// Only a client still joining takes a refusal, and only from its server.
void PMSG_Refuse::CallBack(NetEngine& engine) {
    if (sender == 0) engine.Refused(reason.value);
}

}  // namespace Networking::PrivateNetMessage
