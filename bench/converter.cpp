// The script converter on every registered type: a record made from each
// type (its bound variables with their defaults, its handlers as functions
// with small bodies), stored as a script and converted to a class header and
// a plug-in source (the script read, the texts built, both files written
// through the atomic writer), all of them as one batch that is flushed to the
// disk once. Prints each type, then the wall time of the whole batch (target:
// under 1 s) and the processor time of it.
//
//   bench_converter
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "RegisteredRecords.h"
#include "Scenes.h"
#include "converter/CppConvert.h"
#include "framework/Engine.h"
#include "framework/ExObject.h"
#include "framework/Game.h"
#include "framework/Level.h"
#include "framework/Object.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    std::string kind;
    CppData record;
};

}  // namespace

int main() {
    bench::RegisterTypes();

    std::vector<Job> jobs;
    std::size_t skipped = 0;
    for (registered::Record& made : registered::EveryRegisteredType(&skipped))
        jobs.push_back({made.record.kind, std::move(made.record)});

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gf-bench-converter-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    // The scripts are the conversions' input: written before the clock runs.
    for (const Job& job : jobs)
        cppConvert.WriteScript((folder / (job.record.typeName + ".script")).string(), job.record);

    std::vector<CppConvert::ConversionJob> batch;
    for (const Job& job : jobs) {
        const std::string base = (folder / job.record.typeName).string();
        batch.push_back({job.kind, base + ".script", base + ".h", base + ".cpp", job.record.typeName});
    }
    // For comparison, in the same process just before: the same conversions
    // one at a time, each flushing its own two files and their folders.
    const Clock::time_point aloneStart = Clock::now();
    for (const CppConvert::ConversionJob& job : batch)
        cppConvert.ConvertKind(job.kind, job.script, job.headerPath, job.sourcePath, job.typeName);
    const double alone = std::chrono::duration<double, std::milli>(Clock::now() - aloneStart).count();

    const Clock::time_point start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    const std::vector<CppConvert::ConversionResult> results = cppConvert.ConvertAll(batch);
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    std::size_t failed = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        if (!results[i].ok) ++failed;
        std::printf("%-10s %-28s %3zu variables %3zu functions%s\n", job.kind.c_str(), job.record.typeName.c_str(),
                    job.record.varNames.size(), job.record.functions.size(),
                    results[i].ok ? "" : "  (reported errors)");
    }
    std::printf("\n%zu types converted (%zu with reported errors, %zu names skipped as no identifier)\n", jobs.size(),
                failed, skipped);
    std::printf(
        "%zu types: %.1f ms wall time, of which cpu %.1f ms; the rest waits for the disk (one flush for the "
        "batch before the renames) (target under 1000 ms: %s)\n",
        jobs.size(), total, cpuMs, total < 1000.0 ? "met" : "NOT met");
    std::printf("the same one at a time, a flush for each file: %.1f ms (%.1f times the batch)\n", alone,
                total > 0.0 ? alone / total : 0.0);

    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    Object::_DeleteAll();
    Game::_Shutdown();
    scenes::detail::ReleaseTypes();
    return 0;
}
