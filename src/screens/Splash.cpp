/*
 * Shared steps for the splash screens and the title: Arm records input held at open and takes a
 * carried wipe press, NewPress turns input into single presses, and Count ends a splash after 300
 * frames or on a new press.
 */
#include "screens/Splash.h"

#include "screens/MenuScreen.h"
#include "screens/ScreenInput.h"
#include "screens/Transition.h"

#include <utility>

namespace Splash {

namespace {

VariableOffsetTable table;

void Spawn() {
    LevelTemplate::Spawn("MenuStars");
    LevelTemplate::Spawn("Transition");
}

}  // namespace

Variables& Vars(Entity* level) { return VariablesOf<Variables>(level); }

void Copy(Entity* copy, const Entity* source) { MenuScreen::Copy<Variables, &Spawn>(copy, source); }

void Arm(Entity* level) {
    Variables& v = Vars(level);
    v.pressedBefore = screenInput.anythingPressed();
    v.carried = ObjectData::Transition::TakeWipePress();
}

bool NewPress(Variables& v) {
    const bool now = screenInput.anythingPressed();
    // A press held since the last frame does not count again; the carried press counts once
    // because exchange clears it.
    const bool press = (now && !v.pressedBefore) || std::exchange(v.carried, false);
    v.pressedBefore = now;
    return press;
}

void Count(Entity* level) {
    Variables& v = Vars(level);
    MenuScreen::QuitOnEscape(level);
    ++v.counter;
    // A new press jumps the counter to 300, so Logic is raised in the same frame; the counter
    // keeps rising, and Logic is raised again every frame after.
    if (NewPress(v) && v.counter < 300) v.counter = 300;
    if (v.counter >= 300) level->DoEvent("Logic");
}

_DATA* Register(const char* name, void (*copy)(Entity*, const Entity*), Event load, Event update, Event logic) {
    _DATA* prototype = MenuScreen::Register<Variables>(name, table, copy, Event(), load, update);
    prototype->_AddEvent("Logic", logic);
    BindVariable(table, *prototype, enum_counter, prototype->vars.counter);
    BindVariable(table, *prototype, enum_background2, prototype->vars.background2);
    return prototype;
}

}  // namespace Splash
