/*
 * Gives tests reach into a CppConvert's private helpers and state. CppConvertProbe holds a
 * reference to one converter, and each of its members either forwards a call or hands back a
 * reference to a field, so a test can both read and set that state. ConverterRecordsKept uses
 * short-lived probes on the program-wide cppConvert to copy its type-variable records when it is
 * built and write them back when it is destroyed, so one object held for a test's span undoes what
 * that test recorded. ConverterInWorkingFolder pairs a fresh converter and probe with a temporary
 * folder that stands as the working directory from SetUp to TearDown.
 */
#pragma once
// Test access to the converter's private helpers and state.
#include <cstdint>
#include <fstream>
#include <list>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "converter/CppConvert.h"
#include "framework/Globals.h"
#include "support/TempFolder.h"

// Only a reference is held, so the converter must outlive the probe; making a probe costs nothing,
// which is why ConverterRecordsKept builds a new one for each access.
struct CppConvertProbe {
    CppConvert& c;

    static int IsComment(const std::string& line) { return CppConvert::IsComment(line); }
    static bool IsEmptyLine(const std::string& line) { return CppConvert::IsEmptyLine(line); }
    static bool IsChar(char ch) { return CppConvert::IsChar(ch); }
    static char CharToUpper(char ch) { return CppConvert::CharToUpper(ch); }
    static std::string StandardfyString(const std::string& text) { return CppConvert::StandardfyString(text); }
    static int InterpretScopeName(std::string& header) { return CppConvert::InterpretScopeName(header); }
    static std::string RevertArgList(const std::string& code) { return CppConvert::RevertArgList(code); }

    bool tokenEquivalent(const std::string& a, const std::string& b) { return c.tokenEquivalent(a, b); }
    // The helper is always called with nullptr as its argument.
    std::string TrueGetLine() { return c.TrueGetLine(nullptr); }
    std::size_t AdvanceTill(std::string& line, const std::string& marker) { return c.AdvanceTill(line, marker); }
    // The iterator is taken by reference, so the caller's iterator ends where the helper left it.
    bool AdvanceIter(std::list<std::string>::iterator& at, bool count, const std::string& marker) {
        return c.AdvanceIter(at, count, marker);
    }
    int TokenizeScope(int& kind, const std::string& text, bool toList) { return c.TokenizeScope(kind, text, toList); }
    std::size_t DefaultTokenize(std::string& line, std::size_t at, bool toList) {
        return c.DefaultTokenize(line, at, toList);
    }
    std::string ConvertArgList(const std::string& parameters) { return c.ConvertArgList(parameters); }
    void ConvertReset() { c.ConvertReset(); }

