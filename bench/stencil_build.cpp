// The stencil editor's build button, timed: a committed stencil (an object
// type with a variable and an engine function) converted, built with the
// system compiler beside the frames and put into service, from the moment
// the button's step starts the build to the moment the type is replaced,
// the frames polling it every millisecond, with the precompiled prefix of the
// plug-in headers made first as the stencil editor makes it. Prints each
// round, then on lines of their own the compiler's processor time (its user
// and system time and its passes', from the child's resource usage: little
// skewed by a busy machine) and the median time from the button to the
// replaced type (wall time: the machine's load counts), beside their targets.
//
//   bench_stencil_build [rounds]     (default 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

#include "converter/CppData.h"
#include "converter/DLL.h"
#include "converter/PluginPrefix.h"
#include "framework/Globals.h"
#include "framework/Object.h"
#include "stencil/StencilBuild.h"
#include "stencil/StencilStore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetSeconds = 0.4;
constexpr double kTargetCompilerSeconds = 0.35;

// The system's load averages, as uptime gives them.
std::string LoadNow() {
    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

CppData Lantern(int round) {
    CppData record;
    record.kind = "OBJECT";
    record.typeName = "BenchLantern";
    record.varNames = {"glow", "flicker"};
    record.varTypes = {"int", "float"};
    record.varValues = {std::to_string(round), "0.5"};
    record.functions.push_back({"void",
                                "Behavior",
                                {},
                                "ENGINE",
                                "\n\tself->glow = self->glow + 1;\n\tself->flicker = self->flicker * 0.5;\n",
                                0});
    return record;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string pattern = (std::filesystem::temp_directory_path() / "gf-bench-stencil-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const std::string folder = pattern;
    std::filesystem::create_directories(folder + "/data");
    if (!CopyPath(Globals.workingDirectory, folder) || !CopyPath(Globals.userDataFolder, folder + "/data")) return 1;
    std::printf("compiler: %s\n", DLL::BuildSettings().compiler.c_str());

    // The precompiled prefix of the plug-in headers, as the stencil editor
    // makes it in the background when it first opens: ready before the rounds.
    const std::string prefix = PluginPrefix::Usable(DLL::BuildSettings());
    if (prefix.empty()) {
        std::string error;
        if (!PluginPrefix::MakeIn(folder + "/Editor/prefix", DLL::BuildSettings(), error))
            std::printf("no precompiled prefix: %s\n", error.c_str());
    }
    std::printf("precompiled prefix: %s\n", PluginPrefix::Usable(DLL::BuildSettings()).c_str());

    std::vector<double> all, convert, compiler;
    bool everyRoundPrefixed = true;
    for (int round = 0; round < rounds; ++round) {
        const CppData record = Lantern(round);
        if (!StencilStore::CommitAll(record, record).saved) {
            std::printf("the stencil could not be saved\n");
            return 1;
        }
        const auto start = Clock::now();
        StencilBuild::Start(record.kind, record.typeName);
        while (StencilBuild::Busy()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            StencilBuild::Step();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const StencilBuild::Status& status = StencilBuild::Current();
        if (status.phase != StencilBuild::Phase::Replaced) {
            std::printf("the build failed:\n%s\n", status.report.c_str());
            return 1;
        }
        all.push_back(seconds);
        convert.push_back(status.convertSeconds);
        compiler.push_back(status.compilerSeconds);
        everyRoundPrefixed = everyRoundPrefixed && status.prefixed;
        std::printf("round %d: button to replaced type %.3f s (converter %.3f s, compiler processor time %.3f s%s)\n",
                    round, seconds, status.convertSeconds, status.compilerSeconds,
                    status.prefixed ? "" : ", without the prefix");
    }
    const double median = Median(all);
    const double compilerMedian = Median(compiler);
    std::printf("converter: %.3f s (median)%s\n", Median(convert),
                everyRoundPrefixed ? "" : "; some rounds were built without the precompiled prefix");
    std::printf("compiler processor time: %.3f s\n", compilerMedian);
    std::printf("  (median of %d, target <= %.2f s: %s)\n", rounds, kTargetCompilerSeconds,
                compilerMedian <= kTargetCompilerSeconds ? "met" : "not met");
    std::printf("median of %d: button to replaced type %.3f s\n", rounds, median);
    std::printf("  (target <= %.2f s on a quiet machine: %s; load now: %s)\n", kTargetSeconds,
                median <= kTargetSeconds ? "met" : "not met", LoadNow().c_str());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
