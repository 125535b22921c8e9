#include "networking/messages/MSG_CollectMoonRock.h"

#include "framework/GameVariables.h"
#include "networking/GameLink.h"
#include "networking/NetEngine.h"
#include "networking/Referee.h"

namespace Networking::NetMessage {

MSG_CollectMoonRock::MSG_CollectMoonRock(Entity* entity) {
    if (entity != nullptr) name = entity->GetName();
}

void MSG_CollectMoonRock::CallBack(NetEngine& engine) {
    // The server counts the points of a client's find itself, once a shard
    // for each player that reached it.
    if (auto* game = GameVariablesOrNull(); game != nullptr && FromClientOnServer(engine, *this))
        Credit(FindEntity(name), *this, game->SCORE_MOONSHARD);
    if (Entity* e = FindEntity(name)) e->DoEvent("Explode");
    Relay(engine, *this, true);
}

}  // namespace Networking::NetMessage
