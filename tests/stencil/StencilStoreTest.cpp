// The committed stencils: kept for the run, saved as scripts in the data
// folder's "Stencils" folder, read back when the program starts again, and
// nothing read back that is not a readable script of a stencil.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "converter/CppConvert.h"
#include "stencil/StencilStore.h"
#include "stencil/StencilWorld.h"

using namespace stenciltest;

namespace {

// Fixture over StencilWorld, whose SetUp gives each test a data folder of its own and reloads the
// store from it; the helpers below write and read files directly and build a known record.
class StencilStoreTest : public StencilWorld {
protected:
    // Only a path, nothing is created: for example Folder("Objects") gives the test root +
    // "/Stencils/Objects".
    std::string Folder(const char* kind) { return user->root + "/Stencils/" + kind; }
    // Binary mode keeps the bytes exactly as given, and the stream closes at the end of scope, so
    // the file is complete before the next step reads it.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A small OBJECT record with one int variable glow valued "3" and one EVENT function OnHit
    // that adds one to it; several tests use it as the readable script.
    static CppData Lamp() {
        CppData record;
        record.kind = "OBJECT";
        record.typeName = "Lamp";
        record.varNames = {"glow"};
        record.varTypes = {"int"};
        record.varValues = {"3"};
        record.functions.push_back({"void", "OnHit", {}, "EVENT", "\n\tself->glow = self->glow + 1;\n", 0});
        return record;
    }
};

TEST_F(StencilStoreTest, EachKindIsSavedInAFolderOfItsOwnAndReadBackAsCommitted) {
    const CppData lamp = Lamp();
    ASSERT_TRUE(StencilStore::CommitAll(lamp, lamp).saved);
    CppData engine = Lamp();
    engine.kind = "ENGINE";
    // The ENGINE copy keeps the same type name, so the two files checked below show that each kind
    // lands in its own folder without the names clashing.
    ASSERT_TRUE(StencilStore::CommitVariables(engine).saved);
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder("Objects") + "/Lamp.script"));
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder("Engines") + "/Lamp.script"));
    // The saved file must equal the converter's script text byte for byte.
    EXPECT_EQ(Read(Folder("Objects") + "/Lamp.script"), CppConvert::ScriptText(lamp));

    // Reload reads the folders again, so the checks below see what the files hold.
    StencilStore::Reload();
    ASSERT_TRUE(StencilStore::Has("OBJECT", "Lamp"));
    const CppData back = StencilStore::Record("OBJECT", "Lamp");
    EXPECT_EQ(back.varNames, lamp.varNames);
    EXPECT_EQ(back.varValues, lamp.varValues);
    ASSERT_EQ(back.functions.size(), 1u);
    EXPECT_EQ(back.functions[0].name, "OnHit");
    EXPECT_EQ(back.functions[0].code, lamp.functions[0].code);
    EXPECT_TRUE(StencilStore::Has("ENGINE", "Lamp"));
    // The engine was built from Lamp with OnHit, but CommitVariables committed only its variables,
    // so no function comes back.
    EXPECT_TRUE(StencilStore::Record("ENGINE", "Lamp").functions.empty()) << "only its variables were committed";

    // A body kept by the code block only where the record holds the function.
    StencilStore::Outcome outcome;
    // Only the first call matches a held function; the wrong name OnPoke, index 1 past the single
    // function, and the unknown type Nobody each return false.
    EXPECT_TRUE(StencilStore::CommitBody("OBJECT", "Lamp", 0, "OnHit", "return;", outcome));
    EXPECT_FALSE(StencilStore::CommitBody("OBJECT", "Lamp", 0, "OnPoke", "return;", outcome));
    EXPECT_FALSE(StencilStore::CommitBody("OBJECT", "Lamp", 1, "OnHit", "return;", outcome));
    EXPECT_FALSE(StencilStore::CommitBody("OBJECT", "Nobody", 0, "OnHit", "return;", outcome));
    StencilStore::Reload();
    // After reloading, the body given to the successful CommitBody is what the file holds.
    EXPECT_EQ(StencilStore::Record("OBJECT", "Lamp").functions[0].code, "return;");
}

