#pragma once
// The server's word on what a client says happened. The permission table
// (Permissions.h) checks on the receiving thread what a message may say by
// who sent it; what needs the world (who holds whom, who stands at the goal,
// whose object a snapshot names, whether a pick-up is still there) is checked
// here, on the game thread, as a client's message is about to be carried out
// on the server. A message the server does not uphold is neither carried out
// nor relayed.
//
// Scores follow the game's rules on the server alone: a client's own score
// field is never taken from it; the server adds the points a pick-up, a
// checkpoint or the goal is worth to the player of the client that reached
// it (once a thing a player, whoever took it first on the server's copy:
// two players racing for one shard both reached it), and moves the points of
// a kill from a held player that dies to its holder. The server's snapshots
// of a client's player carry the server's score, and the server sends every
// player's score to every client (MSG_SetScores) whenever one changes.
#include "networking/NetMessage.h"

class Entity;

namespace Networking {

class NetEngine;

// Whether the server upholds a message from client `message.sender` (1 to 15).
bool Upheld(const BaseNetMessage& message);

// Whether a message is a client's being carried out on the server: the
// server's rules then apply to its effect.
bool FromClientOnServer(const NetEngine& engine, const BaseNetMessage& message);

// Whether the player of that number stands at a goal of the current level,
// within what a snapshot or two can be behind.
bool AtGoal(unsigned int player);

// The goal of the current level the player of that number stands at, or null.
Entity* GoalAt(unsigned int player);

// The checkpoint of the current level at that place (the cell it stands in), or null.
Entity* CheckpointAt(float x, float y);

// Adds points to the score of the player of that number (none: nothing).
void AwardPoints(unsigned int player, int points);

// Whether the player of the claim's sender has been given the points of
// that object (a pick-up, a checkpoint, a goal), reached as the claim says,
// already.
bool Credited(const Entity* thing, const BaseNetMessage& claim);

// Adds the points of the object to the score of the claim's sender's player
// unless it has had them; whether it had not. Each object counts once for
// each player.
bool Credit(const Entity* thing, const BaseNetMessage& claim, int points);

// Forgets every credit: a server that starts hosting starts a new match.
void ForgetCredits();

}  // namespace Networking
