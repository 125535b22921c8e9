#include "networking/Referee.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "framework/GameVariables.h"
#include "framework/Object.h"
#include "framework/State.h"
#include "networking/GameLink.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"

namespace Networking {

namespace {
using namespace NetMessage;

template <class T>
const T& As(const BaseNetMessage& m) {
    return static_cast<const T&>(m);
}

// How far from a goal's centre a player may be seen and still stand at it:
// the goal's cell and the player's size, and a few frames of a snapshot's lag.
constexpr float kGoalReach = 2.0f;

// The most points one death moves or costs.
int KillPoints() {
    const auto* game = GameVariablesOrNull();
    return game != nullptr ? std::max(game->SCORE_KILL, 0) : 0;
}

// Whether the entity is a networked object of that client's (its player, or
// an object made for it).
bool OwnedBy(Entity* entity, unsigned int client) {
    const int* owner = Var<int>(entity, enum_OwnerID);
    if (owner == nullptr) owner = Var<int>(entity, enum_ownerID);
    return owner != nullptr && *owner == static_cast<int>(client);
}

// Whether the entity is a pick-up of the kind that flag marks as taken (a
// moon shard's, a firefly's) that the sender has not been given yet.
bool Claimable(Entity* entity, int flag, const BaseNetMessage& claim) {
    return Var<bool>(entity, flag) != nullptr && !Credited(entity, claim);
}

// The objects each player has been given the points of, by object id and
// what it was reached as (ids are not given twice in a run, so a later
// level's objects start afresh), since the server started hosting. Game
// thread only.
using CreditKey = std::tuple<int, unsigned int, unsigned int>;
std::set<CreditKey>& Credits() {
    static auto* credits = new std::set<CreditKey>();
    return *credits;
}

int IdOf(const Entity* thing) {
    const auto* object = dynamic_cast<const Object*>(thing);
    return object != nullptr ? object->_GetID() : -1;
}

// The live objects of the current state of a registered type.
template <class F>
Entity* FindObject(const char* type, F&& matches) {
    State* state = State::_currentState;
    if (state == nullptr) return nullptr;
    for (Object* o : state->Objects())
        if (o != nullptr && !o->_Deleted() && o->GetType() == type && matches(o)) return o;
    return nullptr;
}

// A client's report of its player's score changing: a death costs its own
// player the points of a kill at most, and a held player's death moves at
// most that many, and no more than the dying player has, to the one holding it.
bool ScoreChangeUpheld(const MSG_ChangeScore& change, unsigned int sender) {
    const int delta = change.delta.value;
    const int most = KillPoints();
    Entity* own = FindPlayer(sender);
    const int* score = Var<int>(own, enum_score);
    if (score == nullptr) return false;
    if (change.playerId.value == sender) return delta <= 0 && delta >= -most;
    const int* heldBy = Var<int>(own, enum_grabbedBy);
    return FindPlayer(change.playerId.value) != nullptr && heldBy != nullptr &&
           *heldBy == static_cast<int>(change.playerId.value) && delta >= 0 && delta <= std::min(most, *score);
}
}  // namespace

bool Upheld(const BaseNetMessage& message) {
    const unsigned int sender = message.sender;
    switch (message.typeId) {
        case MSG_ChangeScore::MSG_ID: return ScoreChangeUpheld(As<MSG_ChangeScore>(message), sender);
        case MSG_UpdatePlayer::MSG_ID:
            // Snapshots only of an object that exists here and is the sender's.
            return OwnedBy(FindEntity(As<MSG_UpdatePlayer>(message).name.value), sender);
        case MSG_Throw::MSG_ID: {
            // A throw needs the hold.
            const int* heldBy = Var<int>(FindPlayer(As<MSG_Throw>(message).playerId.value), enum_grabbedBy);
            return heldBy != nullptr && *heldBy == static_cast<int>(sender);
        }
        case MSG_Finished::MSG_ID:
        case MSG_NextLevel::MSG_ID:
            // The level ends when a player stands at its goal.
            return AtGoal(sender);
        // A pick-up or checkpoint counts once for each player that reaches
        // it, whether or not another took it first on this machine's copy.
        case MSG_CollectMoonRock::MSG_ID:
            return Claimable(FindEntity(As<MSG_CollectMoonRock>(message).name.value), enum_shardFollow, message);
        case MSG_CollectFireFly::MSG_ID:
            return Claimable(FindEntity(As<MSG_CollectFireFly>(message).name.value), enum_follow, message);
        case MSG_SetCheckPoint::MSG_ID: {
            const D3DXVECTOR2& at = As<MSG_SetCheckPoint>(message).position.value;
            Entity* checkpoint = CheckpointAt(at.x, at.y);
            return checkpoint != nullptr && !Credited(checkpoint, message);
        }
        default: return true;
    }
}

bool FromClientOnServer(const NetEngine& engine, const BaseNetMessage& message) {
    return message.sender != 0 && engine.IsServer();
}

bool AtGoal(unsigned int player) { return GoalAt(player) != nullptr; }

Entity* GoalAt(unsigned int player) {
    const auto* at = Var<D3DXVECTOR3>(FindPlayer(player), enum_position);
    if (at == nullptr) return nullptr;
    return FindObject("LevelGoal", [&](Object* goal) {
        const auto* g = Var<D3DXVECTOR3>(goal, enum_position);
        return g != nullptr && std::abs(g->x - at->x) <= kGoalReach && std::abs(g->y - at->y) <= kGoalReach;
    });
}

Entity* CheckpointAt(float x, float y) {
    return FindObject("Checkpoint", [&](Object* checkpoint) {
        const auto* c = Var<D3DXVECTOR3>(checkpoint, enum_position);
        return c != nullptr && std::trunc(c->x) == std::trunc(x) && std::trunc(c->y) == std::trunc(y);
    });
}

void AwardPoints(unsigned int player, int points) {
    // Wraps like the 32-bit sum it is rather than overflowing.
    if (int* score = Var<int>(FindPlayer(player), enum_score))
        *score = static_cast<int>(static_cast<unsigned int>(*score) + static_cast<unsigned int>(points));
}

bool Credited(const Entity* thing, const BaseNetMessage& claim) {
    return Credits().count({IdOf(thing), claim.sender, claim.typeId}) > 0;
}

bool Credit(const Entity* thing, const BaseNetMessage& claim, int points) {
    if (thing == nullptr || !Credits().insert({IdOf(thing), claim.sender, claim.typeId}).second) return false;
    AwardPoints(claim.sender, points);
    return true;
}

void ForgetCredits() { Credits().clear(); }

}  // namespace Networking
