/*
 * Runs the program under test inside a private X session made for each test: a virtual X server on
 * a display number it picks itself, optionally a window manager, and each program started in a
 * network namespace of its own, with a home folder and environment the test chooses. Child forks
 * and execs every process, records a status once it is reaped, and kills whatever still runs when
 * it is stopped or replaced. DesktopSession owns the server, the window manager and each
 * ProgramRun, and tears them down in the reverse of the order it started them. The test reads
 * windows and screen pixels through an Xlib connection of its own and sends window manager
 * messages over it; pointer and keyboard input goes through xdotool runs that must each end within
 * 20 seconds. Waits poll a condition until a limit. A failed wait keeps the last screen as a PNG
 * and reports programs, threads and windows, and the session folder stays on disk only when the
 * test failed.
 */
#include "support/DesktopSession.h"

#include "support/ChildSignals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

// Xlib last: its macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

// A window that vanishes between a look-up and a read is no error of the
// test: the server's refusals are answered, never fatal.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Drops trailing newlines, carriage returns and spaces only, so "1\n" gives "1"; leading
// characters and tabs stay.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

// The test is called before the clock is read, so even a zero limit gives one look. After a sleep
// that crosses the limit there is one more look before false is returned.
bool WaitUntil(const std::function<bool()>& test, std::chrono::milliseconds limit, std::chrono::milliseconds step) {
    const auto end = Clock::now() + limit;
    while (true) {
        if (test()) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(step);
    }
}

// A file that cannot be opened gives an empty string, because nothing is extracted into the text
// stream.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A set, non-empty GF_DESKTOP_PROGRAM overrides the built-in GF_PROGRAM path; an empty value
// counts as unset.
std::string ProgramPath() {
    if (const char* chosen = std::getenv("GF_DESKTOP_PROGRAM"); chosen != nullptr && chosen[0] != '\0') return chosen;
    return GF_PROGRAM;
}

// ---- Child ----

Child::Child(Child&& other) noexcept : pid(other.pid), status(other.status) { other.pid = -1; }

// The child this object still owns is stopped (killed and reaped) before the other's is taken, so
// no process is left without an owner. The moved-from object gets pid -1, so its own Stop does
// nothing.
Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        Stop();
        pid = other.pid;
        status = other.status;
        other.pid = -1;
    }
    return *this;
}

// Returns nullopt when argv is empty, no executable is found, or fork fails. A failure after the
// fork (an output file that cannot be opened, a working folder that cannot be entered, a failed
// exec) shows instead as status 127 from WaitExit.
std::optional<Child> Child::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                  const std::string& outFile, const std::string& errFile, int passFd,
                                  const std::string& workingFolder) {
    if (argv.empty()) return std::nullopt;
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a child of a threaded process.
    std::vector<char*> args, envp;
    // These pointers refer to the caller's strings, which must live until execve. The const_cast
    // only matches execve's signature: the strings are not written.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::string path;
    // The search uses PATH from env, the child's environment, not the test's own; the last PATH=
    // entry wins.
    for (const std::string& e : env)
        if (e.rfind("PATH=", 0) == 0) path = e.substr(5);
    std::vector<std::string> candidates;
    // A name with a slash is used as given. Otherwise each PATH folder is tried in order:
    // "xdotool" with PATH=/usr/bin::/bin gives /usr/bin/xdotool, then /bin/xdotool, skipping the
    // empty entry, and the first one access() reports executable is run.
    if (argv[0].find('/') != std::string::npos) {
        candidates.push_back(argv[0]);
    } else {
        std::stringstream folders(path.empty() ? std::string("/usr/local/bin:/usr/bin:/bin") : path);
        std::string f;
        while (std::getline(folders, f, ':'))
            if (!f.empty()) candidates.push_back(f + "/" + argv[0]);
    }
    std::string program;
    for (const std::string& c : candidates)
        if (::access(c.c_str(), X_OK) == 0) {
            program = c;
            break;
        }
    if (program.empty()) return std::nullopt;
    // An empty file name sends that stream to /dev/null.
    const std::string out = outFile.empty() ? "/dev/null" : outFile;
    const std::string err = errFile.empty() ? "/dev/null" : errFile;
    // Taken before the fork so the child can tell whether the test died before the death signal
    // was set.
    const pid_t parent = ::getpid();

    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // The child ends with the test: nothing is left behind when the test
        // program itself dies.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // PR_SET_PDEATHSIG covers only a parent that dies after the call. A changed parent means
        // the test is already gone, so the child ends with 127. setpgid then gives the child a
        // process group of its own, apart from the test's.
        if (::getppid() != parent) ::_exit(127);
        ::setpgid(0, 0);
        testsupport::SignalsAsFromATerminal();
        // Standard input reads /dev/null. Output and errors are opened to append, created 0644, so
        // runs that share a file (both openbox streams, every tool in tools.log) add to it instead
        // of overwriting it.
        const int in = ::open("/dev/null", O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (in < 0 || o < 0 || e < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        // passFd becomes descriptor 3, the number Xvfb's -displayfd 3 writes to. Every other
        // descriptor from 3 (4 when one was passed) up to 1023 is closed, so the program inherits
        // nothing else from the test.
        if (passFd >= 0) ::dup2(passFd, 3);
        for (int fd = passFd >= 0 ? 4 : 3; fd < 1024; ++fd) ::close(fd);
        if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) ::_exit(127);
        ::execve(program.c_str(), args.data(), envp.data());
        ::_exit(127);
    }
    // status stays empty until a wait reaps the child.
    Child started;
    started.pid = child;
    return started;
}

