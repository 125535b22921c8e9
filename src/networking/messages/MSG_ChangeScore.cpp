#include "networking/messages/MSG_ChangeScore.h"

#include "networking/GameLink.h"
#include "networking/NetEngine.h"
#include "networking/Referee.h"

namespace Networking::NetMessage {

void MSG_ChangeScore::CallBack(NetEngine& engine) {
    if (FromClientOnServer(engine, *this) && playerId.value != sender) {
        // A held player's death: the server moves the points from the dying
        // player to its holder, and the kill ends the hold.
        AwardPoints(sender, -delta.value);
        Entity* victim = FindPlayer(sender);
        if (int* by = Var<int>(victim, enum_grabbedBy)) *by = -1;
        if (int* held = Var<int>(victim, enum_grabbed)) *held = 0;
        if (int* grabbing = Var<int>(FindPlayer(playerId), enum_grabbing)) *grabbing = -1;
    }
    AwardPoints(playerId, delta.value);
    Relay(engine, *this, true);
}

}  // namespace Networking::NetMessage
