#pragma once

// A program a test starts meets its signals as when started from a
// terminal. A test run from a background job inherits SIGINT and SIGQUIT
// ignored (a shell without job control sets them so for what it starts in
// the background), and an ignored signal stays ignored across exec: the
// cases that end the program with Ctrl+C's signal would then test how the
// run was started, not the program.

#include <signal.h>
#include <spawn.h>

namespace testsupport {

inline constexpr int kTerminalSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};

// In a forked child, before exec (only async-signal-safe calls).
inline void SignalsAsFromATerminal() {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int s : kTerminalSignals) ::sigaction(s, &byDefault, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The same for a program started with posix_spawn.
inline void SignalsAsFromATerminal(posix_spawnattr_t& attributes) {
    sigset_t byDefault, none;
    ::sigemptyset(&byDefault);
    for (int s : kTerminalSignals) ::sigaddset(&byDefault, s);
    ::sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes, &byDefault);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

}  // namespace testsupport
