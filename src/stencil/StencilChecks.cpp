/*
 * Checks a stencil record's variable rows and function rows before a commit, and words the
 * refusals. Each row is checked on its own and may yield several refusals, each holding its
 * 0-based index, the column to mark and its text. Names must pass CppConvert::IsTypeName, and each
 * check call keeps its own set of names to catch duplicates. Report joins the refusals into one
 * message.
 */
#include "stencil/StencilChecks.h"

#include <set>

#include "converter/CppConvert.h"

namespace StencilChecks {

namespace {

// The refusals a report names before it counts the rest.
constexpr std::size_t kNamed = 3;

constexpr char kNoName[] = "is no name (letters, digits and _, not starting with a digit)";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Whitespace only gives an empty string, so a blank type reads as missing; "  int " gives "int".
std::string Trim(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

}  // namespace

// The index counts from 0 and is shown from 1: index 0 reads "variables row 1 (name)".
std::string VariableRow(std::size_t index, const std::string& name) {
    return "variables row " + std::to_string(index + 1) + " (" + name + ")";
}

std::string FunctionRow(std::size_t index, const std::string& name) {
    return "functions row " + std::to_string(index + 1) + " (" + name + ")";
}

std::vector<Refusal> CheckVariables(const CppData& record) {
    std::vector<Refusal> refusals;
    std::set<std::string> names;
    for (std::size_t i = 0; i < record.varNames.size(); ++i) {
        const std::string& name = record.varNames[i];
        // A name whose type or value list is shorter reads that cell as empty, so it is refused
        // with "no type" or has its value checked as "".
        const std::string type = i < record.varTypes.size() ? Trim(record.varTypes[i]) : std::string();
        const std::string value = i < record.varValues.size() ? record.varValues[i] : std::string();
        const std::string row = VariableRow(i, name);
        // Only valid names go into the set, so an invalid name repeated on a later row gets the
        // name refusal again, not the duplicate one.
        if (!CppConvert::IsTypeName(name))
            refusals.push_back({i, kSecondColumn, row + ": the name " + Quoted(name) + " " + kNoName});
        else if (!names.insert(name).second)
            refusals.push_back({i, kSecondColumn, row + ": an earlier row has that name"});
        if (type.empty()) {
            refusals.push_back({i, kFirstColumn, row + ": no type"});
        } else if (const std::string wanted = CppConvert::ValueProblem(type, value); !wanted.empty()) {
            refusals.push_back(
                {i, kThirdColumn,
                 row + ": " + Quoted(value) + " is no value of type " + type + " (give " + wanted + ")"});
        }
    }
    return refusals;
}

std::vector<Refusal> CheckFunctions(const CppData& record) {
    std::vector<Refusal> refusals;
    std::set<std::string> names;
    for (std::size_t i = 0; i < record.functions.size(); ++i) {
        const CppFunctions& f = record.functions[i];
        const std::string row = FunctionRow(i, f.name);
        const bool handler = f.functionType == "EVENT" || f.functionType == "ENGINE";
        // A kind that is neither a handler nor HELPER is refused here, and none of the return-type
        // checks below apply to it.
        if (!handler && f.functionType != "HELPER")
            refusals.push_back({i, kFirstColumn,
                                row + ": the kind " + Quoted(f.functionType) + " is none of EVENT, ENGINE and HELPER"});
        if (!CppConvert::IsTypeName(f.name))
            refusals.push_back({i, kThirdColumn, row + ": the name " + Quoted(f.name) + " " + kNoName});
        else if (!names.insert(f.name).second)
            refusals.push_back({i, kThirdColumn, row + ": an earlier row has that name"});
        // The return type is trimmed, so " void " passes.
        if (handler && Trim(f.returnType) != "void")
            refusals.push_back(
                {i, kSecondColumn,
                 row + ": an " + f.functionType + " function returns void, not " + Quoted(f.returnType)});
        if (f.functionType == "HELPER" && Trim(f.returnType).empty())
            refusals.push_back({i, kSecondColumn, row + ": no return type (void when it returns nothing)"});
    }
    return refusals;
}

std::string Report(const std::vector<Refusal>& refusals) {
    std::string text = "Not committed: ";
    // With five refusals this gives "Not committed: a; b; c; and 2 more.".
    for (std::size_t i = 0; i < refusals.size() && i < kNamed; ++i) text += (i > 0 ? "; " : "") + refusals[i].text;
    if (refusals.size() > kNamed) text += "; and " + std::to_string(refusals.size() - kNamed) + " more";
    return text + ".";
}

}  // namespace StencilChecks
