#include "framework/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Distinguishes the temporary names of writes running at the same time.
std::atomic<unsigned> writeCounter{0};

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string NameOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// Flushes the folder that holds path, so that a rename into it survives a
// power loss. A folder that cannot be opened for reading is no failure of the
// write (the file itself is whole); a failing flush is.
bool SyncFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // Some file systems cannot flush a folder; the data is no less written.
    const bool ok = rc == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size, std::string* why) {
    std::string reason;
    auto fail = [&](const std::string& text) {
        if (why != nullptr) *why = text;
        return false;
    };
    if (path.empty()) return fail("no file name");
    Target target;
    if (!FindTarget(path, target, reason)) return fail(reason);
    const std::string& file = target.path;
    const std::string name = NameOf(path);
    std::string temp;
    int fd = -1;
    // A name left behind by a crashed run is skipped, not reused; a bounded number of tries.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = file + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(writeCounter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(name + ": " + std::strerror(errno));
    }
    if (fd < 0) return fail(name + ": " + std::strerror(EEXIST));
    auto step = [&](bool done) {
        if (!done && reason.empty()) reason = name + ": " + std::strerror(errno);
        return done;
    };
    bool ok = step(WriteAll(fd, static_cast<const unsigned char*>(data), size));
    if (ok && target.exists) ok = step(::fchmod(fd, target.mode) == 0);
    if (ok) ok = step(::fsync(fd) == 0);
    const bool closed = ::close(fd) == 0;
    if (ok) ok = step(closed);
    if (ok) ok = step(::rename(temp.c_str(), file.c_str()) == 0);
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(reason);
    }
    // The rename itself is only durable once the folder's entry is on disk.
    if (!SyncFolderOf(file)) return fail(name + ": " + std::strerror(errno));
    return true;
}
