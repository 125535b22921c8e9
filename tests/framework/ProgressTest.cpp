// Single play's progress file: what it keeps comes back the same; a file
// that is damaged, of another kind or not a plain file reads as nothing
// reached (never a wait, never a crash) and is left as it is until the next
// finish writes it whole; a finish keeps the best of every record.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/Progress.h"
#include "support/TempUserFolder.h"

namespace {

// Reads the whole file as raw bytes, or an empty string if it cannot be opened.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is flushed and closed at the end of the statement.
void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A record that differs from the defaults in every part. Each level entry is reached, finished,
// time, shards, fireflies and deaths. Level 1's time of 1 is the smallest allowed, since 0 is
// rejected. Level 12 holds kMaxValue, the largest. Level 2 is reached but not finished, with kNone
// in every record.
Progress::Record Sample() {
    Progress::Record r;
    r.showCounter = false;
    r.windowed = true;
    r.windowWidth = 640;
    r.windowHeight = 1000;
    r.levels[0] = {true, true, 2534, 3, 12, 0};
    r.levels[1] = {true, true, 1, 0, 0, 7};
    r.levels[2] = {true, false, Progress::kNone, Progress::kNone, Progress::kNone, Progress::kNone};
    r.levels[12] = {true, true, Progress::kMaxValue, 40, 99, 1};
    return r;
}

class ProgressTest : public ::testing::Test {
protected:
    // The member folder is built before SetUp runs, so this load reads from the fresh temporary
    // folder.
    void SetUp() override { Progress::Load(); }
    void TearDown() override {
        // Resets the hooks and the current record so nothing carries over into the next test.
        Progress::hooks = {};
        Progress::Current() = Progress::Record{};
    }
    std::string Path() const { return Progress::FilePath(); }
    TempUserFolder folder;
};

TEST_F(ProgressTest, WhatIsKeptComesBackTheSameThroughTheTextAndTheFile) {
    const Progress::Record sample = Sample();
    Progress::Record back;
    // A round trip through the text alone, before the file is involved.
    ASSERT_TRUE(Progress::FromText(Progress::ToText(sample), back));
    EXPECT_EQ(back, sample);

    Progress::Current() = sample;
    ASSERT_TRUE(Progress::Save());
    Progress::Current() = Progress::Record{};
    ASSERT_TRUE(Progress::Load());
    EXPECT_EQ(Progress::Current(), sample);
    // The file sits beside the save file, a readable text.
    EXPECT_EQ(Path(), folder.root + "/Progress.txt");
    EXPECT_NE(ReadAll(Path()).find("GrassLevel01 finished 2534 3 12 0\n"), std::string::npos);
    // An editor's line ends are taken too.
    std::string crlf;
    // Turns every LF in the text into CRLF to mimic a file saved by an editor.
    for (char c : Progress::ToText(sample)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(Progress::FromText(crlf, back));
    EXPECT_EQ(back, sample);
    // Nothing reached yet: the defaults.
    ASSERT_TRUE(Progress::FromText(Progress::ToText(Progress::Record{}), back));
    EXPECT_EQ(back, Progress::Record{});
    EXPECT_TRUE(back.showCounter);
    EXPECT_FALSE(back.windowed);
}

TEST_F(ProgressTest, DamagedOrForeignTextReadsAsNothingReached) {
    const std::string good = Progress::ToText(Sample());
    // The only header the reader accepts, used to build the damaged cases below.
    const std::string header = "Glimmerfall progress 1\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // Each case must be rejected. The cut-off case ends 24 characters after the start of
    // "GrassLevel01 finished 25", that is, in the middle of the time, with no newline.
    const Case cases[] = {
        {"empty", ""},
        {"the save file's words", "Ver3\n12 200 40\n10 15 20 1 5\nNoName\n1 1 1 1 1\n0.5 0.5\n"},
        {"another version", "Glimmerfall progress 2\nGrassLevel01 reached\n"},
        {"bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        {"cut off in a line", good.substr(0, good.find("GrassLevel01 finished 25") + 24)},
        {"an unknown level", header + "GrassLevel99 reached\n"},
        {"a level twice", header + "GrassLevel01 reached\nGrassLevel01 finished 10 1 1 1\n"},
        {"a word for a number", header + "GrassLevel01 finished ten 1 1 1\n"},
        {"a negative number", header + "GrassLevel01 finished 10 -1 1 1\n"},
        {"a number too large", header + "GrassLevel01 finished 10 1 1 9999999999\n"},
        {"a time of nothing", header + "GrassLevel01 finished 0 1 1 1\n"},
        {"a record missing", header + "GrassLevel01 finished 10 1 1\n"},
        {"a record too many", header + "GrassLevel01 finished 10 1 1 1 1\n"},
        {"records on a level only reached", header + "GrassLevel01 reached 10 1 1 1\n"},
        {"an unknown state", header + "GrassLevel01 won\n"},
        {"an unknown line", header + "moon full\n"},
        {"a choice of another kind", header + "counter sometimes\n"},
        {"a choice twice", header + "window windowed\nwindow full\n"},
        {"a window size twice", header + "window-size 800 600\nwindow-size 800 600\n"},
        {"a window size of one side", header + "window-size 800\n"},
        {"a window of no width", header + "window-size 0 600\n"},
        {"a window too large", header + "window-size 800 40000\n"},
        {"a level line in the header's place", "GrassLevel01 reached\n" + header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record starts as the sample, so the check below shows that a failed read resets it
        // instead of leaving it or half-filling it.
        Progress::Record out = Sample();
        EXPECT_FALSE(Progress::FromText(c.text, out));
        EXPECT_EQ(out, Progress::Record{}) << "nothing reached, the choices at their defaults";
    }
}

TEST_F(ProgressTest, AFileThatCannotBeReadAsProgressGivesNothingReachedAndStaysUntilTheNextFinish) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}},
        {"damaged", [](const std::string& path) { WriteAll(path, "Glimmerfall progress 1\nGrassLevel01 won\n"); }},
        {"larger than a progress file can be",
         [](const std::string& path) {
             // kMaxFileBytes of padding after the header goes past the limit, even though the
             // first line is valid.
             WriteAll(path, "Glimmerfall progress 1\n" + std::string(Progress::kMaxFileBytes, '#') + "\n");
         }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        // A pipe with no writer: opening it for reading must not wait.
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Path());
        c.make(Path());
        // symlink_status, so the check does not follow the path and still works for a pipe or a
        // folder.
        const bool existed = std::filesystem::exists(std::filesystem::symlink_status(Path()));
        // Keeps a regular file's bytes so the check below can show the load did not change them.
        const std::string before = std::filesystem::is_regular_file(Path()) ? ReadAll(Path()) : "";
        Progress::Current() = Sample();
        EXPECT_FALSE(Progress::Load());
        EXPECT_EQ(Progress::Current(), Progress::Record{});
        // With nothing reached only the first level can be played, and Continue leads to it.
        EXPECT_FALSE(Progress::Reachable(Progress::Current(), 1));
        EXPECT_EQ(Progress::ContinueLevel(Progress::Current()), 0);
        // Reading left it alone.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(Path())), existed);
        if (std::filesystem::is_regular_file(Path())) {
            EXPECT_EQ(ReadAll(Path()), before);
        }
        // Only a regular file or a missing one is rewritten. A folder or a pipe stays in place,
        // and the test does not finish a level over it.
        if (std::filesystem::is_regular_file(Path()) || !existed) {
            // The next finish writes it whole.
            Progress::Finish(0, {600, 1, 2, 3, 4, 0});
            Progress::Record back;
            ASSERT_TRUE(Progress::FromText(ReadAll(Path()), back));
            EXPECT_TRUE(back.levels[0].finished);
            EXPECT_TRUE(back.levels[1].reached);
        }
    }
    // Removes a folder or pipe that the last case may have left.
    std::filesystem::remove_all(Path());
}

