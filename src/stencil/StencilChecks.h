#pragma once
// What the stencil panels check before they commit: a row the build could
// not take is refused, by its number and name, and nothing of the panel is
// committed. The variables: a name (letters, digits and "_", not twice), a
// type, and a value that parses for the type (CppConvert::ValueProblem). The
// functions: a kind of "EVENT", "ENGINE" or "HELPER", a name (not twice),
// "void" as the return type of an event or engine function and some return
// type for a helper.
#include <cstddef>
#include <string>
#include <vector>

#include "converter/CppData.h"

namespace StencilChecks {

// The columns of the panels' rows, in the order they stand in the record:
// the variables' type, name and value; the functions' kind, return type and name.
enum Column { kFirstColumn = 0, kSecondColumn = 1, kThirdColumn = 2 };

// One refused row: its index, the column whose text is wrong, and what is
// wrong, naming the row ("variables row 1 (DEFAULT): ...").
struct Refusal {
    std::size_t row = 0;
    int column = 0;
    std::string text;
};

std::vector<Refusal> CheckVariables(const CppData& record);
std::vector<Refusal> CheckFunctions(const CppData& record);

// The words a refused commit shows: "Not committed: ", the first refusals
// and how many more there are.
std::string Report(const std::vector<Refusal>& refusals);

// The row words of a report: "variables row 2 (glow)" or "functions row 1 (Add)".
std::string VariableRow(std::size_t index, const std::string& name);
std::string FunctionRow(std::size_t index, const std::string& name);

}  // namespace StencilChecks
