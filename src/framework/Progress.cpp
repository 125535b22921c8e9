/*
 * Keeps the player's progress and window choices in one process-wide record, read lazily from a
 * text file in the user data folder and written back whole. Current() runs Load the first time it
 * is called. Finish and KeepWindowChoice change that record and then call Save, which turns it
 * into text with ToText and writes it through WriteFileReplacing. FromText reads strictly: the
 * header must come first and each key may appear at most once. Any unknown or malformed line
 * rejects the whole text and yields a fresh record.
 */
#include "framework/Progress.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "framework/AtomicFile.h"
#include "framework/BuiltInLevels.h"
#include "framework/Globals.h"
#include "framework/PlayerNotice.h"
#include "framework/UserFile.h"

namespace Progress {

namespace {

// FromText requires the first line to equal this exactly, so any other header makes a file read as
// fresh progress.
constexpr char kHeader[] = "Glimmerfall progress 1";

// A count written as plain digits, 0 to kMaxValue.
bool ReadCount(const std::string& word, std::int32_t& value) {
    // Nine digits at most keeps v below 1,000,000,000, so v * 10 never overflows before the
    // kMaxValue check. No sign is accepted, so "-1" is rejected, and so is "100000001" because it
    // is above kMaxValue.
    if (word.empty() || word.size() > 9) return false;
    std::int32_t v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > kMaxValue) return false;
    value = v;
    return true;
}

// A window's side: 1 to kMaxWindowSide.
bool ReadSide(const std::string& word, std::int32_t& value) {
    std::int32_t v = 0;
    // Zero is rejected here, which is why ToText writes the size line only when both sides are
    // positive.
    if (!ReadCount(word, v) || v < 1 || v > kMaxWindowSide) return false;
    value = v;
    return true;
}

// Gives the name's position in BuiltInLevelNames, looking no further than kLevels entries, or -1
// for an unknown name; FromText treats -1 as damage.
int LevelIndex(const std::string& name) {
    for (std::size_t i = 0; i < BuiltInLevelNames.size() && i < static_cast<std::size_t>(kLevels); ++i)
        if (name == BuiltInLevelNames[i]) return static_cast<int>(i);
    return -1;
}

// Clamping to the range ReadCount accepts means ToText never writes a number that reads back as
// damage; kNone (-1), for example, is written as 0.
std::int32_t Kept(std::int32_t value) { return std::clamp(value, 0, kMaxValue); }

// The lines of text, each without its line break (and a carriage return
// before it, as an editor may leave one).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Splits on any whitespace, so tabs and runs of spaces separate words alike.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// One level's line into record; false when it is not one.
bool ReadLevelLine(const std::vector<std::string>& words, LevelRecord& record) {
    // A "reached" line sets only reached; the counts keep whatever the record already held, which
    // is kNone for the fresh record FromText fills.
    if (words.size() == 2 && words[1] == "reached") {
        record.reached = true;
        return true;
    }
    if (words.size() != 6 || words[1] != "finished") return false;
    // The line is built in a copy and assigned only after all four counts parse.
    LevelRecord r;
    r.reached = r.finished = true;
    // A finished level needs a time of at least one frame, the same floor that Finish and ToText
    // apply when writing.
    if (!ReadCount(words[2], r.bestFrames) || !ReadCount(words[3], r.mostShards) ||
        !ReadCount(words[4], r.mostFireflies) || !ReadCount(words[5], r.fewestDeaths) || r.bestFrames < 1)
        return false;
    record = r;
    return true;
}

// The one record the program uses; loaded is set as soon as a read is tried, so a failed read is
// not retried by Current().
Record current;
bool loaded = false;

}  // namespace

// Both function pointers stay null until the program fills them at start-up; KeepWindowChoice
// checks for that.
constinit Hooks hooks;

// Levels are written in built-in order. A level never reached gets no line and reads back with the
// fresh defaults.
std::string ToText(const Record& record) {
    std::string text = std::string(kHeader) + "\n";
    text += "# A level's line: reached, or finished with its best time (in 60ths of a second),\n";
    text += "# the most moon shards, the most fireflies and the fewest deaths of its runs.\n";
    text += std::string("counter ") + (record.showCounter ? "shown" : "hidden") + "\n";
    text += std::string("window ") + (record.windowed ? "windowed" : "full") + "\n";
    if (record.windowWidth > 0 && record.windowHeight > 0)
        text += "window-size " + std::to_string(record.windowWidth) + " " + std::to_string(record.windowHeight) + "\n";
    for (int i = 0; i < kLevels; ++i) {
        const LevelRecord& r = record.levels[static_cast<std::size_t>(i)];
        const std::string name = BuiltInLevelNames[static_cast<std::size_t>(i)];
        if (r.finished) {
            // std::max makes a finished level whose time is still kNone write 1 instead of a value
            // FromText would reject.
            text += name + " finished " + std::to_string(Kept(std::max(r.bestFrames, 1))) + " " +
                    std::to_string(Kept(r.mostShards)) + " " + std::to_string(Kept(r.mostFireflies)) + " " +
                    std::to_string(Kept(r.fewestDeaths)) + "\n";
        } else if (r.reached) {
            text += name + " reached\n";
        }
    }
    return text;
}

