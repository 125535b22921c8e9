#pragma once
// "PausedHowToPlayImage": the how-to-play page over a paused level. While it
// is up the pause menu's three buttons are silenced; any key or click from
// its second frame on closes it and gives them back their behaviour. The
// page is the main menu's how-to-play page, word for word, with the way back
// told in the corner where that screen has its button.
#include "framework/ObjectTemplate.h"

namespace ObjectData::PausedHowToPlayImage {

struct Variables {
    const char* texture = "BACK HowToPlay";
};

using _DATA = ObjectTemplate::Data<Variables>;

// Where the page tells how to go back, in view units from the view's centre
// for a view of the given shape (width over height): the page's lower right
// corner, which the main menu's page keeps free for its button.
struct Place {
    float x, y, width, height;
};
Place ReturnPlace(float aspect);

// What closes the page; tests replace it.
extern bool (*anyTriggered)();
void ResetInput();

void _Init(Object*& slot);

}  // namespace ObjectData::PausedHowToPlayImage
