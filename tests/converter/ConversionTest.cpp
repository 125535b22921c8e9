// The conversion entries: scripts in, class header and plug-in source out.
// Each golden output stands beside the script that makes it
// (tests/converter/golden/); GF_UPDATE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Probe.h"
#include "support/EntityWorld.h"

namespace {

// Reads the whole file in binary mode so a "\r" written by the converter reaches the comparisons
// unchanged. A file that cannot be opened inserts nothing, so the result is an empty string rather
// than an exception.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode keeps "\n" from becoming "\r\n" on Windows, so a rewritten golden file holds exactly
// the bytes the converter wrote.
void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// GF_SOURCE_DIR must be defined by the build as the source root, so goldens are read from, and
// with GF_UPDATE_GOLDEN rewritten into, the source tree rather than the build folder.
std::string GoldenFolder() { return std::string(GF_SOURCE_DIR) + "/tests/converter/golden"; }

// Each test gets a fresh converter, a probe over it and an empty temporary folder; folder / name
// yields a path usable as std::string for the converter's arguments.
struct Conversion : world::EntityWorld {
    CppConvert converter;
    // The probe is constructed from converter, so converter must stay declared above it; members
    // initialize in declaration order.
    CppConvertProbe probe{converter};
    TempFolder folder;

    // Header and Source read the outputs named after a type from the fixture's folder; a missing
    // output reads as "".
    std::string Header(const std::string& name) { return Read(folder / (name + ".h")); }
    std::string Source(const std::string& name) { return Read(folder / (name + ".cpp")); }
};

TEST_F(Conversion, GoldenOutputs) {
    // The registration has to come before any conversion, since the converter consults it while
    // writing the Mover engine's function.
    world::RegisterEngine("Update");  // "Update" is an engine: its function is commented as bound to one
    const struct {
        const char* kind;
        const char* type;
    } cases[] = {{"Object", "Lamp"}, {"Level", "Meadow"},    {"Game", "Realm"},  {"Engine", "Mover"},
                 {"Object", "Sign"}, {"ExObject", "Switch"}, {"Object", "Child"}};
    // Only the variable's presence is tested, so even an empty value turns on update mode.
    const bool update = std::getenv("GF_UPDATE_GOLDEN") != nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string script = GoldenFolder() + "/" + c.type + ".script";
        const std::string header = folder / (std::string(c.type) + ".h");
        const std::string source = folder / (std::string(c.type) + ".cpp");
        // Outputs always go to the temporary folder; only update mode touches the golden folder.
        EXPECT_TRUE(converter.ConvertKind(c.kind, script, header, source, c.type));
        // A conversion that succeeds but still leaves messages fails the case, one failure per
        // message.
        for (const std::string& message : converter.Messages()) ADD_FAILURE() << message;
        const std::string goldenHeader = GoldenFolder() + "/" + c.type + ".h.golden";
        const std::string goldenSource = GoldenFolder() + "/" + c.type + ".cpp.golden";
        // In update mode the goldens are rewritten before the comparisons below, so those
        // comparisons then pass by construction and only success, messages and the "\r" check
        // still test anything.
        if (update) {
            Write(goldenHeader, Read(header));
            Write(goldenSource, Read(source));
        }
        EXPECT_EQ(Read(header), Read(goldenHeader));
        EXPECT_EQ(Read(source), Read(goldenSource));
        // The header must use "\n" line endings only; find returns npos when no "\r" is present.
        EXPECT_EQ(Read(header).find('\r'), std::string::npos);
    }
}