// Every field a committed stencil holds, in the forms the editor and the
// way back from generated code give them, comes back as committed after the
// program starts again (the store reads the saved scripts afresh).
TEST_F(StencilStoreTest, EveryFieldOfACommittedStencilReadsBackAsCommittedAfterARestart) {
    CppData record;
    record.kind = "EXOBJECT";
    record.typeName = "Lantern";
    record.baseType = "Button";
    record.inheritFrom = "Lamp";
    record.inheritTo = {"Torch", "Candle"};
    record.varNames = {"glow", "name", "speed", "place", "ids", "count", "marker", "nothing"};
    record.varTypes = {"int", "std::string", "float", "Vec3", "int[3]", "unsigned int", "char", "std::vector<int>"};
    // The values exercise the script's parsing: a negative number, a string holding a semicolon
    // and braces, an arithmetic expression, a brace list, a char, and an empty value.
    record.varValues = {"-7", "\"a; b} {c\"", "0.5f", "Vec3(1, -2, 3.5)", "{1, 2, 3}", "4 * (2 + 1)", "'x'", ""};
    record.globalsText = "\n\tint shared = 3;\n";
    record.enginesText = "\n\tENGINE(Behavior, 5.0);\n";
    record.objectsText = "\n\tINSTANCE(Firefly, \"fly\");\n";
    record.differencesText = "\n\tSETVARIABLE(object, int, glow, 2);\n";
    record.functions = {
        {"void", "Behavior", {}, "ENGINE", "\n\tself->glow = self->glow + 1; // count up\n", 0},
        {"void", "OnHit", {}, "EVENT", "\n\tif (self->glow > 3) {\n\t\tself->glow = 0;\n\t}\n", 0},
        {"int", "Add", {{"int", "a"}, {"const std::string&", "b"}}, "HELPER", "\n\treturn a + 1;\n", 0},
        {"void", "Quiet", {}, "EVENT", "", 0},
    };
    // The fields no panel edits come from the script as a modder wrote it;
    // the panels commit the variables and the functions.
    std::filesystem::create_directories(Folder("ExObjects"));
    // Written straight into the folder, so the fields no panel edits (base type, inheritance, the
    // text sections) must be parsed from the script itself.
    Write(Folder("ExObjects") + "/Lantern.script", CppConvert::ScriptText(record));
    StencilStore::Reload();
    const CppData read = StencilStore::Record("EXOBJECT", "Lantern");
    // Committing on top of what was read gives three stages to compare: parsed from the written
    // file, held after the commit, and parsed again after a reload.
    const StencilStore::Outcome outcome = StencilStore::CommitAll(record, record);
    ASSERT_TRUE(outcome.saved) << outcome.report;
    const CppData committed = StencilStore::Record("EXOBJECT", "Lantern");

    StencilStore::Reload();
    const CppData back = StencilStore::Record("EXOBJECT", "Lantern");
    for (const CppData* r : {&read, &committed, &back}) {
        // Labels each failure with the stage it came from.
        const char* which = r == &read ? "as read" : r == &committed ? "as committed" : "after the restart";
        EXPECT_EQ(r->kind, record.kind) << which;
        EXPECT_EQ(r->typeName, record.typeName) << which;
        EXPECT_EQ(r->baseType, record.baseType) << which;
        EXPECT_EQ(r->inheritFrom, record.inheritFrom) << which;
        EXPECT_EQ(r->inheritTo, record.inheritTo) << which;
        EXPECT_EQ(r->varNames, record.varNames) << which;
        EXPECT_EQ(r->varTypes, record.varTypes) << which;
        EXPECT_EQ(r->varValues, record.varValues) << which;
        EXPECT_EQ(r->globalsText, record.globalsText) << which;
        EXPECT_EQ(r->enginesText, record.enginesText) << which;
        EXPECT_EQ(r->objectsText, record.objectsText) << which;
        EXPECT_EQ(r->differencesText, record.differencesText) << which;
        ASSERT_EQ(r->functions.size(), record.functions.size()) << which;
        for (std::size_t i = 0; i < record.functions.size(); ++i) {
            const CppFunctions& want = record.functions[i];
            const CppFunctions& got = r->functions[i];
            EXPECT_EQ(got.returnType, want.returnType) << which << ", " << want.name;
            EXPECT_EQ(got.name, want.name) << which;
            EXPECT_EQ(got.arguments, want.arguments) << which << ", " << want.name;
            EXPECT_EQ(got.functionType, want.functionType) << which << ", " << want.name;
            EXPECT_EQ(got.code, want.code) << which << ", " << want.name;
        }
    }
    // Where each body starts in its script is the same before and after.
    for (std::size_t i = 0; i < record.functions.size(); ++i)
        EXPECT_EQ(back.functions[i].startLine, committed.functions[i].startLine) << record.functions[i].name;
}

