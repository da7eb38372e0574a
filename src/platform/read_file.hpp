// Reading a whole data file without ever blocking: a named pipe, a device or a folder in a
// file's place is refused, not waited on or read as something endless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zarvo::platform {

enum class FileRead {
    Ok,
    Missing,   // absent or unreadable
    NotAFile,  // a folder, pipe, device or socket
    TooLarge,  // more than the limit
};

// `out` holds the file's bytes on Ok and is empty otherwise.
FileRead ReadRegularFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out);

}  // namespace zarvo::platform
