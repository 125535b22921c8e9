#include "screens/PausedHowToPlayImage.h"

#include "objects/GameplayHooks.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"

namespace ObjectData::PausedHowToPlayImage {

namespace {

VariableOffsetTable table;

bool AnyTriggered() { return Mouse.AnyTriggered() || Keyboard.AnyTriggered(); }

constexpr const char* kButtons[] = {"ResButton", "MainMButton", "HTOPButton"};

// The buttons keep their behaviour aside and ignore the pointer and keys.
void Silence(Entity* self, Entity*) {
    for (const char* name : kButtons) {
        Entity* button = self->GetMyObject(name);
        if (button == nullptr) continue;
        button->SetEvent("Old.Behavior", button->GetEvent("Behavior"));
        button->SetEvent("Behavior", Event());
    }
}

void RealBehavior(Entity* self, Entity*) {
    if (!anyTriggered()) return;
    self->_Delete();
    for (const char* name : kButtons)
        if (Entity* button = self->GetMyObject(name)) button->SetEvent("Behavior", button->GetEvent("Old.Behavior"));
}

// The click that opened the page must not close it: the first frame only
// swaps in the real behaviour.
void FirstTick(Entity* self, Entity*) { self->SetEvent("Behavior", &RealBehavior); }

// The page fills the window whatever the zoom; the way back stands in its
// free corner.
void Draw(Entity* self, Entity*) {
    const Variables& v = VariablesOf<Variables>(self);
    float cx = 0.0f, cy = 0.0f, s = 1.0f;
    gameplayHooks.camera(cx, cy, s);
    const float aspect = gameplayHooks.aspect();
    gameplayHooks.addFrame(cx, cy, 5000.0f, aspect / s, 1.0f / s, 0.0f, v.texture, 0xFFFFFFFFu);
    const Place back = ReturnPlace(aspect);
    gameplayHooks.addFrame(cx + back.x / s, cy + back.y / s, 5001.0f, back.width / s, back.height / s, 0.0f,
                           "howToPlayReturn", 0xFFFFFFFFu);
}

}  // namespace

Place ReturnPlace(float aspect) {
    // The page's free corner: its right tenth, below the table.
    return Place{aspect * 0.39f, -0.43f, 0.34f, 0.074f};
}

bool (*anyTriggered)() = &AnyTriggered;
void ResetInput() { anyTriggered = &AnyTriggered; }

void _Init(Object*& slot) {
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "PausedHowToPlayImage", table);
    prototype->_TempAddEngine("Behavior", &FirstTick);
    prototype->_TempAddEngine("GraphicsDraw", &Draw);
    prototype->_AddEvent("Load", &Silence);
    prototype->_AddEvent("Unload", Event());
    prototype->_AddEvent("RealBehavior", &RealBehavior);
    ObjectTemplate::StartVariables(prototype, table);
    BindVariable(table, *prototype, enum_texture, prototype->vars.texture);
}

}  // namespace ObjectData::PausedHowToPlayImage
