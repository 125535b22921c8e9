#pragma once
// Keeping a frame read back from the renderer or the screen as a PNG file,
// for a person to look at.
#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

// Writes width by height pixels, top row first, of `channels` bytes each
// (3: RGB, 4: RGBA) as a PNG file, making its folder when it is missing.
// False when the file could not be written.
bool WritePng(const std::filesystem::path& path, int width, int height, int channels, const std::uint8_t* pixels);

// Keeps a frame as "<name>.png" for a person to look at, when the run is
// asked to (GF_EDITOR_PICTURES set); otherwise writes nothing. The frames
// of a run go into a folder of its own, made the first time one is kept
// under the temporary folder and named on the error stream, so runs at the
// same time never write over each other's; it stays after the run. False
// when nothing was written.
bool KeepPng(const std::string& name, int width, int height, int channels, const std::uint8_t* pixels);

}  // namespace testsupport
