#pragma once
#include <cstddef>
#include <string>

// The one writer of everything the program saves (level files, the save file,
// written resources; the editors' and the converter's files later).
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