// Records a shell-style status: the exit code for a normal end, 128 plus the signal number for a
// death by signal (SIGKILL, 9, gives 137), and 255 otherwise.
void Child::Reaped(int waitStatus) {
    if (WIFEXITED(waitStatus))
        status = WEXITSTATUS(waitStatus);
    else if (WIFSIGNALED(waitStatus))
        status = 128 + WTERMSIG(waitStatus);
    else
        status = 255;
}

// False with no pid or once a status is recorded. With WNOHANG, waitpid gives 0 while the child
// runs and its pid once it has ended, and the status is then stored. An error (-1) reports not
// running and leaves status empty.
bool Child::Running() {
    if (pid <= 0 || status) return false;
    int waitStatus = 0;
    const pid_t done = ::waitpid(pid, &waitStatus, WNOHANG);
    if (done == pid) {
        Reaped(waitStatus);
        return false;
    }
    return done == 0;
}

// Polls Running every 20 ms until it is false or the limit passes. The returned status is empty
// when the child did not end in time or could not be waited for.
std::optional<int> Child::WaitExit(std::chrono::milliseconds limit) {
    if (pid <= 0) return std::nullopt;
    WaitUntil([&] { return !Running(); }, limit, 20ms);
    return status;
}

// Nothing is sent once the child is reaped, so the signal never reaches an id the system may have
// given to another process.
void Child::Signal(int signal) {
    if (pid > 0 && !status) ::kill(pid, signal);
}

// A running child gets SIGKILL and a blocking wait, so no zombie stays behind. pid becomes -1
// either way, which turns later Running, Signal and Stop calls into no-ops.
void Child::Stop() {
    if (pid <= 0) return;
    if (Running()) {
        ::kill(pid, SIGKILL);
        int waitStatus = 0;
        if (::waitpid(pid, &waitStatus, 0) == pid) Reaped(waitStatus);
    }
    pid = -1;
}

// ---- ProgramRun ----

std::string ProgramRun::ErrorText() const { return ReadFile(errorFile); }

std::string ProgramRun::SaveFile() const { return home + "/Tavelin/TavelinData.sav"; }

// Matches a sanitizer's report heading, or the undefined-behaviour check's "runtime error:" line,
// anywhere in the error file.
bool ProgramRun::SanitizerReported() const {
    const std::string text = ErrorText();
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error:") != std::string::npos;
}

// Gives notEnded when the program still runs after the wait, a status text with the error file
// when it ended non-zero, the report when it ended with 0 but a sanitizer wrote, and an empty
// string otherwise.
std::string ProgramRun::EndFault(const std::string& notEnded) {
    const std::optional<int> status = process.WaitExit();
    if (!status) return notEnded;
    if (*status != 0) return "ended with status " + std::to_string(*status) + ": " + ErrorText();
    if (SanitizerReported()) return "a sanitizer's report: " + ErrorText();
    return "";
}

// ---- the X connection of the test ----

struct DesktopSession::Connection {
    ::Display* display = nullptr;
    // The session's destructor resets x, and so closes this connection, before it stops the
    // server.
    ~Connection() {
        if (display != nullptr) XCloseDisplay(display);
    }
    Window Root() const { return DefaultRootWindow(display); }
    Atom Intern(const char* name) const { return XInternAtom(display, name, False); }

    // Prefers the UTF-8 _NET_WM_NAME, read up to 1024 32-bit units (4096 bytes), and falls back to
    // WM_NAME through XFetchName. The result is empty when neither property is set. Both buffers
    // come from Xlib and are freed here.
    std::string Name(Window w) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string name;
        if (XGetWindowProperty(display, w, Intern("_NET_WM_NAME"), 0, 1024, False, Intern("UTF8_STRING"), &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr && count > 0)
            name.assign(reinterpret_cast<char*>(data), count);
        if (data != nullptr) XFree(data);
        if (!name.empty()) return name;
        char* plain = nullptr;
        if (XFetchName(display, w, &plain) != 0 && plain != nullptr) {
            name = plain;
            XFree(plain);
        }
        return name;
    }

    bool HasName(Window w) const { return !Name(w).empty(); }