TEST_F(ProgressTest, AFinishKeepsTheBestOfEveryRecordAndSaysWhichFell) {
    using Progress::Finish;
    // The first finish on level 4 marks level 5 as reached but leaves level 3 unreached, so only
    // levels up to 5 can be played.
    const Progress::NewBests first = Finish(4, {3000, 2, 5, 10, 12, 3});
    EXPECT_FALSE(first.Any()) << "a first finish has nothing to beat";
    // A reference into the current record, so each Finish below shows up in it.
    const Progress::LevelRecord& r = Progress::Current().levels[4];
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(Progress::Current().levels[5].reached) << "the next level is reached";
    EXPECT_FALSE(Progress::Current().levels[3].reached) << "levels before are not";
    EXPECT_TRUE(Progress::Reachable(Progress::Current(), 5));
    EXPECT_FALSE(Progress::Reachable(Progress::Current(), 6));

    struct Case {
        Progress::Run run;
        bool time, shards, fireflies, deaths;
        Progress::LevelRecord after;
    };
    // Each case gives a run, which new bests it must report, and the record that must result. The
    // best time and deaths are the lowest, and the best shards and fireflies are the highest. The
    // run's second and fourth numbers are the ones kept.
    const Case cases[] = {
        // Slower, fewer, more deaths: nothing falls and nothing is lost.
        {{3500, 1, 5, 9, 12, 4}, false, false, false, false, {true, true, 3000, 2, 10, 3}},
        // Equal is no new best.
        {{3000, 2, 5, 10, 12, 3}, false, false, false, false, {true, true, 3000, 2, 10, 3}},
        // Faster only.
        {{2900, 2, 5, 10, 12, 3}, true, false, false, false, {true, true, 2900, 2, 10, 3}},
        // Every record at once.
        {{2800, 5, 5, 12, 12, 0}, true, true, true, true, {true, true, 2800, 5, 12, 0}},
    };
    for (const Case& c : cases) {
        const Progress::NewBests b = Finish(4, c.run);
        EXPECT_EQ(b.time, c.time);
        EXPECT_EQ(b.shards, c.shards);
        EXPECT_EQ(b.fireflies, c.fireflies);
        EXPECT_EQ(b.deaths, c.deaths);
        EXPECT_EQ(r, c.after);
    }
    // Every finish was written.
    Progress::Record back;
    // Every Finish also saves, so the file must match the current record.
    ASSERT_TRUE(Progress::FromText(ReadAll(Path()), back));
    EXPECT_EQ(back, Progress::Current());

    // Continue plays the first level not finished: the first, since only the
    // fifth is; with all of them finished, the first again.
    EXPECT_EQ(Progress::ContinueLevel(Progress::Current()), 0);
    // Finishes every level, after which Continue goes back to level 0. Un-finishing level 7 makes
    // it the one Continue leads to.
    for (int i = 0; i < Progress::kLevels; ++i) Finish(i, {100, 0, 0, 0, 0, 0});
    EXPECT_EQ(Progress::ContinueLevel(Progress::Current()), 0);
    Progress::Current().levels[7].finished = false;
    EXPECT_EQ(Progress::ContinueLevel(Progress::Current()), 7);
}

