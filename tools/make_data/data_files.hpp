// The generated data files: their names and their contents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarvo::make_data {

// Every file the game reads from its Data folder, in a fixed order.
std::vector<std::string> DataFileNames();
// The bytes of one file; an unknown name is a programming error and throws.
std::vector<std::uint8_t> MakeDataFile(const std::string& name);

}  // namespace zarvo::make_data
