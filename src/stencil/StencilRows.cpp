/*
 * Builds and updates the widgets of the stencil screens: one-line text-box rows, plain "Text"
 * labels and scrolling paragraphs. Each helper finds a widget's variables through its Find call,
 * changes its settings, then raises "CalcText" or "UpdatePosition" so the widget lays itself out
 * again. A lookup that finds nothing makes the call do nothing or return an empty result. A row
 * keeps its letters in a separate Text object named by its textObject. A scrolling paragraph pairs
 * a text with a vertical slider, and FollowScroll keeps the slider's range and the text's first
 * shown line in step.
 */
#include "stencil/StencilRows.h"

#include <algorithm>
#include <cmath>

#include "collision/CollisionEngine.h"
#include "framework/LevelTemplate.h"
#include "framework/Object.h"
#include "framework/State.h"
#include "platform/graphics/Text.h"
#include "platform/graphics/TripleBuffer.h"
#include "widgets/ScrollBar.h"
#include "widgets/SingleLineTextBox.h"
#include "widgets/Text.h"
#include "widgets/WidgetSupport.h"

namespace StencilRows {

namespace {

// Goes from the row to its SingleLineTextBox variables, then to the Text object they name. It
// returns null when either lookup fails, and every row text accessor below treats that as "no
// row".
ObjectData::Text::Variables* TextOfRow(Entity* row) {
    ObjectData::SingleLineTextBox::Variables* box = ObjectData::SingleLineTextBox::Find(row);
    return box != nullptr ? ObjectData::Text::Find(box->textObject) : nullptr;
}

}  // namespace

Object* Make(State* state, Entity* owner, const std::string& text, float x, float y, const RowLook& look,
             bool keepBehavior) {
    // Returns null when the spawned object has no SingleLineTextBox variables. ApplyNewSettings is
    // raised last, with owner as the other entity, so it sees the row with its look applied and
    // Behavior already dropped.
    Object* row = LevelTemplate::SpawnIn(state, "SingleLineTextBox", "");
    ObjectData::SingleLineTextBox::Variables* box = ObjectData::SingleLineTextBox::Find(row);
    if (box == nullptr) return nullptr;
    if (ObjectData::Text::Variables* t = ObjectData::Text::Find(box->textObject)) {
        t->settings.primaryColorBack = 0;
        t->text = text;
    }
    box->position = D3DXVECTOR3(x, y, 0.0f);
    box->size = look.size;
    SetLook(row, look.colour, look.highlight);
    if (!keepBehavior) row->RemoveFromEngine("Behavior");
    Widgets::RaiseOwn(row, "ApplyNewSettings", owner);
    return row;
}

void Append(Entity* owner, const Column& column, const std::string& text, float dx) {
    std::vector<Object*>& rows = *column.rows;
    // The new row goes one step below where the last row is now, not below its slot. For example,
    // a last row at y 0.3625 puts the new one at 0.3375. An empty column, or a last row without a
    // position variable, starts at 0.3875.
    const D3DXVECTOR3* last = rows.empty() ? nullptr : FindVariable<D3DXVECTOR3>(rows.back(), enum_position);
    const float y = last != nullptr ? last->y - kPanelRowStep : kPanelFirstRowY;
    if (Object* row = Make(owner->_state, owner, text, column.x + dx, y, *column.look)) rows.push_back(row);
}

// A column with no row at index is skipped, so columns of unequal length can share one call.
// Erasing moves each later row one index up in its vector but does not move it on screen. A null
// slot is erased without a delete.
void RemoveRow(const std::vector<Column>& columns, std::size_t index) {
    for (const Column& column : columns) {
        std::vector<Object*>& rows = *column.rows;
        if (index >= rows.size()) continue;
        if (rows[index] != nullptr) rows[index]->_Delete();
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// notHighlightColor is the colour shown again once the pointer leaves, so it gets the same colour
// as colorBG. isSelectedColor follows highlight.
void SetLook(Entity* row, const D3DXVECTOR3& colour, bool highlight) {
    ObjectData::SingleLineTextBox::Variables* box = ObjectData::SingleLineTextBox::Find(row);
    if (box == nullptr) return;
    box->colorBG = colour;
    box->EnableHighlighting = highlight;
    box->isSelectedColor = highlight;
    box->notHighlightColor = colour;
}

std::string Text(Entity* row) {
    const ObjectData::Text::Variables* t = TextOfRow(row);
    return t != nullptr ? t->text : std::string();
}

// Only a caret or selection anchor past the new end is moved; one inside the new text keeps its
// index. For example, caret 3 in "abcdef" becomes 2 when the text is set to "ab".
void SetText(Entity* row, const std::string& text) {
    ObjectData::SingleLineTextBox::Variables* box = ObjectData::SingleLineTextBox::Find(row);
    ObjectData::Text::Variables* t = TextOfRow(row);
    if (t == nullptr) return;
    t->text = text;
    // A caret past the new end would point outside the text.
    if (t->settings.cursorLoc > static_cast<int>(text.size())) t->settings.cursorLoc = static_cast<int>(text.size());
    if (t->settings.selectedStart > static_cast<int>(text.size()))
        t->settings.selectedStart = static_cast<int>(text.size());
    Widgets::RaiseOwn(box->textObject, "CalcText", row);
}

bool Selected(Entity* row) {
    const ObjectData::SingleLineTextBox::Variables* box = ObjectData::SingleLineTextBox::Find(row);
    return box != nullptr && box->selected;
}

// Scans from the top, so when several rows are selected the lowest index wins.
int FirstSelected(const std::vector<Object*>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (Selected(rows[i])) return static_cast<int>(i);
    return -1;
}

// Unlike Make, this still returns the spawned object, left unconfigured, when it has no Text
// variables. Alignment 1 on both axes with multiLine off gives the single centred line.
Object* Label(State* state, const std::string& text, float x, float y, float charHeight) {
    Object* label = LevelTemplate::SpawnIn(state, "Text", "");
    ObjectData::Text::Variables* t = ObjectData::Text::Find(label);
    if (t == nullptr) return label;
    t->settings.charHeight = charHeight;
    t->settings.fixedWidth = false;
    t->settings.multiLine = false;
    t->settings.hAlign = 1;
    t->settings.vAlign = 1;
    t->settings.x = x;
    t->settings.y = y;
    t->settings.z = kLabelDepth;
    t->text = text;
    Widgets::RaiseOwn(label, "CalcText", label);
    return label;
}

void SetInk(Entity* label, std::uint32_t ink) {
    ObjectData::Text::Variables* t = ObjectData::Text::Find(label);
    if (t == nullptr) return;
    // Plain text is drawn black: the ink shows on a text read for colours.
    t->settings.colorize = true;
    t->settings.primaryColor = ink;
    Widgets::RaiseOwn(label, "CalcText", label);
}

void SetLabel(Entity* label, const std::string& text) {
    ObjectData::Text::Variables* t = ObjectData::Text::Find(label);
    if (t == nullptr) return;
    t->text = text;
    Widgets::RaiseOwn(label, "CalcText", label);
}

std::string LabelText(Entity* label) {
    const ObjectData::Text::Variables* t = ObjectData::Text::Find(label);
    return t != nullptr ? t->text : std::string();
}

// The label is laid out at the new width first and then measured. totalWidth is multiplied by
// charHeight to give the line's width. For example, totalWidth 10 at charHeight 0.02 gives 0.2;
// for width 0.15 the letters shrink by 0.75 to 0.015 and the label is laid out again. A line that
// already fits keeps its letters, which are never enlarged.
void FitLabel(Entity* label, float width) {
    ObjectData::Text::Variables* t = ObjectData::Text::Find(label);
    if (t == nullptr || width <= 0.0f) return;
    t->settings.width = width;
    Widgets::RaiseOwn(label, "CalcText", label);
    const TextData* layout = t->settings.information;
    if (layout == nullptr) return;
    const float wide = layout->totalWidth * t->settings.charHeight;
    if (wide <= width) return;
    t->settings.charHeight *= width / wide;
    Widgets::RaiseOwn(label, "CalcText", label);
}

Object* Paragraph(State* state, const std::string& text, float x, float y, float width, float height,
                  float charHeight) {
    // As with Label, an object without Text variables comes back unconfigured.
    Object* label = LevelTemplate::SpawnIn(state, "Text", "");
    ObjectData::Text::Variables* t = ObjectData::Text::Find(label);
    if (t == nullptr) return label;
    TextSettings& s = t->settings;
    s.charHeight = charHeight;
    s.fixedWidth = false;
    s.multiLine = true;
    s.hAlign = 0;
    s.vAlign = 0;
    s.x = x;
    s.y = y;
    s.z = kLabelDepth;
    s.width = width;
    s.height = height;
    s.primaryColor = kLightInk;
    t->text = text;
    Widgets::RaiseOwn(label, "CalcText", label);
    return label;
}

ScrollingParagraph MakeScrollingParagraph(State* state, float x, float y, float width, float height, float charHeight) {
    // The bar's width. The text is narrowed by it and shifted half of it left, so text and bar
    // share the given width. With x 0 and width 0.5, the text spans -0.25 to 0.225 and the bar's
    // centre, 0.2375, puts it at 0.225 to 0.25.
    constexpr float kBar = 0.025f;
    ScrollingParagraph made;
    made.text = Paragraph(state, "", x - kBar / 2, y, width - kBar, height, charHeight);
    // A text box's alignment, lines broken between words at its width: every
    // letter shows, and lines below the box are not drawn.
    if (ObjectData::Text::Variables* t = ObjectData::Text::Find(made.text)) {
        t->settings.hAlign = kWrappedTextBoxAlign;
        // With no plate behind the letters: the window's backdrop shows.
        t->settings.primaryColorBack = 0;
        t->settings.secondaryColorBack = 0;
    }
    made.bar = LevelTemplate::SpawnIn(state, "VSlider", "");
    if (Widgets::ScrollBar::Variables* bar = Widgets::ScrollBar::Find(made.bar)) {
        bar->size = D3DXVECTOR2(kBar, height);
        // The bar starts at y 10 with one tick and max 0, as for a paragraph whose lines all fit.
        // FollowScroll brings it into view once the text is longer.
        bar->position = D3DXVECTOR3(x + width / 2 - kBar / 2, 10.0f, 10.0f);
        bar->ticks = 1;
        bar->max = 0.0f;
        bar->value = 0.0f;
        Widgets::RaiseOwn(made.bar, "UpdatePosition", made.bar);
    }
    return made;
}

void FollowScroll(const ScrollingParagraph& paragraph) {
    ObjectData::Text::Variables* t = ObjectData::Text::Find(paragraph.text);
    Widgets::ScrollBar::Variables* bar = Widgets::ScrollBar::Find(paragraph.bar);
    if (t == nullptr || bar == nullptr || t->settings.information == nullptr || t->settings.charHeight <= 0.0f) return;
    TextSettings& s = t->settings;
    // For example, height 0.1 and charHeight 0.025 fit 4 lines, so 10 lines give 7 ticks and max
    // 6. The 1e-3 keeps a quotient a hair under a whole number from losing a line.
    const int fit = std::max(1, static_cast<int>(s.height / s.charHeight + 1e-3f));
    const int lines = s.information->lineCount;
    const int ticks = std::max(1, lines - fit + 1);
    // Off the window while every line fits. A bar is never shorter than
    // its two arrows and some travel, which may be more than a low
    // paragraph's height: it stands on the paragraph's bottom, whose place
    // is inside the window, and reaches up past its top.
    const float y = ticks > 1 ? s.y - s.height / 2 + std::max(bar->size.y, s.height) / 2 : 10.0f;
    // UpdatePosition is raised only when the range or place changed, so a call every frame does no
    // work while nothing changes. The value is clamped into the new range before the bar is
    // placed.
    if (bar->ticks != ticks || bar->position.y != y) {
        bar->ticks = ticks;
        bar->max = static_cast<float>(ticks - 1);
        bar->position.y = y;
        if (bar->value > bar->max) bar->value = bar->max;
        Widgets::RaiseOwn(paragraph.bar, "UpdatePosition", paragraph.bar);
    }
    // The bar's top shows the first line.
    const int first = std::clamp(static_cast<int>(std::lround(bar->max - bar->value)), 0, ticks - 1);
    if (first != s.startLine) {
        s.startLine = first;
        Widgets::RaiseOwn(paragraph.text, "CalcText", paragraph.text);
    }
}

void SetParagraph(const ScrollingParagraph& paragraph, const std::string& text) {
    ObjectData::Text::Variables* t = ObjectData::Text::Find(paragraph.text);
    if (t == nullptr || t->text == text) return;
    t->text = text;
    t->settings.startLine = 0;
    if (Widgets::ScrollBar::Variables* bar = Widgets::ScrollBar::Find(paragraph.bar)) bar->value = bar->max;
    Widgets::RaiseOwn(paragraph.text, "CalcText", paragraph.text);
    FollowScroll(paragraph);
    if (Widgets::ScrollBar::Variables* bar = Widgets::ScrollBar::Find(paragraph.bar)) {
        bar->value = bar->max;
        Widgets::RaiseOwn(paragraph.bar, "UpdatePosition", paragraph.bar);
    }
    FollowScroll(paragraph);
}

// Returns null, like Make, when the spawned object has no SingleLineTextBox variables. The Text is
// set on the box's own x and y and its height, with hAlign 0 and no see-through plate.
Object* MakeLabelRow(State* state, const std::string& text, float x, float y, const RowLook& look) {
    Object* row = LevelTemplate::SpawnIn(state, "SingleLineTextBox", "");
    ObjectData::SingleLineTextBox::Variables* box = ObjectData::SingleLineTextBox::Find(row);
    if (box == nullptr) return nullptr;
    // Nothing runs its own step: it never takes the keyboard or the focus.
    row->RemoveFromEngine("Behavior");
    Widgets::RaiseOwn(row, "RemoveTabbing", row);
    box->position = D3DXVECTOR3(x, y, 0.0f);
    box->size = look.size;
    SetLook(row, look.colour, look.highlight);
    // SetLook sets isSelectedColor from highlight; here it is turned off again whatever highlight
    // is.
    box->isSelectedColor = false;
    if (ObjectData::Text::Variables* t = ObjectData::Text::Find(box->textObject)) {
        TextSettings& s = t->settings;
        s.primaryColorBack = 0;
        s.hAlign = 0;
        s.x = box->position.x;
        s.y = box->position.y;
        s.z = box->position.z + 0.001f;
        s.height = box->size.y;
        s.multiLine = false;
    }
    SetRowText(row, text);
    return row;
}

// A caret and anchor of -1 and startCharacter 0 show the line from its first letter with no caret.
// The letters start at 0.9 of the row's height, and FitLabel then shrinks them to 96% of its
// width.
void SetRowText(Entity* row, const std::string& text) {
    ObjectData::SingleLineTextBox::Variables* box = ObjectData::SingleLineTextBox::Find(row);
    ObjectData::Text::Variables* t = TextOfRow(row);
    if (t == nullptr) return;
    t->text = text;
    t->settings.cursorLoc = t->settings.selectedStart = -1;
    t->settings.startCharacter = 0;
    t->settings.charHeight = box->size.y * 0.9f;
    // A little room either side of the letters.
    const float room = box->size.x * 0.96f;
    FitLabel(box->textObject, room);
    // Letters smaller than this are not read at a glance: a longer name
    // keeps this size and loses its end to "...".
    const float least = box->size.y * 0.75f;
    // Ends here when the text is empty or FitLabel's letters are still at least the least size.
    if (t->settings.charHeight >= least || text.empty()) return;
    t->settings.charHeight = least;
    const auto width = [&](const std::string& shown) {
        t->text = shown;
        Widgets::RaiseOwn(box->textObject, "CalcText", row);
        const TextData* d = t->settings.information;
        return d != nullptr ? d->totalWidth * least : 0.0f;
    };
    // The shown text is the first keep-1 letters followed by "...", so at least one letter is
    // always dropped. For example, "Position" tries "Positio...", then "Positi...", and so on down
    // to "..." alone at keep 1. The last call lays out the chosen string and leaves it in t->text,
    // so Text() on this row then returns the cut form.
    std::size_t keep = text.size();
    while (keep > 1 && width(text.substr(0, keep - 1) + "...") > room) --keep;
    width(text.substr(0, keep - 1) + "...");
}

// False when there is no row or no cursor; otherwise the collision engine's check of the two
// decides.
bool UnderPointer(Entity* row) {
    Object* cursor = Widgets::FindCursor(row);
    return row != nullptr && cursor != nullptr && collisionEngine.Check(row, cursor);
}

void SetPixelSize(Entity* object, int width, int height) {
    if (object == nullptr) return;
    // The current state is switched to the object's own state only for the SetSize call and
    // restored after it. An object with no state is sized under the caller's state.
    State* const caller = State::_currentState;
    if (object->_state != nullptr) State::_currentState = object->_state;
    object->SetSize(width, height);
    State::_currentState = caller;
}

void SetUpWindow(int width, int height, float aspect) {
    State::SetSize(width, height);
    State::SetResolution(aspect);
    // OnLost and then OnReset run after the size and resolution are set, so the buffers are made
    // again for the new window.
    TripleBuffer::OnLost();
    TripleBuffer::OnReset();
}

void PlainBackdrop(State* state) {
    Object* back = LevelTemplate::SpawnIn(state, "Background", "");
    // The colour is set only if the spawned Background has a color variable.
    LevelTemplate::SetIfPresent<std::uint32_t>(back, enum_color, 0xFF706D55u);
}

}  // namespace StencilRows