    // Reads the first item of a 32-bit property of any type; Xlib returns 32-bit items as longs,
    // which is why an unsigned long is read. A missing property, another format or an empty value
    // all give 0.
    unsigned long Cardinal(Window w, const char* property) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        unsigned long value = 0;
        if (XGetWindowProperty(display, w, Intern(property), 0, 1, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr && count > 0 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        if (data != nullptr) XFree(data);
        return value;
    }

    // The children come in stacking order, bottom first, as XQueryTree returns them; the list is
    // empty when the query fails.
    std::vector<Window> Children(Window w) const {
        Window rootReturn = 0, parent = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        std::vector<Window> children;
        if (XQueryTree(display, w, &rootReturn, &parent, &list, &count) != 0 && list != nullptr)
            children.assign(list, list + count);
        if (list != nullptr) XFree(list);
        return children;
    }

    // The position is the window's own origin translated to root coordinates, so a framed client
    // reports where its inside sits, not the frame's corner. pid is 0 without _NET_WM_PID, and
    // nullopt means the window is gone.
    std::optional<TopWindow> Describe(Window w) const {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, w, &attributes) == 0) return std::nullopt;
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(display, w, Root(), 0, 0, &x, &y, &child)) return std::nullopt;
        TopWindow top;
        top.id = w;
        top.name = Name(w);
        top.pid = static_cast<int>(Cardinal(w, "_NET_WM_PID"));
        top.box = Box{x, y, attributes.width, attributes.height};
        top.viewable = attributes.map_state == IsViewable;
        return top;
    }

    // Builds a 32-bit ClientMessage about window about and sends it to target under the given
    // event mask; a2 and a3 follow mask in the parameter list. The flush sends it at once, because
    // a caller may then only wait for its effect.
    void SendMessage(Window target, Window about, Atom type, long a0, long a1, long mask, long a2 = 0,
                     long a3 = 0) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = about;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = a0;
        event.xclient.data.l[1] = a1;
        event.xclient.data.l[2] = a2;
        event.xclient.data.l[3] = a3;
        XSendEvent(display, target, False, mask, &event);
        XFlush(display);
    }
};

// ---- DesktopSession ----

DesktopSession::DesktopSession(Options chosen) : options(chosen), x(std::make_unique<Connection>()) {
    // mkdtemp replaces the six X's in place with a unique suffix; the test program's pid in the
    // name keeps sessions of parallel test programs apart.
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("gf-desktop-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        Fail("cannot make a folder for the session");
        return;
    }
    // folder + "/tmp" becomes every child's TMPDIR.
    folder = pattern;
    std::filesystem::create_directories(folder + "/tmp");
    // ready stays false when any step fails, and StartProgram then starts nothing; the step has
    // already added its failure to the test.
    if (!StartServer()) return;
    if (options.windowManager && !StartWindowManager()) return;
    ready = true;
}

