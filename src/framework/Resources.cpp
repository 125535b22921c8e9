/*
 * Serves resources built into the executable, found by id in ResourceTable through a binary
 * search. Each pointer handed out is recorded against its id in a mutex-guarded map, and freeing
 * erases that entry. WriteInternalResource copies one resource into the temporary folder and skips
 * the write when an identical copy already sits there.
 */
#include "framework/Resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "framework/AtomicFile.h"
#include "framework/Fatal.h"
#include "framework/Globals.h"
#include "framework/ResourceTable.h"

namespace {

constexpr const char* kCaption = "Glimmerfall";

// lower_bound requires ResourceTable::entries to be sorted by ascending id; an id not in the table
// gives null.
const ResourceTable::Entry* Find(unsigned short id) {
    const ResourceTable::Entry* first = ResourceTable::entries;
    const ResourceTable::Entry* last = ResourceTable::entries + ResourceTable::count;
    const ResourceTable::Entry* it =
        std::lower_bound(first, last, id, [](const ResourceTable::Entry& e, unsigned v) { return e.id < v; });
    return (it != last && it->id == id) ? it : nullptr;
}

// Data pointer -> id of every resource handed out, so a holder of only the
// pointer can give it back.
std::mutex loadedLock;
// The function-local static builds the map on first use, whatever order static initialisation runs
// in.
std::map<const void*, unsigned short>& Loaded() {
    static std::map<const void*, unsigned short> map;
    return map;
}

// Reads the file in 64 KiB chunks and compares each one with data. A missing file, extra bytes, a
// read error or a short file (at != size at the end) all give false.
bool SameBytes(const std::string& path, const unsigned char* data, unsigned long size) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool same = true;
    unsigned char buf[65536];
    unsigned long at = 0;
    for (;;) {
        size_t n = std::fread(buf, 1, sizeof buf, f);
        if (n == 0) break;
        if (at + n > size || std::memcmp(buf, data + at, n) != 0) {
            same = false;
            break;
        }
        at += n;
    }
    if (std::ferror(f)) same = false;
    std::fclose(f);
    return same && at == size;
}

}  // namespace

bool HasInternalResource(unsigned short id) { return Find(id) != nullptr; }

const void* LoadInternalResource(unsigned short id, unsigned long* size) {
    const ResourceTable::Entry* e = Find(id);
    if (!e) FatalError("Unable to locate internal resource!", kCaption);
    if (size) *size = static_cast<unsigned long>(e->end - e->begin);
    {
        std::lock_guard<std::mutex> hold(loadedLock);
        // Loading the same resource again only rewrites the same entry.
        Loaded()[e->begin] = id;
    }
    return e->begin;
}

void FreeInternalResource(const void* data) {
    std::lock_guard<std::mutex> hold(loadedLock);
    // Erasing a pointer that was never recorded does nothing.
    Loaded().erase(data);
}

void WriteInternalResource(const char* fileName, int id) {
    unsigned long size = 0;
    // The range check comes before the narrowing cast, so an id above 0xFFFF cannot wrap onto
    // another resource's id.
    if (id < 0 || id > 0xFFFF) FatalError("Unable to locate internal resource!", kCaption);
    const auto* data = static_cast<const unsigned char*>(LoadInternalResource(static_cast<unsigned short>(id), &size));
    // fileName is appended directly to temporaryFolder, with no separator added here.
    std::string path = std::string(Globals.temporaryFolder) + fileName;
    // The folder is made the first time something is written into it.
    ::mkdir(Globals.temporaryFolder, 0700);

    // An earlier run's copy is kept only when it is whole.
    if (SameBytes(path, data, size)) return;

    // The copy is written under a temporary name and then renamed over the old one.
    if (!WriteFileReplacing(path, data, size)) {
        FatalError("Unable to create temporary resource!", kCaption);
    }
}
