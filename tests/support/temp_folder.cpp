/*
 * Makes a uniquely named folder, reads and writes files in it by name, and removes it with the
 * object.
 */
#include "support/temp_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zarvo::test {

TempFolder::TempFolder() {
    // mkdtemp writes the unique name over the six X in place, so the string must be modifiable.
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken rights away from the folder, which would stop the removal. Errors are
    // swallowed so that the destructor does not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::WriteFile(const std::string& name, const std::string& contents) const {
    std::ofstream out(path_ + name, std::ios::binary);
    out << contents;
}

std::string TempFolder::ReadFile(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A missing file reads as empty; Exists tells the two apart.
    return text.str();
}

bool TempFolder::Exists(const std::string& name) const {
    struct stat info {};
    return stat((path_ + name).c_str(), &info) == 0;
}

std::string GeneratedDataFolder() {
    const std::string folder = std::string(ZARVO_GAME_DIR) + "/Data/";
    struct stat info {};
    // This one file stands for the whole set.
    if (stat((folder + "Sys_00.dat").c_str(), &info) != 0) return {};
    return folder;
}

}  // namespace zarvo::test