DesktopSession::~DesktopSession() {
    // The programs first, then the window manager, then the server: each by
    // the id it was started with.
    for (auto& run : runs) run->process.Stop();
    windowManager.Stop();
    x.reset();
    server.Stop();
    if (folder.empty()) return;
    // A failed test keeps the folder, with its logs, kept pictures and program output; otherwise
    // the folder is removed, and any removal error is ignored.
    if (::testing::Test::HasFailure()) {
        std::cerr << "desktop session kept for a look: " << folder << "\n";
    } else {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

// ADD_FAILURE marks the test failed but returns, so every caller returns on its own after calling
// this.
void DesktopSession::Fail(const std::string& text) { ADD_FAILURE() << "desktop session: " << text; }

// These are the only variables a child starts with; nothing else passes on from the test's
// environment. display is empty until StartServer has read the number, so the server itself starts
// with "DISPLAY=".
std::vector<std::string> DesktopSession::BaseEnvironment() const {
    const char* path = std::getenv("PATH");
    return {
        std::string("PATH=") + (path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin"),
        "DISPLAY=" + display,
        "TMPDIR=" + folder + "/tmp",
        "LANG=C.UTF-8",
    };
}

bool DesktopSession::StartServer() {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        Fail("cannot make a pipe for the server's display number");
        return false;
    }
    // For example, 1280 by 720 gives "1280x720x24", a 24-bit depth.
    const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    // The server picks a free display number itself and writes it to the
    // descriptor; -noreset keeps it as it is when the last client leaves.
    // -r: no key repeats by itself. A key is down exactly as long as the
    // case holds it, however late a busy machine runs the let-go: the
    // server's own repeat would type a held key again after its delay.
    auto started =
        Child::Start({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset", "-r"},
                     BaseEnvironment(), "", folder + "/xvfb.log", pipeFds[1]);
    ::close(pipeFds[1]);
    if (!started) {
        ::close(pipeFds[0]);
        Fail("Xvfb could not be started (scripts/install-deps installs the package xvfb)");
        return false;
    }
    server = std::move(*started);
    // The parent's write end was closed above, so only the server holds it and a read gives 0 if
    // the server exits without writing.
    std::string number;
    const auto end = Clock::now() + kLongestWait;
    // Reads until a whole line has come, the longest wait has passed or the server has ended.
    // Polling in 100 ms slices rechecks all three; a read of 0 or an error stops the loop.
    while (number.find('\n') == std::string::npos && Clock::now() < end && server.Running()) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[32];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    // For example, "1\n" becomes "1", and the display name below becomes ":1".
    number = Trimmed(number);
    if (number.empty()) {
        Fail("Xvfb gave no display number: " + ReadFile(folder + "/xvfb.log"));
        return false;
    }
    display = ":" + number;
    // Set before the connection opens, so X errors on the test's connection go to IgnoreXErrors
    // instead of Xlib's default handler, which ends the process.
    XSetErrorHandler(&IgnoreXErrors);
    x->display = XOpenDisplay(display.c_str());
    if (x->display == nullptr) {
        Fail("cannot connect to the session's server " + display);
        return false;
    }
    // The -r option is checked on the running server, not assumed.
    return KeysDoNotRepeat();
}

bool DesktopSession::KeysDoNotRepeat() {
    XKeyboardState keyboard{};
    XGetKeyboardControl(x->display, &keyboard);
    if (keyboard.global_auto_repeat == AutoRepeatModeOff) return true;
    Fail("the server repeats held keys by itself");
    return false;
}

bool DesktopSession::StartWindowManager() {
    // The window manager's HOME and XDG folders all lie inside the session folder, so its per-user
    // settings, cache and data are these and not the test user's.
    const std::string home = folder + "/wm";
    std::filesystem::create_directories(home);
    std::vector<std::string> env = BaseEnvironment();
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/config");
    env.push_back("XDG_CACHE_HOME=" + home + "/cache");
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    auto started = Child::Start({"openbox", "--sm-disable"}, env, folder + "/openbox.log", folder + "/openbox.log");
    if (!started) {
        Fail("openbox could not be started (scripts/install-deps installs the package openbox)");
        return false;
    }
    windowManager = std::move(*started);
    // WaitUntil also stops early when openbox dies, so the second name check tells that case from
    // success.
    if (!WaitUntil([&] { return !WindowManagerName().empty() || !windowManager.Running(); }) ||
        WindowManagerName().empty()) {
        Fail("openbox did not take the display: " + ReadFile(folder + "/openbox.log"));
        return false;
    }
    // A window manager could turn the repeat on again: it is checked again.
    return KeysDoNotRepeat();
}

// Stop after the wait kills openbox if SIGTERM was not enough, and clears its id either way.
void DesktopSession::StopWindowManager() {
    windowManager.Signal(SIGTERM);
    if (!windowManager.WaitExit()) Fail("openbox did not end on SIGTERM: " + ReadFile(folder + "/openbox.log"));
    windowManager.Stop();
}

// XSync first, so the tree reflects every request already sent. A window whose parent is the root
// has no frame and gives nullopt, as does a failed query. The edges come from _NET_FRAME_EXTENTS,
// which EWMH orders left, right, top, bottom; nullopt unless it holds exactly four 32-bit items.
std::optional<DesktopSession::FrameEdges> DesktopSession::FrameOf(unsigned long window) {
    if (x->display == nullptr) return std::nullopt;
    XSync(x->display, False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    const bool known = XQueryTree(x->display, window, &root, &parent, &children, &count) != 0;
    if (children != nullptr) XFree(children);
    if (!known || parent == root || parent == 0) return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<FrameEdges> edges;
    if (XGetWindowProperty(x->display, window, x->Intern("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type,
                           &format, &items, &after, &data) == Success &&
        data != nullptr && format == 32 && items == 4) {
        const long* value = reinterpret_cast<const long*>(data);
        edges = FrameEdges{value[0], value[1], value[2], value[3]};
    }
    if (data != nullptr) XFree(data);
    return edges;
}

// Under EWMH, a running window manager sets _NET_SUPPORTING_WM_CHECK on the root to a window of
// its own that carries its name; 0 there means no window manager.
std::string DesktopSession::WindowManagerName() {
    if (x->display == nullptr) return {};
    const Window check = x->Cardinal(x->Root(), "_NET_SUPPORTING_WM_CHECK");
    if (check == 0) return {};
    return x->Name(check);
}

// Each call makes a new folder, home1, home2 and so on, under the session folder.
std::string DesktopSession::NewHome() {
    const std::string home = folder + "/home" + std::to_string(++homes);
    std::filesystem::create_directories(home);
    return home;
}

// Returns nullptr when the session is not ready or the start fails. The session owns the run, and
// the pointer stays valid until the session is destroyed, because the vector holds unique_ptrs.
ProgramRun* DesktopSession::StartProgram(const std::string& home, const std::vector<std::string>& arguments,
                                         const std::vector<std::string>& environment,
                                         const std::string& readOnlyFolder) {
    if (!ready) return nullptr;
    auto run = std::make_unique<ProgramRun>();
    // Runs are numbered from 1 in start order, giving program1.err, program1.out and so on.
    const std::string tag = std::to_string(runs.size() + 1);
    run->home = home;
    run->errorFile = folder + "/program" + tag + ".err";
    run->outputFile = folder + "/program" + tag + ".out";
    std::vector<std::string> env = BaseEnvironment();
    env.push_back("HOME=" + home);
    // Silent sound, software drawing on few threads (several sessions share
    // the machine), and the sanitizers' reports on the error stream. The
    // program keeps its type registry for its whole life, so the leak check
    // at its end would only list that; the tests of the program's parts
    // check for leaks.
    env.push_back("ALSOFT_DRIVERS=null");
    env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
    env.push_back("LP_NUM_THREADS=2");
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    env.push_back("UBSAN_OPTIONS=print_stacktrace=1");
#ifdef GF_TSAN_SUPPRESSIONS
    env.push_back("TSAN_OPTIONS=suppressions=" GF_TSAN_SUPPRESSIONS);
#endif
    for (const std::string& e : environment) env.push_back(e);
    // unshare -n puts the program in a network namespace of its own.
    std::vector<std::string> argv = {"unshare", "-n", ProgramPath()};
    // "sh" after the script becomes $0, so $1 is the folder. It is bind-mounted onto itself and
    // that mount is remounted read-only; shift then drops the folder, leaving the program and its
    // arguments in "$@". -m confines these mounts to a new mount namespace.
    if (!readOnlyFolder.empty()) {
        // The shell makes the folder read-only in the new mount namespace and
        // becomes the program (exec: the run's id is the program's).
        argv = {"unshare",    "-n",
                "-m",         "sh",
                "-c",         "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"",
                "sh",         readOnlyFolder,
                ProgramPath()};
    }
    // The caller's arguments follow the program path in both forms.
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The program runs with its home as working folder.
    auto started = Child::Start(argv, env, run->outputFile, run->errorFile, -1, home);
    if (!started) {
        Fail("the program could not be started: " + ProgramPath());
        return nullptr;
    }
    run->process = std::move(*started);
    runs.push_back(std::move(run));
    return runs.back().get();
}

Picture DesktopSession::Grab() {
    if (x->display == nullptr) return Picture{};
    XImage* image = XGetImage(x->display, x->Root(), 0, 0, static_cast<unsigned>(options.width),
                              static_cast<unsigned>(options.height), AllPlanes, ZPixmap);
    if (image == nullptr) return Picture{};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(options.width) * options.height);
    // Fast path for 32-bit pixels laid out as 0x00RRGGBB: each pixel is copied from its row, whose
    // length is bytes_per_line rather than width times 4, and the top byte is dropped.
    const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                       image->blue_mask == 0xFF;
    for (int row = 0; row < options.height; ++row) {
        for (int col = 0; col < options.width; ++col) {
            std::uint32_t value = 0;
            if (plain) {
                std::memcpy(&value, image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line + col * 4,
                            4);
                value &= 0xFFFFFFu;
            } else {
                // Any other layout goes through XGetPixel. Each channel is shifted down to its
                // mask's lowest bit and scaled to 0..255: a 5-bit red mask 0xF800 shifts 11 times
                // to m = 31, so a value of 16 gives 16*255/31 = 131 and 31 gives 255.
                const unsigned long p = XGetPixel(image, col, row);
                auto channel = [p](unsigned long mask) {
                    if (mask == 0) return 0u;
                    unsigned long m = mask, v = p & mask;
                    while ((m & 1u) == 0) {
                        m >>= 1;
                        v >>= 1;
                    }
                    return static_cast<unsigned>(v * 255 / m);
                };
                // Either way, the stored pixel is 0xRRGGBB.
                value = channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
            }
            pixels[static_cast<std::size_t>(row) * options.width + col] = value;
        }
    }
    XDestroyImage(image);
    return Picture(options.width, options.height, std::move(pixels));
}

namespace {
// Each thread of a running program by name, state and what the kernel has it
// waiting in: a program that stopped drawing shows here whether it waits on
// a lock (futex) or the display (poll), or spins.
std::string ThreadStates(pid_t pid) {
    std::string text;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    // With an error_code, a process that ended meanwhile does not throw; its threads are simply
    // left out of the text.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::string name = ReadFile((task.path() / "comm").string());
        while (!name.empty() && name.back() == '\n') name.pop_back();
        const std::string stat = ReadFile((task.path() / "stat").string());
        // The state letter comes two places after the name's closing parenthesis. The last ')' is
        // searched because a name may contain one: "42 (a) b) S 1" gives 'S'. '?' when the letter
        // is not there.
        const std::size_t close = stat.rfind(')');
        const char state = close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
        text += "\n    thread " + task.path().filename().string() + " " + name + " " + state + " in " +
                ReadFile((task.path() / "wchan").string());
    }
    return text;
}
}  // namespace

// Grabs the screen every 100 ms until test accepts a non-empty picture, and returns that picture.
// On timeout it keeps the last grab as name.png, fails the test with a report and returns nullopt.
std::optional<Picture> DesktopSession::WaitForScreen(const std::function<bool(const Picture&)>& test,
                                                     const std::string& name, std::chrono::milliseconds limit) {
    Picture last;
    const bool seen = WaitUntil(
        [&] {
            last = Grab();
            return !last.Empty() && test(last);
        },
        limit, 100ms);
    if (seen) return last;
    Keep(last, name);
    // What a person would look at next: the windows on the screen and what
    // each program last said, so a failure on a far machine can be read.
    std::string programs;
    for (const auto& run : runs) {
        programs += "\n  program " + std::to_string(run->process.Pid()) +
                    (run->process.Running() ? " runs" : " has ended") + ", errors in " + run->errorFile;
        std::string said = run->ErrorText();
        // Only the last 2000 characters of each error file go into the report, marked by a leading
        // "...".
        if (said.size() > 2000) said = "..." + said.substr(said.size() - 2000);
        if (!said.empty()) programs += ", which ends:\n" + said;
        // Threads are listed only for programs still running, since only those are still listed
        // under /proc.
        if (run->process.Running()) programs += ThreadStates(run->process.Pid());
    }
    for (const TopWindow& w : Windows())
        programs += "\n  window \"" + w.name + "\" of " + std::to_string(w.pid) + " at " + std::to_string(w.box.left) +
                    "," + std::to_string(w.box.top) + " size " + std::to_string(w.box.width) + "x" +
                    std::to_string(w.box.height) + (w.viewable ? "" : " (not shown)");
    Fail("the screen never showed " + name + " within " +
         std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) + " s (last screen kept as " +
         folder + "/" + name + ".png)" + programs);
    return std::nullopt;
}

// keptPictures counts every picture kept, including those kept by failed waits.
void DesktopSession::Keep(const Picture& picture, const std::string& name) {
    ++keptPictures;
    picture.WritePng(folder + "/" + name + ".png");
}

std::vector<TopWindow> DesktopSession::Windows() {
    std::vector<TopWindow> windows;
    if (x->display == nullptr) return windows;
    XSync(x->display, False);
    // Bottom to top. A window manager puts each client inside a frame of its
    // own: the named window is looked for one level down as well.
    for (Window top : x->Children(x->Root())) {
        Window named = 0;
        if (x->HasName(top)) {
            named = top;
        } else {
            for (Window child : x->Children(top))
                if (x->HasName(child)) {
                    named = child;
                    break;
                }
        }
        // A top-level window without a name stands for its first named child; one with neither is
        // skipped.
        if (named == 0) continue;
        if (auto described = x->Describe(named)) {
            // A framed client is viewable only when its frame is.
            if (named != top) {
                XWindowAttributes frame{};
                if (XGetWindowAttributes(x->display, top, &frame) != 0 && frame.map_state != IsViewable)
                    described->viewable = false;
            }
            windows.push_back(*described);
        }
    }
    return windows;
}

// Only viewable windows whose _NET_WM_PID equals pid are kept. A window without that property has
// pid 0, so it matches only a pid of 0.
std::vector<TopWindow> DesktopSession::WindowsOf(pid_t pid) {
    std::vector<TopWindow> mine;
    for (const TopWindow& w : Windows())
        if (w.pid == pid && w.viewable) mine.push_back(w);
    return mine;
}

// Polls every 100 ms and returns the first window the test accepts, bottom of the stack first. On
// timeout it keeps the screen as name.png and fails the test.
std::optional<TopWindow> DesktopSession::WaitForWindow(const std::function<bool(const TopWindow&)>& test,
                                                       const std::string& name, std::chrono::milliseconds limit) {
    std::optional<TopWindow> found;
    WaitUntil(
        [&] {
            for (const TopWindow& w : Windows())
                if (test(w)) {
                    found = w;
                    return true;
                }
            return false;
        },
        limit, 100ms);
    if (!found) {
        Keep(Grab(), name);
        Fail("no window " + name + " appeared within " +
             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) + " s");
    }
    return found;
}

// XSync makes the answer current. For a vanished window XGetWindowAttributes returns 0, and
// IgnoreXErrors swallows the error.
bool DesktopSession::WindowExists(unsigned long id) {
    if (x->display == nullptr) return false;
    XSync(x->display, False);
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x->display, id, &attributes) != 0;
}

