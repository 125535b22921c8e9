#pragma once
// "StencilFuncProp": the functions panel of a stencil's properties window.
// It edits the `functions` of its own record as three columns of one-line
// boxes per function (type, return type, name), with a commit, an add-row
// and a remove-row button; F6 on a chosen row opens that function's code
// block ("StencilCodeBlock") in a window of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ObjectTemplate.h"
#include "stencil/StencilPanel.h"

namespace ObjectData::StencilFuncProp {

struct Variables : StencilPanel::Panel {
    Variables() : Panel(false) {}
    float FunctionTypeX = 0.3f;
    float FunctionNameX = -0.05f;
    float ReturnListX = -0.4f;
    std::vector<Object*> myFuncTypeList;
    std::vector<Object*> myReturnList;
    std::vector<Object*> myFuncNameList;
    // Which function each element of the record's functions is, whatever
    // its name becomes: a code block follows its function by it through
    // renames, kind changes, additions and removals.
    std::vector<std::int32_t> functionIds;
    std::int32_t nextFunctionId = 1;
};

using _DATA = ObjectTemplate::Data<Variables>;

void _Init(Object*& slot);

// The panel's variables, or null for other entities.
Variables* Find(Entity* entity);

// The panel's rows into its record, as "confirm" takes them, committing
// nothing (a build commits both panels at once); the rows the build could
// not take (StencilChecks), which the panel marks.
std::vector<StencilChecks::Refusal> TakeRows(Entity* panel);
// Marks these rows as wrong (a build's errors placed in them); every other
// row shows its own look again.
void MarkRows(Entity* panel, const std::vector<StencilChecks::Refusal>& refusals);

// The lasting id of the function at index of the panel's record; 0 when
// there is none.
std::int32_t FunctionId(const Variables& v, std::size_t index);
// Where the function of that id stands in the panel's record now; -1 when
// it was removed.
int IndexOfFunction(const Variables& v, std::int32_t id);
// The name the function of that id shows in its name row ("" when it has none).
std::string ShownName(const Variables& v, std::int32_t id);

}  // namespace ObjectData::StencilFuncProp
