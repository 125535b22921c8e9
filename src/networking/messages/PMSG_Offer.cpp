/*
 * Gives the offer an empty callback, so taking one inside a session changes nothing.
 */
#include "networking/messages/PMSG_Offer.h"

namespace Networking::PrivateNetMessage {

void PMSG_Offer::CallBack(NetEngine&) {}

}  // namespace Networking::PrivateNetMessage
