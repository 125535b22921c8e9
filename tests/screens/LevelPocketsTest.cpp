// No built-in level lets a player past its goal without reaching it (into
// the dead end a goal short of the level's wall leaves behind it), and none
// has a place near its goal that a player can get into and then not leave
// except by dying or by reaching the goal. Searched with the player's own
// movement (the steps of LevelRuns.h), around each level's goal: from where
// the level's kept run comes near the goal, every way of moving the controls
// in stretches of a few frames, as far as the body stays near the goal. A
// body that can always still get back out of that neighbourhood is in no
// pocket; one that can only go on moving near the goal for ever, or finish
// or die, is.
//
// The whole level is not searched: with the sanitizers the player's movement
// costs so much that the bodies a whole level holds take longer than a test
// may, so the search keeps to the goal's surroundings, where the levels had
// their dead ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "LevelRuns.h"
#include "PlayWorld.h"

using namespace playtest;

namespace {

// How far around the goal the search goes, in cells.
constexpr float kReachX = 8.0f, kReachY = 6.0f;
// The kept run is followed until it comes this near to the goal.
constexpr float kApproach = 6.0f;
constexpr int kStretch = 10;
// The stretches a body may take at one coarse place before it counts as staying there.
constexpr int kLongestStay = 16;
// A body that stays alive near the goal this many stretches, moved exactly,
// is in a place it cannot leave; kLingerBudget bounds the stretches tried
// for one level (past it, the place counts as one the body stays in).
constexpr int kLinger = 60;
constexpr int kLingerBudget = 20000;

struct Pocket {
    bool found = false;
    D3DXVECTOR3 at{};
    // A body got past the goal without touching it, here.
    bool past = false;
    D3DXVECTOR3 pastAt{};
    int bodies = 0;
};

class LevelPockets : public PlayWorld, public ::testing::WithParamInterface<int> {
protected:
    LevelPockets() { drawn = false; }