// Makes a borderless grey window at 0,0 on the test's own connection, named through WM_NAME only.
// XSync returns after the server has handled the map request. Gives 0 without a connection.
unsigned long DesktopSession::OpenOtherWindow(const std::string& name, int width, int height) {
    if (x->display == nullptr) return 0;
    ::Display* d = x->display;
    const Window window = XCreateSimpleWindow(d, x->Root(), 0, 0, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 0, 0, 0x808080);
    XStoreName(d, window, name.c_str());
    // It takes the keyboard focus as an ordinary program's window does.
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(d, window, &hints);
    XMapWindow(d, window);
    XSync(d, False);
    return window;
}

// Focus on the root and PointerRoot both give 0, as does no focus at all, since None is 0.
unsigned long DesktopSession::FocusedWindow() {
    if (x->display == nullptr) return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x->display, &focus, &revert);
    return focus == PointerRoot || focus == x->Root() ? 0 : focus;
}

// Runs xdotool, or any tool, with the session's environment, and waits up to 20 s; its errors go
// to tools.log. A start failure, a non-zero status or no end in time fails the test, and the step
// is not retried.
bool DesktopSession::RunTool(const std::vector<std::string>& argv) {
    auto tool = Child::Start(argv, BaseEnvironment(), "", folder + "/tools.log");
    if (!tool) {
        Fail(argv[0] + " could not be started (scripts/install-deps installs it)");
        return false;
    }
    const std::optional<int> status = tool->WaitExit(20s);
    if (!status || *status != 0) {
        std::string line;
        for (const std::string& a : argv) line += a + " ";
        Fail("\"" + line + "\" " + (status ? "failed with status " + std::to_string(*status) : "did not end"));
        return false;
    }
    return true;
}