TEST_F(Conversion, MemberlessObjectText) {
    const std::string script = GoldenFolder() + "/Lamp.script";
    ASSERT_TRUE(converter.ConvertObject(script, folder / "Lamp.h", folder / "Lamp.cpp", "Lamp"));
    const std::string header = Header("Lamp");
    // The whole _Init body Lamp gets with no members: BIND, the map pointed at this type's offset
    // table, every one of the MAX_ENUM_VALUE offsets set to INT_MIN, and a null _startVar.
    const std::string init =
        "_Init(Object*& object)\n{\n\tBIND(Lamp);\n\n\tobject->_map = _entityOffset_Lamp;\n\t_DATA* _object = "
        "(_DATA*)object;\n\tfor(unsigned i = 0; i < MAX_ENUM_VALUE; ++i)\n\t\t_entityOffset_Lamp[i] = "
        "INT_MIN;\n\n\tobject->_startVar = NULL;\n}\n\n";
    // The header and the source carry the same _Init text, differing only in the
    // "__declspec(dllexport)" prefix; both are followed by two closing braces that end the
    // enclosing namespaces.
    EXPECT_NE(header.find("void " + init + "}\n}\n"), std::string::npos);
    EXPECT_NE(Source("Lamp").find("void __declspec(dllexport) " + init + "}\n}\n"), std::string::npos);
    // The offset table sits inside namespace ObjectData then namespace Lamp, the word "Object"
    // matching the kind passed in.
    EXPECT_NE(header.find("namespace ObjectData\n{\nnamespace Lamp\n{\n\nint _entityOffset_Lamp[MAX_ENUM_VALUE];\n"),
              std::string::npos);
    // With no members the constructor's initializer ends on sizeof(*this) and the class closes
    // right after it.
    EXPECT_NE(header.find("(sizeof(*this)) {}\n\n};\n\n"), std::string::npos);
    // A type with no members gets none of the section headings.
    EXPECT_EQ(header.find("// Variables"), std::string::npos);
    EXPECT_EQ(header.find("// Engines"), std::string::npos);
    EXPECT_EQ(header.find("// Objects"), std::string::npos);
    // Both texts open with the same notice line; the source follows it with
    // an empty line.
    const std::string notice = header.substr(0, header.find('\n') + 1);
    // rfind(x, 0) == 0 is the "starts with" test: it searches only at position 0.
    EXPECT_EQ(notice.rfind("//", 0), 0u);
    EXPECT_EQ(Source("Lamp").rfind(notice + "\n//This file is a temporary file made to make the DLL\n", 0), 0u);
}

