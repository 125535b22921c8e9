/*
 * Puts the test-run options into effect and writes the trace. StartTestRun opens the trace and
 * network-log files, applies the window-height and draw-rate limits, and hooks TraceFrame into
 * every frame: through the script runner when a script is given, otherwise through the game's
 * takeInput hook. With a trace it also hooks a message observer into the network engine. Each
 * frame, TraceFrame reads the states, the network engine and the newest state's objects, and
 * writes a line of a kind when its text changes or, for players, updates and meter, on a timer.
 * EndTestRun writes the end line, unhooks the engine and closes the files.
 */
#include "program/TestRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "framework/Game.h"
#include "framework/Level.h"
#include "framework/Object.h"
#include "framework/State.h"
#include "framework/VariableNames.h"
#include "framework/Variables.h"
#include "networking/GameLink.h"
#include "networking/NetEngine.h"
#include "networking/SyncPoints.h"
#include "networking/messages/MSG_UpdatePlayer.h"
#include "objects/Player.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/input/Input.h"
#include "platform/window/StateWindows.h"
#include "program/ScriptedInput.h"
#include "screens/ServerMenu.h"
#include "widgets/Text.h"

namespace {

// How often this machine saw each remote player's place change by a
// snapshot from the network (a newer snapshot at another place than the last
// one counted), since the last "updates" line.
struct Arrivals {
    // The last taken snapshot of one remote player: its number and its place; any stays false
    // until the first snapshot of that name is taken.
    struct Last {
        std::uint16_t snapshot = 0;
        float x = 0, y = 0;
        bool any = false;
    };
    // Keyed by player name and kept across updates lines, so each snapshot is judged against the
    // newest one ever taken for that name, not only this second's.
    std::map<std::string, Last> last;
    // Moves per player name since the last updates line; cleared by Updates and on every frame in
    // which the newest state is not the match level.
    std::map<std::string, int> counted;
    // The peers the snapshots came from (counted or not).
    std::set<int> senders;
    // Now() when the current counting window began; Updates reports now minus this as the window's
    // length in milliseconds.
    long long since = 0;
};

// Everything one test run holds between StartTestRun and EndTestRun; the process has one, reached
// through Current.
struct Run {
    std::optional<ScriptedInput::Runner> runner;
    std::FILE* trace = nullptr;
    std::FILE* netLog = nullptr;
    // Now() of the last players line; it starts at 0, so the first match frame writes one at once.
    long long lastPlayers = 0;
    long long lastMeter = 0;
    Arrivals arrivals;
    // What was last written of each kind, so a line is written on a change only.
    std::string levels, role, games, texts, message, syncs;
};

// A function-local static built on first use; the helpers here and the lambdas handed to the
// runner and the network engine all reach this same Run.
Run& Current() {
    static Run run;
    return run;
}

// Milliseconds of the monotonic clock, which every process of the machine
// shares: the traces of programs run side by side can be laid together.
long long Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Without a trace file nothing is written, so callers report without checking first; the text is
// expected to be one line already (see OneLine).
void Write(const std::string& kind, const std::string& text) {
    Run& run = Current();
    if (run.trace == nullptr) return;
    std::fprintf(run.trace, "%lld %s %s\n", Now(), kind.c_str(), text.c_str());
}

// Writes the line when its text differs from what was last written of its kind.
void OnChange(std::string& last, const std::string& kind, const std::string& text) {
    // A repeated text writes nothing; because each kind's last text starts empty, an empty text is
    // written only after a non-empty one.
    if (text == last) return;
    last = text;
    Write(kind, text);
}

// Walks the state list from its end, so the last-added state that is not deleted and has a level
// wins; null when no state qualifies.
State* Newest() {
    for (auto it = State::_list.rbegin(); it != State::_list.rend(); ++it)
        if (!(*it)->Deleted() && (*it)->GetLevel() != nullptr) return *it;
    return nullptr;
}

// Fits a value into one trace line: newlines and carriage returns would split the line, and '|'
// separates games and texts, so each becomes a space; trailing spaces are then dropped, which
// turns an all-blank text into an empty one.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '|') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The first matching case wins: hosting is tested before serving, and a client whose id is below
// 255 is reported as client, any other client as connecting.
std::string Role() {
    Networking::NetEngine& net = NetworkingEngine;
    std::string role = net.IsHosting()                       ? "hosting"
                       : net.IsServer()                      ? "serving"
                       : net.IsClient() && net.NetID() < 255 ? "client"
                       : net.IsClient()                      ? "connecting"
                       : net.IsSearching()                   ? "searching"
                                                             : "alone";
    return role + " id=" + std::to_string(int(net.NetID())) + " clients=" + std::to_string(int(net.NumClients()));
}

std::string Games(State* state) {
    // Only the Lobby level yields a list; any other level, or no state, gives an empty string.
    if (state == nullptr || state->GetLevelName() != "Lobby") return "";
    Entity* list = state->GetLevel()->GetMyObject("ServerMenu");
    auto* v = ObjectData::ServerMenu::Find(list);
    if (v == nullptr) return "";
    std::string games;
    // Entries are joined by '|' with nothing before the first, e.g. two games give "A|B".
    for (const std::string& line : v->stencilNames) games += (games.empty() ? "" : "|") + OneLine(line);
    return games;
}

// The level name followed by " TEXT |" for each live Text object, in the state's object order: two
// texts Host and Join give "Lobby Host | Join |".
std::string Texts(State* state) {
    if (state == nullptr) return "";
    std::string texts = state->GetLevelName();
    for (Object* object : state->Objects()) {
        if (object == nullptr || object->_Deleted()) continue;
        ObjectData::Text::Variables* t = ObjectData::Text::Find(object);
        // Blank texts are skipped, so objects that show nothing do not change the line.
        if (t == nullptr || OneLine(t->text).empty()) continue;
        texts += " " + OneLine(t->text) + " |";
    }
    return texts;
}

std::string Message(State* state) {
    if (state == nullptr) return "";
    Entity* line = state->GetLevel()->GetMyObject("NetError");
    // The NetError object's textObj variable points at the Text object holding the message; each
    // step falls back to null when something is missing, and the line is then the level name and a
    // space.
    Object** text = line != nullptr ? FindVariable<Object*>(line, enum_textObj) : nullptr;
    ObjectData::Text::Variables* t = text != nullptr ? ObjectData::Text::Find(*text) : nullptr;
    return state->GetLevelName() + " " + (t != nullptr ? OneLine(t->text) : std::string());
}

std::string Players(State* state) {
    if (state == nullptr) return "";
    std::string players = state->GetLevelName();
    char at[96];
    // Tries all 16 player object names and writes each one that is a player as " NAME=X,Y,SCORE"
    // with two decimals; snprintf keeps each entry within the 96-byte buffer.
    for (unsigned int i = 0; i < 16; ++i) {
        const std::string name = Networking::PlayerObjectName(i);
        Entity* player = state->GetLevel()->GetMyObject(name.c_str());
        if (!ObjectData::Player::IsPlayer(player)) continue;
        const ObjectData::Player::Variables& p = ObjectData::Player::Vars(player);
        std::snprintf(at, sizeof at, " %s=%.2f,%.2f,%d", name.c_str(), static_cast<double>(p.position.x),
                      static_cast<double>(p.position.y), static_cast<int>(p.score));
        players += at;
    }
    return players;
}

// A received snapshot as it is carried out: counted when it moves a remote
// player of the current level (a newer snapshot, another place).
void CountArrival(const Networking::NetMessage::MSG_UpdatePlayer& update) {
    Arrivals& a = Current().arrivals;
    // Each snapshot records its sender, even one that is then ignored, so from= lists every peer
    // heard in the window.
    a.senders.insert(int(update.sender));
    const std::string& name = update.name.value;
    if (name == NetworkingEngine.GetPlayerName()) return;
    State* state = State::_currentState;
    Entity* player =
        state != nullptr && state->GetLevel() != nullptr ? state->GetLevel()->GetMyObject(name.c_str()) : nullptr;
    if (!ObjectData::Player::IsPlayer(player)) return;
    // operator[] makes an empty entry (any false) for a name seen for the first time.
    Arrivals::Last& last = a.last[name];
    const auto number = static_cast<std::uint16_t>(update.snapshot.value);
    // Snapshot numbers are compared by their signed 16-bit difference, so they may wrap: after
    // 65530, number 5 gives 5-65530, which is 11 as int16, so it is newer; after 10, number 8
    // gives -2 and is dropped. Number 0 is always taken.
    const bool newer = !last.any || number == 0 || static_cast<std::int16_t>(number - last.snapshot) > 0;
    const float x = update.position.value.x, y = update.position.value.y;
    // Any change of x or y is a move; a player's first snapshot counts as one too.
    const bool moved = !last.any || std::fabs(x - last.x) > 0.0f || std::fabs(y - last.y) > 0.0f;
    // An older or equal snapshot changes neither the stored place nor the count.
    if (!newer) return;
    // A newer snapshot at the same place is stored but not counted, so a player standing still
    // shows 0 in updates.
    last = Arrivals::Last{number, x, y, true};
    if (moved) ++a.counted[name];
}

// The remote players of the level with how often each was moved by the
// network since the last line, and the milliseconds that covers.
std::string Updates(State* state, long long now) {
    // TraceFrame calls this only with the newest state, and only when that state's level is
    // Multiplayer.
    Arrivals& a = Current().arrivals;
    std::string line = state->GetLevelName() + " " + std::to_string(now - a.since);
    const std::string own = NetworkingEngine.GetPlayerName();
    for (unsigned int i = 0; i < 16; ++i) {
        const std::string name = Networking::PlayerObjectName(i);
        if (name == own || !ObjectData::Player::IsPlayer(state->GetLevel()->GetMyObject(name.c_str()))) continue;
        // Only live remote players are listed; one never moved in the window shows =0, since
        // operator[] makes its entry.
        line += " " + name + "=" + std::to_string(a.counted[name]);
    }
    std::string from;
    for (int id : a.senders) from += (from.empty() ? "" : ",") + std::to_string(id);
    line += " from=" + from;
    // Starts the next window: the counts and the senders are cleared, while each player's last
    // snapshot stays for the newer test.
    a.counted.clear();
    a.senders.clear();
    a.since = now;
    return line;
}

std::string Meter() {
    Networking::NetEngine& net = NetworkingEngine;
    return "sent=" + std::to_string(net.GetBPS()) + " flow=" + std::to_string(net.SendLimit()) +
           " budget=" + std::to_string(net.SendBudget());
}

std::string Syncs() {
    std::string syncs;
    // Each sync point as " NAME(N)", with N the size of its arrived list.
    for (const Networking::SyncEvent& e : NetworkingEngine.GetSyncEvents())
        syncs += " " + e.name + "(" + std::to_string(e.arrived.size()) + ")";
    return syncs;
}

// The frame argument is unused; the runner passes its own value and the takeInput hook passes 0.
void TraceFrame(int) {
    Run& run = Current();
    if (run.trace == nullptr) return;
    std::string levels;
    for (State* state : State::_list)
        if (!state->Deleted() && state->GetLevel() != nullptr)
            levels += (levels.empty() ? "" : " ") + state->GetLevelName();
    OnChange(run.levels, "level", levels);
    OnChange(run.role, "net", Role());
    State* newest = Newest();
    OnChange(run.games, "games", Games(newest));
    OnChange(run.texts, "texts", Texts(newest));
    OnChange(run.message, "message", Message(newest));
    OnChange(run.syncs, "syncs", Syncs());
    const long long now = Now();
    const bool inMatch = newest != nullptr && newest->GetLevelName() == "Multiplayer";
    // Players lines come only in the Multiplayer level, at most one per 250 ms, and are written
    // each time rather than on a change.
    if (inMatch && now - run.lastPlayers >= 250) {
        run.lastPlayers = now;
        Write("players", Players(newest));
    }
    // Outside a match the counting window restarts every frame, so no updates line is written
    // there, and the first one after entering covers only match time.
    if (!inMatch) {
        run.arrivals.counted.clear();
        run.arrivals.senders.clear();
        run.arrivals.since = now;
    } else if (now - run.arrivals.since >= 1000) {
        Write("updates", Updates(newest, now));
    }
    // The meter is written only while the engine is a server or a client, at most once per 1000
    // ms.
    if ((NetworkingEngine.IsServer() || NetworkingEngine.IsClient()) && now - run.lastMeter >= 1000) {
        run.lastMeter = now;
        Write("meter", Meter());
    }
}

std::FILE* OpenLineFile(const std::string& path, std::string& error) {
    // Mode "w" truncates a file left by an earlier run; on failure the error names the path and
    // strerror's reason.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    }
    // Line buffering flushes at each newline, so another process reading the file sees whole lines
    // as they are written.
    std::setvbuf(file, nullptr, _IOLBF, 0);
    return file;
}

bool Number(const char* text, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // Only a whole decimal number from 1 to 100000 with nothing after it passes: "30" is accepted,
    // while "30x", "", "0" and "100001" fail and leave value as it was.
    if (end == text || *end != '\0' || n < 1 || n > 100000) return false;
    value = static_cast<int>(n);
    return true;
}

}  // namespace

