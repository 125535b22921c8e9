#pragma once
// "ServerMenu": the lobby's list of the games found on the local network,
// headed "Available Games": eight line buttons scrolled by a bar at the
// list's right edge. Every frame it rebuilds its lines from the network
// engine's server list; a click on a line selects that server, and the join
// button connects to the selected one by its name.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ObjectTemplate.h"
#include "framework/Vector.h"

namespace Networking {
struct ServerInfo;
}

namespace ObjectData::ServerMenu {

constexpr int kLines = 8;

struct Variables {
    D3DXVECTOR3 position{0.2f, -0.15f, 0.0f};  // centre of the list box
    D3DXVECTOR2 size{1.0f, 0.4f};              // width and height of the list box
    const char* texture = "Stencil Back";
    std::string name = "no name";
    Object* stencilName = nullptr;          // the heading
    Object* stencilList[kLines] = {};       // the line buttons, top first
    std::int32_t selectedStencil = -1;      // the selected server's index, -1 none
    Object* stencilSlider = nullptr;        // the bar that scrolls the lines
    std::vector<std::string> serverNames;   // the servers' names, in list order
    std::vector<std::string> stencilNames;  // the line texts, beside serverNames
    // Each server's address, beside serverNames: games of one name are told
    // apart by it (not a script variable).
    std::vector<std::string> serverAddresses;
    // The line inside the empty list: searching, then how to host a game
    // (not a script variable).
    Object* hint = nullptr;
    std::uint32_t emptySince = 0;  // when the list was last seen holding a game (ms)
    // Whether each server's game is full, beside serverNames (not a script variable).
    std::vector<bool> serverFull;
};

// What the empty list says: for its first seconds that it searches, then
// how a game comes to be listed.
inline constexpr char kSearching[] = "Searching for games on your network...";
inline constexpr char kHowToHost[] =
    "No game found on your network yet.\nTo host one, choose Quickstart or Custom Game:\n"
    "the players on your network then see it here.";
inline constexpr std::uint32_t kSearchingMs = 3000;

using _DATA = ObjectTemplate::Data<Variables>;

void _Init(Object*& slot);

// The list's variables, or null for other objects.
Variables* Find(Entity* entity);

// A server's line: its name, the level it plays and its player count, marked
// " (full)" when the game has all the players it can take.
std::string ServerListLine(const Networking::ServerInfo& server);

// Whether a server announces as many players as a game can have (16).
bool ServerFull(const Networking::ServerInfo& server);

}  // namespace ObjectData::ServerMenu
