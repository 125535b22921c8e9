#include "networking/messages/MSG_Finished.h"

#include "framework/GameVariables.h"
#include "networking/GameLink.h"
#include "networking/NetEngine.h"
#include "networking/Referee.h"

namespace Networking::NetMessage {

void MSG_Finished::CallBack(NetEngine& engine) {
    // The goal's points of a client that reached it, counted by the server
    // once a goal for each player.
    if (auto* game = GameVariablesOrNull(); game != nullptr && FromClientOnServer(engine, *this))
        Credit(GoalAt(sender), *this, game->SCORE_GOAL);
    // Every subscriber of the current state hears that the level ended.
    Entity::_CallEvent("LevelEnd");
    Relay(engine, *this, true);
}

}  // namespace Networking::NetMessage