void DesktopSession::MovePointer(int px, int py) {
    RunTool({"xdotool", "mousemove", std::to_string(px), std::to_string(py)});
}

// One run moves through all the points, with 30 ms between them.
void DesktopSession::MovePointerAlong(const std::vector<std::pair<int, int>>& points) {
    std::vector<std::string> argv = {"xdotool"};
    for (const auto& [px, py] : points) {
        argv.insert(argv.end(), {"mousemove", std::to_string(px), std::to_string(py), "sleep", "0.03"});
    }
    RunTool(argv);
}

void DesktopSession::ButtonDown(int button) { RunTool({"xdotool", "mousedown", std::to_string(button)}); }

void DesktopSession::ButtonUp(int button) { RunTool({"xdotool", "mouseup", std::to_string(button)}); }

namespace {
// Turns milliseconds into seconds for xdotool's sleep: 250 gives "0.250".
std::string Seconds(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ms / 1000.0);
    return text;
}
}  // namespace

// Holds the button for holdMs wherever the pointer already is.
void DesktopSession::Press(int button, int holdMs) {
    const std::string b = std::to_string(button);
    RunTool({"xdotool", "mousedown", b, "sleep", Seconds(holdMs), "mouseup", b});
}

void DesktopSession::Click(int px, int py, int button, int holdMs) {
    const std::string b = std::to_string(button);
    // A short rest on the spot first, as a hand does: the program sees the
    // pointer arrive before the button goes down.
    RunTool({"xdotool", "mousemove", std::to_string(px), std::to_string(py), "sleep", "0.1", "mousedown", b, "sleep",
             Seconds(holdMs), "mouseup", b});
}

