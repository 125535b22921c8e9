#pragma once
#include <cstdint>

// The hand-over of a finished frame from the game thread to the render
// thread, for a render thread that has nothing to draw yet: the first
// screen's first frame is drawn the moment it is handed over, not at the
// next tick of the render thread's own clock.
namespace FrameSignal {

// Any thread: a frame is ready to be drawn. Never blocks.
void HandedOver();

// Render thread: waits up to ms for a frame handed over since its last
// wait (at once when one already was). A test's injected sleep stands in.
void WaitForAFrame(std::uint32_t ms);

}  // namespace FrameSignal
