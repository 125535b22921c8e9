#pragma once
// Reading what the programs of a LAN run report (their traces, see
// program/TestRun.h): the players each machine shows, where, and how often
// the network moved them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lan/LanHarness.h"

namespace lan::trace {

// The players a "players" line names, with their positions.
struct Seen {
    std::string level;
    std::map<std::string, std::pair<float, float>> at;
    std::map<std::string, int> score;
};

// A word "NAME=VALUE" of a report: a player's name is "Player_" and one
// character, which may itself be '=' (player 13). False when it is no such word.
inline bool SplitWord(const std::string& word, std::string& name, std::string& value) {
    std::size_t eq = word.find('=');
    if (word.rfind("Player_", 0) == 0 && word.size() > 9 && word[8] == '=') eq = 8;
    if (eq == std::string::npos) return false;
    name = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

inline Seen Parse(const TraceLine& line) {
    Seen seen;
    std::istringstream words(line.text);
    words >> seen.level;
    for (std::string word, name, value; words >> word;) {
        if (!SplitWord(word, name, value)) continue;
        float x = 0, y = 0;
        int s = 0;
        if (std::sscanf(value.c_str(), "%f,%f,%d", &x, &y, &s) == 3) {
            seen.at[name] = {x, y};
            seen.score[name] = s;
        }
    }
    return seen;
}

inline std::string PlayerName(int id) { return "Player_" + std::string(1, char('0' + id)); }

// This machine's client id, from its trace (0 for a host, -1 when none).
inline int OwnId(const Machine& m) {
    int id = -1;
    for (const TraceLine& l : m.Trace()) {
        if (l.kind != "net") continue;
        int n = -1;
        if (std::sscanf(l.text.c_str() + l.text.find("id=") + 3, "%d", &n) == 1 && n < 255 &&
            (l.text.rfind("client", 0) == 0 || l.text.rfind("hosting", 0) == 0 || l.text.rfind("serving", 0) == 0))
            id = n;
    }
    return id;
}

// The first time (at or after since) the machine's trace shows every one of
// the players in its match level; -1 when it never did.
inline long long ShowsAll(const Machine& m, const std::vector<int>& ids, long long since = 0) {
    for (const TraceLine& l : m.Trace()) {
        if (l.kind != "players" || l.ms < since) continue;
        const Seen seen = Parse(l);
        if (std::all_of(ids.begin(), ids.end(), [&](int id) { return seen.at.count(PlayerName(id)) > 0; })) return l.ms;
    }
    return -1;
}

// When the last of the machines first showed every one of the players
// (at or after since); -1 while one of them has not.
inline long long AllShowAll(const std::vector<Machine*>& machines, const std::vector<int>& ids, long long since = 0) {
    long long last = 0;
    for (const Machine* m : machines) {
        const long long at = ShowsAll(*m, ids, since);
        if (at < 0) return -1;
        last = std::max(last, at);
    }
    return last;
}

// How far each player moved, as this machine saw it, since `since`.
inline std::map<std::string, float> Moves(const Machine& m, long long since) {
    std::map<std::string, std::pair<float, float>> first;
    std::map<std::string, float> moved;
    for (const TraceLine& l : m.Trace()) {
        if (l.kind != "players" || l.ms < since) continue;
        for (const auto& [name, at] : Parse(l).at) {
            if (!first.count(name)) first[name] = at;
            moved[name] = std::max(moved[name], std::abs(at.first - first[name].first));
        }
    }
    return moved;
}

inline std::string Tails(const std::vector<Machine*>& machines) {
    std::string text;
    for (const Machine* m : machines) text += m->Tail() + "\n";
    return text;
}

// The last "texts" line of the machine showing that level.
inline std::string TextsOf(const Machine& m, const std::string& level) {
    std::string found;
    for (const TraceLine& l : m.Trace())
        if (l.kind == "texts" && l.text.rfind(level + " ", 0) == 0) found = l.text;
    return found;
}

// How often the network moved each remote player on this machine, from its
// "updates" lines that end in [from, to]: the moves of each player and the
// milliseconds those lines cover, and the peers the snapshots came from.
struct Arrivals {
    long long ms = 0;
    std::map<std::string, long long> moves;
    std::vector<int> senders;
    // Moves a second of that player (0 when it was never reported).
    double Rate(const std::string& name) const {
        auto it = moves.find(name);
        return it == moves.end() || ms <= 0 ? 0.0 : double(it->second) * 1000.0 / double(ms);
    }
};

inline Arrivals ArrivalsOf(const Machine& m, long long from, long long to) {
    Arrivals a;
    for (const TraceLine& l : m.Trace()) {
        if (l.kind != "updates" || l.ms < from || l.ms > to) continue;
        std::istringstream words(l.text);
        std::string level;
        long long ms = 0;
        if (!(words >> level >> ms)) continue;
        a.ms += ms;
        for (std::string word, key, value; words >> word;) {
            if (!SplitWord(word, key, value)) continue;
            if (key == "from") {
                std::istringstream ids(value);
                for (std::string id; std::getline(ids, id, ',');)
                    if (!id.empty()) a.senders.push_back(std::atoi(id.c_str()));
            } else {
                a.moves[key] += std::atoll(value.c_str());
            }
        }
    }
    return a;
}

// The highest value of a field ("flow", "budget", "sent") of the machine's
// "meter" lines in [from, to]; -1 when none.
inline long long MeterMost(const Machine& m, const std::string& field, long long from, long long to) {
    long long most = -1;
    for (const TraceLine& l : m.Trace()) {
        if (l.kind != "meter" || l.ms < from || l.ms > to) continue;
        const std::size_t at = l.text.find(field + "=");
        if (at != std::string::npos) most = std::max(most, std::atoll(l.text.c_str() + at + field.size() + 1));
    }
    return most;
}

}  // namespace lan::trace