// Two presses of button 1 at one spot, each held 50 ms, with 80 ms between the first release and
// the second press.
void DesktopSession::DoubleClick(int px, int py) {
    RunTool({"xdotool", "mousemove", std::to_string(px), std::to_string(py),
             "sleep",   "0.1",       "mousedown",        "1",
             "sleep",   "0.05",      "mouseup",          "1",
             "sleep",   "0.08",      "mousedown",        "1",
             "sleep",   "0.05",      "mouseup",          "1"});
}

// No rest between the pointer's arrival and the click, unlike Click.
void DesktopSession::InstantClick(int px, int py, int button) {
    RunTool({"xdotool", "mousemove", std::to_string(px), std::to_string(py), "click", std::to_string(button)});
}

void DesktopSession::InstantClickAfterRest(int px, int py, int restMs, int button) {
    RunTool({"xdotool", "sleep", Seconds(restMs), "mousemove", std::to_string(px), std::to_string(py), "click",
             std::to_string(button)});
}

// After a 100 ms rest, two clicks of button 1 with 1 ms between them, much faster than
// DoubleClick.
void DesktopSession::QuickDoubleClick(int px, int py) {
    RunTool({"xdotool", "mousemove", std::to_string(px), std::to_string(py), "sleep", "0.1", "click", "--repeat", "2",
             "--delay", "1", "1"});
}

// The server does not repeat keys, so the program sees one press held for holdMs and then one
// release.
void DesktopSession::Key(const std::string& keys, int holdMs) {
    RunTool({"xdotool", "keydown", keys, "sleep", Seconds(holdMs), "keyup", keys});
}

