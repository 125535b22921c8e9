#pragma once
#include <functional>
#include <string>

// The one way the program stops on an unrecoverable error: the text goes to a
// message box (and stderr), then the process ends with a non-zero status.
// Tests replace the sink to capture what would have been shown; a sink must
// not return (it throws, or ends the process itself).
using FatalSink = std::function<void(const std::string& text, const std::string& caption, int status)>;

[[noreturn]] void FatalError(const char* text, const char* caption, int status = 1);

// Installs a sink and returns the previous one; an empty sink restores the default.
FatalSink SetFatalSink(FatalSink sink);

// Shows a message box without ending the program (used where a failure is
// reported to the user and the caller goes on, such as a socket that cannot be made).
void ShowMessage(const char* text, const char* caption);
// The box alone, for a text already told on stderr when it was found (a
// message held until it hides nothing of the game's windows).
void ShowMessageBox(const char* text, const char* caption);

// Ends every message box shown now (its process is sent SIGTERM), so that
// the thread waiting on it goes on: how an end of the program asked for
// meanwhile (SIGTERM, SIGINT) reaches a thread held by a box. A box's
// process also dies with the thread that shows it, however the program ends.
void EndMessageBoxes();

// Thrown by FatalCapture, the sink the tests install.
struct FatalExit {
    std::string text;
    std::string caption;
    int status;
};

// Diagnostic lines for developers (the debugger output stream): stderr.
void DebugOutput(const char* text);
