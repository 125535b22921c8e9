#pragma once
// A whole match of real programs on the simulated LAN, for the cases and
// the benchmark that measure many players: one host and its clients started
// at once, every client joining as soon as its lobby lists the game, and
// every player pacing to and fro.
#include <set>
#include <string>
#include <vector>

#include "lan/LanHarness.h"
#include "lan/LanSteps.h"
#include "lan/LanTrace.h"

namespace lan::crowd {

// Player n's name and colour (n = 0 is the host).
inline Player PlayerNumber(int n) {
    return Player{n == 0 ? "Hostess" : "Guest" + std::to_string(n), 40 + 13 * n, 230 - 11 * n, 60 + 9 * n};
}

// Back and forth without a stop, about 20 s at 60 frames a second: every
// snapshot of a moving player is at a new place.
inline std::string Pacing() {
    std::string steps;
    for (int i = 0; i < 30; ++i) steps += "press Right\nwait 20\nrelease Right\npress Left\nwait 20\nrelease Left\n";
    return steps;
}

// The time from a client's click on "Join Game" to the first report that
// shows its own player in the level; -1 when there is none.
inline long long JoinTime(const Machine& m) {
    const TraceLine asked = m.First("step", "click 0.6 -0.4");
    const int own = trace::OwnId(m);
    if (asked.kind.empty() || own <= 0) return -1;
    const TraceLine playing = m.First("players", trace::PlayerName(own) + "=", asked.ms);
    return playing.kind.empty() ? -1 : playing.ms - asked.ms;
}

// Starts machines[0] as the host and every other one as a client (machines
// is not resized while the LAN uses it); the host hosts moon and plays its
// first level (of the game the steps `hosting` make), every client joins from its lobby as soon as the lobby lists
// the game. True once every machine shows every player, with the players'
// ids in ids (the host's 0 first); false with why.
inline bool Gather(Lan& net, std::vector<Machine>& machines, std::vector<int>& ids, int seconds, std::string& why,
                   const char* hosting = steps::kHostMoon) {
    using namespace steps;
    for (std::size_t i = 0; i < machines.size(); ++i) {
        const std::string label = i == 0 ? "host" : "client" + std::to_string(i);
        if (!net.Start(machines[i], label, int(i) + 1, PlayerNumber(int(i)), why)) return false;
    }
    Machine& host = machines[0];
    host.Say(kToLobby);
    host.Say(hosting);
    host.Say("level Multiplayer\n");
    if (net.WaitForLine(host, "level", "Multiplayer", seconds) < 0) {
        why = "the host did not host\n" + host.Tail();
        return false;
    }
    std::vector<Machine*> clients;
    for (std::size_t i = 1; i < machines.size(); ++i) clients.push_back(&machines[i]);
    for (Machine* m : clients) m->Say(kToLobby);
    std::set<Machine*> joining;
    net.WaitFor(
        [&] {
            for (Machine* m : clients)
                if (!joining.count(m) && !m->First("games", "Server: moon").kind.empty()) {
                    m->Say(kJoinFirst);
                    joining.insert(m);
                }
            return joining.size() == clients.size();
        },
        seconds);
    if (joining.size() != clients.size()) {
        why = "the game was listed on " + std::to_string(joining.size()) + " of " + std::to_string(clients.size()) +
              " lobbies\n" + trace::Tails(clients);
        return false;
    }
    const bool joined = net.WaitFor(
        [&] {
            for (const Machine* m : clients)
                if (m->First("level", "Multiplayer").kind.empty()) return false;
            return true;
        },
        seconds);
    if (!joined) {
        why = "not every client reached the level\n" + trace::Tails(clients);
        return false;
    }
    ids = {0};
    for (const Machine* m : clients) {
        ids.push_back(trace::OwnId(*m));
        if (ids.back() <= 0) {
            why = m->label + " has no id\n" + m->Tail();
            return false;
        }
    }
    std::vector<Machine*> all = clients;
    all.insert(all.begin(), &host);
    if (!net.WaitFor([&] { return trace::AllShowAll(all, ids) >= 0; }, seconds)) {
        why = "not every machine shows every player\n" + trace::Tails(all);
        return false;
    }
    return true;
}

// Has every machine carried out its first step of pacing?
inline bool AllPacing(const std::vector<Machine>& machines) {
    for (const Machine& m : machines)
        if (m.First("step", "press Right").kind.empty()) return false;
    return true;
}

// The fewest times a second that any machine saw any other player moved by
// the network, over the machines' reports in [from, to]; who saw whom then.
inline double FewestArrivals(const std::vector<Machine>& machines, const std::vector<int>& ids, long long from,
                             long long to, std::string& who) {
    double fewest = 1e9;
    for (const Machine& m : machines) {
        const trace::Arrivals a = trace::ArrivalsOf(m, from, to);
        const int own = trace::OwnId(m);
        for (int id : ids) {
            if (id == own) continue;
            const double rate = a.Rate(trace::PlayerName(id));
            if (rate < fewest) {
                fewest = rate;
                who = m.label + " saw " + trace::PlayerName(id);
            }
        }
    }
    return fewest;
}

}  // namespace lan::crowd
