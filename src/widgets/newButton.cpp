/*
 * Each frame, Behavior clears triggered and hover and then tests the state's "Cursor" object
 * against the button's hit box. On a hit with a left press it raises the button's own "Logic"
 * event and plays the click. On a hit without a press it raises "Hover" and shows
 * "buttonSelected"; on a miss it shows "buttonNormal". Load gives the collision its unit box, and
 * GraphicsDraw reads the bound fields through the offset table and passes them to DrawPlain. _Init
 * fills that table, and both VariablesOf and FindVariable depend on it.
 */
#include "widgets/newButton.h"

#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/Texture.h"
#include "platform/input/Mouse.h"
#include "widgets/Button.h"
#include "widgets/WidgetSupport.h"

namespace ObjectData::newButton {

namespace {

VariableOffsetTable table;

void Behavior(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    // Cleared at the start of every frame, so triggered and hover hold only for the frame they
    // happen in; a frame with no cursor leaves both false.
    v.triggered = false;
    v.hover = false;
    Object* cursor = Widgets::FindCursor(self);
    // A button with zero or negative width or height can never be hovered or pressed, and the
    // collision check is not even made for it.
    if (cursor != nullptr && v.size.x > 0.0f && v.size.y > 0.0f && collisionEngine.Check(self, cursor)) {
        v.hover = true;
        // On the press frame the texture is not touched, so the picture set on an earlier frame
        // stays.
        if (Mouse.Triggered(0)) {
            v.triggered = true;
            // The master widget is passed as the other entity; the event is raised before the
            // click sound plays.
            Widgets::RaiseOwn(self, "Logic", v.master);
            Widgets::PlayClick();
        } else {
            Widgets::RaiseOwn(self, "Hover", v.master);
            v.texture = "buttonSelected";
        }
    } else {
        v.texture = "buttonNormal";
    }
}

}  // namespace

void DrawPlain(const D3DXVECTOR3& position, const D3DXVECTOR2& size, const char* texture, std::uint32_t color,
               bool hover) {
    Buffer* buffer = graphicsEngine.GetCurrentBuffer();
    // Nothing is queued when no frame is being built.
    if (buffer == nullptr) return;
    float cx = 0.0f, cy = 0.0f, r = 1.0f;
    Widgets::Camera(cx, cy, r);
    // For example, a 2 by 1 button at r = 1 is drawn 2.2 by 1.1 while hovered, and one unit
    // further along z.
    const float k = hover ? kHoverScale : 1.0f;
    const float depth = hover ? position.z + 1.0f : position.z;
    // Game units become screen units: divided by r, the reciprocal of the camera's scale, then
    // offset by the camera centre. Position x 4 with r = 2 and cx = 10 gives 12, and a size of 2
    // becomes 1.
    graphicsEngine.AddFrame(position.x / r + cx, position.y / r + cy, depth, size.x / r * k, size.y / r * k, 0.0f,
                            FrameOf(texture), static_cast<int>(color));
}

void Load(Entity* self, Entity*) {
    // A prototype without a collision variable gets no hit box, so the overlap test in Behavior
    // has no shape to hit.
    if (auto* collision = FindVariable<CollisionInfo2D>(self, enum_collision)) Widgets::AddUnitBox(*collision);
}

void GraphicsDraw(Entity* self, Entity*) {
    D3DXVECTOR3* position = FindVariable<D3DXVECTOR3>(self, enum_position);
    D3DXVECTOR2* size = FindVariable<D3DXVECTOR2>(self, enum_size);
    const char** texture = FindVariable<const char*>(self, enum_texture);
    std::uint32_t* color = FindVariable<std::uint32_t>(self, enum_color);
    bool* hover = FindVariable<bool>(self, enum_hover);
    // If any of the five variables is missing, the button is not drawn at all.
    if (!position || !size || !texture || !color || !hover) return;
    DrawPlain(*position, *size, *texture, *color, *hover);
}

// Engines and events are added before StartVariables, and each field is bound after it. "Unload",
// "NoGraphicsDraw" and "Logic" get empty handlers here, while "Hover" uses the handler of
// "Button".
void _Init(Object*& slot) {
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "newButton", table);
    prototype->_TempAddEngine("Behavior", &Behavior);
    prototype->_TempAddEngine("GraphicsUpdate", Event());
    prototype->_TempAddEngine("GraphicsDraw", &GraphicsDraw);
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("Unload", Event());
    prototype->_AddEvent("NoGraphicsDraw", Event());
    prototype->_AddEvent("Logic", Event());
    prototype->_AddEvent("Hover", &Button::Hover);
    ObjectTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    BindVariable(table, *prototype, enum_position, v.position);
    BindVariable(table, *prototype, enum_size, v.size);
    BindVariable(table, *prototype, enum_texture, v.texture);
    BindVariable(table, *prototype, enum_master, v.master);
    BindVariable(table, *prototype, enum_hover, v.hover);
    BindVariable(table, *prototype, enum_triggered, v.triggered);
    BindVariable(table, *prototype, enum_color, v.color);
    BindVariable(table, *prototype, enum_backgroundIdle, v.backgroundIdle);
    BindVariable(table, *prototype, enum_backgroundHover, v.backgroundHover);
    BindVariable(table, *prototype, enum_backgroundPressed, v.backgroundPressed);
    BindVariable(table, *prototype, enum_toolTip, v.toolTip);
    BindVariable(table, *prototype, enum_collision, v.collision);
}

}  // namespace ObjectData::newButton
