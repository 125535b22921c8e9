#pragma once
// Where a window opened by another one (its owner) first stands: beside the
// owner, inside the desktop, clear of the program's other windows where the
// desktop has room. Plain values, so that the rule is the same wherever the
// windows come from.
#include <vector>

namespace GUI {

struct WindowBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The place of a window of width by height opened by the window at owner:
// of the places inside screen, one that covers none of the windows in
// others (the owner among them) and lies nearest the owner, the first of
// equals to its right, then below, to its left, above; when no place is
// clear, the one that covers the least of them. A window larger than the
// screen starts at its top left.
WindowBox PlaceBeside(const WindowBox& owner, int width, int height, const WindowBox& screen,
                      const std::vector<WindowBox>& others);

}  // namespace GUI