bool ReadTestRunOption(int argc, const char* const* argv, int& i, TestRunOptions& options, std::string& error) {
    const std::string option = argv[i];
    std::string* path = option == "--script"    ? &options.script
                        : option == "--trace"   ? &options.trace
                        : option == "--net-log" ? &options.netLog
                                                : nullptr;
    int* number = option == "--window-height" ? &options.windowHeight
                  : option == "--draw-rate"   ? &options.drawRate
                                              : nullptr;
    // True whenever argv[i] is one of the five options, even when error is then set, so the caller
    // knows the option was consumed and must check error.
    if (path == nullptr && number == nullptr) return false;
    // A missing or empty value sets the error without moving i.
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = option + " needs a value";
        return true;
    }
    const char* value = argv[++i];
    // Paths are taken as given; a bad number leaves its option unchanged.
    if (path != nullptr) {
        *path = value;
    } else if (!Number(value, *number)) {
        error = option + " needs a whole number from 1 to 100000, not \"" + value + "\"";
    }
    return true;
}

const char* TestRunUsage() {
    return "  --script FILE          for test runs: input from a script file that may grow\n"
           "                         while the program runs\n"
           "  --trace FILE           for test runs: a report of the run (levels, the link,\n"
           "                         lists, texts, players)\n"
           "  --net-log FILE         for test runs: the network engine's debug lines\n"
           "  --window-height N      for test runs: windows at most N pixels high\n"
           "  --draw-rate N          for test runs: windows drawn N times a second\n";
}

