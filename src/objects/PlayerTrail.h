#pragma once
// The trail a boosted player leaves: each body part draws one ribbon along
// the way it went, as wide as a spark 2.5 times the part and as strong as
// sparks laid along that way, sixteen a unit and each fading, would make it.
// So the picture reads as a trail of sparks while the renderer shades each
// of its pixels about once for each part instead of once for every spark.
//
// The trail's variables hold six rings, one a part in the order head, body,
// left hand, right hand, left foot, right foot, each of kTrailPartLength
// entries: while boosted, each frame puts the part's place, the spark's size
// and its strength (trailAlpha, 0.3 when laid) into the next entry. A ribbon
// runs through consecutive entries whose strength has not faded below
// kTrailAlive; an entry of strength 0 cuts it (laid where the trail begins
// again after a pause or a jump). trailCurrent counts the entries laid into
// each ring.
#include <cstdint>

#include "objects/Player.h"

class Buffer;
struct Frame;

namespace ObjectData::Player {

constexpr int kTrailParts = 6;
constexpr int kTrailPartLength = kTrailLength / kTrailParts;
// Below this strength an entry is no longer drawn or faded.
constexpr float kTrailAlive = 0.001f;

// The variables' index of entry k (counted since the player was made) of a
// part's ring.
int TrailSlot(int part, std::uint32_t k);

// The "GraphicsUpdate" pass's part: every entry fades (strength x 0.88, size
// x 0.95); while boosted, each part's place now goes on its ring, after the
// place it had at the end of the last frame when its ribbon does not go on
// from there. `before` and `now` are the parts' places (PartPlace), `size`
// the parts' sizes in the level.
void LayTrail(Variables& v, const D3DXVECTOR3 (&before)[kTrailParts], const D3DXVECTOR3 (&now)[kTrailParts],
              const D3DXVECTOR2 (&size)[kTrailParts]);

// The "GraphicsDraw" pass's part: each part's ribbons as strips of the
// spark's picture into the buffer's general list, each just behind the
// part's newest place, in the player's colour.
void QueueTrail(const Variables& v, const Frame& spark, Buffer& buffer);

}  // namespace ObjectData::Player
