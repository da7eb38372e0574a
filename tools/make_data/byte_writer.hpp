// Appends little- and big-endian fields to a byte buffer: the three file formats need both.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zarvo::make_data {

// Builds a byte vector field by field. The integer writers split a value into halves and pass them
// down until single bytes are appended, so the output is the same whatever the host's byte order,
// and the mask in the byte writer drops the bits above. Taking the result moves the buffer out, so
// it comes last.
class ByteWriter {
  public:
    void U8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v & 255)); }
    void U16Le(std::uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32Le(std::uint32_t v) {
        U16Le(v);
        U16Le(v >> 16);
    }
    void U16Be(std::uint32_t v) {
        U8(v >> 8);
        U8(v);
    }
    void U32Be(std::uint32_t v) {
        U16Be(v >> 16);
        U16Be(v);
    }
    void Text(std::string_view text) {
        for (char c : text) U8(static_cast<std::uint8_t>(c));
    }
    void Bytes(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace zarvo::make_data