bool StartTestRun(const TestRunOptions& options, std::string& error) {
    Run& run = Current();
    // An option that is empty or 0 is skipped. A file that cannot be opened returns false before
    // the window and draw limits are applied.
    if (!options.trace.empty() && (run.trace = OpenLineFile(options.trace, error)) == nullptr) return false;
    if (!options.netLog.empty()) {
        if ((run.netLog = OpenLineFile(options.netLog, error)) == nullptr) return false;
        NetworkingEngine.SetDebug(true);
        NetworkingEngine.SetDebugLog(run.netLog);
    }
    if (options.windowHeight > 0) CapWindowHeight(options.windowHeight);
    if (options.drawRate > 0) GraphicsEngine::SetDrawRate(options.drawRate);
    // The observer writes trace lines, so it is installed only with a trace; snapshots go to
    // CountArrival, every other message becomes an exec line.
    if (run.trace != nullptr) {
        NetworkingEngine.SetMessageObserver([](const Networking::BaseNetMessage& message) {
            if (message.typeId == Networking::NetMessage::MSG_UpdatePlayer::MSG_ID) {
                // Many a second: counted, and reported once a second.
                CountArrival(static_cast<const Networking::NetMessage::MSG_UpdatePlayer&>(message));
                return;
            }
            Write("exec", std::string(Networking::MessageName(message.typeId)) + " from " +
                              std::to_string(int(message.sender)));
        });
    }
    if (!options.script.empty()) {
        // With a script, the runner drives the frames and calls TraceFrame and the step writer.
        run.runner.emplace(ScriptedInput::Runner::Follow{options.script});
        run.runner->EachFrame(&TraceFrame);
        run.runner->EachStep([](const ScriptedInput::Step& s) {
            Write("step", std::to_string(s.line) + " " + ScriptedInput::StepText(s));
        });
        run.runner->Install();
    } else if (run.trace != nullptr) {
        // Without a script, a trace alone still gets TraceFrame: it runs just before the input
        // engine's GameUpdate in each frame's input step.
        Game::hooks.takeInput = [] {
            TraceFrame(0);
            inputEngine.GameUpdate();
        };
    }
    return true;
}

std::string EndTestRun() {
    Run& run = Current();
    // The script's failure is read first, written as the end line (or ok), and returned.
    std::string failure = run.runner ? run.runner->Failure() : std::string();
    Write("end", failure.empty() ? "ok" : failure);
    // The engine is unhooked before the files close, so it no longer holds the log or writes
    // through the observer once they are closed.
    NetworkingEngine.SetMessageObserver(nullptr);
    NetworkingEngine.SetDebugLog(nullptr);
    // Both pointers are set to null, so any later Write writes nothing and a second EndTestRun
    // closes nothing.
    for (std::FILE** file : {&run.trace, &run.netLog}) {
        if (*file != nullptr) std::fclose(*file);
        *file = nullptr;
    }
    return failure;
}
