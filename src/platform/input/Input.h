#pragma once
// The input manager: starts the devices, runs the input thread that polls
// the pads 120 times a second, keeps the keyboard's and the mouse's events
// in the order they came (the input queue) and hands each game frame its
// share of them under the input lock, names the keys and answers the menus'
// combined queries.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/input/InputQueue.h"

union SDL_Event;

class Input_ {
public:
    Input_() = default;
    Input_(const Input_&) = delete;
    Input_& operator=(const Input_&) = delete;

    // Start-up thread: starts the devices, fills the key names and starts the input thread.
    bool Init();
    // The input thread's body: one poll per 1/120 s until Quitting.
    static unsigned long Execute(void*);
    // One poll of the pads and the Wii remote (input thread).
    void InternalUpdate();
    // The game thread's hand-over at the start of its frame: the frame's
    // share of the input queue becomes the keyboard's and the mouse's state.
    void GameUpdate();
    // Forgets counts and this frame's presses, so nothing reads as newly
    // pressed or released; what is still queued comes in the next frames
    // (key presses among it type but press nothing).
    void Reset();
    // Forgets every queued event and every key and button as down (the
    // devices started afresh).
    void ForgetQueuedInput();
    // Main thread at shut-down, after the input thread ended.
    void Free();

    // Window thread: one event from the system. Keyboard and mouse events
    // join the input queue; everything else is ignored. The scripted input
    // and the tests give theirs here too. An event the window thread took
    // from the display (fromDisplay) follows its reports of the pointer
    // (DisplayEvent); one made up by a script has its own place.
    void HandleEvent(const SDL_Event& event, bool fromDisplay = false);
    // Window thread, where the display's own events reach the program (X):
    // one of them, and where it reports the pointer (pointer set), as the
    // display gave it. A reported motion moves the pointer there, and the
    // display library's motion event made of it is left out; a press or
    // let-go takes the place of the report that came with it. (Motion the
    // display reports only after the library's event, with no button held,
    // comes through the library's event.)
    // With a motion or a crossing the display also says which buttons are
    // down (buttons, bit 0 left, 1 right, 2 middle; -1 not said): one the
    // queue holds down whose let-go went to another program's window (the
    // display's hold from the press ended as the window lost the keyboard)
    // is let go here, in the window it was pressed in. Gives those buttons.
    // A press or let-go also gives its moment on the display's clock
    // (displayTime, milliseconds; 0 not given): the library stamps its
    // events only as the window thread reads them, so two clicks that wait
    // together while the window thread lags would look a moment apart.
    unsigned DisplayEvent(bool pointer, bool motion, int x, int y, int buttons = -1, std::uint32_t displayTime = 0);
    // Window thread: one of the display's own key events, by the display's
    // key code, where the display reports a held key's repeats as presses
    // alone (never a let-go with them). The display library drops a key's
    // let-go that a new press of the key follows within a millisecond or
    // two, taking the pair for a repeat: here every let-go counts at its
    // moment, and a press is a repeat only while the key is still down.
    // The library's key event that follows a press tells its key (its
    // scan code): the let-gos after it are known by the key code alone.
    void DisplayKey(bool down, unsigned keycode);
    // Window thread: it read everything the display had sent so far. A key
    // repeats in the game only while the window thread keeps reading and
    // has seen no let-go of it (Keyboard_::Held): the let-go of a quick tap
    // still unread while the window thread lags makes no repeats.
    void DisplayRead();
    // Frames the game may run with no read by the window thread before
    // its held keys stop repeating (about 0.1 s).
    static constexpr int kFramesWithoutRead = 6;

    // Events given and not yet taken by a frame.
    std::size_t QueuedEvents();
    // Whether this frame took keys or buttons, and the window they were made
    // in (InputHooks::activeWindow): the window whose state they are for,
    // whichever has the keyboard by the time the frame takes them.
    bool FrameWindow(std::uint32_t& window) const;
    // The program gave the keyboard to another window (a dialog opened, or
    // closed): the keys still queued go with it, as typed ahead for it.
    void KeysGoTo(std::uint32_t window);

    // The input thread, for the shut-down's wait: it sets the flag as it ends.
    bool ThreadFinished() const { return threadFinished.load(); }
    bool ThreadRunning() const { return inputThread.joinable(); }
    void JoinThread();
    void DetachThread();

    int GetMappedKey(int action) const;
    void SetMappedKey(int action, int key);
    std::string GetMappedString(int key) const;
    void InitDIKMap();

    bool AnythingPressed() const;
    bool AnythingTriggered() const;
    bool AnythingReleased() const;
    int UseCount() const;
    int LastUsed() const;
    bool EverUsed() const;
    bool SelectButtonPressed() const;
    bool PauseButtonPressed() const;
    // The pause controls without Enter, which also selects: what closes an
    // open menu (with the back controls) without taking a select press.
    bool MenuPauseButtonPressed() const;
    bool BackButtonPressed() const;
    bool UpPressed() const;
    bool DownPressed() const;
    bool LeftPressed() const;
    bool RightPressed() const;

    // The input lock: the input queue.
    std::recursive_mutex Critical;

    // Left-stick threshold of the menu directions (strict).
    static constexpr int STICK_THRESHOLD = 30000;

private:
    std::unordered_map<int, unsigned char> keyMap;
    std::unordered_map<int, std::string> DIKNameTable;
    std::thread inputThread;
    std::atomic<bool> threadFinished{false};
    InputQueue queue;
    // The display's own reports of the pointer (DisplayEvent), under the lock.
    bool pointerReported = false;       // a press or let-go takes reportedX, reportedY
    bool reportedMotionQueued = false;  // the library's next motion event is the report's
    int reportedX = 0, reportedY = 0;
    int queuedX = 0, queuedY = 0;  // the place of the newest motion queued
    // The moment of the reported press or let-go on the program's clock, for
    // the library's event of it (reportedAtGiven); and the display's clock's
    // distance behind the program's, taken at the first report.
    static constexpr std::int32_t kClocksApartMs = 60000;
    bool reportedAtGiven = false;
    std::uint32_t reportedAt = 0;
    bool displayClockKnown = false;
    std::uint32_t displayClockBehind = 0;
    // The display's own key events (DisplayKey), under the lock: the key of
    // each key code, learnt from the library's events, and which are down.
    unsigned char keyOfCode[256] = {};
    bool codeDown[256] = {};
    int pressedCode = -1;         // a press whose library event comes next
    bool pressedRepeats = false;  // and it repeats a key still down
    // The game thread's count of the window thread's reads (DisplayRead).
    std::uint64_t readsSeen = 0;
    int framesSinceRead = 0;
    bool frameHasWindow = false;  // this frame took keys or buttons
    std::uint32_t frameWindow = 0;
};

extern Input_ inputEngine;