TEST_F(ProgressTest, TheWindowChoiceIsWrittenOnlyWhenItChanges) {
    static bool windowed = false;
    // The hook reports the window state through a static flag the test switches.
    Progress::hooks.windowedNow = [] { return windowed; };
    Progress::KeepWindowChoice();
    // The default choice matches what is kept, so no file is written at all.
    EXPECT_FALSE(std::filesystem::exists(Path())) << "the default choice needs no file";
    windowed = true;
    Progress::KeepWindowChoice();
    Progress::Record back;
    ASSERT_TRUE(Progress::FromText(ReadAll(Path()), back));
    EXPECT_TRUE(back.windowed);
    EXPECT_TRUE(Progress::Current().windowed);
    windowed = false;
    // A change back to the default must also be written.
    Progress::KeepWindowChoice();
    ASSERT_TRUE(Progress::FromText(ReadAll(Path()), back));
    EXPECT_FALSE(back.windowed);
}

// The size the player gave the main window is kept with the choice, and a
// file from before sizes were kept still reads (no size: the program's own).
TEST_F(ProgressTest, TheWindowSizeThePlayerGaveIsKeptWithTheChoice) {
    static bool sized = false;
    Progress::hooks.windowedNow = [] { return true; };
    // The size hook returns false while no size has been given. Once sized, it fills in 700×1240.
    Progress::hooks.windowSizeNow = [](std::int32_t& width, std::int32_t& height) {
        if (!sized) return false;
        width = 700;
        height = 1240;
        return true;
    };
    Progress::KeepWindowChoice();
    Progress::Record back;
    ASSERT_TRUE(Progress::FromText(ReadAll(Path()), back));
    // Without a size the file has no window-size line, and the width reads back as 0.
    EXPECT_EQ(back.windowWidth, 0) << "no size was given";
    EXPECT_EQ(ReadAll(Path()).find("window-size"), std::string::npos);
    sized = true;
    Progress::KeepWindowChoice();
    ASSERT_TRUE(Progress::FromText(ReadAll(Path()), back));
    EXPECT_EQ(back.windowWidth, 700);
    EXPECT_EQ(back.windowHeight, 1240);
    EXPECT_NE(ReadAll(Path()).find("\nwindow-size 700 1240\n"), std::string::npos);
    // A later run that leaves the size alone keeps the one kept.
    sized = false;
    Progress::KeepWindowChoice();
    ASSERT_TRUE(Progress::FromText(ReadAll(Path()), back));
    EXPECT_EQ(back.windowWidth, 700);

    // A file from before sizes were kept, with no window-size line, still reads, with both sizes
    // at 0.
    ASSERT_TRUE(Progress::FromText("Glimmerfall progress 1\ncounter shown\nwindow windowed\n", back));
    EXPECT_TRUE(back.windowed);
    EXPECT_EQ(back.windowWidth, 0);
    EXPECT_EQ(back.windowHeight, 0);
}

}  // namespace
