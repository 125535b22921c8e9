#include "networking/messages/MSG_SetCheckPoint.h"

#include "framework/GameVariables.h"
#include "networking/GameLink.h"
#include "networking/NetEngine.h"
#include "networking/Referee.h"

namespace Networking::NetMessage {

void MSG_SetCheckPoint::CallBack(NetEngine& engine) {
    auto* game = GameVariablesOrNull();
    // The first to reach a checkpoint scores; the server counts a client's itself.
    if (game != nullptr && FromClientOnServer(engine, *this)) {
        const bool* lit = Var<bool>(CheckpointAt(position.value.x, position.value.y), enum_follow);
        if (lit != nullptr && !*lit) AwardPoints(sender, game->SCORE_CHECKPOINT);
    }
    if (game != nullptr) game->checkpointPosition = position;
    Entity::_CallEvent("SetCheckPoint");
    Relay(engine, *this, true);
}

}  // namespace Networking::NetMessage
