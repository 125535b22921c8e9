#include "networking/messages/PMSG_SetClientID.h"

#include "networking/NetEngine.h"

namespace Networking::PrivateNetMessage {

// The end of the handshake on the client: the receiving side has already
// counted the link as joined (what follows in the same session is the
// server's), so here the client takes its id, stops searching for games and
// only then tells the game.
void PMSG_SetClientID::CallBack(NetEngine& engine) {
    // Only the server gives ids, and only those of client slots.
    if (sender != 0 || clientId.value < 1 || clientId.value > 15) return;
    if (engine.ownId.load() != 255 || !engine.IsClient()) return;  // a second copy changes nothing
    engine.ownId = static_cast<unsigned char>(clientId.value);
    engine.Log("** Connection with Server Complete!\n");
    engine.StopFindingServers();
    if (engine.onServerConnect) engine.onServerConnect();
}

}  // namespace Networking::PrivateNetMessage