    // The coarse place of a body: bodies alike to this grain are one.
    static std::uint64_t Key(const Body& b) {
        auto q = [](float value, float step) {
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(value / step)) & 0xFFF);
        };
        return q(b.position.x, 0.5f) | q(b.position.y, 0.5f) << 12 | q(b.velocity.x, 0.06f) << 24 |
               q(b.velocity.y, 0.1f) << 36 | static_cast<std::uint64_t>(b.jumpPressed) << 48 |
               static_cast<std::uint64_t>((b.collisionflag & ObjectData::Player::kFloor) != 0) << 49 |
               static_cast<std::uint64_t>(std::clamp(b.wallJump, -1, 1) + 1) << 50;
    }

    // The exact state of a body, for telling a body that falls from one that stays.
    static std::uint64_t FineKey(const Body& b) {
        std::uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](float value) {
            const auto q = static_cast<std::int64_t>(std::llround(value * 10000.0f));
            hash = (hash ^ static_cast<std::uint64_t>(q)) * 1099511628211ull;
        };
        for (float value : {b.position.x, b.position.y, b.velocity.x, b.velocity.y, b.spdBoost, b.airRun}) mix(value);
        for (std::int32_t value : {b.wallJump, b.collisionflag, b.easyJump, b.easyWallJump, b.hoverTime})
            mix(static_cast<float>(value));
        mix(b.jumpPressed ? 1.0f : 0.0f);
        mix(b.rolling ? 1.0f : 0.0f);
        return hash;
    }

    Pocket Search(const std::string& name) {
        Pocket result;
        Entity* player = Player();
        if (player == nullptr) {
            ADD_FAILURE() << "no player";
            return result;
        }
        ObjectData::Player::Variables& v = ObjectData::Player::Vars(player);
        std::vector<Entity*> goals, throwers;
        for (Object* object : state->Objects()) {
            if (object->_Deleted()) continue;
            if (object->GetType() == "LevelGoal") goals.push_back(object);
            for (const char* type : {"Spring", "SideSpring", "SideSpring2", "SpdBoost"})
                if (object->GetType() == type) throwers.push_back(object);
        }
        if (goals.size() != 1) {
            ADD_FAILURE() << goals.size() << " goals";
            return result;
        }
        const D3DXVECTOR3 goal = Variable<D3DXVECTOR3>(goals.front(), enum_position);
        auto near = [&](const D3DXVECTOR3& p, float reachX, float reachY) {
            return std::abs(p.x - goal.x) <= reachX && std::abs(p.y - goal.y) <= reachY;
        };
        auto touches = [&] { return collisionEngine.Check(goals.front(), player); };
        auto step = [&](std::uint8_t bits) {
            StepPlayer(player, bits);
            for (Entity* thrower : throwers) thrower->DoEvent("Behavior");
        };

        // Along the kept run, to where it comes near the goal.
        std::ifstream in(std::string(GF_SOURCE_DIR) + "/tests/screens/levelruns/" + name + ".txt");
        std::stringstream text;
        text << in.rdbuf();
        InputRun run;
        if (!RunFromText(text.str(), run)) {
            ADD_FAILURE() << "no kept run";
            return result;
        }
        bool arrived = false;
        for (std::uint8_t bits : run) {
            if (near(v.position, kApproach, kApproach)) {
                arrived = true;
                break;
            }
            step(bits);
            if (v.deathDelay > 0 || touches()) break;
        }
        if (!arrived) {
            ADD_FAILURE() << "the kept run never comes near the goal";
            return result;
        }

        // Past the goal: beyond it, seen from where the run comes, by more
        // than a body touching it can stand.
        const float side = v.position.x < goal.x ? 1.0f : -1.0f;
        auto past = [&](const D3DXVECTOR3& p) { return (p.x - goal.x) * side > 0.6f; };

        // Every body near the goal that the controls reach from there; a
        // stretch that dies or touches the goal leads nowhere, one that
        // goes out of the goal's surroundings leads out.
        struct Node {
            Body body;
            std::vector<int> next;
            bool out = false;
        };
        std::vector<Node> nodes{{Body::Of(v), {}, false}};
        std::unordered_map<std::uint64_t, int> seen{{Key(nodes[0].body), 0}};
        const std::uint8_t choices[] = {kRight, kRight | kJump, kLeft, kLeft | kJump, 0, kJump};
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            for (std::uint8_t bits : choices) {
                nodes[n].body.Into(v);
                bool ends = false, out = false;
                // A body that moves but stays at its own coarse place (a slow
                // slide down a wall) goes on until it leaves it or stands
                // still: an edge to itself would be a stay it cannot make.
                const std::uint64_t from = Key(nodes[n].body);
                for (int stretch = 0; stretch < kLongestStay && !ends && !out; ++stretch) {
                    const D3DXVECTOR3 before = v.position;
                    for (int f = 0; f < kStretch && !ends && !out; ++f) {
                        step(bits);
                        ends = v.deathDelay > 0 || !std::isfinite(v.position.x) || touches();
                        out = !near(v.position, kReachX, kReachY);
                    }
                    const bool still =
                        std::abs(v.position.x - before.x) < 1e-4f && std::abs(v.position.y - before.y) < 1e-4f;
                    if (still || Key(Body::Of(v)) != from) break;
                }
                if (ends) continue;
                if (out) {
                    nodes[n].out = true;
                    continue;
                }
                const Body body = Body::Of(v);
                if (!result.past && past(body.position)) {
                    result.past = true;
                    result.pastAt = body.position;
                }
                const auto [at, added] = seen.emplace(Key(body), static_cast<int>(nodes.size()));
                if (added) nodes.push_back({body, {}, false});
                nodes[n].next.push_back(at->second);
            }
        }
        result.bodies = static_cast<int>(nodes.size());

        // The bodies that can get out: out themselves, or leading to one that can.
        std::vector<std::vector<int>> before(nodes.size());
        for (std::size_t n = 0; n < nodes.size(); ++n)
            for (int m : nodes[n].next) before[static_cast<std::size_t>(m)].push_back(static_cast<int>(n));
        std::vector<bool> leaves(nodes.size(), false);
        std::vector<int> queue;
        for (std::size_t n = 0; n < nodes.size(); ++n)
            if (nodes[n].out) {
                leaves[n] = true;
                queue.push_back(static_cast<int>(n));
            }
        while (!queue.empty()) {
            const int n = queue.back();
            queue.pop_back();
            for (int m : before[static_cast<std::size_t>(n)])
                if (!leaves[static_cast<std::size_t>(m)]) {
                    leaves[static_cast<std::size_t>(m)] = true;
                    queue.push_back(m);
                }
        }
        // Of those that cannot, the ones that need not finish or die: they
        // can go on moving among themselves for ever. Bodies with no way on
        // but the goal or a death are taken away until none is left.
        std::vector<int> onward(nodes.size(), 0);
        for (std::size_t n = 0; n < nodes.size(); ++n)
            if (!leaves[n])
                for (int m : nodes[n].next) onward[n] += leaves[static_cast<std::size_t>(m)] ? 0 : 1;
        std::vector<bool> gone(nodes.size(), false);
        for (std::size_t n = 0; n < nodes.size(); ++n)
            if (!leaves[n] && onward[n] == 0) queue.push_back(static_cast<int>(n));
        while (!queue.empty()) {
            const int n = queue.back();
            queue.pop_back();
            if (gone[static_cast<std::size_t>(n)]) continue;
            gone[static_cast<std::size_t>(n)] = true;
            for (int m : before[static_cast<std::size_t>(n)])
                if (!leaves[static_cast<std::size_t>(m)] && !gone[static_cast<std::size_t>(m)] &&
                    --onward[static_cast<std::size_t>(m)] == 0)
                    queue.push_back(m);
        }
        // The coarse places join bodies that differ a little, so a slow fall
        // (a hover over spikes) can look like a body that stays. A place the
        // search found is a pocket only if the body, moved exactly from
        // there, can really stay alive near the goal for kLinger stretches.
        std::unordered_map<std::uint64_t, int> fallsWithin;
        int tries = 0;
        bool escaped = false;
        auto lingers = [&](auto& self, const Body& body, int depth) -> bool {
            if (depth == 0 || ++tries > kLingerBudget) return true;
            const std::uint64_t key = FineKey(body);
            if (const auto known = fallsWithin.find(key); known != fallsWithin.end() && known->second >= depth)
                return false;
            for (std::uint8_t bits : choices) {
                body.Into(v);
                bool ends = false, out = false;
                for (int f = 0; f < kStretch && !ends && !out; ++f) {
                    step(bits);
                    ends = v.deathDelay > 0 || !std::isfinite(v.position.x) || touches();
                    out = !near(v.position, kReachX, kReachY);
                }
                if (ends) continue;
                // Moved exactly, the body finds the way out the coarse search missed.
                if (out) escaped = true;
                if (escaped) return false;
                if (self(self, Body::Of(v), depth - 1)) return true;
                if (escaped) return false;
            }
            fallsWithin[key] = depth;
            return false;
        };
        auto staysInside = [&](const Body& body) {
            escaped = false;
            return lingers(lingers, body, kLinger) && !escaped;
        };
        for (std::size_t n = 0; n < nodes.size() && !result.found; ++n)
            if (!leaves[n] && !gone[n] && staysInside(nodes[n].body)) {
                result.found = true;
                result.at = nodes[n].body.position;
            }
        nodes.front().body.Into(v);
        return result;
    }
};

TEST_P(LevelPockets, NoPlayerGetsPastTheGoalOrIntoAPlaceNearItWithNoWayOut) {
    const int index = GetParam();
    const std::string name = BuiltInLevelNames[static_cast<std::size_t>(index)];
    CurrentLevelIndex = index;
    LevelOrder.assign(BuiltInLevelNames.begin(), BuiltInLevelNames.end());
    state = NewState("SinglePlayer");
    Frame();
    const Pocket pocket = Search(name);
    std::printf("%s: %d bodies near the goal searched\n", name.c_str(), pocket.bodies);
    EXPECT_FALSE(pocket.past) << name << ": a player gets past the goal without reaching it, to (" << pocket.pastAt.x
                              << ", " << pocket.pastAt.y << "): a dead end behind it";
    EXPECT_FALSE(pocket.found) << name << ": a player at (" << pocket.at.x << ", " << pocket.at.y
                               << ") can leave only by dying or reaching the goal";
}

INSTANTIATE_TEST_SUITE_P(BuiltInLevels, LevelPockets, ::testing::Range(0, static_cast<int>(BuiltInLevelNames.size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(BuiltInLevelNames[static_cast<std::size_t>(info.param)]);
                         });

}  // namespace