// Only the all-capitals and the leading-capital spellings of the four kinds are accepted;
// lowercase, plural and empty spellings are refused, and EXOBJECT is the one all-capitals form
// that maps to the extended object.
TEST_F(Conversion, KindTexts) {
    const std::string script = GoldenFolder() + "/Lamp.script";
    const struct {
        const char* kind;
        const char* classWord;  // null: refused
    } cases[] = {{"OBJECT", "Object"},   {"Object", "Object"},  {"ENGINE", "Engine"}, {"Engine", "Engine"},
                 {"LEVEL", "Level"},     {"Level", "Level"},    {"GAME", "Game"},     {"Game", "Game"},
                 {"EXOBJECT", nullptr},  {"object", nullptr},   {"", nullptr},        {"Objects", nullptr},
                 {"ExObjects", nullptr}, {"EXOBJECTS", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Removing the previous case's header lets a refused kind be checked to have written
        // nothing at all.
        std::filesystem::remove(folder / "K.h");
        const bool ok = converter.ConvertKind(c.kind, script, folder / "K.h", folder / "K.cpp", "Lamp");
        if (std::string(c.kind) == "EXOBJECT") {
            EXPECT_TRUE(ok);  // the extended object of the editor's spelling
            EXPECT_NE(Header("K").find("namespace ExObjectData\n"), std::string::npos);
            continue;
        }
        // Every case except EXOBJECT expects success exactly when a class word is given.
        EXPECT_EQ(ok, c.classWord != nullptr);
        if (c.classWord == nullptr) {
            // A refused kind writes no header and leaves at least one message explaining why.
            EXPECT_FALSE(std::filesystem::exists(folder / "K.h"));
            EXPECT_FALSE(converter.Messages().empty());
        } else {
            // The class word chosen by the kind names the data namespace, e.g. "LEVEL" gives
            // "namespace LevelData".
            EXPECT_NE(Header("K").find(std::string("namespace ") + c.classWord + "Data\n"), std::string::npos);
        }
    }
}

// Each bad script must make ConvertObject return false and leave a message containing the case's
// text. The "long" type name is 67 characters (T plus 66 digits) and is refused like the name with
// a slash.
TEST_F(Conversion, BadScriptsAnswerFalseWithTheirMessage) {
    const struct {
        const char* name;
        const char* text;  // null: no such file
        const char* typeName;
        bool writesNothing;
        const char* message;
    } cases[] = {
        {"unreadable", nullptr, "Thing", true, "cannot be read"},
        {"comment", "#Variables\n{\n}\n/* never closed\n\nLoad\n{\n}\n", "Thing", true, "'/*'"},
        {"brace", "#Variables\n{\n}\n// Function bound to event\nLoad\n{\n\tself->x = 1;\n", "Thing", true,
         "closing '}'"},
        {"header", "#Variables\n{\n}\nLoad\n", "Thing", true, "no '{'"},
        {"lhs", "#Variables\n{\n\t= 5;\n}\n", "Thing", true, "No LHS found on an [=] operation."},
        {"parameter", "#Variables\n{\n}\n// Helper function\nvoid Push(Widget w)\n{\n}\n", "Thing", false,
         "parameter type [Widget]"},
        {"slash", "#Variables\n{\n}\n", "../Thing", true, "not an identifier"},
        {"long", "#Variables\n{\n}\n", "T123456789012345678901234567890123456789012345678901234567890123456", true,
         "not an identifier"},
        {"stray", "int x;\n", "Thing", true, "statement outside any section"},
        {"untyped", "#Variables\n{\n\tx = 5;\n}\n", "Thing", true, "has no type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null text leaves the script file absent, which is the "unreadable" case.
        const std::string script = folder / (std::string(c.name) + ".script");
        if (c.text != nullptr) Write(script, c.text);
        const std::string header = folder / (std::string(c.name) + ".h");
        const std::string source = folder / (std::string(c.name) + ".cpp");
        EXPECT_FALSE(converter.ConvertObject(script, header, source, c.typeName));
        bool found = false;
        // found stays true once any message contains the expected text, so the wording need only
        // appear as a substring in one of them.
        for (const std::string& message : converter.Messages())
            found = found || message.find(c.message) != std::string::npos;
        // When no message matches, the first message is printed to help diagnose which check fired
        // instead.
        EXPECT_TRUE(found) << (converter.Messages().empty() ? "no message" : converter.Messages().front());
        // Most errors stop before any output exists. The unknown parameter type is a scan error
        // found after parsing, and it still leaves two complete files.
        if (c.writesNothing) {
            EXPECT_FALSE(std::filesystem::exists(header));
            EXPECT_FALSE(std::filesystem::exists(source));
        } else {
            // A scan error still writes both files whole.
            EXPECT_NE(Read(header).find("}\n}\n"), std::string::npos);
            EXPECT_NE(Read(source).find("}\n}\n"), std::string::npos);
        }
    }
    // Nothing was written outside the folder by the type name with "/".
    EXPECT_FALSE(std::filesystem::exists(folder / "../Thing.h"));
}

// "Camera:" with nothing after the colon is a scan error: the call returns false, yet both files
// are written, the header with an empty second ENGINE argument.
TEST_F(Conversion, ScanErrorStillWritesBothFiles) {
    Write(folder / "E.script", "#Variables\n{\n}\n#Engines\n{\n\tCamera:\n}\n");
    EXPECT_FALSE(converter.ConvertEngine(folder / "E.script", folder / "E.h", folder / "E.cpp", "E"));
    EXPECT_NE(Header("E").find("ENGINE(Camera, );"), std::string::npos);
    EXPECT_NE(Source("E").find("\tBIND(E);"), std::string::npos);
}

// The first call fails on the header, whose folder does not exist, and must say "could not write";
// the second call fails on the source instead.
TEST_F(Conversion, UnwritableFileAnswersFalse) {
    const std::string script = GoldenFolder() + "/Lamp.script";
    EXPECT_FALSE(converter.ConvertObject(script, folder / "no folder/Lamp.h", folder / "Lamp.cpp", "Lamp"));
    ASSERT_FALSE(converter.Messages().empty());
    EXPECT_NE(converter.Messages().back().find("could not write"), std::string::npos);
    // After the second call the only entries allowed in the folder are Lamp.h and Lamp.cpp; no "no
    // folder" entry and no leftover temporary file.
    EXPECT_FALSE(converter.ConvertObject(script, folder / "Lamp.h", folder / "no folder/Lamp.cpp", "Lamp"));
    // Each file is whole or absent: no temporary left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_TRUE(entry.path().filename() == "Lamp.h" || entry.path().filename() == "Lamp.cpp") << entry.path();
}

// Many conversions as one batch write what each conversion alone writes;
// a job whose file cannot be written answers false with its message, the
// others are written all the same.
TEST_F(Conversion, ABatchWritesWhatEachConversionWritesAndFailsOnlyTheJobThatCannotBeWritten) {
    // The reference outputs come from a separate converter, so nothing the batch's converter keeps
    // between jobs can affect them.
    const std::string lamp = GoldenFolder() + "/Lamp.script", mover = GoldenFolder() + "/Mover.script";
    // The same conversions one by one, by a converter of their own.
    CppConvert alone;
    ASSERT_TRUE(alone.ConvertObject(lamp, folder / "alone.h", folder / "alone.cpp", "Lamp"));
    // The same unwritable job is run alone as well, keeping the lone sequence identical to the
    // batch's three jobs.
    EXPECT_FALSE(alone.ConvertObject(lamp, folder / "no folder/Lost.h", folder / "Lost.cpp", "Lamp"));
    ASSERT_TRUE(alone.ConvertEngine(mover, folder / "aloneMover.h", folder / "aloneMover.cpp", "Mover"));
    // ConvertAll takes jobs as kind, script, header, source and type name, and returns one result
    // per job in the same order, each with its own ok flag and messages.
    const std::vector<CppConvert::ConversionResult> results = converter.ConvertAll({
        {"OBJECT", lamp, folder / "Lamp.h", folder / "Lamp.cpp", "Lamp"},
        {"Object", lamp, folder / "no folder/Lost.h", folder / "Lost.cpp", "Lamp"},
        {"ENGINE", mover, folder / "Mover.h", folder / "Mover.cpp", "Mover"},
    });
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].ok);
    // Only the job with the missing folder fails; the jobs before and after it are still written.
    EXPECT_FALSE(results[1].ok);
    ASSERT_FALSE(results[1].messages.empty());
    EXPECT_NE(results[1].messages.back().find("could not write"), std::string::npos);
    EXPECT_TRUE(results[2].ok);
    // Byte-for-byte equality shows a batch job writes exactly what the same conversion writes
    // alone.
    EXPECT_EQ(Header("Lamp"), Header("alone"));
    EXPECT_EQ(Source("Lamp"), Source("alone"));
    EXPECT_EQ(Header("Mover"), Header("aloneMover"));
    EXPECT_EQ(Source("Mover"), Source("aloneMover"));
}

