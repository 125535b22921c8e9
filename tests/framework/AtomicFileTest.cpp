// The one writer of saved files: whole or not at all, nothing left behind;
// a batch of files flushed to the disk once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A run killed between writing a temporary and replacing the file leaves the
// temporary behind; the next replacement of that file removes it, and only
// it: another running program's temporaries (this one's too) may still be
// written, and names of any other form or of other files are not the
// writer's to touch.
TEST(AtomicFileTest, AReplacementRemovesTheTemporariesOfRunsNoLongerAlive) {
    TempFolder folder;
    const std::string alive = std::to_string(::getppid()), own = std::to_string(::getpid());
    const struct {
        std::string name;
        bool kept;
    } cases[] = {
        {"save.txt.tmp2147483647-0", false},  // no process can have that id
        {"save.txt.tmp2147483647-12", false},  {"save.txt.tmp" + alive + "-3", true},
        {"save.txt.tmp" + own + "-999", true}, {"save.txt.tmpabc-1", true},
        {"save.txt.tmp2147483647-", true},     {"save.txt.tmp2147483647-0x", true},
        {"save.txt.tmp-2147483647-0", true},   {"save.txt.tmp99999999999999999999-0", true},
        {"other.txt.tmp2147483647-0", true},
    };
    for (const auto& c : cases) std::ofstream(folder / c.name) << "left";
    ASSERT_TRUE(WriteFileReplacing(folder / "save.txt", "new", 3));
    EXPECT_EQ(Read(folder / "save.txt"), "new");
    for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(folder / c.name), c.kept) << c.name;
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

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

mode_t Kind(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

}  // namespace

// What may stand at a save's name: a link a player made to keep saves
// elsewhere is followed and its file replaced whole where it lies, the link
// staying; anything that is not a regular file (a folder, a named pipe, a
// device, through a link or not) is left as it is, and the write fails
// saying why in words a player can read.
TEST(AtomicFileTest, LinksAreFollowedAndWhatIsNoRegularFileIsLeftAlone) {
    struct Case {
        const char* name;
        // Makes what stands at "save" in folder; the file the bytes must reach
        // (empty when the write must fail).
        std::function<std::string(const TempFolder&)> make;
        const char* why;  // what the failure says, in part
    };
    const Case cases[] = {
        {"a link to a file in another folder",
         [](const TempFolder& f) {
             std::filesystem::create_directory(f / "elsewhere");
             std::ofstream(f / "elsewhere/kept.sav") << "old";
             std::filesystem::create_symlink(f / "elsewhere/kept.sav", f / "save");
             return f / "elsewhere/kept.sav";
         },
         ""},
        {"a relative link through a second link",
         [](const TempFolder& f) {
             std::filesystem::create_directory(f / "elsewhere");
             std::ofstream(f / "elsewhere/kept.sav") << "old";
             std::filesystem::create_symlink("kept.sav", f / "elsewhere/middle");
             std::filesystem::create_symlink("elsewhere/middle", f / "save");
             return f / "elsewhere/kept.sav";
         },
         ""},
        {"a link to a file not there yet",
         [](const TempFolder& f) {
             std::filesystem::create_directory(f / "elsewhere");
             std::filesystem::create_symlink(f / "elsewhere/new.sav", f / "save");
             return f / "elsewhere/new.sav";
         },
         ""},
        {"a named pipe", [](const TempFolder& f) { return ::mkfifo((f / "save").c_str(), 0600) == 0 ? "" : "?"; },
         "save is not a regular file"},
        {"a link to a device",
         [](const TempFolder& f) {
             std::filesystem::create_symlink("/dev/null", f / "save");
             return std::string();
         },
         "save is not a regular file"},
        {"a folder",
         [](const TempFolder& f) {
             std::filesystem::create_directory(f / "save");
             return std::string();
         },
         "save is a folder"},
        {"a link to a folder",
         [](const TempFolder& f) {
             std::filesystem::create_directory(f / "elsewhere");
             std::filesystem::create_symlink(f / "elsewhere", f / "save");
             return std::string();
         },
         "save is a folder"},
        {"a loop of links",
         [](const TempFolder& f) {
             std::filesystem::create_symlink(f / "other", f / "save");
             std::filesystem::create_symlink(f / "save", f / "other");
             return std::string();
         },
         "save: Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string target = c.make(folder);
        const std::string path = folder / "save";
        const mode_t before = Kind(path);
        std::string why;
        const bool written = WriteFileReplacing(path, "new text", 8, &why);
        EXPECT_EQ(written, !target.empty()) << why;
        if (written) {
            EXPECT_TRUE(IsLink(path)) << "the link stays a link";
            EXPECT_EQ(Read(path), "new text");
            EXPECT_EQ(Read(target), "new text");
            EXPECT_EQ(Kind(target), S_IFREG);
            // No temporary is left beside the file or the link.
            for (const std::string& place : {folder.Path(), std::filesystem::path(target).parent_path().string()})
                for (const auto& entry : std::filesystem::directory_iterator(place))
                    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_EQ(Kind(path), before) << "what stood there is left as it was";
        }
    }
}

// A replaced file keeps the permissions the player gave it; a failed write
// says why.
TEST(AtomicFileTest, AReplacedFileKeepsItsPermissionsAndAFailureSaysWhy) {
    TempFolder folder;
    const std::string path = folder / "private.sav";
    ASSERT_TRUE(WriteFileReplacing(path, "first", 5));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileReplacing(path, "second", 6));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::string why;
    {
        FileSizeLimit full(2);
        EXPECT_FALSE(WriteFileReplacing(path, "lost text", 9, &why));
    }
    EXPECT_EQ(why, "private.sav: " + std::string(std::strerror(EFBIG)));
    EXPECT_EQ(Read(path), "second");
    EXPECT_FALSE(WriteFileReplacing(folder / "missing/save.txt", "x", 1, &why));
    EXPECT_EQ(why, "save.txt: " + std::string(std::strerror(ENOENT)));
}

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
        EXPECT_EQ(batch.Why(), "0: " + std::string(std::strerror(EIO)));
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
