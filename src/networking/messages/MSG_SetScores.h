#pragma once
#include <array>
#include <cstdint>

#include "networking/NetMessage.h"

namespace Networking::NetMessage {

// The server's count of every player's score, indexed by client id: the
// match's one count. Every client shows it, its own player's included, and
// ranks the match by it.
class MSG_SetScores : public GeneralNetMessage<MSG_SetScores> {
public:
    MSG_SetScores() = default;
    explicit MSG_SetScores(const std::array<std::int32_t, 16>& all) { scores.value.assign(all.begin(), all.end()); }
    MSG_SetScores(const MSG_SetScores&) = default;
    MSG_SetScores& operator=(const MSG_SetScores&) = default;

    void CallBack(NetEngine& engine) override;

    NetTypeList<std::int32_t, 16> scores;
};

}  // namespace Networking::NetMessage