TEST_F(Conversion, MissingParentAnswersFalse) {
    // The parent is named on a "//INHERIT From:" line; a parent that cannot be found fails the
    // conversion before any header is written.
    Write(folder / "Orphan.script", "//INHERIT From: Nobody\n#Variables\n{\n}\n");
    EXPECT_FALSE(converter.ConvertObject(folder / "Orphan.script", folder / "O.h", folder / "O.cpp", "Orphan"));
    ASSERT_FALSE(converter.Messages().empty());
    // The message names the missing parent in square brackets.
    EXPECT_NE(converter.Messages().back().find("[Nobody]"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "O.h"));
}

TEST_F(Conversion, ScriptReadsBackAsTheSameRecord) {
    // The record exercises every field WriteScript writes, with values chosen to trip a naive
    // reader.
    CppData record;
    record.varNames = {"speed", "slots", "title", "count"};
    record.varTypes = {"float", "int[8]", "std::string", "unsigned int"};
    // The quoted semicolon and the comma inside the call must not be taken as separators when the
    // script is read back; the empty value for the array means none is given.
    record.varValues = {"2.5", "", "\"a; b\"", "Vec2(1, 2).x"};
    record.globalsText = "\nObject* target;\n";
    record.enginesText = "\n\tCamera: 1\n";
    record.objectsText = "\n\tCrate: box\n";
    record.differencesText = "\n\tself->on = false;\n";
    record.baseType = "Crate";
    record.inheritFrom = "Base";
    record.inheritTo = {"Child", "Other"};
    CppFunctions helper;
    helper.functionType = "HELPER";
    helper.returnType = "unsigned int";
    helper.name = "Sum";
    helper.arguments = {{"int", "a"}, {"const char*", "b"}};
    // A brace inside a comment and another inside a string literal must not count when the reader
    // finds where the body ends.
    helper.code = "\n\t// a comment { with a brace\n\treturn a + \"}\"[0];\n";
    // An event or engine function returns void: its script gives its name only.
    CppFunctions engine;
    // The engine body nests braces, so the body's end is the matching brace, not the first "}".
    engine.functionType = "ENGINE";
    engine.returnType = "void";
    engine.name = "Update";
    engine.code = "\n\tif (self->x) { self->y = 1; }\n";
    CppFunctions event;
    event.functionType = "EVENT";
    event.returnType = "void";
    event.name = "Load";
    CppFunctions noArguments;
    noArguments.functionType = "HELPER";
    noArguments.returnType = "void";
    noArguments.name = "Tick";
    record.functions = {helper, engine, event, noArguments};

    // WriteScript and ReadScript together must be lossless for every field compared below.
    ASSERT_TRUE(converter.WriteScript(folder / "R.script", record));
    CppData read;
    ASSERT_TRUE(converter.ReadScript(folder / "R.script", read)) << converter.Messages().back();
    // startLine is set by ReadScript but was never set in the written record, so it is zeroed
    // before the comparison.
    for (CppFunctions& f : read.functions) f.startLine = 0;
    EXPECT_EQ(read.varNames, record.varNames);
    EXPECT_EQ(read.varTypes, record.varTypes);
    EXPECT_EQ(read.varValues, record.varValues);
    EXPECT_EQ(read.globalsText, record.globalsText);
    EXPECT_EQ(read.enginesText, record.enginesText);
    EXPECT_EQ(read.objectsText, record.objectsText);
    EXPECT_EQ(read.differencesText, record.differencesText);
    EXPECT_EQ(read.baseType, record.baseType);
    EXPECT_EQ(read.inheritFrom, record.inheritFrom);
    EXPECT_EQ(read.inheritTo, record.inheritTo);
    ASSERT_EQ(read.functions.size(), record.functions.size());
    for (std::size_t i = 0; i < read.functions.size(); ++i) {
        SCOPED_TRACE(record.functions[i].name);
        EXPECT_EQ(read.functions[i].functionType, record.functions[i].functionType);
        EXPECT_EQ(read.functions[i].returnType, record.functions[i].returnType);
        EXPECT_EQ(read.functions[i].name, record.functions[i].name);
        EXPECT_EQ(read.functions[i].arguments, record.functions[i].arguments);
        EXPECT_EQ(read.functions[i].code, record.functions[i].code);
    }
    // A function's start line is where its body starts in the script.
    CppData again;
    // The expected line is counted in the text ScriptText returns for the record, which the test
    // takes to be the text WriteScript put in the file.
    ASSERT_TRUE(converter.ReadScript(folder / "R.script", again));
    std::istringstream text(CppConvert::ScriptText(record));
    int number = 0;
    int loadLine = 0;
    for (std::string line; std::getline(text, line);) {
        ++number;
        if (line == "Load") loadLine = number;
    }
    // Load is functions[2]; its start line is one past the 1-based line holding only "Load".
    EXPECT_EQ(again.functions[2].startLine, loadLine + 1);
}

