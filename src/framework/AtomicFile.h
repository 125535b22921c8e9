#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The one writer of everything the program saves (level files, the save file,
// written resources, the editors' and the converter's files).
//
// Writes a whole file so that it is either replaced completely or left as it
// was: the bytes go to a new file beside it (same folder), which is written,
// flushed to the disk and closed (each step checked), then renamed over the
// old one, and the folder is flushed so that the rename is kept. The new file
// keeps the old one's permissions. On any failure the new file is removed
// and false is answered; with `why`, it says what failed in words a player
// can read ("TavelinData.sav: No space left on device").
//
// A name that is a symbolic link (a player keeping saves elsewhere) is
// followed to the file it names, which is replaced in its own folder: the
// link stays. Anything at the name other than a regular file (a folder, a
// named pipe, a device, through links or not) is left alone and the write
// fails.
bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size, std::string* why = nullptr);

// Several whole files replaced together, each one as WriteFileReplacing
// replaces it (links followed, what is no regular file left alone, the
// permissions kept), with one flush to the disk for the lot instead of one
// per file: Add writes a file's new bytes beside it (nothing is replaced
// yet); Commit flushes every new file at once (one syncfs for each file
// system they lie on; a batch of a few files flushes each one, which costs
// less), then renames each over its old file and flushes each folder once. A
// file whose new bytes could not be written keeps its old content, and so
// does every file of a batch whose flush fails. A batch dropped before Commit
// leaves every file as it was. A path added twice is replaced by its last
// bytes.
class FileBatch {
public:
    FileBatch() = default;
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // False (and the path among Failed()) when the new bytes cannot be written.
    bool Add(const std::string& path, const void* data, std::size_t size);
    // True when every added file was replaced and kept; the batch is empty
    // afterwards either way.
    bool Commit();
    // The paths whose replacement failed since the batch began (or was last
    // committed and asked again).
    const std::vector<std::string>& Failed() const { return failed; }
    // What the first of those failures was, in words a player can read
    // ("TavelinData.sav is a folder"); empty when none failed.
    const std::string& Why() const { return why; }
    std::size_t Pending() const { return entries.size(); }

private:
    struct Entry {
        std::string path;    // as given
        std::string target;  // the file replaced: path, or where its links lead
        std::string temp;
    };
    void Drop(Entry& entry);
    // Notes a failed path and, the first time, why.
    bool Fail(const std::string& path, const std::string& reason);
    std::vector<Entry> entries;
    std::vector<std::string> failed;
    std::string why;
};

// The calls by which the writer reaches the disk. Tests put in their own to
// count the flushes or make one fail; the defaults are the system's.
struct DiskFlushCalls {
    int (*fsync)(int fd);
    int (*syncfs)(int fd);
};
DiskFlushCalls& AtomicFileFlushCalls();
void ResetAtomicFileFlushCalls();
