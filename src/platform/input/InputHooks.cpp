/*
 * Holds the input hooks, starting from defaults: windows active, rumble on, sound playing, no Wii
 * remote (its start still succeeds), cursor coordinates unchanged, 500 ms double clicks and no
 * window with the keyboard; ResetInputHooks restores them.
 */
#include "platform/input/InputHooks.h"

namespace {
bool Yes() { return true; }
bool No() { return false; }
bool RemoteInitNone() { return true; }
void Nothing() {}
std::uint16_t NoButtons() { return 0; }
void SameCoordinates(int x, int y, float* gx, float* gy) {
    if (gx) *gx = static_cast<float>(x);
    if (gy) *gy = static_cast<float>(y);
}
std::uint32_t DefaultDoubleClickTime() { return 500; }
std::uint32_t NoWindow() { return 0; }

InputHooks Defaults() {
    return InputHooks{Yes,
                      Yes,
                      Yes,
                      Yes,
                      No,
                      RemoteInitNone,
                      Nothing,
                      Nothing,
                      NoButtons,
                      SameCoordinates,
                      DefaultDoubleClickTime,
                      NoWindow};
}
}  // namespace

InputHooks inputHooks = Defaults();

void ResetInputHooks() { inputHooks = Defaults(); }

// With the defaults this is true; any one hook reporting off or paused refuses vibration.
bool PadRumbleAllowed() { return inputHooks.rumbleOn() && inputHooks.xbox360Controls() && !inputHooks.soundPaused(); }
