#include "screens/GamePages.h"

#include <filesystem>
#include <system_error>

namespace GamePages {

namespace {

bool IsPage(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

std::string PageFile(const std::string& name) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            (program.parent_path() / kInstalledFromProgram / name).lexically_normal();
        if (IsPage(installed)) return installed.string();
    }
    const std::filesystem::path built = std::filesystem::path(kBuildTree) / name;
    return IsPage(built) ? built.string() : std::string();
}

std::string PageAddress(const std::string& name) {
    const std::string file = PageFile(name);
    // The folders are the program's own, never a user's: their names need
    // no escaping beyond what a file address allows as it stands.
    return file.empty() ? std::string() : "file://" + file;
}

}  // namespace GamePages