// An array variable of an extended object keeps its element count through
// the generated text: reverted, the record is as it was written, and
// converted again its indexed use still reaches an element of the array.
TEST_F(Conversion, AnExtendedObjectsArrayKeepsItsCountThereAndBack) {
    // An extended object holding two arrays and a scalar is written, converted and reverted twice;
    // the second round starts from what the first reverted, so anything lost along the way shows
    // up.
    CppData record;
    record.kind = "ExObject";
    record.typeName = "Rack";
    record.baseType = "Crate";
    record.varTypes = {"int[4]", "float", "std::string[2]"};
    record.varNames = {"slots", "weight", "labels"};
    record.varValues = {"", "2.5", ""};
    record.differencesText = "\n\treturn;\n";
    CppFunctions load;
    load.functionType = "EVENT";
    load.returnType = "void";
    load.name = "Load";
    load.code = "\n\tself->slots[1] = 3;\n";
    record.functions = {load};

    CppData written = record;
    for (const char* name : {"Rack", "Again"}) {
        SCOPED_TRACE(name);
        // convertOk() hands back a reference, through which the flag is set to true before each
        // round.
        probe.convertOk() = true;
        ASSERT_TRUE(converter.WriteScript(folder / (std::string(name) + ".script"), written));
        ASSERT_TRUE(converter.ConvertKind("ExObject", folder / (std::string(name) + ".script"),
                                          folder / (std::string(name) + ".h"), folder / (std::string(name) + ".cpp"),
                                          "Rack"));
        // The int[4] member is reached through GETVARIABLEP as "int *" and then indexed, so the
        // element count is not needed at the use.
        EXPECT_NE(Source(name).find("GETVARIABLEP(self, int *, slots)[1] = 3;"), std::string::npos) << Source(name);
        CppData back;
        back.kind = "ExObject";
        back.typeName = "Rack";
        // RevertFile rebuilds the variables from the generated header; kind and type name are set
        // first, as the written record had them.
        ASSERT_TRUE(converter.RevertFile(folder / (std::string(name) + ".h"), back));
        EXPECT_EQ(back.varTypes, record.varTypes);
        EXPECT_EQ(back.varNames, record.varNames);
        EXPECT_EQ(back.varValues, record.varValues);
        written = back;
    }
}

// ScanFileForVariables stores each variable's type under the record's type name; an array type is
// listed as a pointer, so "int[4]" reads back as "int *".
TEST_F(Conversion, ScanFileForVariablesRecordsTheStencil) {
    CppData record;
    record.typeName = "Lamp";
    record.varNames = {"glow", "beams"};
    record.varTypes = {"float", "int[4]"};
    converter.ScanFileForVariables(record);
    EXPECT_TRUE(probe.convertOk());
    EXPECT_EQ(converter.GetVarList("Lamp"), (std::set<std::string>{"beams", "glow"}));
    EXPECT_EQ(converter.GetVarType("glow"), "float");
    EXPECT_EQ(converter.GetVarType("beams"), "int *");
    // Three names against two types is refused: convertOk() turns false and the probe keeps the
    // offending type name.
    record.varNames.push_back("third");
    converter.ScanFileForVariables(record);
    EXPECT_FALSE(probe.convertOk());
    EXPECT_EQ(probe.typeNameText(), "Lamp");
}

}  // namespace
