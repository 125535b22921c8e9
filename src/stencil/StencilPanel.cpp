/*
 * Implements the steps the two stencil panels share: making their edit buttons, sliding them off
 * and on screen by hideOffset, marking refused cells, showing a commit's report in the properties
 * window, and running a pending button click.
 */
#include "stencil/StencilPanel.h"

#include "framework/Object.h"
#include "stencil/PanelButtons.h"
#include "stencil/StencilObjPropLevel.h"

namespace ObjectData::StencilPanel {

// Uses oldHideState, the offset actually applied, so a row made before ApplyHiding next runs is
// moved with the others.
float RowsDx(const Panel& v) { return v.oldHideState ? v.hideOffset : 0.0f; }

void MakeButtons(Entity* self, Panel& v, const char* addTip, const char* removeTip) {
    const PanelButtons::EditButtons buttons = PanelButtons::MakeEditButtons(self, RowsDx(v), addTip, removeTip);
    v.applyButton = buttons.apply;
    v.addButton = buttons.add;
    v.deleteButton = buttons.remove;
}

void Shift(const std::vector<Object*>& pieces, float dx) {
    for (Object* piece : pieces) {
        D3DXVECTOR3* position = FindVariable<D3DXVECTOR3>(piece, enum_position);
        if (position == nullptr) continue;
        // A row's text follows its box when the box next lays it out.
        position->x += dx;
    }
}

void ApplyHiding(Panel& v, std::initializer_list<const std::vector<Object*>*> columns) {
    // Moves pieces only when hide changes. Example: with hideOffset 10, hiding moves a row at x
    // -0.4 to 9.6, and showing moves it back.
    if (v.hide == v.oldHideState) return;
    v.oldHideState = v.hide;
    const float dx = v.hide ? v.hideOffset : -v.hideOffset;
    Shift({v.applyButton, v.addButton, v.deleteButton}, dx);
    for (const std::vector<Object*>* rows : columns) Shift(*rows, dx);
}

void MarkRefused(const std::vector<StencilRows::Column>& columns, const std::vector<StencilChecks::Refusal>& refusals) {
    // A refused cell is marked red, with no highlighting over it.
    for (const StencilRows::Column& column : columns)
        for (Object* row : *column.rows) StencilRows::SetLook(row, column.look->colour, column.look->highlight);
    for (const StencilChecks::Refusal& refusal : refusals) {
        // A refusal whose column or row has no cell is skipped.
        if (refusal.column < 0 || static_cast<std::size_t>(refusal.column) >= columns.size()) continue;
        const std::vector<Object*>& rows = *columns[static_cast<std::size_t>(refusal.column)].rows;
        if (refusal.row < rows.size()) StencilRows::SetLook(rows[refusal.row], StencilRows::kCellWrong, false);
    }
}

std::vector<StencilChecks::Refusal> Checked(const std::vector<StencilRows::Column>& columns,
                                            std::vector<StencilChecks::Refusal> refusals) {
    MarkRefused(columns, refusals);
    return refusals;
}

void CommitUnlessRefused(Entity* self, const std::vector<StencilChecks::Refusal>& refusals,
                         const std::function<std::string()>& commit) {
    // commit runs only when no row was refused.
    LevelData::StencilObjPropLevel::ShowReport(self->_state,
                                               refusals.empty() ? commit() : StencilChecks::Report(refusals));
}

void HandleClick(Panel& v, const std::function<void()>& confirm, const std::function<void()>& add,
                 const std::function<void()>& remove) {
    if (v.clickedStencil == "nothing") return;
    if (v.clickedStencil == "confirm")
        confirm();
    else if (v.clickedStencil == "Add Stencil")
        add();
    else if (v.clickedStencil == "Delete Stencil")
        remove();
    // Any value is cleared, including labels no branch names.
    v.clickedStencil = "nothing";
}

void Load(Entity* self, Entity*) {
    // A click left in the variable is not acted on after load.
    if (std::string* clicked = FindVariable<std::string>(self, enum_clickedStencil)) *clicked = "nothing";
}

}  // namespace ObjectData::StencilPanel
