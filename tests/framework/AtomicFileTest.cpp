// The one writer of saved files: whole or not at all, nothing left behind;
// a batch of files flushed to the disk once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t EntriesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(AtomicFileTest, WritesAndReplacesWholeFilesLeavingNoTemporary) {
    TempFolder folder;
    const std::string path = folder / "level.lvl";
    ASSERT_TRUE(WriteFileReplacing(path, "first", 5));
    EXPECT_EQ(Read(path), "first");
    ASSERT_TRUE(WriteFileReplacing(path, "second text", 11));
    EXPECT_EQ(Read(path), "second text");
    ASSERT_TRUE(WriteFileReplacing(path, "", 0));
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(AtomicFileTest, FailuresKeepTheOldFileAndRemoveTheTemporary) {
    TempFolder folder;
    const std::string path = folder / "save.txt";
    ASSERT_TRUE(WriteFileReplacing(path, "kept", 4));

    // The disk is full: the write fails part-way.
    {
        FileSizeLimit full(2);
        EXPECT_FALSE(WriteFileReplacing(path, "lost text", 9));
    }
    EXPECT_EQ(Read(path), "kept");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);

    // No such folder, no name, and a folder in the file's place.
    EXPECT_FALSE(WriteFileReplacing(folder / "missing/save.txt", "x", 1));
    EXPECT_FALSE(WriteFileReplacing("", "x", 1));
    std::filesystem::create_directory(folder / "taken");
    std::ofstream(folder / "taken/inside") << "x";
    EXPECT_FALSE(WriteFileReplacing(folder / "taken", "x", 1));
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

}  // namespace

namespace {

// Counts the writer's flushes, and fails them on request.
struct FlushCount {
    static inline int fsyncs = 0, syncfss = 0;
    static inline bool fail = false;
    static int Fsync(int fd) {
        ++fsyncs;
        return fail ? (errno = EIO, -1) : ::fsync(fd);
    }
    static int Syncfs(int fd) {
        ++syncfss;
        return fail ? (errno = EIO, -1) : ::syncfs(fd);
    }
    FlushCount() {
        fsyncs = syncfss = 0;
        fail = false;
        AtomicFileFlushCalls() = DiskFlushCalls{&Fsync, &Syncfs};
    }
    ~FlushCount() { ResetAtomicFileFlushCalls(); }
};

}  // namespace

// A batch of many files is flushed to the disk once (and each folder once),
// not once a file; each file is still replaced whole.
TEST(AtomicFileTest, ABatchOfManyFilesIsFlushedOnceAndEveryFileReplacedWhole) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "a");
    std::filesystem::create_directories(folder / "b");
    ASSERT_TRUE(WriteFileReplacing(folder / "a/0.txt", "old", 3));
    FlushCount count;
    FileBatch batch;
    for (int i = 0; i < 40; ++i) {
        const std::string text = "file " + std::to_string(i);
        ASSERT_TRUE(
            batch.Add(folder / ((i % 2 == 0 ? "a/" : "b/") + std::to_string(i) + ".txt"), text.data(), text.size()));
    }
    EXPECT_EQ(Read(folder / "a/0.txt"), "old") << "nothing is replaced before the commit";
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(count.syncfss, 1) << "one flush of the file system for the batch";
    EXPECT_EQ(count.fsyncs, 2) << "and one of each of its two folders";
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Read(folder / ((i % 2 == 0 ? "a/" : "b/") + std::to_string(i) + ".txt")),
                  "file " + std::to_string(i));
    EXPECT_EQ(EntriesIn(folder / "a"), 20u) << "no temporary left";
    EXPECT_EQ(EntriesIn(folder / "b"), 20u);

    // A few files flush each one: a flush of the whole file system would
    // also wait for what others have written to it.
    FlushCount few;
    FileBatch small;
    ASSERT_TRUE(small.Add(folder / "a/0.txt", "one", 3));
    ASSERT_TRUE(small.Add(folder / "b/1.txt", "two", 3));
    ASSERT_TRUE(small.Commit());
    EXPECT_EQ(few.syncfss, 0);
    EXPECT_EQ(few.fsyncs, 4);
}

// A flush that fails replaces nothing; a file that cannot be written keeps
// its old bytes while the others of the batch are replaced; a batch never
// committed leaves everything as it was.
TEST(AtomicFileTest, AFailedFlushReplacesNothingAndAnUnwrittenFileKeepsItsOldBytes) {
    TempFolder folder;
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(WriteFileReplacing(folder / std::to_string(i), "old", 3));
    {
        FlushCount failing;
        FlushCount::fail = true;
        FileBatch batch;
        for (int i = 0; i < 12; ++i) ASSERT_TRUE(batch.Add(folder / std::to_string(i), "new", 3));
        EXPECT_FALSE(batch.Commit());
        EXPECT_EQ(batch.Failed().size(), 12u);
    }
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Read(folder / std::to_string(i)), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 12u);

    {
        FileBatch batch;
        ASSERT_TRUE(batch.Add(folder / "0", "new", 3));
        EXPECT_FALSE(batch.Add(folder / "missing/1", "new", 3));
        ASSERT_TRUE(batch.Add(folder / "0", "newer", 5)) << "the last bytes given win";
        EXPECT_FALSE(batch.Commit());
        EXPECT_EQ(batch.Failed(), std::vector<std::string>{folder / "missing/1"});
    }
    EXPECT_EQ(Read(folder / "0"), "newer");
    {
        FileBatch dropped;
        ASSERT_TRUE(dropped.Add(folder / "2", "new", 3));
    }
    EXPECT_EQ(Read(folder / "2"), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 12u) << "no temporary left";
}
