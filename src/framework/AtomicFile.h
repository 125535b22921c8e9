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
// old one, and the folder is flushed so that the rename is kept. On any
// failure the new file is removed and false is answered.
bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size);

// Several whole files replaced together, each one as WriteFileReplacing
// replaces it, with one flush to the disk for the lot instead of one per file:
// Add writes a file's new bytes beside it (nothing is replaced yet); Commit
// flushes every new file at once (one syncfs for each file system they lie
// on; a batch of a few files flushes each one, which costs less), then
// renames each over its old file and flushes each folder once. A file whose
// new bytes could not be written keeps its old content, and so does every
// file of a batch whose flush fails. A batch dropped before Commit leaves
// every file as it was. A path added twice is replaced by its last bytes.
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
    std::size_t Pending() const { return entries.size(); }

private:
    struct Entry {
        std::string path;
        std::string temp;
    };
    void Drop(Entry& entry);
    std::vector<Entry> entries;
    std::vector<std::string> failed;
};

// The calls by which the writer reaches the disk. Tests put in their own to
// count the flushes or make one fail; the defaults are the system's.
struct DiskFlushCalls {
    int (*fsync)(int fd);
    int (*syncfs)(int fd);
};
DiskFlushCalls& AtomicFileFlushCalls();
void ResetAtomicFileFlushCalls();
