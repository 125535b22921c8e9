#include "converter/CompilerRun.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// How often a running compiler's work is looked at.
constexpr std::chrono::milliseconds kLook{100};

// What a look at a process group finds: the processor time, in clock ticks,
// it has used so far (each living member's own and that of the children it
// has waited for: the compiler driver's finished passes), and whether a
// member is running or waiting for the processor or the disk. On a loaded
// machine a compiler that is ready to work may get no processor time for a
// while: it is not doing nothing.
struct GroupLook {
    std::uint64_t ticks = 0;
    bool busy = false;
};

// Reads a small file of /proc whole; false when it cannot be read.
bool ReadProcFile(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    text.clear();
    char buffer[1024];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return n == 0;
}

// Adds one process to the look when it belongs to the group; false when it
// is gone or of another group.
bool LookAtProcess(pid_t process, pid_t group, GroupLook& look) {
    std::string line;
    if (!ReadProcFile("/proc/" + std::to_string(process) + "/stat", line)) return false;
    // The fields after the command's name, which may hold anything but ends at the last ')'.
    const std::size_t name = line.rfind(')');
    if (name == std::string::npos) return false;
    std::istringstream fields(line.substr(name + 1));
    std::string state, skip;
    long long pgrp = 0;
    std::uint64_t utime = 0, stime = 0, cutime = 0, cstime = 0;
    fields >> state >> skip >> pgrp;
    for (int i = 0; i < 8; ++i) fields >> skip;
    if (!(fields >> utime >> stime >> cutime >> cstime) || pgrp != group) return false;
    look.ticks += utime + stime + cutime + cstime;
    if (state == "R" || state == "D") look.busy = true;
    return true;
}

// The group's leader and its descendants, found through each thread's list
// of children: a handful of small files, where a walk over every process of
// a busy machine reads hundreds on the thread that runs the frames. False
// when the kernel keeps no such lists.
bool LookAtDescendants(pid_t group, GroupLook& look) {
    std::string children;
    const std::string leader = std::to_string(group);
    if (!ReadProcFile("/proc/" + leader + "/task/" + leader + "/children", children)) return false;
    std::vector<pid_t> pending{group};
    while (!pending.empty()) {
        const pid_t process = pending.back();
        pending.pop_back();
        if (!LookAtProcess(process, group, look)) continue;
        const std::string tasks = "/proc/" + std::to_string(process) + "/task";
        DIR* folder = ::opendir(tasks.c_str());
        if (folder == nullptr) continue;
        while (const dirent* task = ::readdir(folder)) {
            if (task->d_name[0] < '1' || task->d_name[0] > '9') continue;
            if (!ReadProcFile(tasks + "/" + task->d_name + "/children", children)) continue;
            std::istringstream list(children);
            for (long long child = 0; list >> child;) pending.push_back(static_cast<pid_t>(child));
        }
        ::closedir(folder);
    }
    return true;
}

GroupLook LookAtGroup(pid_t group) {
    GroupLook look;
    if (LookAtDescendants(group, look)) return look;
    look = {};
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr) return look;
    while (const dirent* entry = ::readdir(processes)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        LookAtProcess(static_cast<pid_t>(std::atoll(entry->d_name)), group, look);
    }
    ::closedir(processes);
    return look;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

std::string FindProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

CompilerRun::CompilerRun(const std::vector<std::string>& argv, std::chrono::milliseconds runLimit) : limit(runLimit) {
    ended = true;
    if (argv.empty()) {
        stoppedWhy = "nothing to run";
        return;
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        stoppedWhy = std::string("no pipe for the compiler: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        pid = -1;
        stoppedWhy = "could not start " + argv[0] + ": " + std::strerror(spawned);
        return;
    }
    ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    pipeFd = pipeFds[0];
    pipeOpen = true;
    running = true;
    ended = false;
    const double ticksPerMs = static_cast<double>(::sysconf(_SC_CLK_TCK)) / 1000.0;
    workLimit = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(static_cast<double>(limit.count()) * ticksPerMs));
    lastWork = std::chrono::steady_clock::now();
    nextLook = lastWork + kLook;
}

CompilerRun::~CompilerRun() {
    // Given up while the compiler still runs: it and its passes end.
    if (running) {
        ::kill(-pid, SIGKILL);
        int ignored = 0;
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {}
    }
    if (pipeFd >= 0) ::close(pipeFd);
}

void CompilerRun::ReadAvailable() {
    char buffer[4096];
    while (pipeOpen) {
        const ssize_t n = ::read(pipeFd, buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            pipeOpen = false;
        } else if (errno != EINTR) {
            // Nothing more for now; any error but that ends the reading.
            if (errno != EAGAIN && errno != EWOULDBLOCK) pipeOpen = false;
            return;
        }
    }
}

void CompilerRun::Ended(int status, const struct rusage& usage) {
    running = false;
    exitedZero = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The driver's own time and that of the passes it waited for.
    processorSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Whether the compiler is to be stopped; the reason then in stoppedWhy.
bool CompilerRun::OverLimit() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextLook) return false;
    nextLook = now + kLook;
    const GroupLook look = LookAtGroup(pid);
    if (look.ticks > worked || look.busy) lastWork = now;
    worked = std::max(worked, look.ticks);
    const std::string ms = std::to_string(limit.count()) + " ms";
    if (worked >= workLimit) stoppedWhy = "the compiler worked longer than " + ms + " and was stopped";
    if (now - lastWork >= limit) stoppedWhy = "the compiler did nothing for " + ms + " and was stopped";
    return !stoppedWhy.empty();
}

bool CompilerRun::Step() {
    if (ended) return false;
    if (pipeOpen) ReadAvailable();
    if (running) {
        int status = 0;
        struct rusage usage {};
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) Ended(status, usage);
        if (done < 0 && errno == ECHILD) running = false;
    }
    // The compiler's passes may hold the pipe a moment after it ended.
    if (!running && !pipeOpen) {
        ended = true;
        ::close(pipeFd);
        pipeFd = -1;
        return false;
    }
    if (running && OverLimit()) {
        ::kill(-pid, SIGKILL);
        int status = 0;
        struct rusage usage {};
        while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
        Ended(status, usage);
        ReadAvailable();
        ended = true;
        ::close(pipeFd);
        pipeFd = -1;
        pipeOpen = false;
        return false;
    }
    return true;
}

void CompilerRun::Finish() {
    while (Step()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextLook - std::chrono::steady_clock::now());
        const int wait = static_cast<int>(std::clamp<long long>(left.count(), 0, 50));
        if (pipeOpen) {
            pollfd p{pipeFd, POLLIN, 0};
            ::poll(&p, 1, wait);
        } else {
            ::poll(nullptr, 0, std::min(wait, 5));
        }
    }
}