// One good script beside several files that must be skipped, each for a different reason.
TEST_F(StencilStoreTest, OnlyRegularScriptsOfBoundedSizeUnderTypeNamesAreReadBack) {
    const std::string objects = Folder("Objects");
    std::filesystem::create_directories(objects);
    Write(objects + "/Good.script", CppConvert::ScriptText(Lamp()));
    // A pipe would hang a reader that waits for a writer.
    ASSERT_EQ(::mkfifo((objects + "/Pipe.script").c_str(), 0644), 0);
    // The content is a valid script followed by a comment of kLongestScript letters, so the file
    // is longer than that count and only its size can reject it.
    Write(objects + "/Big.script",
          CppConvert::ScriptText(Lamp()) + "//" + std::string(StencilStore::kLongestScript, 'x') + "\n");
    // A folder whose name ends in .script.
    std::filesystem::create_directories(objects + "/Folder.script");
    // The space in the name keeps it from being read back as a type.
    Write(objects + "/bad name.script", CppConvert::ScriptText(Lamp()));
    // A variable with a type but no name.
    Write(objects + "/Broken.script", "#Variables\n{\n\tint = 5;\n}\n");
    // A valid script under another extension.
    Write(objects + "/Other.txt", CppConvert::ScriptText(Lamp()));

    // stderr is captured around Reload so that the log can be searched; only Big and Broken are
    // required to be reported.
    testing::internal::CaptureStderr();
    StencilStore::Reload();
    EXPECT_TRUE(StencilStore::Has("OBJECT", "Good"));
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* name : {"Pipe", "Big", "Folder", "Broken", "Other"})
        EXPECT_FALSE(StencilStore::Has("OBJECT", name)) << name;
    EXPECT_NE(log.find("Big.script"), std::string::npos) << log;
    EXPECT_NE(log.find("Broken.script"), std::string::npos) << log;
    // The good script is parsed fully, with its variables as Lamp built them.
    EXPECT_EQ(StencilStore::Record("OBJECT", "Good").varNames, Lamp().varNames);
}

TEST_F(StencilStoreTest, AScriptThatCannotBeSavedIsKeptForTheRunAndSaidSoAndTheOldFileStays) {
    const CppData lamp = Lamp();
    // A first successful commit, so that a saved OBJECT file exists to compare against afterwards.
    ASSERT_TRUE(StencilStore::CommitAll(lamp, lamp).saved);
    const std::string saved = Read(Folder("Objects") + "/Lamp.script");
    // The kind's folder is a file now: nothing can be written under it.
    CppData level = Lamp();
    level.kind = "LEVEL";
    std::filesystem::create_directories(user->root + "/Stencils");
    // A plain file named Levels stands where the LEVEL folder would go.
    Write(Folder("Levels"), "not a folder");
    const StencilStore::Outcome outcome = StencilStore::CommitAll(level, level);
    // The failed save shows in the outcome, while the record is still kept in memory for the run.
    EXPECT_FALSE(outcome.saved);
    EXPECT_NE(outcome.report.find("could not be saved"), std::string::npos) << outcome.report;
    EXPECT_TRUE(StencilStore::Has("LEVEL", "Lamp")) << "kept for the run";
    // The earlier OBJECT script is unchanged by the failed LEVEL commit.
    EXPECT_EQ(Read(Folder("Objects") + "/Lamp.script"), saved);
}

}  // namespace
