#include "networking/messages/MSG_SetCheckPoint.h"

#include "framework/GameVariables.h"
#include "networking/GameLink.h"
#include "networking/NetEngine.h"
#include "networking/Referee.h"

namespace Networking::NetMessage {

void MSG_SetCheckPoint::CallBack(NetEngine& engine) {
    auto* game = GameVariablesOrNull();
    // The server counts a client's checkpoint itself: once a checkpoint for
    // each player that reached it unlit on its own machine.
    if (game != nullptr && FromClientOnServer(engine, *this))
        Credit(CheckpointAt(position.value.x, position.value.y), *this, game->SCORE_CHECKPOINT);
    if (game != nullptr) game->checkpointPosition = position;
    Entity::_CallEvent("SetCheckPoint");
    Relay(engine, *this, true);
}

}  // namespace Networking::NetMessage
