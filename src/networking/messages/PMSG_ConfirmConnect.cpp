#include "networking/messages/PMSG_ConfirmConnect.h"

#include "networking/NetEngine.h"

namespace Networking::PrivateNetMessage {

// The server makes a slot only for a confirmation whose cookie and seal are
// right (see NetEngine::Admit): one reaching a slot already in use (the
// joiner's repeat) has nothing left to do.
void PMSG_ConfirmConnect::CallBack(NetEngine&) {}

}  // namespace Networking::PrivateNetMessage
