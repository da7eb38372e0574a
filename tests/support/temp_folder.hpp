// A temporary folder for a test, and where the generated data files are; nothing of the game,
// so that the tests of the platform's threads build without it.
#pragma once

#include <string>

namespace zarvo::test {

// A temporary folder, removed with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }  // ends with "/"
    void WriteFile(const std::string& name, const std::string& contents) const;
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;

  private:
    std::string path_;
};

// The folder of the generated data files ("<build>/Data/"), or empty when they are not built.
std::string GeneratedDataFolder();

}  // namespace zarvo::test