bool FromText(const std::string& text, Record& out) {
    Record record;
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty() || lines.front() != kHeader) {
        out = Record{};
        return false;
    }
    bool counterSeen = false, windowSeen = false, sizeSeen = false;
    // One flag per level, so a second line for the same level is rejected as damage.
    std::array<bool, kLevels> levelSeen{};
    bool ok = true;
    // ok is part of the loop condition, so reading stops at the first bad line.
    for (std::size_t n = 1; n < lines.size() && ok; ++n) {
        const std::string& line = lines[n];
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (words[0] == "counter") {
            // A repeated counter line fails even when it repeats the same value.
            ok = !counterSeen && words.size() == 2 && (words[1] == "shown" || words[1] == "hidden");
            counterSeen = true;
            if (ok) record.showCounter = words[1] == "shown";
        } else if (words[0] == "window") {
            ok = !windowSeen && words.size() == 2 && (words[1] == "full" || words[1] == "windowed");
            windowSeen = true;
            if (ok) record.windowed = words[1] == "windowed";
        } else if (words[0] == "window-size") {
            ok = !sizeSeen && words.size() == 3 && ReadSide(words[1], record.windowWidth) &&
                 ReadSide(words[2], record.windowHeight);
            sizeSeen = true;
        } else {
            const int index = LevelIndex(words[0]);
            ok = index >= 0 && !levelSeen[static_cast<std::size_t>(index)] &&
                 ReadLevelLine(words, record.levels[static_cast<std::size_t>(index)]);
            if (index >= 0) levelSeen[static_cast<std::size_t>(index)] = true;
        }
    }
    // On failure the caller gets a fresh record, never a partly read one.
    out = ok ? record : Record{};
    return ok;
}

std::string FilePath() { return std::string(Globals.userDataFolder) + "/Progress.txt"; }

Record& Current() {
    if (!loaded) Load();
    return current;
}

// loaded is set before reading, so Current() will not load again even when this read fails.
bool Load() {
    loaded = true;
    std::string text;
    if (Globals.userDataFolder[0] == '\0' || !ReadUserFile(FilePath(), kMaxFileBytes, text)) {
        current = Record{};
        return false;
    }
    return FromText(text, current);
}

bool Save() {
    if (Globals.userDataFolder[0] == '\0') return false;
    // Going through Current() means a save made before any load first reads the file.
    const std::string text = ToText(Current());
    std::string why;
    if (WriteFileReplacing(FilePath(), text.data(), text.size(), &why)) return true;
    // The old file stands as it was; the player is told.
    PlayerNotice::Post("Your progress could not be saved: " + why);
    return false;
}

bool Reachable(const Record& record, int index) {
    // Out-of-range indices are never reachable; index 0 is always reachable, even in a fresh
    // record.
    if (index < 0 || index >= kLevels) return false;
    return index == 0 || record.levels[static_cast<std::size_t>(index)].reached;
}

int ContinueLevel(const Record& record) {
    // For example, with levels 0 and 1 finished and level 2 not, the answer is 2.
    for (int i = 0; i < kLevels; ++i)
        if (!record.levels[static_cast<std::size_t>(i)].finished) return i;
    return 0;
}

NewBests Finish(int index, const Run& run) {
    NewBests beaten;
    if (index < 0 || index >= kLevels) return beaten;
    Record& record = Current();
    LevelRecord& r = record.levels[static_cast<std::size_t>(index)];
    // Frames are clamped to at least 1 so the stored time passes FromText's rule.
    const std::int32_t frames = std::clamp(run.frames, 1, kMaxValue);
    const std::int32_t shards = Kept(run.shards), fireflies = Kept(run.fireflies), deaths = Kept(run.deaths);
    // On a repeat finish, each count is first compared with the kept record and then merged in. On
    // a first finish the run becomes the record and NewBests stays all false.
    if (r.finished) {
        // Comparisons are strict, so equalling a record does not count as beating it.
        beaten.time = frames < r.bestFrames;
        beaten.shards = shards > r.mostShards;
        beaten.fireflies = fireflies > r.mostFireflies;
        beaten.deaths = deaths < r.fewestDeaths;
        r.bestFrames = std::min(r.bestFrames, frames);
        r.mostShards = std::max(r.mostShards, shards);
        r.mostFireflies = std::max(r.mostFireflies, fireflies);
        r.fewestDeaths = std::min(r.fewestDeaths, deaths);
    } else {
        r.bestFrames = frames;
        r.mostShards = shards;
        r.mostFireflies = fireflies;
        r.fewestDeaths = deaths;
    }
    r.reached = r.finished = true;
    // Finishing the last level has no next level to mark as reached.
    if (index + 1 < kLevels) record.levels[static_cast<std::size_t>(index) + 1].reached = true;
    // Save's answer is not passed on; a failed write is reported to the player inside Save.
    Save();
    return beaten;
}

void KeepWindowChoice() {
    // Without a windowedNow hook (as in tests) nothing is compared or written.
    if (hooks.windowedNow == nullptr) return;
    const bool windowed = hooks.windowedNow();
    Record& record = Current();
    std::int32_t width = record.windowWidth, height = record.windowHeight;
    // When the hook answers false (the window has the program's own size), the kept size stays as
    // it was.
    if (hooks.windowSizeNow != nullptr && hooks.windowSizeNow(width, height)) {
        width = std::clamp(width, 1, kMaxWindowSide);
        height = std::clamp(height, 1, kMaxWindowSide);
    } else {
        width = record.windowWidth;
        height = record.windowHeight;
    }
    // The file is written only when the mode or the size actually changed.
    if (record.windowed == windowed && record.windowWidth == width && record.windowHeight == height) return;
    record.windowed = windowed;
    record.windowWidth = width;
    record.windowHeight = height;
    Save();
}

}  // namespace Progress
