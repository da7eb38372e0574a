// The data files this build generated, read back for the tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zarvo::test {

// A file that cannot be opened gives an empty vector and no exception. The name is appended
// directly, so the directory macro must end in a separator.
inline std::vector<std::uint8_t> ReadBuiltFile(const std::string& name) {
    std::ifstream in(std::string(ZARVO_BUILT_DATA_DIR) + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// at() throws std::out_of_range when bytes run short. The top byte is widened before its shift
// because 0x80 or more would not fit an int.
inline std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) |
           (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}
inline std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
// Most significant byte first, as MIDI files store numbers: 00 00 00 06 gives 6.
inline std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (static_cast<std::uint32_t>(b.at(at)) << 24) | (b.at(at + 1) << 16) | (b.at(at + 2) << 8) |
           b.at(at + 3);
}
inline std::uint16_t Be16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>((b.at(at) << 8) | b.at(at + 1));
}

}  // namespace zarvo::test