    // Opens the converter's input on a file holding text.
    void Open(const TempFolder& folder, const std::string& text, const std::string& name = "script.txt") {
        const std::string path = folder / name;
        {
            // The inner braces destroy the writer before the input is opened, so the whole text is
            // flushed to disk by then.
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
        // Any earlier file is closed and the stream's end-of-file and fail flags are cleared, so a
        // stream that already ran dry can read the new file from its start.
        if (c.input.is_open()) c.input.close();
        c.input.clear();
        c.input.open(path, std::ios::binary);
    }

    void WriteDLLEnum() { c.WriteDLLEnum(); }
    void AddToEnum() { c.AddToEnum(); }
    std::int32_t GetEnumValue(const std::string& name) { return c.GetEnumValue(name); }
    auto& varSetsByType() { return c.varSetsByType; }
    // The type texts of the special member types, in table order.
    static std::vector<std::string> SpecialTypeTexts() { return CppConvert::SpecialTypeTexts(); }
    void RevertClass(CppData& data) { c.RevertClass(data); }
    void RevertExObject(CppData& data) { c.RevertExObject(data); }
    void RevertFunction() { c.RevertFunction(); }
    std::vector<std::list<std::string>>& functionLines() { return c.functionLines; }

    // Scanning, building and rewriting.
    void ScanGlobals(CppData& record, std::vector<std::string>& names) { c.ScanGlobals(record, names); }
    void ScanMemberVariables(CppData* record) { c.ScanMemberVariables(record); }
    void ScanObjectNames() { c.ScanObjectNames(); }
    void ScanEngineValues() { c.ScanEngineValues(); }
    void ScanEngineEvents(const std::vector<std::string>& names, bool inherited) {
        c.ScanEngineEvents(names, inherited);
    }
    void ScanExVariables() { c.ScanExVariables(); }
    bool BuildComplexEx(CppData& record, const std::string& header, const std::string& source) {
        return c.BuildComplexEx(record, header, source);
    }
    std::string InterpretVariableDefinition(std::string& type, std::string& name, std::string& value,
                                            std::string& count) {
        // The definition is always read from c.lines.begin(), so a test must put the line to
        // interpret first in lines() before calling.
        return c.InterpretVariableDefinition(c.lines.begin(), type, name, value, count);
    }
    using PrefixMap = CppConvert::PrefixMap;
    bool ReplaceEntityFunctionCall(std::list<std::string>::iterator& at, const PrefixMap& prefixes) {
        return c.ReplaceEntityFunctionCall(at, prefixes);
    }
    bool ReplaceEntityCode(std::list<std::string>::iterator& at, const PrefixMap& prefixes) {
        return c.ReplaceEntityCode(at, prefixes);
    }
    void AddFunctionHeader(const std::string& list, const std::string& space, const std::vector<std::string>& headers) {
        c.AddFunctionHeader(list, space, headers);
    }
    bool MakeHelperInclude(const std::string& r, const std::string& n, const std::string& a, const std::string& d) {
        return c.MakeHelperInclude(r, n, a, d);
    }
    void MakeTempHelperInclude(const std::string& r, const std::string& n, const std::string& a, const std::string& d) {
        c.MakeTempHelperInclude(r, n, a, d);
    }
    // Text mode into the token list, as the builder feeds a text.
    void Tokenize(const std::string& text) {
        int kind = 0;
        // The count returned by TokenizeScope is dropped and kind always starts at 0, so only the
        // token list that results matters.
        c.TokenizeScope(kind, text, true);
    }

    std::vector<std::string>& memberNames() { return c.memberNames; }
    std::vector<std::string>& memberTypes() { return c.memberTypes; }
    std::vector<std::string>& memberValues() { return c.memberValues; }
    std::vector<std::string>& memberCounts() { return c.memberCounts; }
    std::vector<std::string>& instanceNames() { return c.instanceNames; }
    std::vector<std::string>& instanceTypes() { return c.instanceTypes; }
    std::vector<std::string>& engineNames() { return c.engineNames; }
    std::vector<std::string>& engineValues() { return c.engineValues; }
    std::string& memberDeclText() { return c.memberDeclText; }
    // Index 0 of headerTexts holds the helper definitions and index 1 the bound definitions.
    std::string& helperDefinitions() { return c.headerTexts[0]; }
    std::string& boundDefinitions() { return c.headerTexts[1]; }
    std::string& currentFunction() { return c.currentFunction; }
    std::string& typeNameText() { return c.typeNameText; }
    CppData& parent() { return c.current; }
    auto& varTypeByName() { return c.varTypeByName; }
    std::uint64_t& recordedGeneration() { return c.recordedGeneration; }

    std::list<std::string>& lines() { return c.lines; }
    std::vector<std::string>& tokens() { return c.tokens; }
    bool& convertOk() { return c.convertOk; }
    // This is the first tokenizer flag; the FileMode tests set it to skip code between //INHERITED
    // and //END INHERITED.
    bool& skipInherited() { return c.tokenizerFlags[0]; }
    int& lineNumber() { return c.lineNumber; }
    int& scopeLine() { return c.scopeLine; }
    int& baseLine() { return c.baseLine; }
    std::vector<std::string>& messages() { return c.messages; }
    bool inputFailed() { return c.input.fail(); }
    bool inputGood() { return c.input.good(); }
};

// The program-wide converter's record of which type has which variables, as
// a test found it, given back as the test ends: a record one test adds (a
// committed stencil's variables) is not the next test's.
class ConverterRecordsKept {
public:
    ConverterRecordsKept()
        : sets(Probe().varSetsByType()), types(Probe().varTypeByName()), generation(Probe().recordedGeneration()) {}
    ~ConverterRecordsKept() {
        // All three records are written back together, including the generation counter, so the
        // records and their generation match again once the test is over.
        Probe().varSetsByType() = sets;
        Probe().varTypeByName() = types;
        Probe().recordedGeneration() = generation;
    }
    // Copying is deleted, so the saved state is written back exactly once, by one destructor.
    ConverterRecordsKept(const ConverterRecordsKept&) = delete;
    ConverterRecordsKept& operator=(const ConverterRecordsKept&) = delete;

private:
    static CppConvertProbe Probe() { return CppConvertProbe{cppConvert}; }
    std::unordered_map<std::string, std::set<std::string>> sets;
    std::unordered_map<std::string, std::string> types;
    std::uint64_t generation;
};

// A fixture whose working folder is a fresh temporary folder.
struct ConverterInWorkingFolder : ::testing::Test {
    // converter is declared before probe, so it is built first and is destroyed after the probe
    // that refers to it.
    CppConvert converter;
    CppConvertProbe probe{converter};
    TempFolder folder;
    std::string savedDirectory;

    void SetUp() override {
        savedDirectory = Globals.workingDirectory;
        // The working directory is saved first so TearDown can restore it; if the change fails,
        // the assertion stops SetUp.
        ASSERT_TRUE(CopyPath(Globals.workingDirectory, folder.Path()));
    }
    void TearDown() override { CopyPath(Globals.workingDirectory, savedDirectory); }
};
