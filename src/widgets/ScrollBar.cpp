/*
 * Vertical and horizontal scroll bars (the VSlider and HSlider types) hold a value in [min, max],
 * optionally snapped to ticks steps. Each bar is a plate with a low and a high arrow at its ends
 * and a thumb dragged between them. Every handler takes a vertical flag. FirstBehavior runs
 * UpdatePosition once to lay out the parts and dragExtent, then swaps Behavior for LoopBehavior.
 * Each loop reads the value from the thumb, applies arrow steps and plate paging, then clamps the
 * value and moves the thumb back onto it. The parts run and draw only through the bar.
 */
#include "widgets/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "framework/Object.h"
#include "platform/input/Mouse.h"
#include "widgets/Button.h"
#include "widgets/DragButton.h"
#include "widgets/WidgetSupport.h"

namespace Widgets::ScrollBar {

namespace DragButton = ObjectData::DragButton;

namespace {

constexpr int kPageDelay = 30;
constexpr int kPageRate = 5;

// The axis along the bar (y for a VSlider) and the one across it.
float& Along(D3DXVECTOR3& p, bool vertical) { return vertical ? p.y : p.x; }
float& Across(D3DXVECTOR3& p, bool vertical) { return vertical ? p.x : p.y; }
float& Along(D3DXVECTOR2& p, bool vertical) { return vertical ? p.y : p.x; }
float& Across(D3DXVECTOR2& p, bool vertical) { return vertical ? p.x : p.y; }

// No range or no travel (a bar no longer than three thicknesses, give or
// take the rounding of its sums): the bar cannot show where a value lies, so
// it holds none but min.
constexpr float kMinTravel = 1e-5f;
bool Degenerate(const Variables& v) {
    return !(v.max > v.min) || !(v.dragExtent > kMinTravel) || !std::isfinite(v.max - v.min);
}

// With ticks == 1 there is only one value, so the thumb stays hidden and still.
bool Frozen(const Variables& v) { return v.ticks == 1 || Degenerate(v); }

// A non-finite value, or any value on a degenerate bar, becomes min, or 0 when min itself is not
// finite.
void Clamp(Variables& v) {
    if (!std::isfinite(v.value) || Degenerate(v)) {
        v.value = std::isfinite(v.min) ? v.min : 0.0f;
        return;
    }
    if (v.value < v.min) v.value = v.min;
    if (v.value > v.max) v.value = v.max;
}

// Where the thumb's centre stands, along the bar, for the bar's value.
void PlaceThumb(Variables& v, bool vertical) {
    DragButton::Variables* thumb = DragButton::Find(v.dragButton);
    if (thumb == nullptr || Frozen(v)) return;
    const float range = v.max - v.min;
    // A vertical bar puts max at the bottom, so f is 0 at max there; horizontally f is 0 at min.
    // Example: min 0, max 10 and value 5 give f 0.5, the thumb centred.
    const float f = vertical ? (v.max - v.value) / range : (v.value - v.min) / range;
    Along(thumb->position, vertical) = Along(v.position, vertical) - v.dragExtent + 2.0f * v.dragExtent * f;
}

D3DXVECTOR3* PositionOf(Object* o) { return o != nullptr ? FindVariable<D3DXVECTOR3>(o, enum_position) : nullptr; }
D3DXVECTOR2* SizeOf(Object* o) { return o != nullptr ? FindVariable<D3DXVECTOR2>(o, enum_size) : nullptr; }
bool Flag(Object* o, int number) {
    const bool* flag = o != nullptr ? FindVariable<bool>(o, number) : nullptr;
    return flag != nullptr && *flag;
}

// Arrows sized to zero are skipped, so they cannot take a press.
bool OnArrow(const Variables& v, Object* cursor) {
    for (Object* arrow : {v.highButton, v.lowButton}) {
        const D3DXVECTOR2* size = SizeOf(arrow);
        if (size != nullptr && size->x > 0.0f && size->y > 0.0f && collisionEngine.Check(arrow, cursor)) return true;
    }
    return false;
}

}  // namespace

Variables* Find(Entity* entity) {
    // The type name decides; any other object gives null, which Place, FirstShown and FitToList
    // treat as a no-op.
    if (entity == nullptr || (entity->GetType() != "VSlider" && entity->GetType() != "HSlider")) return nullptr;
    return &VariablesOf<Variables>(entity);
}

void Load(Entity* self, bool vertical) {
    Variables& v = VariablesOf<Variables>(self);
    v.highButton = Object::MakeCopy(self->_state, "HeldButton", "");
    v.lowButton = Object::MakeCopy(self->_state, "HeldButton", "");
    v.dragButton = Object::MakeCopy(self->_state, "DragButton", "");
    // The bar drives and draws its parts itself.
    for (const char* engine : {"Behavior", "GraphicsDraw"})
        for (Object* part : {v.highButton, v.lowButton, v.dragButton})
            if (part != nullptr) part->RemoveFromEngine(engine);
    // The thumb gets the snap flag for the axis across the bar and the orientation's texture; an
    // arrow gets its texture only if it has a texture variable.
    if (DragButton::Variables* thumb = DragButton::Find(v.dragButton)) {
        (vertical ? thumb->snapX : thumb->snapY) = true;
        thumb->texture = vertical ? "slider vertical" : "slider horizontal";
    }
    if (auto* t = v.lowButton != nullptr ? FindVariable<const char*>(v.lowButton, enum_texture) : nullptr)
        *t = vertical ? "slider up" : "slider left";
    if (auto* t = v.highButton != nullptr ? FindVariable<const char*>(v.highButton, enum_texture) : nullptr)
        *t = vertical ? "slider down" : "slider right";
    v.texture = vertical ? "slider vertical back" : "slider horizontal back";
    Widgets::AddUnitBox(v.collision);
}

void UpdatePosition(Entity* self, bool vertical) {
    Variables& v = VariablesOf<Variables>(self);
    float& t = Across(v.size, vertical);
    float& length = Along(v.size, vertical);
    // Thickness is kept at 0.001 or more, and length at two thicknesses plus 0.05 or more; the
    // negated tests also replace NaN.
    if (!(t >= 0.001f)) t = 0.001f;
    if (!(length >= 2.0f * t + 0.05f)) length = 2.0f * t + 0.05f;

    // h is the distance from the centre to each arrow's centre. Example: t 0.04 and length 0.5
    // give h 0.23, a track of 0.42 and a dragExtent of 0.19. On a vertical bar the high arrow goes
    // below the centre, matching max at the bottom.
    const float h = length * 0.5f - t * 0.5f;
    const float z = v.position.z + 0.05f;
    D3DXVECTOR3 high = v.position, low = v.position;
    Along(high, vertical) += vertical ? -h : h;
    Along(low, vertical) += vertical ? h : -h;
    high.z = low.z = z;
    if (D3DXVECTOR3* p = PositionOf(v.highButton)) *p = high;
    if (D3DXVECTOR3* p = PositionOf(v.lowButton)) *p = low;
    if (D3DXVECTOR2* s = SizeOf(v.highButton)) *s = {t, t};
    if (D3DXVECTOR2* s = SizeOf(v.lowButton)) *s = {t, t};

    const float track = 2.0f * h - t;
    const float thumbLength = v.ticks == 1 ? 0.0f : t;
    v.dragExtent = track * 0.5f - thumbLength * 0.5f;
    // Clamp runs after dragExtent is set, because Degenerate depends on it.
    Clamp(v);
    if (DragButton::Variables* thumb = DragButton::Find(v.dragButton)) {
        Across(thumb->position, vertical) = Across(v.position, vertical);
        thumb->position.z = z;
        thumb->size = Frozen(v) ? D3DXVECTOR2{0.0f, 0.0f} : D3DXVECTOR2{t, t};
    }
    PlaceThumb(v, vertical);
}

void LoopBehavior(Entity* self, bool vertical) {
    Variables& v = VariablesOf<Variables>(self);
    for (Object* part : {v.highButton, v.lowButton, v.dragButton})
        if (part != nullptr) Widgets::RaiseOwn(part, "Behavior", self);

    DragButton::Variables* thumb = DragButton::Find(v.dragButton);
    const float range = v.max - v.min;
    if (thumb != nullptr && !Degenerate(v)) {
        // This is the inverse of PlaceThumb: the thumb's offset over the full travel of 2 *
        // dragExtent, flipped on a vertical bar.
        const float f = vertical ? (v.position.y - thumb->position.y + v.dragExtent) / (2.0f * v.dragExtent)
                                 : (thumb->position.x - v.position.x + v.dragExtent) / (2.0f * v.dragExtent);
        float read = f * range;
        // Example: min 0, max 10 and ticks 5 give k 0.4; a read of 3.4 becomes floor(1.86) / 0.4 =
        // 2.5.
        if (v.ticks > 1) {
            const float k = static_cast<float>(v.ticks - 1) / range;
            read = std::floor(read * k + 0.5f) / k;
        }
        v.value = v.min + read;
    }

    // move divides its argument by ticks - 1, or by 10 when ticks is zero or negative, and adds
    // nothing when ticks is 1.
    const auto move = [&](float step) {
        if (v.ticks > 1)
            v.value += step / static_cast<float>(v.ticks - 1);
        else if (v.ticks <= 0)
            v.value += step / 10.0f;
        Clamp(v);
        PlaceThumb(v, vertical);
    };
    // A step for a press on an arrow, or its repeat while held.
    const bool high = Flag(v.highButton, enum_triggered), low = Flag(v.lowButton, enum_triggered);
    const bool arrowed = high || low;
    // An arrow passes range, which move turns into one tick; both arrows at once cancel out.
    if (arrowed) move(range * static_cast<float>((high ? 1 : 0) - (low ? 1 : 0)));
    if (thumb == nullptr || !thumb->dragging) {
        // A page for a press on the plate, toward the pointer from the
        // thumb; a press held there pages on.
        const auto page = [&](Object* cursor, bool newPress) {
            const D3DXVECTOR3* pointer = PositionOf(cursor);
            if (pointer == nullptr || !collisionEngine.Check(self, cursor) ||
                (thumb != nullptr && thumb->size.x > 0.0f && collisionEngine.Check(v.dragButton, cursor)) ||
                OnArrow(v, cursor))
                return;
            // Each new press starts its own paging.
            if (newPress) v.backTriggered = -1;
            const float thumbAt = thumb != nullptr ? Along(thumb->position, vertical) : Along(v.position, vertical);
            const float pointerAt = vertical ? pointer->y : pointer->x;
            // The pointer lies toward max: below a vertical bar's thumb, right of a horizontal one's.
            const bool towardMax = vertical ? thumbAt > pointerAt : thumbAt < pointerAt;
            // With range 10, ticks 11 and pageSize 3, move(30) steps 3.
            const float pageSize = range * static_cast<float>(v.pageSize);
            // A paging under way never turns round.
            if (towardMax) {
                // backTriggered is -1 when idle, 1 while paging toward max and 0 while paging
                // toward min. A held press whose thumb passes the pointer stops rather than
                // reversing.
                if (v.backTriggered != 0) {
                    v.backTriggered = 1;
                    move(pageSize);
                }
            } else if (v.backTriggered != 1) {
                v.backTriggered = 0;
                move(-pageSize);
            }
        };
        // A new press is always tested for paging. A held press repeats only when no arrow acted
        // this frame and a paging has begun.
        if (Mouse.Triggered(0))
            page(Widgets::FindCursor(self), true);
        else if (!arrowed && v.backTriggered != -1 && Mouse.Held(0, kPageDelay, kPageRate))
            page(Widgets::FindCursor(self), false);
    }
    if (!Mouse.Pressed(0)) v.backTriggered = -1;
    // The thumb is put back on the value every frame, so a dragged thumb lands on the nearest
    // tick.
    Clamp(v);
    PlaceThumb(v, vertical);
}

void GraphicsDraw(Entity* self, bool vertical) {
    Variables& v = VariablesOf<Variables>(self);
    const float t = Across(v.size, vertical);
    const float length = Along(v.size, vertical);
    // The plate is half a thickness wide across the bar and length - t long, reaching from one
    // arrow centre to the other.
    const float w = vertical ? t * 0.5f : length - t;
    const float h = vertical ? length - t : t * 0.5f;
    Widgets::DrawPicture(v.position.x, v.position.y, v.position.z, w, h, v.texture, 0xFFFFFFFFu);
    for (Object* part : {v.highButton, v.lowButton, v.dragButton})
        if (part != nullptr) Widgets::RaiseOwn(part, "GraphicsDraw", self);
}

void FirstBehavior(Entity* self, Entity*) {
    // The layout must exist before LoopBehavior reads the thumb; replacing Behavior first means
    // later frames skip the layout.
    Widgets::RaiseOwn(self, "UpdatePosition", self);
    const Event loop = self->GetEvent("LoopBehavior");
    self->SetEvent("Behavior", loop);
    Widgets::RaiseOwn(self, "LoopBehavior", self);
}

// This only stores the layout; it takes effect when UpdatePosition next runs.
void Place(Object* bar, D3DXVECTOR3 position, D3DXVECTOR2 size) {
    if (Variables* v = Find(bar)) {
        v->position = position;
        v->size = size;
    }
}

int FirstShown(Object* bar) {
    const Variables* v = Find(bar);
    // The value is truncated, so 2.7 gives 2. A non-finite, zero or negative value, or a
    // non-slider, gives 0.
    return v != nullptr && std::isfinite(v->value) && v->value > 0.0f ? static_cast<int>(v->value) : 0;
}

void FitToList(Object* bar, Entity* list, D3DXVECTOR3 position, D3DXVECTOR2 size, int steps) {
    Variables* v = Find(bar);
    if (v == nullptr) return;
    // The bar is 20 pixels of the window's height wide, flush against the list's right edge and as
    // tall as the list.
    v->size.x = 20.0f / WindowHeight();
    v->size.y = size.y;
    v->position.x = position.x + size.x * 0.5f + v->size.x * 0.5f;
    v->position.y = position.y;
    v->min = 0.0f;
    // There is one value per step, from 0 to steps - 1, so an arrow moves one step. Steps below 1
    // give a single tick and a frozen bar.
    v->ticks = std::max(steps, 1);
    v->max = static_cast<float>(v->ticks - 1);
    RaiseOwn(bar, "UpdatePosition", list);
}

}  // namespace Widgets::ScrollBar
