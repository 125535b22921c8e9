#include "stencil/StencilButton.h"

#include <string>

#include "editor/EditorDialog.h"
#include "framework/Object.h"
#include "widgets/Button.h"
#include "widgets/WidgetSupport.h"

namespace ExObjectData {

void StencilButtonStep(Entity* self, Entity*) {
    Object* cursor = Widgets::FindCursor(self);
    if (cursor == nullptr) return;
    // Each press judged where it landed: the pointer stands where the
    // frame's first press or let-go was, which on a busy frame may be the
    // let-go of the click before, elsewhere.
    const int presses = Widgets::PressesOn(self);
    for (int i = 0; i < presses; ++i) Widgets::RaiseOwn(self, "Logic", self);
    if (presses == 0 && collisionEngine.Check(self, cursor)) Widgets::RaiseOwn(self, "Hover", self);
}

void StencilButtonClick(Entity* button, Entity*) {
    const char* const* label = FindVariable<const char*>(button, enum_texture);
    Entity* const* master = FindVariable<Entity*>(button, enum_master);
    if (label == nullptr || master == nullptr || *master == nullptr) return;
    if (std::string* clicked = FindVariable<std::string>(*master, enum_clickedStencil))
        *clicked = *label != nullptr ? *label : "";
}

void StencilButton(Object* object) {
    object->AddEvent("Logic", &StencilButtonClick);
    // The panels' buttons answer the pointer even while one of their rows has
    // the keyboard: "confirm" right after typing into a row must not be lost.
    // They take no part in the focus order, where Enter could not press them.
    object->AddEvent("Behavior", &StencilButtonStep);
    object->AddToEngine("Behavior", &StencilButtonStep);
    Widgets::RaiseOwn(object, "RemoveTabbing", object);
    ObjectData::Button::Variables& v = VariablesOf<ObjectData::Button::Variables>(object);
    v.position = D3DXVECTOR3(-0.5f, -0.1f, 0.0f);
    v.size = D3DXVECTOR2(0.1f, 0.1f);
    v.texture = "hostGameButton";
}

void AddStencilButton(Object* object) {
    object->AddEvent("Logic", &GoToLevelQuit);
    object->AddEvent("Behavior", &StencilButtonStep);
    object->AddToEngine("Behavior", &StencilButtonStep);
    ObjectData::Button::Variables& v = VariablesOf<ObjectData::Button::Variables>(object);
    v.position = D3DXVECTOR3(0.0f, -0.35f, 0.0f);
    v.size = D3DXVECTOR2(0.3f, 0.1f);
    v.texture = "Add Stencil";
}

}  // namespace ExObjectData
