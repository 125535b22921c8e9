#include "networking/messages/MSG_SetScores.h"

#include "framework/GameVariables.h"
#include "networking/GameLink.h"
#include "networking/NetEngine.h"

namespace Networking::NetMessage {

void MSG_SetScores::CallBack(NetEngine& engine) {
    // Only the server counts: what a server is told of scores is not taken.
    if (engine.IsServer()) return;
    auto* game = GameVariablesOrNull();
    for (std::size_t i = 0; i < scores.value.size() && i < 16; ++i) {
        const std::int32_t score = scores.value[i];
        if (game != nullptr) game->playerScores[i] = score;
        if (int* own = Var<int>(FindPlayer(static_cast<unsigned int>(i)), enum_score)) *own = score;
    }
    // Not relayed: the server sends it to every client itself.
}

}  // namespace Networking::NetMessage
