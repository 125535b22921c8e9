#pragma once
#include <cstdint>

// The hand-over of a finished frame from the game thread to the render
// thread. The render thread keeps its own pace (one turn a period at most),
// but once a period has passed it draws the moment a frame is handed over
// rather than at the next tick of its own clock: a new screen, or a key's
// answer, shows one turn sooner.
namespace FrameSignal {

// Any thread: a frame is ready to be drawn. Never blocks.
void HandedOver();

// Render thread, between turns: sleeps ms (the rest of its period), then
// waits up to extraMs more for a frame handed over since its last turn. A
// test's injected sleep stands in for both waits.
void WaitForNextFrame(std::uint32_t ms, std::uint32_t extraMs);

}  // namespace FrameSignal
