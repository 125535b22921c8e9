/*
 * Writes raw pixel rows as PNG files through stb_image_write, built into this file alone as a
 * static implementation. WritePng first makes the target's folders, then passes a row stride of
 * width times channels. KeepPng writes only when GF_EDITOR_PICTURES is set, into one temporary
 * folder that is made once per process.
 */
#include "support/PngFile.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace testsupport {

bool WritePng(const std::filesystem::path& path, int width, int height, int channels, const std::uint8_t* pixels) {
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
    }
    return stbi_write_png(path.c_str(), width, height, channels, pixels, width * channels) != 0;
}

bool KeepPng(const std::string& name, int width, int height, int channels, const std::uint8_t* pixels) {
    if (std::getenv("GF_EDITOR_PICTURES") == nullptr) return false;
    static std::once_flag made;
    static std::filesystem::path folder;
    std::call_once(made, [] {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "gf-pictures-XXXXXX").string();
        // On any failure here, folder stays empty, so every later KeepPng of the run writes
        // nothing and returns false.
        if (error || mkdtemp(pattern.data()) == nullptr) return;
        folder = pattern;
        std::fprintf(stderr, "test pictures kept in %s\n", folder.c_str());
    });
    return !folder.empty() && WritePng(folder / (name + ".png"), width, height, channels, pixels);
}

}  // namespace testsupport
