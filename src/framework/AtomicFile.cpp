#include "framework/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace {

// Distinguishes the temporary names of writes running at the same time.
std::atomic<unsigned> writeCounter{0};

// Up to this many files a batch flushes each one: a flush of the whole file
// system also waits for what other programs have written to it.
constexpr std::size_t kFewFiles = 8;

DiskFlushCalls& Calls() {
    static DiskFlushCalls calls{&::fsync, &::syncfs};
    return calls;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int Retried(int (*call)(int), int fd) {
    int rc;
    do {
        rc = call(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string NameOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether text[from, to) is decimal digits alone (at most 18 of them), and
// their value.
bool DigitsOf(const std::string& text, std::size_t from, std::size_t to, long long& value) {
    if (from >= to || to - from > 18) return false;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return std::from_chars(text.data() + from, text.data() + to, value).ec == std::errc();
}

// The temporaries that runs no longer alive left in folder beside the files
// just replaced there (a file's name, ".tmp", the run's process id, "-", a
// count: a run killed between writing and replacing) are removed, with one
// look through the folder. A running program's own, this one's included, are
// left alone: their writes may be in flight.
void RemoveLeftTemporaries(const std::string& folder, const std::set<std::string>& replaced) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::size_t dash = name.rfind('-');
        const std::size_t tmp = dash == std::string::npos ? std::string::npos : name.rfind(".tmp", dash);
        long long pid = 0, count = 0;
        if (tmp == std::string::npos || !DigitsOf(name, tmp + 4, dash, pid) ||
            !DigitsOf(name, dash + 1, name.size(), count) || pid <= 0 || pid > INT_MAX || pid == ::getpid() ||
            replaced.count(name.substr(0, tmp)) == 0)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

// Where the bytes of the file at path live: path itself, or, through any
// symbolic links, the name the last of them leads to. Fails, saying why,
// when that is something other than a regular file or no file at all.
struct Target {
    std::string path;
    bool exists = false;
    mode_t mode = 0;
};
bool FindTarget(const std::string& path, Target& target, std::string& why) {
    std::string at = path;
    // As many links as the system follows itself.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                why = NameOf(path) + ": " + std::strerror(errno);
                return false;
            }
            // Nothing there (a link may name a file still to be made).
            target.path = at;
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            char next[PATH_MAX];
            const ssize_t length = ::readlink(at.c_str(), next, sizeof next - 1);
            if (length <= 0) {
                why = NameOf(path) + ": " + std::strerror(length < 0 ? errno : ENOENT);
                return false;
            }
            const std::string named(next, static_cast<std::size_t>(length));
            at = named.front() == '/' ? named : FolderOf(at) + "/" + named;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            why = NameOf(path) + " is a folder";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            why = NameOf(path) + " is not a regular file";
            return false;
        }
        target.path = at;
        target.exists = true;
        target.mode = st.st_mode & 0777;
        return true;
    }
    why = NameOf(path) + ": " + std::strerror(ELOOP);
    return false;
}

// Flushes a folder, so that a rename into it survives a power loss. A folder
// that cannot be opened for reading is no failure of the write (the file
// itself is whole); a failing flush is.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const int rc = Retried(Calls().fsync, fd);
    // Some file systems cannot flush a folder; the data is no less written.
    const bool ok = rc == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

// Flushes the file at path (opened again: the written copy was closed).
bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = Retried(Calls().fsync, fd) == 0;
    ::close(fd);
    return ok;
}

// One flush of each file system the paths lie on, through the folder of the
// first path found on it.
bool SyncFileSystems(const std::vector<std::string>& paths) {
    std::set<dev_t> done;
    for (const std::string& path : paths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return false;
        if (!done.insert(st.st_dev).second) continue;
        const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = Retried(Calls().syncfs, fd) == 0;
        ::close(fd);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

DiskFlushCalls& AtomicFileFlushCalls() { return Calls(); }

void ResetAtomicFileFlushCalls() { Calls() = DiskFlushCalls{&::fsync, &::syncfs}; }

FileBatch::~FileBatch() {
    for (Entry& entry : entries) Drop(entry);
}

void FileBatch::Drop(Entry& entry) {
    if (!entry.temp.empty()) ::unlink(entry.temp.c_str());
    entry.temp.clear();
}

bool FileBatch::Fail(const std::string& path, const std::string& reason) {
    failed.push_back(path);
    if (why.empty()) why = reason;
    return false;
}

bool FileBatch::Add(const std::string& path, const void* data, std::size_t size) {
    if (path.empty()) return Fail(path, "no file name");
    std::string reason;
    Target target;
    if (!FindTarget(path, target, reason)) return Fail(path, reason);
    const std::string name = NameOf(path);
    // The last bytes given for a path are the ones that replace it.
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->path == path) {
            Drop(*it);
            entries.erase(it);
            break;
        }
    std::string temp;
    int fd = -1;
    // A name left behind by a crashed run is skipped, not reused; a bounded number of tries.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target.path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(writeCounter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(path, name + ": " + std::strerror(errno));
    auto step = [&](bool done) {
        if (!done && reason.empty()) reason = name + ": " + std::strerror(errno);
        return done;
    };
    bool ok = step(WriteAll(fd, static_cast<const unsigned char*>(data), size));
    if (ok && target.exists) ok = step(::fchmod(fd, target.mode) == 0);
    const bool closed = ::close(fd) == 0;
    if (ok) ok = step(closed);
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(path, reason);
    }
    entries.push_back({path, target.path, temp});
    return true;
}

bool FileBatch::Commit() {
    std::vector<Entry> written;
    written.swap(entries);
    if (written.empty()) return failed.empty();
    // The new bytes are on the disk before any old file is replaced.
    bool flushed = true;
    if (written.size() <= kFewFiles) {
        for (const Entry& entry : written) flushed = flushed && SyncFile(entry.temp);
    } else {
        std::vector<std::string> temps;
        temps.reserve(written.size());
        for (const Entry& entry : written) temps.push_back(entry.temp);
        flushed = SyncFileSystems(temps);
    }
    if (!flushed) {
        const std::string reason = std::strerror(errno);
        for (Entry& entry : written) {
            Drop(entry);
            Fail(entry.path, NameOf(entry.path) + ": " + reason);
        }
        return false;
    }
    std::map<std::string, std::set<std::string>> folders;  // each folder, and the names replaced in it
    for (Entry& entry : written) {
        if (::rename(entry.temp.c_str(), entry.target.c_str()) != 0) {
            const std::string reason = NameOf(entry.path) + ": " + std::strerror(errno);
            Drop(entry);
            Fail(entry.path, reason);
            continue;
        }
        entry.temp.clear();
        folders[FolderOf(entry.target)].insert(NameOf(entry.target));
    }
    // The renames themselves are only kept once the folders' entries are on disk.
    bool kept = true;
    for (const auto& [folder, replaced] : folders) {
        RemoveLeftTemporaries(folder, replaced);
        if (!SyncFolder(folder)) {
            kept = false;
            if (why.empty()) why = NameOf(written.front().path) + ": " + std::strerror(errno);
        }
    }
    return kept && failed.empty();
}

bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size, std::string* why) {
    FileBatch batch;
    if (batch.Add(path, data, size) && batch.Commit()) return true;
    if (why != nullptr) *why = batch.Why();
    return false;
}
