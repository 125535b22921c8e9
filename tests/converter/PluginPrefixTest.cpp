// The precompiled prefix of plug-in builds: made once, given to a build only
// while its stamp holds (the same compiler and flags, the same bytes in every
// header it read), taken by the compiler whatever namespace a build gives,
// and made in the background by frames that never wait for the compiler.
// Most cases use a small build environment of their own, so that the prefix
// compiles in a moment; uses the system compiler.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "converter/CompilerRun.h"
#include "converter/DLL.h"
#include "converter/PluginPrefix.h"
#include "framework/Globals.h"
#include "support/TempFolder.h"

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class PluginPrefixTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDirectory = Globals.workingDirectory;
        ASSERT_TRUE(CopyPath(Globals.workingDirectory, working.Path()));
        PluginPrefix::Reset();
        // A build environment of two headers, as the real one's are named.
        environment = folder / "env";
        std::filesystem::create_directories(environment + "/inner");
        WriteFile(environment + "/EVERYTHING header.h", "#pragma once\n#include \"inner/Part.h\"\n");
        WriteFile(environment + "/inner/Part.h", "#pragma once\nstruct Part { int size = 3; };\n");
        WriteFile(environment + "/Core Dependencies.h", "#pragma once\ninline int Twice(int v) { return 2 * v; }\n");
        settings = DLL::DefaultBuildSettings();
        settings.includeFolders = {environment};
        settings.prefixFolders = {};
    }
    void TearDown() override {
        PluginPrefix::Reset();
        DLL::BuildSettings() = DLL::DefaultBuildSettings();
        CopyPath(Globals.workingDirectory, savedDirectory);
    }

    // Frames until the background making has ended (bounded in real time:
    // the compiler may be slow, never the frames).
    int FramesUntilMade() {
        int frames = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (PluginPrefix::Making() && std::chrono::steady_clock::now() < end) {
            PluginPrefix::Step();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(PluginPrefix::Making()) << "the making did not end";
        return frames;
    }

    TempFolder folder, working;
    std::string environment, savedDirectory;
    PluginBuildSettings settings;
};

TEST_F(PluginPrefixTest, APrefixServesOnlyWhileTheCompilerTheFlagsAndEveryHeaderItReadAreTheSame) {
    const std::string made = folder / "made";
    std::string error;
    ASSERT_TRUE(PluginPrefix::MakeIn(made, settings, error)) << error;
    settings.prefixFolders = {made};
    ASSERT_EQ(PluginPrefix::Usable(settings), made + "/" + PluginPrefix::kHeaderName);

    // The environment copied elsewhere (other times, the same bytes) still
    // holds: so does an installed copy of the tree it was made from.
    const std::string copy = folder / "copy";
    std::filesystem::copy(environment, copy, std::filesystem::copy_options::recursive);
    PluginBuildSettings copied = settings;
    copied.includeFolders = {copy};
    EXPECT_FALSE(PluginPrefix::Usable(copied).empty()) << "the same headers elsewhere";

    struct Case {
        const char* what;
        std::function<void(PluginBuildSettings&)> change;
    };
    const Case cases[] = {
        {"a header the prefix includes through another changed",
         [&](PluginBuildSettings&) {
             WriteFile(copy + "/inner/Part.h", "#pragma once\nstruct Part { int size = 4; };\n");
         }},
        {"a header gone", [&](PluginBuildSettings&) { std::filesystem::remove(copy + "/Core Dependencies.h"); }},
        {"other flags", [](PluginBuildSettings& s) { s.flags.push_back("-DGF_SOMETHING_ELSE"); }},
        {"another compiler", [](PluginBuildSettings& s) { s.compiler = "/bin/true"; }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(copy);
        std::filesystem::copy(environment, copy, std::filesystem::copy_options::recursive);
        PluginBuildSettings changed = copied;
        c.change(changed);
        EXPECT_EQ(PluginPrefix::Usable(changed), "") << c.what;
    }
    // A prefix whose compiled form is gone serves nothing either.
    std::filesystem::remove(made + "/Plugin Prefix.h.gch");
    EXPECT_EQ(PluginPrefix::Usable(settings), "");
}

TEST_F(PluginPrefixTest, TheCompilerTakesTheProgramsPrefixForABuildOfAnyNamespace) {
    // The prefix the build made with the program: every plug-in build gives
    // its own DLL_NAMESPACE, and none may make the compiler refuse the prefix.
    const PluginBuildSettings real = DLL::DefaultBuildSettings();
    const std::string prefix = PluginPrefix::Usable(real);
    ASSERT_FALSE(prefix.empty()) << "the build makes the prefix with the program";
    const std::string source = folder / "use.cpp";
    WriteFile(source, "#define IN_DLL\n#include \"EVERYTHING header.h\"\nnamespace DLL_NAMESPACE { int used; }\n");
    for (const char* name : {"first_build", "second_build"}) {
        std::vector<std::string> argv{FindProgram(real.compiler)};
        for (const std::string& flag : PluginPrefix::CompileFlags(real)) argv.push_back(flag);
        argv.insert(argv.end(), {std::string("-DDLL_NAMESPACE=") + name, "-include", prefix, "-H", "-Winvalid-pch"});
        for (const std::string& include : real.includeFolders) argv.push_back("-I" + include);
        argv.insert(argv.end(), {"-c", "-o", folder / "use.o", source});
        CompilerRun run(argv, std::chrono::minutes(2));
        run.Finish();
        ASSERT_TRUE(run.Succeeded()) << run.Output();
        // -H marks a precompiled header it used with "!".
        EXPECT_NE(run.Output().find("! " + prefix + ".gch"), std::string::npos) << name << ":\n" << run.Output();
    }
}

TEST_F(PluginPrefixTest, TheFramesMakeAPrefixInTheBackgroundOnceAndAFailedMakingIsNotTriedAgain) {
    DLL::BuildSettings() = settings;
    PluginPrefix::Prepare();
    ASSERT_TRUE(PluginPrefix::Making()) << "the compiler runs while the frames go on";
    EXPECT_EQ(PluginPrefix::Usable(settings), "") << "nothing is used before it is whole";
    EXPECT_GT(FramesUntilMade(), 0);
    const std::string working = std::string(Globals.workingDirectory) + "/Editor/prefix/";
    EXPECT_EQ(PluginPrefix::Usable(settings), working + PluginPrefix::kHeaderName);
    PluginPrefix::Prepare();
    EXPECT_FALSE(PluginPrefix::Making()) << "a prefix that holds is not made again";

    // A header the compiler refuses: the making fails, the folder serves
    // nothing, and the run does not try again at every build.
    WriteFile(environment + "/Core Dependencies.h", "#pragma once\nthis is no C++;\n");
    DLL::BuildSettings() = settings;
    PluginPrefix::Prepare();
    ASSERT_TRUE(PluginPrefix::Making());
    FramesUntilMade();
    EXPECT_EQ(PluginPrefix::Usable(settings), "");
    PluginPrefix::Prepare();
    EXPECT_FALSE(PluginPrefix::Making());
}

}  // namespace
