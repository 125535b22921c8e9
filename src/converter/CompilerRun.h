#pragma once
// One run of the system compiler as a child process of the program (never
// through a shell), for a plug-in build or the precompiled prefix: in a
// process group of its own, its output and errors through one pipe read
// without waiting, its end taken with wait4(WNOHANG), so no thread of the
// program waits for it and none is started. It is stopped with its process
// group once it has worked past its limit (its processor time and its
// passes') or has done no work at all for that long: the limit bounds the
// compiler's work, not how long a busy machine takes over it.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class CompilerRun {
public:
    // Starts argv (argv[0] a path to a program). A run that cannot start has
    // ended at once, with Why() saying so.
    CompilerRun(const std::vector<std::string>& argv, std::chrono::milliseconds limit);
    // A run still going is stopped with its process group.
    ~CompilerRun();
    CompilerRun(const CompilerRun&) = delete;
    CompilerRun& operator=(const CompilerRun&) = delete;

    // One step, never waiting: what it wrote is read, its end taken, the
    // limit watched. True while it runs.
    bool Step();
    // Steps until it has ended, waiting on its output between steps.
    void Finish();

    bool Running() const { return running; }
    // Ended by itself with status 0.
    bool Succeeded() const { return ended && stoppedWhy.empty() && exitedZero; }
    // Its standard output and errors together.
    const std::string& Output() const { return output; }
    // Why it could not start or was stopped; empty otherwise.
    const std::string& Why() const { return stoppedWhy; }
    // The processor time (user and system) of the compiler and of the passes
    // it ran, once it has ended; 0 before.
    double ProcessorSeconds() const { return processorSeconds; }

private:
    void Ended(int status, const struct rusage& usage);
    bool OverLimit();
    void ReadAvailable();

    pid_t pid = -1;
    int pipeFd = -1;
    bool pipeOpen = false;
    bool running = false;
    bool ended = false;
    bool exitedZero = false;
    std::string output;
    std::string stoppedWhy;
    double processorSeconds = 0.0;
    std::chrono::milliseconds limit{0};
    std::uint64_t workLimit = 1;  // clock ticks
    std::uint64_t worked = 0;
    std::chrono::steady_clock::time_point lastWork, nextLook;
};

// Where program names a runnable file: itself when it holds a '/', else the
// first match along PATH; "" when there is none.
std::string FindProgram(const std::string& program);