// Presses the same keys times times in one run, gapMs apart.
void DesktopSession::Tap(const std::string& keys, int times, int gapMs) {
    std::vector<std::string> argv = {"xdotool", "key", "--delay", std::to_string(gapMs)};
    for (int i = 0; i < times; ++i) argv.push_back(keys);
    RunTool(argv);
}

void DesktopSession::Type(const std::string& text, int delayMs) {
    RunTool({"xdotool", "type", "--delay", std::to_string(delayMs), text});
}

void DesktopSession::PlaceWindow(const TopWindow& window, int x, int y, int width, int height) {
    const std::string id = std::to_string(window.id);
    RunTool({"xdotool", "windowmove", id, std::to_string(x), std::to_string(y), "windowsize", id, std::to_string(width),
             std::to_string(height)});
}

// The steps are xdotool command words, run as one chain with no pauses added.
void DesktopSession::InOneGo(const std::vector<std::string>& steps) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), steps.begin(), steps.end());
    RunTool(argv);
}

// Button 1 goes down at from after a 100 ms rest, moves to each point gapMs apart, and is released
// gapMs after the last point.
void DesktopSession::DragThrough(std::pair<int, int> from, const std::vector<std::pair<int, int>>& points, int gapMs) {
    const std::string gap = Seconds(gapMs);
    std::vector<std::string> argv = {
        "xdotool",   "mousemove", std::to_string(from.first), std::to_string(from.second), "sleep", "0.1",
        "mousedown", "1"};
    for (const auto& [px, py] : points)
        argv.insert(argv.end(), {"sleep", gap, "mousemove", std::to_string(px), std::to_string(py)});
    argv.insert(argv.end(), {"sleep", gap, "mouseup", "1"});
    RunTool(argv);
}

// Starts at the window's centre with Alt held during the button drag. The ten steps use integer
// division: dx = 25 gives 2, 5, 7 and so on to 25, so the last step lands exactly on the target.
void DesktopSession::DragWithWindowManager(const TopWindow& window, int dx, int dy) {
    const int fromX = window.box.CentreX(), fromY = window.box.CentreY();
    std::vector<std::string> argv = {"xdotool",
                                     "mousemove",
                                     std::to_string(fromX),
                                     std::to_string(fromY),
                                     "sleep",
                                     "0.1",
                                     "keydown",
                                     "alt",
                                     "sleep",
                                     "0.1",
                                     "mousedown",
                                     "1",
                                     "sleep",
                                     "0.15"};
    constexpr int kSteps = 10;
    for (int step = 1; step <= kSteps; ++step) {
        argv.insert(argv.end(), {"mousemove", std::to_string(fromX + dx * step / kSteps),
                                 std::to_string(fromY + dy * step / kSteps), "sleep", "0.05"});
    }
    argv.insert(argv.end(), {"sleep", "0.15", "mouseup", "1", "sleep", "0.1", "keyup", "alt"});
    RunTool(argv);
}

// With a window manager, _NET_CLOSE_WINDOW goes to the root with a timestamp and source 2. Without
// one, WM_DELETE_WINDOW goes straight to the window; an empty event mask sends it to the client
// that created the window.
void DesktopSession::AskToClose(const TopWindow& window) {
    if (x->display == nullptr) return;
    if (!WindowManagerName().empty()) {
        // Through the window manager, as a pager or a task bar asks (source 2).
        x->SendMessage(x->Root(), window.id, x->Intern("_NET_CLOSE_WINDOW"), CurrentTime, 2,
                       SubstructureRedirectMask | SubstructureNotifyMask);
    } else {
        x->SendMessage(window.id, window.id, x->Intern("WM_PROTOCOLS"),
                       static_cast<long>(x->Intern("WM_DELETE_WINDOW")), CurrentTime, NoEventMask);
    }
}

void DesktopSession::Maximise(const TopWindow& window) {
    if (x->display == nullptr) return;
    // _NET_WM_STATE: add (1) both maximised states, asked as a pager does (source 2).
    x->SendMessage(x->Root(), window.id, x->Intern("_NET_WM_STATE"), 1,
                   static_cast<long>(x->Intern("_NET_WM_STATE_MAXIMIZED_VERT")),
                   SubstructureRedirectMask | SubstructureNotifyMask,
                   static_cast<long>(x->Intern("_NET_WM_STATE_MAXIMIZED_HORZ")), 2);
}

// Unlike AskToClose, no message is sent for the program to answer: xdotool's windowclose destroys
// the window itself.
void DesktopSession::DestroyWindow(const TopWindow& window) {
    RunTool({"xdotool", "windowclose", std::to_string(window.id)});
}

// xdotool's windowkill ends the X connection of the client that owns the window.
void DesktopSession::KillConnection(const TopWindow& window) {
    RunTool({"xdotool", "windowkill", std::to_string(window.id)});
}

}  // namespace desktop
