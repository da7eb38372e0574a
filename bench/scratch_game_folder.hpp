// A program folder of our own for the benchmarks: the build's generated Data linked in and a
// save file, so that no first-run window opens. Removed with everything in it at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/save_file.hpp"

namespace zarvo::bench {

class ScratchGameFolder {
  public:
    ScratchGameFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarvo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern + "/";
        std::error_code ignored;
        std::filesystem::create_directory_symlink(std::string(ZARVO_DATA_DIR) + "Data", path_ + "Data",
                                                  ignored);
        WriteSaveFile(path_, Progress{});
    }
    ~ScratchGameFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);  // the link, not the Data it names
    }
    ScratchGameFolder(const ScratchGameFolder&) = delete;
    ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

    // Ends with "/"; empty when no folder could be made.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace zarvo::bench
